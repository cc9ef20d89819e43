// The pair cache with an index of each proxy's partners, so that taking one
// object out touches only its own pairs (Bullet's own cache looks at every
// pair for every object removed, which makes unloading a scene quadratic).
#include "platform/physics/world_internal.h"

#include <algorithm>

namespace platform {
namespace physics_detail {

namespace {

void Unlink(std::vector<btBroadphaseProxy*>& list, btBroadphaseProxy* proxy) {
    auto it = std::find(list.begin(), list.end(), proxy);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

ObjectInfo* InfoOf(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}

}  // namespace

std::vector<btBroadphaseProxy*>& IndexedPairCache::ListOf(btBroadphaseProxy* proxy) {
    if (ObjectInfo* info = InfoOf(proxy)) return info->partners;
    return _others[proxy];
}

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() > before) {
        ++_changes;
        ListOf(proxy0).push_back(proxy1);
        ListOf(proxy1).push_back(proxy0);
    }
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* memo = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() < before) {
        ++_changes;
        Unlink(ListOf(proxy0), proxy1);
        Unlink(ListOf(proxy1), proxy0);
        if (memo) _memos->Give(static_cast<PairMemo*>(memo));
    }
    return nullptr;
}

const std::vector<btBroadphaseProxy*>* IndexedPairCache::Partners(btBroadphaseProxy* proxy) const {
    if (const ObjectInfo* info = InfoOf(proxy)) return &info->partners;
    auto it = _others.find(proxy);
    return it == _others.end() ? nullptr : &it->second;
}

// Where the proxy's pairs sit in the pair array, lowest first: the order in
// which Bullet's full scan meets them (it decides the order manifolds go in).
void IndexedPairCache::PlacesOf(btBroadphaseProxy* proxy, std::vector<int>& places) {
    if (proxy == _placesOf && _changes == _placesAt) return;  // still the places found last time
    _placesOf = proxy;
    _placesAt = _changes;
    places.clear();
    const btBroadphasePair* base = getOverlappingPairArrayPtr();
    if (const auto* partners = Partners(proxy))
        for (btBroadphaseProxy* other : *partners)
            if (const btBroadphasePair* p = findPair(proxy, other)) places.push_back(static_cast<int>(p - base));
    std::sort(places.begin(), places.end());
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    PlacesOf(proxy, _places);
    for (int place : _places) cleanOverlappingPair(getOverlappingPairArray()[place], dispatcher);
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Always the lowest place first, as Bullet's scan does: a removal moves
    // the last pair into the hole, where the scan meets it next.
    PlacesOf(proxy, _places);
    _placesOf = nullptr;  // consumed below
    while (!_places.empty()) {
        const int place = _places.front();
        const int last = getNumOverlappingPairs() - 1;
        _places.erase(_places.begin());
        const btBroadphasePair& p = getOverlappingPairArray()[place];
        removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, dispatcher);
        if (place != last && !_places.empty() && _places.back() == last) {
            _places.pop_back();
            _places.insert(_places.begin(), place);
        }
    }
    if (ObjectInfo* info = InfoOf(proxy)) info->partners.clear();
    else _others.erase(proxy);
}

}  // namespace physics_detail
}  // namespace platform
