#pragma once
// The three kinds of worker the benchmark calls, all doing the same small
// fixed work. They live in workers.cpp, so no loop can see their bodies and
// every call is a real virtual call.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "toolkit/managed_behaviour/i_managed_behaviour.h"

namespace bench {

// A plain class with one virtual operation.
struct PlainWorker {
    virtual ~PlainWorker() = default;
    virtual void Work() = 0;
};

// 10,000 of each, on game objects of the persistent scene where they are components.
std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*> MakeManagedWorkers(int count);
std::vector<platform::Component*> MakeEngineWorkers(int count);
std::vector<PlainWorker*> MakePlainWorkers(int count);
void FreePlainWorkers(std::vector<PlainWorker*>& workers);
// Cheap stand-ins for registration timing: behaviours with no game object.
std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*> MakeBareBehaviours(int count);
void FreeBareBehaviours(std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*>& behaviours);
// Sum of every worker's state, so the work cannot be dropped.
double Checksum();

}  // namespace bench
