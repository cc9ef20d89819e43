/*
 * Tracks one load or unload of a scene group: its phase, its progress and the events that report
 * them. The orchestrator, a friend, can fill the operation lists and move the phase; progress is
 * computed from those lists on each request, so nothing here needs a per-frame update. SetPhase
 * emits an event only when the phase really changes.
 */
#include "toolkit/scene_management/scene_operation.h"

#include <algorithm>

#include "platform/core/event_stream.h"

namespace Orvane::SceneManagement {
namespace {

using Operation = SceneOrchestrator::SceneOperation;

// A load counts up to ready at 0.9; an absent one is ready.
float LoadReady(const Operation::AsyncOperationPtr& a) { return a ? std::min(a->Progress() / 0.9f, 1.0f) : 1.0f; }

// An absent operation counts as finished. The list must not be empty, since its size is the
// divisor.
float MeanProgress(const std::vector<Operation::AsyncOperationPtr>& list) {
    float sum = 0;
    for (auto& a : list) sum += a ? a->Progress() : 1.0f;
    return sum / static_cast<float>(list.size());
}

}  // namespace

Operation::SceneOperation(std::shared_ptr<SceneData> group, Phase phase)
    : _phase(phase), _relatedScenes(std::move(group)) {}

const char* Operation::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Loading: return "Loading";
        case Phase::WaitingForActivation: return "WaitingForActivation";
        case Phase::Activating: return "Activating";
        case Phase::Init: return "Init";
        case Phase::Unloading: return "Unloading";
    }
    return "?";
}

std::string Operation::GroupName() const { return _relatedScenes ? _relatedScenes->AssetPath() : std::string(); }

void Operation::ActivateScenes() {
    for (auto& a : _waitingSceneActivationOperations)
        if (a) a->SetAllowSceneActivation(true);
    // Set after the loop, so the event goes out once activation is allowed for all the waiting
    // loads.
    SetPhase(Phase::Activating);
}

float Operation::CurrentProgression() const {
    if (_phase == Phase::Unloading) {
        if (_after) return 0;  // waiting for the load of its group to finish
        return _asyncOperations.empty() ? 1.0f : MeanProgress(_asyncOperations);
    }
    if (_asyncOperations.empty()) return 1.0f;
    // Loads waiting for activation count as fully ready: one waiting and one at 0.45 give (1 +
    // 0.5) / 2 = 0.75.
    float ready = static_cast<float>(_waitingSceneActivationOperations.size());
    for (auto& a : _asyncOperations) ready += LoadReady(a);
    return ready / static_cast<float>(_asyncOperations.size() + _waitingSceneActivationOperations.size());
}

// Loading fills 0 to 0.9 and activation 0.9 to 0.95: with 4 loads started and 1 still waiting,
// that is 0.9 + 0.05 * 0.75 = 0.9375.
float Operation::Completion() const {
    switch (_phase) {
        case Phase::Loading: return 0.9f * CurrentProgression();
        case Phase::WaitingForActivation: return 0.9f;
        case Phase::Activating: {
            if (_loadCount == 0) return 0.95f;
            const float activated =
                1.0f - static_cast<float>(_waitingSceneActivationOperations.size()) / static_cast<float>(_loadCount);
            return 0.9f + 0.05f * activated;
        }
        case Phase::Init: return 0.95f;
        case Phase::Unloading: return CurrentProgression();  // a finished unload counts as complete
    }
    return 0;
}

void Operation::SetPhase(Phase phase) {
    if (_phase == phase) return;
    _phase = phase;
    Emit();
}

void Operation::Emit() const {
    platform::EventStream::Emit("scene_operation", {{"group", GroupName()},
                                                    {"phase", PhaseName(_phase)},
                                                    {"progress", CurrentProgression()},
                                                    {"done", _isDone}});
}

}  // namespace Orvane::SceneManagement
