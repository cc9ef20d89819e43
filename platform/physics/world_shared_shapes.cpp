// Identical primitive shapes on one layer share one Bullet shape, so a pile of
// equal blocks reads one shape in the narrow phase instead of hundreds.
#include "platform/physics/world_internal.h"

namespace platform {
namespace physics_detail {

namespace {

bool Shareable(const ShapeDesc& s) { return s.kind != ShapeKind::ConvexHull; }

}  // namespace

btCollisionShape* SharedShapes::Take(const ColliderRecord& c, Entry*& held, const uint32_t* layerMasks) {
    held = nullptr;
    if (!Shareable(c.shape)) return c.shapeObject.get();
    const ShapeDesc& s = c.shape;
    const Key key{static_cast<int>(s.kind), s.size.x, s.size.y, s.size.z, s.radius, s.height, s.axis, c.layer};
    std::unique_ptr<Entry>& slot = _entries[key];
    if (!slot) {
        slot = std::make_unique<Entry>();
        slot->key = key;
        glm::vec3 offset;
        slot->shape = BuildShape(s, offset);
        // No collider of its own: the pair filters read its layer and that layer's mask instead.
        slot->shape->setUserPointer(nullptr);
        slot->shape->setUserIndex(c.layer);
        slot->shape->setUserIndex2(static_cast<int>(layerMasks[c.layer]));
    }
    ++slot->users;
    held = slot.get();
    return slot->shape.get();
}

void SharedShapes::Drop(Entry* held) {
    if (!held || --held->users > 0) return;
    _entries.erase(held->key);
}

void SharedShapes::RefreshMasks(const uint32_t* layerMasks) {
    for (auto& [key, entry] : _entries) entry->shape->setUserIndex2(static_cast<int>(layerMasks[std::get<7>(key)]));
}

bool ShapeLayer(const btCollisionShape* shape, int& layer, uint32_t& mask) {
    if (auto* c = static_cast<const ColliderRecord*>(shape->getUserPointer())) {
        layer = c->layer;
        mask = c->info.mask;
        return true;
    }
    if (shape->getUserIndex() < 0) return false;  // not one of ours
    layer = shape->getUserIndex();
    mask = static_cast<uint32_t>(shape->getUserIndex2());
    return true;
}

}  // namespace physics_detail
}  // namespace platform
