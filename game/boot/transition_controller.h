#pragma once
// TransitionController: the full-screen cover that hides every level change.
// SetTransitionVisible slides the cover from beyond the right edge over the
// screen (visible) or from over the screen off past the left edge (hidden),
// with the win or the lose picture on it. With _debug (from the scene, or
// `quellix play --debug`), keys S and H show and hide it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

class TransitionController : public platform::Component {
public:
    // The controller of the game scene, set on creation.
    static inline platform::Ref<TransitionController> Instance;

    // Slides the cover on or off; ends 0.4 s after the slide's nominal end.
    platform::Routine SetTransitionVisible(bool visible, bool win);
    float InOutDuration() const { return _inOutDuration; }
    // True from the end of a covering slide until the next slide starts.
    bool IsCovering() const { return _covering; }

    static constexpr float kSettleTime = 0.4f;

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::RectTransform> _backgroundTransform;
    platform::Ref<platform::Image> _winBackgroundImage;
    platform::Ref<platform::Image> _loseBackgroundImage;
    bool _debug = false;
    float _inOutDuration = 0.5f;
    bool _covering = false;
    int _slides = 0;  // slides started, so that only the last one sets _covering
};
