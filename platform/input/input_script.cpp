/*
 * Plays back timed input from a JSON script. Parse checks the whole text and turns it into a list
 * of actions sorted by time. Update then walks that list once a frame and moves each due action
 * through its phases: Start feeds the press, and Advance feeds any movement and the release on
 * later frames. The script instances share one resolver, while the list and the progress through
 * it belong to each instance.
 */
#include "platform/input/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/app/app_focus.h"
#include "platform/core/assets.h"
#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/services/device.h"

namespace platform {
namespace {
// Shared by all InputScript objects, so replacing or resetting a script leaves the installed
// resolver in place.
InputScript::ObjectResolver g_resolver;

using nlohmann::json;

glm::vec2 ToPixels(glm::vec2 fraction) {
    return {fraction.x * static_cast<float>(Device::ScreenWidth()), fraction.y * static_cast<float>(Device::ScreenHeight())};
}

// A point written as [x, y], both fractions of the screen.
bool ReadPoint(const json& value, glm::vec2* point) {
    // The array and size tests come first because the indexing after them needs two elements. On
    // failure *point is left untouched.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
    double x = value[0].get<double>(), y = value[1].get<double>();
    // Both ends are allowed, so 0 and 1 address the screen's edges. Written as a negated "inside"
    // test so that a NaN would be refused too.
    if (!(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0)) return false;
    *point = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

}  // namespace

void InputScript::SetObjectResolver(ObjectResolver resolver) { g_resolver = std::move(resolver); }

bool InputScript::Load(const std::string& path) {
    // The path comes from the command line, so it is read as given, not as an asset.
    std::string error;
    auto text = ReadFileText(path, FileKind::Json, &error);
    if (!text) {
        Log::Error("Input script " + path + " cannot be read: " + error);
        return false;
    }
    return Parse(*text, path);
}

bool InputScript::Parse(std::string_view jsonText, std::string_view sourceName) {
    std::string source(sourceName);
    // Logs and returns false in one step, so each check below can leave Parse with a single
    // return.
    auto fail = [&](const std::string& what) {
        Log::Error("Input script " + source + ": " + what + "; the script is not used");
        return false;
    };
    std::string error;
    auto parsed = ParseJson(jsonText, source, &error);
    // Cuts off the source name and the two characters after it, because fail puts the name in
    // front again. This relies on ParseJson starting its error with that name: substr throws when
    // the offset lies past the end.
    if (!parsed) return fail("not valid JSON: " + error.substr(source.size() + 2));
    const json& root = *parsed;
    if (!root.is_array()) return fail("must be a JSON array of actions");

    // The order must match enum Kind, since the index is cast to it below: "mouse" is at index 3,
    // which is Kind::Mouse. A new kind goes in the same place in both.
    static const char* const kKinds[] = {"tap", "drag", "key", "mouse", "press", "app"};
    std::vector<Action> actions;
    for (size_t i = 0; i < root.size(); ++i) {
        const json& e = root[i];
        std::string where = "entry [" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(where + " is not an object");
        if (!e.contains("at") || !e["at"].is_number() || !std::isfinite(e["at"].get<double>()) || e["at"].get<double>() < 0.0)
            return fail(where + " needs \"at\": seconds since start, 0 or more");
        Action a;
        a.at = e["at"].get<double>();
        // Sorting moves actions around, so the position in the file is kept for the warning in
        // Start.
        a.entry = i;
        const char* kind = nullptr;
        for (size_t k = 0; k < std::size(kKinds); ++k) {
            // The scan goes on after a match, so that a second action name in the same entry is
            // noticed.
            if (!e.contains(kKinds[k])) continue;
            if (kind) return fail(where + " has both \"" + kind + "\" and \"" + kKinds[k] + "\"; give one action per entry");
            kind = kKinds[k];
            a.kind = static_cast<Kind>(k);
        }
        if (!kind) return fail(where + " has no action: give one of \"tap\", \"drag\", \"key\", \"mouse\", \"press\", \"app\"");
        for (auto& [key, value] : e.items()) {
            // An extra key refuses the script instead of being ignored: "duration" on a "tap" is
            // an error, so a misplaced or misspelt key shows up at load.
            bool known = key == "at" || key == kind || (key == "duration" && a.kind == Kind::Drag) ||
                         (key == "position" && a.kind == Kind::Mouse);
            if (!known) return fail(where + " has \"" + key + "\", which a \"" + kind + "\" action does not take");
        }
        const json& v = e[kind];
        switch (a.kind) {
            case Kind::Tap:
                if (!ReadPoint(v, &a.from)) return fail(where + ": \"tap\" needs [x, y], fractions of the screen from 0 to 1");
                break;
            case Kind::Drag:
                if (!v.is_array() || v.size() != 2 || !ReadPoint(v[0], &a.from) || !ReadPoint(v[1], &a.to))
                    return fail(where + ": \"drag\" needs [[x0, y0], [x1, y1]], fractions of the screen from 0 to 1");
                // Zero is allowed: Advance then jumps straight to the end point.
                if (!e.contains("duration") || !e["duration"].is_number() || !std::isfinite(e["duration"].get<double>()) ||
                    e["duration"].get<double>() < 0.0)
                    return fail(where + ": \"drag\" needs \"duration\": seconds, 0 or more");
                a.duration = e["duration"].get<double>();
                break;
            case Kind::Key:
                if (!v.is_string() || v.get<std::string>().empty()) return fail(where + ": \"key\" needs a key name such as \"S\"");
                a.name = v.get<std::string>();
                break;
            case Kind::Mouse: {
                std::string b = v.is_string() ? v.get<std::string>() : "";
                if (b == "left") a.button = MouseButton::Left;
                else if (b == "right") a.button = MouseButton::Right;
                else if (b == "middle") a.button = MouseButton::Middle;
                else return fail(where + ": \"mouse\" must be \"left\", \"right\" or \"middle\"");
                // When "position" is absent, a.from keeps its initial 0.5, 0.5.
                if (e.contains("position") && !ReadPoint(e["position"], &a.from))
                    return fail(where + ": \"position\" needs [x, y], fractions of the screen from 0 to 1");
                break;
            }
            case Kind::Press:
                if (!v.is_string() || v.get<std::string>().empty()) return fail(where + ": \"press\" needs an object name");
                a.name = v.get<std::string>();
                break;
            case Kind::App: {
                std::string event = v.is_string() ? v.get<std::string>() : "";
                if (event != "focus_lost" && event != "focus_gained" && event != "background" && event != "foreground")
                    return fail(where + ": \"app\" must be \"focus_lost\", \"focus_gained\", \"background\" or \"foreground\"");
                a.name = event;
                break;
            }
        }
        actions.push_back(std::move(a));
    }
    // Update stops at the first action that is not due, so the order by time is required. The
    // stable sort keeps entries with equal "at" in file order, for example a key and a tap both at
    // 1.0.
    std::stable_sort(actions.begin(), actions.end(), [](const Action& l, const Action& r) { return l.at < r.at; });
    // Reached only after every entry has passed, so a refused script leaves the earlier actions,
    // progress and source name as they were.
    _actions = std::move(actions);
    _firstLive = 0;
    _source = source;
    return true;
}

// Feeds the first step of an action that has come due. Releasing is the usual next phase; a drag
// changes it to Moving, while app events and an unresolved press go straight to Done because they
// have nothing to release.
void InputScript::Start(Action& a) {
    a.phase = Phase::Releasing;
    switch (a.kind) {
        case Kind::Press: {
            ScreenRect rect;
            // The name is looked up when the press is due, not at load, so the object may be
            // created after the script is read. Testing g_resolver first matters because calling
            // an empty std::function throws.
            if (!g_resolver || !g_resolver(a.name, &rect)) {
                Log::Warning("Input script " + _source + ", entry [" + std::to_string(a.entry) + "]: no interface object named \"" +
                             a.name + "\" to press; skipped");
                a.phase = Phase::Done;
                return;
            }
            // The middle of the rectangle: corners (100, 200) and (300, 260) give (200, 230).
            a.pixels = (rect.min + rect.max) * 0.5f;
            a.pointer = Input::NewPointerId();
            Input::FeedPointer(a.pointer, a.pixels.x, a.pixels.y, true);
            return;
        }
        case Kind::Tap:
        case Kind::Drag:
            a.pixels = ToPixels(a.from);
            // The id is kept in the action so that the later moves and the release go to the same
            // pointer.
            a.pointer = Input::NewPointerId();
            Input::FeedPointer(a.pointer, a.pixels.x, a.pixels.y, true);
            if (a.kind == Kind::Drag) a.phase = Phase::Moving;
            return;
        case Kind::Key:
            Input::FeedKey(a.name, true);
            return;
        case Kind::Mouse:
            a.pixels = ToPixels(a.from);
            Input::FeedMouseButton(a.button, true, a.pixels.x, a.pixels.y);
            return;
        case Kind::App:
            if (a.name == "focus_lost" || a.name == "focus_gained") AppFocus::SetFocused(a.name == "focus_gained");
            else AppFocus::SetInBackground(a.name == "background");
            a.phase = Phase::Done;
            return;
    }
}

// Feeds one further step per call, so a press and its release never fall in the same Update.
void InputScript::Advance(Action& a, double realTime) {
    if (a.phase == Phase::Moving) {
        // Progress from 0 to 1: with "at" 2.0 and duration 0.5, time 2.25 gives 0.5 and time 2.6
        // is capped at 1. At 0.5, a drag from x 0.2 to 0.8 is at 0.5, which is pixel 500 on a
        // screen 1000 wide. The test for zero avoids a division by zero.
        double f = a.duration > 0.0 ? std::min(1.0, (realTime - a.at) / a.duration) : 1.0;
        glm::vec2 fraction = a.from + (a.to - a.from) * static_cast<float>(f);
        a.pixels = ToPixels(fraction);
        Input::FeedPointer(a.pointer, a.pixels.x, a.pixels.y, true);
        // The end point has just been fed as still pressed; the release waits for the next call.
        if (f >= 1.0) a.phase = Phase::Releasing;
        return;
    }
    // Releasing: the frame after the last contact.
    switch (a.kind) {
        case Kind::Key: Input::FeedKey(a.name, false); break;
        case Kind::Mouse: Input::FeedMouseButton(a.button, false, a.pixels.x, a.pixels.y); break;
        // Covers tap, drag and press, released at the pixels fed last.
        default: Input::FeedPointer(a.pointer, a.pixels.x, a.pixels.y, false); break;
    }
    a.phase = Phase::Done;
}

void InputScript::Update(double realTime) {
    // Actions are sorted by time: the first one still waiting for its time ends the walk.
    for (size_t i = _firstLive; i < _actions.size(); ++i) {
        Action& a = _actions[i];
        // A finished action can sit behind one that is still running, such as a short tap begun
        // during a long drag. _firstLive cannot pass the drag yet, so the tap is skipped here.
        if (a.phase == Phase::Done) continue;
        if (a.phase == Phase::Waiting) {
            // Only the start time is compared, so after a long frame all overdue actions start
            // together, in order.
            if (realTime < a.at) break;
            Start(a);  // the next step comes on a later frame
        } else {
            Advance(a, realTime);
        }
    }
    while (_firstLive < _actions.size() && _actions[_firstLive].phase == Phase::Done) ++_firstLive;
}

// Also true when no script has been loaded, since both sides are then 0.
bool InputScript::Finished() const { return _firstLive == _actions.size(); }

}  // namespace platform
