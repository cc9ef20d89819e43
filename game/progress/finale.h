#pragma once
// Finale: the moment after the last level. When the last level of the list
// is won and the player goes on, the next level (the first one again, in the
// next round) opens under a full-screen "You finished every level!" page
// (up as the cover starts to slide off, so the level never shows without it)
// with the stars collected out of all there are; its button closes it and
// the round goes on as usual. Leaving the win screen another way (the map)
// gives no finale. Shown on the events stream as "finale".
// Scene fields: _page (the finale screen, inactive until shown), _starsLabel
// ("41 / 180"), _roundLabel (which round starts), _confetti (optional),
// _sound (optional).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class AudioSource;
class ParticleSystem;
class Text;
}  // namespace platform

class Finale : public platform::Component {
public:
    static constexpr float kFadeDuration = 0.4f;

    void Show();   // now, for the round being played
    void Close();  // the page's button

    // The stars saved over every level entry, and the most there are.
    static int StarsCollected(int levelCount);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void OnLevelEnd(bool win);

    platform::Ref<platform::GameObject> _page;
    platform::Ref<platform::Text> _starsLabel;
    platform::Ref<platform::Text> _roundLabel;
    platform::Ref<platform::ParticleSystem> _confetti;
    platform::Ref<platform::AudioSource> _sound;

    int _showAt = -1;  // the level index that opens with the finale; -1: none due
    bool _subscribed = false;
};
