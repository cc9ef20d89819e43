#pragma once
// EventSystem: while one is enabled in a loaded scene, presses on the screen
// reach the interface. A press goes to the topmost element under the finger
// that is an input target (an image, or a text with its raycast flag) and
// whose groups block input; the press, the release and the click then go to
// the nearest button or field at or above it. Fingers that begin over an
// input target are marked as started over the interface.
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"

namespace platform {

class EventSystem : public Component {
public:
    // The first enabled event system, or null.
    static EventSystem* Current();

    ~EventSystem() override;
    void OnEnable() override;
    void OnDisable() override;
};


struct UiFrame;

class UiEvents {
public:
    // Routes this frame's presses and releases (Input's fingers); called by UiSystem.
    static void Process();
    // The object of the topmost input target at a screen point, or null.
    static GameObject* Raycast(glm::vec2 screen);
    // The button or field that an input target's press goes to, or null.
    static Selectable* HandlerFor(GameObject* hit);
    // The topmost input target at a screen point of a laid-out frame, or null.
    static GameObject* Hit(const UiFrame& frame, glm::vec2 screen);
    // Releases the button or field a pointer holds, without a click (a scroll view took it).
    static void CancelPress(long long pointerId);
    static void Reset();
};

}  // namespace platform
