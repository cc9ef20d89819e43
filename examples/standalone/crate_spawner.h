#pragma once
// CrateSpawner: every `_spawnEvery` seconds takes a crate from a pool and
// sends "crate_spawned" on the bus; each crate goes back after `_lifetime`
// seconds. The debug menu's "Spawner/Pause" stops and restarts it, and the
// screen fades in from black when it starts.
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/core/connection.h"
#include "toolkit/core/events/event_key.h"
#include "toolkit/core/miscs/time_cooldown.h"
#include "toolkit/core/pool/poolable_scene_object.h"

// The bus key and its payload type: the number of crates spawned so far.
inline constexpr Orvane::Core::EventKey<int> kCrateSpawned{"crate_spawned"};

class Crate : public Orvane::Core::PoolableSceneObject<Crate> {
public:
    double _returnAt = 0;  // game time at which it goes back to the pool
};

class CrateSpawner : public platform::Component, public Orvane::Core::IPoolSpawner<Crate> {
public:
    float _spawnEvery = 0.2f;
    float _lifetime = 1.0f;

    void VisitFields(platform::FieldVisitor& v) override {
        v("_spawnEvery", _spawnEvery);
        v("_lifetime", _lifetime);
    }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    platform::Ref<Crate> Spawn() override;  // the pool's spawner: a new crate under this object
    void TogglePaused();

private:
    void OnCrateSpawned(const int& count);
    void ReturnDueCrates();

    Orvane::Miscs::TimeCooldown _timer{0.2f};
    Orvane::Core::Connection _listening;  // ends with the spawner
    std::vector<platform::Ref<Crate>> _out;
    int _spawned = 0;
    int _created = 0;
    bool _paused = false;
};
