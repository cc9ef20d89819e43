#pragma once
// LevelStars: what a win is worth. Stars count the balls thrown at a level
// since the player came to it: a win with the first ball earns 3, with the
// second (a one-more-shot or a try again) 2, later 1. The count starts afresh
// when another level is loaded and after every win, so replaying a level
// from the map can earn 3 again. The best result per level entry is saved
// ("STARS_<n>") and shown on the win screen: earned stars pop in gold, the
// rest stay dim, and a line under them says what the stars are for.
// Every win is on the events stream as "stars".
// Scene fields: _stars (the win screen's star images, left to right),
// _caption (the line under them), _earnedColor, _missingColor.
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class LevelStars : public platform::Component {
public:
    // Stars for a win after `balls` launches (0 counts as the first ball).
    static int StarsFor(int balls);
    // The caption term for a win worth `stars`.
    static const char* CaptionTerm(int stars);

    int BallsThrown() const { return _balls; }
    int LastEarned() const { return _lastEarned; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void OnLevelEnd(bool win);
    void ShowOnWinScreen(int stars);

    std::vector<platform::Ref<platform::Image>> _stars;
    platform::Ref<platform::Text> _caption;
    platform::Color _earnedColor{1.0f, 0.84f, 0.29f, 1.0f};
    platform::Color _missingColor{0.06f, 0.08f, 0.14f, 0.45f};

    int _level = -1;       // the level index the count belongs to
    int _balls = 0;
    bool _wasLaunched = false;
    int _lastEarned = 0;
    bool _subscribed = false;
};
