/*
 * Defines the workers whose calls the benchmark times. Three of them wrap the same Step behind
 * different virtual entry points, so a difference in time comes from the dispatch and the object
 * layout rather than the work. Each adds its final position to a shared checksum as it is
 * destroyed, which gives the arithmetic a visible result. The fourth, Bare, does no work and
 * serves to time registration.
 */
#include "workers.h"

#include "platform/core/game_object.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"

namespace bench {
namespace {

double g_checksum = 0;

// The work: one step of a falling point, the kind of state a small
// behaviour keeps (position and velocity, a fixed step, gravity).
struct Step {
    float px = 0, py = 10, pz = 0, vx = 1, vy = 0, vz = 0.5f;
    void Run() {
        constexpr float dt = 1.0f / 60.0f;
        // Velocity moves before position, so the first step already falls: vy becomes -0.1635 and
        // py drops by about 0.0027.
        vy -= 9.81f * dt;
        px += vx * dt;
        py += vy * dt;
        pz += vz * dt;
    }
    // Velocity needs no term of its own, as it already shows in the positions.
    double Sum() const { return px + py + pz; }
};

struct ManagedWorker : Orvane::ManagedBehaviour::ManagedBehaviour {
    Step w;
    // Names Update, the callback whose pass reaches OnManagedUpdate below.
    Orvane::ManagedBehaviour::CallbackType RegisteredCallback() const override {
        return Orvane::ManagedBehaviour::CallbackType::Update;
    }
    void OnManagedUpdate() override { w.Run(); }
    ~ManagedWorker() override { g_checksum += w.Sum(); }
};

struct EngineWorker : platform::Component {
    Step w;
    void Update() override { w.Run(); }
    ~EngineWorker() override { g_checksum += w.Sum(); }
};

struct PlainImpl : PlainWorker {
    Step w;
    void Work() override { w.Run(); }
    ~PlainImpl() override { g_checksum += w.Sum(); }
};

// Implements the interface directly, without a game object, so creating 100,000 of them stays
// cheap. It keeps its own handle, set up on construction and replaced through SetHandle.
struct Bare : Orvane::ManagedBehaviour::IManagedBehaviour {
    Orvane::ManagedBehaviour::ManagedBehaviourHandle handle;
    Bare() { handle.Init(); }
    Orvane::ManagedBehaviour::CallbackType RegisteredCallback() const override {
        return Orvane::ManagedBehaviour::CallbackType::Update;
    }
    Orvane::ManagedBehaviour::ManagedBehaviourHandle Handle() const override { return handle; }
    void SetHandle(const Orvane::ManagedBehaviour::ManagedBehaviourHandle& h) override { handle = h; }
    void OnManagedInit() override {}
    void OnManagedEnable() override {}
    void OnManagedDisable() override {}
    void OnManagedUpdate() override {}
    void OnManagedLateUpdate() override {}
    void OnManagedFixedUpdate() override {}
};

}  // namespace

std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*> MakeManagedWorkers(int count) {
    std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*> out;
    // Every worker gets a game object of its own, so none shares its owner with another.
    for (int i = 0; i < count; ++i) out.push_back(platform::GameObject::Create("managed")->AddComponent<ManagedWorker>());
    return out;
}

std::vector<platform::Component*> MakeEngineWorkers(int count) {
    std::vector<platform::Component*> out;
    for (int i = 0; i < count; ++i) out.push_back(platform::GameObject::Create("engine")->AddComponent<EngineWorker>());
    return out;
}

std::vector<PlainWorker*> MakePlainWorkers(int count) {
    std::vector<PlainWorker*> out;
    // Plain heap objects that the caller owns; FreePlainWorkers deletes them.
    for (int i = 0; i < count; ++i) out.push_back(new PlainImpl());
    return out;
}

void FreePlainWorkers(std::vector<PlainWorker*>& workers) {
    for (auto* w : workers) delete w;
    // Clearing leaves the caller no dangling pointers, and a second call does nothing.
    workers.clear();
}

std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*> MakeBareBehaviours(int count) {
    std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*> out;
    for (int i = 0; i < count; ++i) out.push_back(new Bare());
    return out;
}

// Unregister the behaviours first, as the benchmark does in each round, so the orchestrator isn't
// left holding deleted objects.
void FreeBareBehaviours(std::vector<Orvane::ManagedBehaviour::IManagedBehaviour*>& behaviours) {
    for (auto* b : behaviours) delete b;
    behaviours.clear();
}

double Checksum() { return g_checksum; }

}  // namespace bench
