#include "game/settings/sound_settings.h"

#include "game/level_flow/save_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/image.h"

bool SoundSettings::Enabled() { return !platform::AudioSystem::IsMuted(); }

// Awake, not Start: sources that play on awake in the same load must already hear it.
void SoundSettings::Awake() { LoadFromStore(); }

void SoundSettings::LoadFromStore() { Apply(SaveManager::LoadSound()); }

void SoundSettings::Toggle() {
    const bool enabled = !Enabled();
    SaveManager::SaveSound(enabled);
    Apply(enabled);
}

void SoundSettings::Apply(bool enabled) {
    platform::AudioSystem::SetMuted(!enabled);
    RefreshEnabled();
}

void SoundSettings::RefreshEnabled() {
    if (_tick) _tick->SetEnabled(Enabled());
}

void SoundSettings::VisitFields(platform::FieldVisitor& v) { v("_tick", _tick); }
