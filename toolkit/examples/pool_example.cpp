/*
 * Cycles crates through a shared pool, with _out holding those in use. Each update returns expired
 * crates before it takes a new one, and the pool calls back into Spawn when it needs a new object.
 */
#include "toolkit/examples/pool_example.h"

#include <algorithm>
#include <string>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace Orvane::Core::Examples {
namespace {
nlohmann::json Counts() {
    auto& pool = PooledCrate::Pool();
    return {{"allocated", pool.Allocated()}, {"available", pool.Available()}, {"length", pool.Length()}};
}
}  // namespace

void PoolExample::Start() { PooledCrate::Pool().Reset(); }

platform::Ref<PooledCrate> PoolExample::Spawn() {
    auto* go = platform::GameObject::Create("Crate " + std::to_string(++_created), &GetTransform());
    return go->AddComponent<PooledCrate>();
}

void PoolExample::Update() {
    const int64_t frame = platform::Time::FrameCount();
    // Crates whose time is up go back first, so this frame's spawn can reuse one.
    for (auto& ref : _out) {
        PooledCrate* crate = ref.GetOrNull();
        if (!crate || crate->_returnAtFrame > frame) continue;
        PooledCrate::SendToPool(crate);
        auto fields = Counts();
        fields["object"] = crate->GetGameObject().Name();
        fields["active"] = crate->GetGameObject().ActiveSelf();
        platform::EventStream::Emit("pool_return", fields);
        ref = nullptr;
    }
    std::erase_if(_out, [](const platform::Ref<PooledCrate>& r) { return !r; });

    // Taking 1 modulo the interval makes an interval of 1 work: 1 % 1 is 0, so every frame
    // matches. With 4, frames 1, 5 and 9 spawn.
    if (_spawnEvery < 1 || frame % _spawnEvery != 1 % _spawnEvery) return;
    // Spawn raises _created, so an unchanged count after GetFromPool means the crate was reused.
    const int createdBefore = _created;
    PooledCrate* crate = PooledCrate::GetFromPool(*this);
    if (!crate) return;
    // A lifetime of zero or less still keeps the crate out for one frame.
    crate->_returnAtFrame = frame + std::max(1, _lifetime);
    _out.push_back(crate);
    auto fields = Counts();
    fields["object"] = crate->GetGameObject().Name();
    fields["reused"] = _created == createdBefore;
    fields["active"] = crate->GetGameObject().ActiveSelf();
    platform::EventStream::Emit("pool_spawn", fields);
}

}  // namespace Orvane::Core::Examples
