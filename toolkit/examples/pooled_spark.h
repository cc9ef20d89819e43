#pragma once
// Example of a pooled managed object: SparkEmitter, itself a managed
// behaviour, takes a Spark from the sparks' pool every `_spawnEvery` frames;
// each Spark counts down `_lifetime` managed updates and sends itself back.
// Each step is on the events stream ("spark_spawn", "spark_return") with the
// pool's counts. examples/toolkit/pooled_managed.json
#include <string>

#include "platform/scene/field_visitor.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"
#include "toolkit/managed_behaviour/poolable_managed_object.h"

namespace Orvane::Examples {

namespace MB = Orvane::ManagedBehaviour;

class Spark : public MB::PoolableManagedObject<Spark> {
public:
    MB::CallbackType RegisteredCallback() const override { return MB::CallbackType::Update; }
    void OnManagedUpdate() override;
    void OnRemovedFromPool() override { ++_uses; }

    int _framesLeft = 0;
    int _uses = 0;
};

class SparkEmitter : public MB::ManagedBehaviour, public Core::IPoolSpawner<Spark> {
public:
    int _spawnEvery = 3;  // managed updates between two spawns
    int _lifetime = 8;    // managed updates a spark stays out

    MB::CallbackType RegisteredCallback() const override { return MB::CallbackType::Update; }
    void OnManagedInit() override;
    void OnManagedUpdate() override;
    platform::Ref<Spark> Spawn() override;

    void VisitFields(platform::FieldVisitor& v) override {
        v("_spawnEvery", _spawnEvery);
        v("_lifetime", _lifetime);
    }

private:
    int _updates = 0;
    int _created = 0;
};

}  // namespace Orvane::Examples
