// Code the toolkit must refuse to compile, one case per CASE_ symbol; with
// none defined the file compiles, so each failure is the case's own.
// tests/compile_fail/CMakeLists.txt runs the compiler on every case.
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/pool/object_pool.h"
#include "toolkit/core/pool/poolable_object.h"
#include "toolkit/core/safe_delegate.h"

using namespace Orvane::Core;

namespace {

constexpr EventKey<int> kScore{"score"};

struct Stats {
    void Add(int) {}
};

struct Item : PoolableObject<Item> {};
struct Items : IPoolSpawner<Item> {
    std::shared_ptr<Item> Spawn() override { return std::make_shared<Item>(); }
};

}  // namespace

void Cases() {
    EventHandler::TriggerEvent(kScore, 3);
    Stats stats;
    (void)SafeDelegate<int>::Bind<&Stats::Add>(&stats, OutlivesBus);
    Items items;
    ObjectPool<Item> pool(2, 2);
    auto kept = pool.Allocate(items);
    (void)kept;
#if defined(CASE_WRONG_PAYLOAD)
    EventHandler::TriggerEvent(kScore, std::string("3"));
#elif defined(CASE_NARROWING_PAYLOAD)
    EventHandler::TriggerEvent(kScore, 2.5);
#elif defined(CASE_WRONG_LISTENER)
    (void)EventHandler::Connect(kScore, SafeDelegate<const std::string&>::From([](const std::string&) {}));
#elif defined(CASE_RAW_BIND)
    (void)SafeDelegate<int>::Bind<&Stats::Add>(&stats);
#elif defined(CASE_DISCARDED_ALLOCATE)
    pool.Allocate(items);
#elif defined(CASE_DISCARDED_CONNECTION)
    EventHandler::Connect("score", EventHandler::Callback::From([](EventMessage*) {}));
#elif defined(CASE_OVERALIGNED_COMPONENT)
    struct alignas(16) Wide : platform::Component {};
    platform::GameObject* object = nullptr;
    (void)object->AddComponent<Wide>();
#endif
}
