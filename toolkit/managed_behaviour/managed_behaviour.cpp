#include "toolkit/managed_behaviour/managed_behaviour.h"

#include <memory>
#include <vector>

#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

namespace Orvane::ManagedBehaviour {
namespace {

// Handles by object slot, in fixed pages so a reference stays valid while others are added.
constexpr uint32_t kPageBits = 10;
constexpr uint32_t kPage = 1u << kPageBits;
using Page = std::unique_ptr<ManagedBehaviourHandle[]>;
// Never freed: behaviours may be released during exit.
std::vector<Page>& Pages() {
    static auto* pages = new std::vector<Page>;
    return *pages;
}

}  // namespace

// A component, the interface's vtable pointer and a byte of bits.
static_assert(sizeof(ManagedBehaviour) <= sizeof(platform::Component) + 2 * sizeof(void*),
              "a pass walks every behaviour: keep cold state out of the object");

ManagedBehaviourHandle& ManagedBehaviour::HandleRef() const {
    std::vector<Page>& pages = Pages();
    const uint32_t page = Slot() >> kPageBits;
    while (page >= pages.size()) pages.push_back(std::make_unique<ManagedBehaviourHandle[]>(kPage));
    return pages[page][Slot() & (kPage - 1)];
}

ManagedBehaviour::ManagedBehaviour() {
    HandleRef() = ManagedBehaviourHandle{};  // the slot may have held another's
    PrepareHandle();
}

ManagedBehaviour::~ManagedBehaviour() {
    // Deactivation has unregistered it, unless it was registered while
    // inactive (a ForceInit from outside): never leave a freed one behind.
    if (HandleRef()._registeredCallbacks != CallbackType::None)
        if (auto* o = ManagedBehaviourOrchestrator::InstanceIfAny()) o->UnRegisterBehaviourForCallbacks(this);
    HandleRef() = ManagedBehaviourHandle{};
}

void ManagedBehaviour::PrepareHandle() {
    if (_handleInitialized) return;
    HandleRef().Init();
    _handleInitialized = true;
}

void ManagedBehaviour::ForceInit() {
    PrepareHandle();
    if (!_behaviourInitialized) OnManagedInit();
}

void ManagedBehaviour::OnEnable() {
    PrepareHandle();
    auto* o = ManagedBehaviourOrchestrator::Instance();
    if (!_behaviourInitialized) {
        o->RegisterBehaviourForCallbacks(this, CallbackType::Init);
        return;
    }
    o->RegisterBehaviourForCallbacks(this, RegisteredCallback());
    // A ForceInit before activation has already enabled it; the flag stops a second
    // OnManagedEnable here.
    if (!_enableCallbackState) OnManagedEnable();
}

void ManagedBehaviour::OnDisable() {
    PrepareHandle();
    // Unregistering never creates an orchestrator: without one nothing is registered.
    auto* o = ManagedBehaviourOrchestrator::InstanceIfAny();
    // Still waiting for Init: it was never enabled, so it leaves the queue without an
    // OnManagedDisable.
    if (!_behaviourInitialized) {
        if (o) o->UnRegisterBehaviourForCallbacks(this, CallbackType::Init);
        return;
    }
    if (o) o->UnRegisterBehaviourForCallbacks(this);
    if (_enableCallbackState) OnManagedDisable();
}

void ManagedBehaviour::OnManagedInit() {
    _behaviourInitialized = true;
    auto* o = ManagedBehaviourOrchestrator::Instance();
    // Leaves the Init array first, or a later pass would call it again; after a ForceInit without
    // activation this removes nothing.
    o->UnRegisterBehaviourForCallbacks(this, CallbackType::Init);
    o->RegisterBehaviourForCallbacks(this, RegisteredCallback());
    if (!_enableCallbackState) OnManagedEnable();
}

}  // namespace Orvane::ManagedBehaviour
