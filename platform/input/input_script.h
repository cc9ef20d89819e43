#pragma once
// Scripted input (--input FILE): a JSON array of timed actions fed through the same
// Input calls as real events. Each entry has "at" (real seconds since start) and one of
//   "tap": [x, y]                                 press, release on the next frame
//   "drag": [[x0, y0], [x1, y1]], "duration": s   press, glide, release the frame after arriving
//   "key": "S"                                    down, up on the next frame
//   "mouse": "left" | "right" | "middle"          optional "position": [x, y] (default centre)
//   "press": "ObjectName"                         a tap at the centre of a named interface object
//   "app": "focus_lost" | "focus_gained" | "background" | "foreground"   the window's attention
// Coordinates are fractions of the screen, (0, 0) bottom-left.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

namespace platform {

// A screen rectangle in pixels, y up.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

class InputScript {
public:
    // Finds a named interface object's screen rectangle; false when there is none.
    using ObjectResolver = std::function<bool(std::string_view name, ScreenRect* rect)>;

    // Reads a script file (through SDL's file layer). A bad file or entry is logged with the
    // file and the entry, returns false, and keeps the script loaded before.
    bool Load(const std::string& path);
    // The same from text; `sourceName` names it in messages.
    bool Parse(std::string_view jsonText, std::string_view sourceName);
    // Feeds every action that is due at `realTime`; call once a frame, after Input::BeginFrame.
    void Update(double realTime);
    // True when every action has been fed completely.
    bool Finished() const;
    size_t ActionCount() const { return _actions.size(); }

    // Where "press" looks names up; the interface installs it. Empty: every "press" is skipped with a warning.
    static void SetObjectResolver(ObjectResolver resolver);

private:
    enum class Kind { Tap, Drag, Key, Mouse, Press, App };
    enum class Phase { Waiting, Moving, Releasing, Done };
    struct Action {
        Kind kind = Kind::Tap;
        double at = 0.0;
        double duration = 0.0;
        glm::vec2 from{0.5f}, to{0.5f};  // fractions of the screen
        std::string name;                // key or object name
        MouseButton button = MouseButton::Left;
        size_t entry = 0;
        Phase phase = Phase::Waiting;
        glm::vec2 pixels{0.0f};          // where a tap or press went down
        long long pointer = 0;
    };
    void Start(Action& action);
    void Advance(Action& action, double realTime);

    std::vector<Action> _actions;  // in order of "at"
    size_t _firstLive = 0;         // every action before it is done
    std::string _source;
};

}  // namespace platform
