#pragma once
// One finger on the screen (a touch, or the mouse's left button). Screen space is in
// pixels, x to the right, y up, (0, 0) at the bottom-left corner.
#include <glm/vec2.hpp>

namespace platform {

class Finger {
public:
    int Index() const { return _index; }                  // unique among current fingers, lowest free number
    long long PointerId() const { return _pointerId; }    // the source's id (see Input::kMousePointerId)
    glm::vec2 ScreenPosition() const { return _position; }
    glm::vec2 StartScreenPosition() const { return _startPosition; }
    glm::vec2 LastScreenPosition() const { return _lastPosition; }  // where it was when this frame began
    glm::vec2 ScreenDelta() const { return _position - _lastPosition; }  // movement since the last frame
    double Age() const { return _age; }                   // real seconds since it went down
    bool IsDown() const { return !_released; }            // still touching the screen
    bool Pressed() const { return _pressed; }             // went down in this frame
    bool Released() const { return _released; }          // came up in this frame (kept for this frame only)
    bool Tapped() const { return _tapped; }               // came up in this frame as a tap
    bool StartedOverInterface() const { return _startedOverInterface; }
    float MaxTravel() const { return _maxTravel; }        // farthest it has been from its start, pixels

private:
    friend class Input;
    int _index = 0;
    long long _pointerId = 0;
    glm::vec2 _position{0.0f};
    glm::vec2 _startPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    double _pressTime = 0.0;
    double _age = 0.0;
    float _maxTravel = 0.0f;
    bool _pressed = false;
    bool _released = false;
    bool _tapped = false;
    bool _startedOverInterface = false;
};

}  // namespace platform
