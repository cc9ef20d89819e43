/*
 * Keeps a flow of pooled crates going: each frame first returns the crates whose time is up, then
 * takes one for every period the timer has ready. Crates in use are held in _out with their return
 * time, and each one taken is announced on the bus, where this same object listens and logs it.
 * Pausing stops only the taking, so crates already out still go back.
 */
#include "crate_spawner.h"

#include <string>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/scene/component_registry.h"
#include "platform/time/time.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/fade/fade_manager.h"
#include "toolkit/core/log/debug_log.h"
#include "toolkit/debug/debug_menu.h"

using Orvane::Core::EventHandler;
using Orvane::Log::DebugLog;

// Scene files name the class "CrateSpawner"; the button may call TogglePaused.
static const platform::ComponentRegistrar<CrateSpawner> kCrateSpawner("CrateSpawner", [](auto& type) {
    type.Operation("TogglePaused", &CrateSpawner::TogglePaused);
});

void CrateSpawner::Start() {
    // The timer is built with 0.2 s, so a different _spawnEvery reaches it only through this copy.
    _timer._cooldownTime = _spawnEvery;
    Crate::Pool().Reset();
    _listening = EventHandler::Connect(kCrateSpawned,
                                       decltype(kCrateSpawned)::Listener::Bind<&CrateSpawner::OnCrateSpawned>(this));
    if (auto* menu = Orvane::DebugMenu::DebugMenu::Instance())
        menu->RegisterAction("Spawner/Pause", Orvane::DebugMenu::DebugObject::Of(this),
                             [this](const Orvane::DebugMenu::DebugObject&) { TogglePaused(); });
    if (auto* fade = Orvane::Core::FadeManager::Instance()) {
        fade->SetFade(1);
        fade->FadeOut(Orvane::Core::Callback::From(this, [] { platform::EventStream::Emit("faded_in", {}); }));
    }
}

void CrateSpawner::OnDestroy() {
    // The menu action captures a bare this, so it must be gone before the spawner is.
    if (auto* menu = Orvane::DebugMenu::DebugMenu::Instance()) menu->UnregisterElement("Spawner/Pause");
}

platform::Ref<Crate> CrateSpawner::Spawn() {
    auto* go = platform::GameObject::Create("Crate " + std::to_string(++_created), &GetTransform());
    return go->AddComponent<Crate>();
}

void CrateSpawner::Update() {
    // Returning first lets a crate due now be taken again in the same frame.
    ReturnDueCrates();
    // ConsumeRepeating keeps what the frame overshot: 5 crates a second at any frame rate.
    while (!_paused && _timer.IsReady()) {
        _timer.ConsumeRepeating();
        Crate* crate = Crate::GetFromPool(*this);
        if (!crate) return;
        // Taken at game time 3.0 with a lifetime of 1.0, a crate is due at 4.0.
        crate->_returnAt = platform::Time::GameTime() + _lifetime;
        _out.push_back(crate);
        EventHandler::TriggerEvent(kCrateSpawned, ++_spawned);
    }
}

void CrateSpawner::ReturnDueCrates() {
    for (auto& ref : _out)
        if (Crate* crate = ref.GetOrNull(); crate && crate->_returnAt <= platform::Time::GameTime()) {
            Crate::SendToPool(crate);
            // Only cleared here and erased after the loop, since erasing would upset the iteration
            // over _out.
            ref = nullptr;
        }
    std::erase_if(_out, [](const platform::Ref<Crate>& r) { return !r; });
}

void CrateSpawner::TogglePaused() {
    _paused = !_paused;
    DebugLog::Info(this, _paused ? "paused" : "resumed", " after ", _spawned, " crates");
    platform::EventStream::Emit("spawner", {{"paused", _paused}, {"spawned", _spawned}});
}

void CrateSpawner::OnCrateSpawned(const int& count) {
    DebugLog::Info(this, "crate ", count, " out, pool of ", Crate::Pool().Length());
    // count rises with every crate taken, created only when Spawn builds one, so the gap between
    // them shows reuse.
    platform::EventStream::Emit("crate_spawned", {{"count", count}, {"created", _created}});
}
