#pragma once
// A session recording as it is kept on disk, and its reader. Reading checks
// every value against what a run can write (the command line's own ranges
// for the settings), so a damaged or hand-made file is refused naming the
// first field that is out of range instead of playing something undefined.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace platform {

// One thing that happened to the game from outside, with the frame it came in.
struct RecordedEvent {
    int64_t frame = 0;
    bool focusChange = false;  // the window's attention (AppFocus), else an Input feed
    Input::Fed fed;
    bool focused = true, background = false;
};

struct RecordingFile {
    nlohmann::json build;     // {"version", "content"}
    nlohmann::json settings;  // dt, size, ads, lang, debug, skipStart, clockStartMs, store
    std::vector<double> deltas;
    std::vector<RecordedEvent> inputs;
    std::string hash;
};

inline constexpr const char* kRecordingFormat = "quellix-session";

nlohmann::json ToJson(const RecordedEvent& event);
// False with `error` ("--replay PATH: settings.dt: expected ...") when the
// file cannot be read or a field is missing or out of range.
bool ReadRecording(const std::string& path, RecordingFile& out, std::string& error);

}  // namespace platform
