#include "platform/app/frame_activity.h"

#include <cstring>
#include <vector>

#include "platform/core/changes.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

struct Named {
    const char* name;
    FrameActivity::Probe probe;
};

struct State {
    std::vector<Named> probes;
    uint64_t changes = 0, writes = 0;
};

State& S() {
    static State state;
    return state;
}

const char* Find() {
    State& s = S();
    const uint64_t changes = Changes::Version(), writes = Transform::Writes();
    const char* reason = nullptr;
    if (changes != s.changes) reason = "changes";
    else if (writes != s.writes) reason = "transforms";
    s.changes = changes;
    s.writes = writes;
    if (reason) return reason;
    for (const Named& p : s.probes)
        if (p.probe()) return p.name;
    return nullptr;
}

}  // namespace

void FrameActivity::AddProbe(const char* name, Probe probe) {
    for (Named& p : S().probes)
        if (std::strcmp(p.name, name) == 0) {
            p.probe = probe;
            return;
        }
    S().probes.push_back({name, probe});
}

bool FrameActivity::Decide() {
    const char* reason = Find();
    if (_motion && !reason) reason = "motion";
    if (_event) reason = "event";
    _event = _motion = false;
    if (reason) {
        _quiet = 0;
        _reason = reason;
    } else {
        _reason = "";
        if (_quiet < UINT32_MAX) ++_quiet;
    }
    _mayChange = _quiet <= kTrailingFrames;
    _drawn = _mayChange || !_skipping;
    if (!_drawn) ++_skipped;
    return _drawn;
}

void FrameActivity::Reset() {
    _event = true;
    _motion = false;
    _mayChange = _drawn = true;
    _reason = "";
    _skipped = 0;
    _quiet = 0;
    S().changes = S().writes = 0;
}

}  // namespace platform
