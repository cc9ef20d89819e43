/*
 * Runs sparks through a pool on managed updates instead of frame numbers. The emitter sets each
 * spark's countdown after taking it out, and the spark returns itself when that runs out.
 */
#include "toolkit/examples/pooled_spark.h"

#include <algorithm>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"

namespace Orvane::Examples {
namespace {
nlohmann::json Counts(const Spark& spark) {
    auto& pool = Spark::Pool();
    return {{"object", spark.GetGameObject().Name()}, {"uses", spark._uses},
            {"allocated", pool.Allocated()},          {"available", pool.Available()},
            {"length", pool.Length()}};
}
}  // namespace

void Spark::OnManagedUpdate() {
    // Counts down before testing, so a spark given 8 goes back on its eighth update.
    if (--_framesLeft > 0) return;
    SendToPool(this);  // deactivates it: it leaves the Update array at once
    platform::EventStream::Emit("spark_return", Counts(*this));
}

void SparkEmitter::OnManagedInit() {
    Spark::Pool().Reset();
    MB::ManagedBehaviour::OnManagedInit();
}

platform::Ref<Spark> SparkEmitter::Spawn() {
    auto* go = platform::GameObject::Create("Spark " + std::to_string(++_created), &GetTransform());
    return go->AddComponent<Spark>();
}

void SparkEmitter::OnManagedUpdate() {
    // The old count is tested, so the first update spawns at once; with 3, counts 0, 3 and 6
    // spawn.
    if (_spawnEvery < 1 || _updates++ % _spawnEvery != 0) return;
    Spark* spark = Spark::GetFromPool(*this);
    if (!spark) return;
    spark->_framesLeft = std::max(1, _lifetime);
    platform::EventStream::Emit("spark_spawn", Counts(*spark));
}

}  // namespace Orvane::Examples
