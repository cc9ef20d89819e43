#pragma once
// Example of the object pool: a spawner takes a crate from the crates' pool
// every `_spawnEvery` frames and each crate goes back after `_lifetime`
// frames, so after the first few every crate is a reused one. Each step is
// on the events stream ("pool_spawn", "pool_return"). examples/toolkit/pool.json
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/core/pool/poolable_scene_object.h"

namespace Orvane::Core::Examples {

class PooledCrate : public PoolableSceneObject<PooledCrate> {
public:
    int64_t _returnAtFrame = 0;
    int _uses = 0;
    void OnRemovedFromPool() override { ++_uses; }
};

class PoolExample : public platform::Component, public IPoolSpawner<PooledCrate> {
public:
    int _spawnEvery = 4;  // frames between two spawns
    int _lifetime = 10;   // frames a crate stays out

    void Start() override;
    void Update() override;
    platform::Ref<PooledCrate> Spawn() override;

    void VisitFields(platform::FieldVisitor& v) override {
        v("_spawnEvery", _spawnEvery);
        v("_lifetime", _lifetime);
    }

private:
    std::vector<platform::Ref<PooledCrate>> _out;
    int _created = 0;
};

}  // namespace Orvane::Core::Examples
