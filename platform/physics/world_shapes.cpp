// Collider shapes: checks, Bullet shapes, volumes and the exact sphere test
// used by overlap queries.
#include "platform/core/log.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/world_internal.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

// The size is the full edge length on each axis; BuildShape halves it for Bullet. Nothing is
// checked here, as ValidateShape does that.
ShapeDesc ShapeDesc::Box(glm::vec3 size) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.size = size;
    return s;
}

ShapeDesc ShapeDesc::Sphere(float radius) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

// The height is measured over both caps, and the axis is 0 (x), 1 (y) or 2 (z).
ShapeDesc ShapeDesc::Capsule(float radius, float height, int axis) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

ShapeDesc ShapeDesc::Cylinder(float radius, float height, int axis) {
    ShapeDesc s;
    s.kind = ShapeKind::Cylinder;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

ShapeDesc ShapeDesc::ConvexHull(std::vector<glm::vec3> points) {
    ShapeDesc s;
    s.kind = ShapeKind::ConvexHull;
    s.points = std::move(points);
    return s;
}

namespace physics_detail {

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kHullMargin = 0.005f;  // Bullet adds it around the points; keep hulls close to their mesh
constexpr float kPi = 3.14159265358979f;

// Makes negative sizes positive and lifts tiny ones to the minimum: -2 becomes 2 and 0 becomes
// 0.0001. NaN passes through, so ValidateShape has to refuse it first.
float Extent(float v) { return std::max(std::fabs(v), kMinExtent); }

}  // namespace

// Logs the first problem found, prefixed with the caller's text, and returns false. Zero and
// negative sizes pass, because Extent repairs them when the shape is used. The checks for an axis
// outside 0 to 2 and for an empty hull guard later code that indexes a vector by axis or reads the
// first point.
bool ValidateShape(const ShapeDesc& s, const char* where) {
    auto fail = [&](const std::string& why) {
        Log::Error(std::string("Physics: ") + where + ": " + why);
        return false;
    };
    switch (s.kind) {
        case ShapeKind::Box:
            if (!std::isfinite(s.size.x) || !std::isfinite(s.size.y) || !std::isfinite(s.size.z))
                return fail("box size is not made of finite numbers");
            return true;
        case ShapeKind::Sphere:
            if (!std::isfinite(s.radius)) return fail("sphere radius is not a finite number");
            return true;
        case ShapeKind::Capsule:
        case ShapeKind::Cylinder:
            if (!std::isfinite(s.radius) || !std::isfinite(s.height)) return fail("radius or height is not a finite number");
            if (s.axis < 0 || s.axis > 2) return fail("axis " + std::to_string(s.axis) + " is not 0 (x), 1 (y) or 2 (z)");
            return true;
        case ShapeKind::ConvexHull:
            if (s.points.empty()) return fail("convex hull has no points");
            for (const glm::vec3& p : s.points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    return fail("convex hull has a point that is not made of finite numbers");
            return true;
    }
    // Reached only when kind holds a value outside the enum.
    return fail("unknown shape kind");
}

// Expects a description that passed ValidateShape. The offset is written on every path and is zero
// except for hulls, whose points are stored relative to it; the shape must be placed at that
// offset to line up with the original points.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& s, glm::vec3& offset) {
    const float r = Extent(s.radius);
    offset = glm::vec3(0.0f);
    switch (s.kind) {
        case ShapeKind::Box:
            // Bullet takes half extents: size (2, 4, 6) becomes (1, 2, 3).
            return std::make_unique<btBoxShape>(btVector3(Extent(s.size.x), Extent(s.size.y), Extent(s.size.z)) * 0.5f);
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(r);
        case ShapeKind::Capsule: {
            // Radius 0.5 and height 2 leave 1 between the caps. Height 0.8 would leave less than
            // nothing, so it is held at 0 and the capsule becomes a sphere of that radius.
            const float between = std::max(0.0f, std::fabs(s.height) - 2.0f * r);  // Bullet wants the part between the caps
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, between);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, between);
            return std::make_unique<btCapsuleShape>(r, between);
        }
        case ShapeKind::Cylinder: {
            const float half = Extent(s.height) * 0.5f;
            // The half height goes into the component of the chosen axis, the radius into the
            // other two.
            if (s.axis == 0) return std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
            if (s.axis == 2) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
            return std::make_unique<btCylinderShape>(btVector3(r, half, r));
        }
        case ShapeKind::ConvexHull: {
            // Centred on the points' box, so that its mass sits in the middle of it.
            glm::vec3 lo = s.points.front(), hi = s.points.front();
            for (const glm::vec3& p : s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Points spanning 2 to 6 on x give an offset of 4 and a hull from -2 to 2.
            offset = 0.5f * (lo + hi);
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update for each point; the one recalcLocalAabb
            // call after the loop is then required.
            for (const glm::vec3& p : s.points) hull->addPoint(ToBt(p - offset), false);
            hull->recalcLocalAabb();
            if (hull->getNumPoints() > 4) hull->optimizeConvexHull();  // keep only the hull's corners
            hull->setMargin(kHullMargin);
            return hull;
        }
    }
    return std::make_unique<btSphereShape>(r);
}

// Uses the same Extent and cap rules as BuildShape, so the volume matches the shape built and a
// zero size still gives a volume above zero.
float ShapeVolume(const ShapeDesc& s) {
    const float r = Extent(s.radius);
    switch (s.kind) {
        case ShapeKind::Box: return Extent(s.size.x) * Extent(s.size.y) * Extent(s.size.z);
        case ShapeKind::Sphere: return 4.0f / 3.0f * kPi * r * r * r;
        case ShapeKind::Capsule: {
            // Radius 0.5 and height 2 give a cylinder of about 0.785 plus one full sphere of about
            // 0.524, together 1.309.
            const float between = std::max(0.0f, std::fabs(s.height) - 2.0f * r);
            return kPi * r * r * between + 4.0f / 3.0f * kPi * r * r * r;
        }
        case ShapeKind::Cylinder: return kPi * r * r * Extent(s.height);
        case ShapeKind::ConvexHull: {
            // The box around the points; only the share of a compound's mass depends on it.
            glm::vec3 lo = s.points.front(), hi = s.points.front();
            for (const glm::vec3& p : s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Flat point sets get a minimum thickness: 2 by 3 by 0 counts as 0.0006 rather than 0.
            const glm::vec3 d = glm::max(hi - lo, glm::vec3(kMinExtent));
            return d.x * d.y * d.z;
        }
    }
    return 1.0f;
}

// Signed distance between the sphere's surface and the collider's: above 0 apart, 0 touching,
// below 0 overlapping. OverlapSphere accepts 0 or less; Raycast passes radius 0 and looks for a
// value below 0 to see whether its start is inside. The transform must hold no scale, since
// lengths measured in local space are returned as world distances.
float SphereGap(const ColliderRecord& c, const btTransform& world, const btVector3& centre, float radius) {
    const ShapeDesc& s = c.shape;
    const glm::vec3 p = ToGlm(world.invXform(centre));
    const float r = Extent(s.radius);
    switch (s.kind) {
        case ShapeKind::Box: {
            const glm::vec3 half = glm::vec3(Extent(s.size.x), Extent(s.size.y), Extent(s.size.z)) * 0.5f;
            // Clamping gives the box point nearest to the centre. With half size 1 and p = (3, 0,
            // 0) that is (1, 0, 0), so a sphere of radius 0.5 has a gap of 1.5.
            const glm::vec3 q = glm::clamp(p, -half, half);
            if (q == p) {  // inside: how deep, as a negative gap
                // The nearest face decides the depth: p = (0.5, 0, 0) in the same box is 0.5 deep,
                // a gap of -0.5 before the radius is taken off.
                const glm::vec3 depth = half - glm::abs(p);
                return -std::min({depth.x, depth.y, depth.z}) - radius;
            }
            return glm::length(p - q) - radius;
        }
        case ShapeKind::Sphere: return glm::length(p) - r - radius;
        case ShapeKind::Capsule: {
            // Half of the part between the caps, as in BuildShape. The distance to the nearest
            // point on this segment, less the capsule's radius, is the distance to its surface.
            const float halfSegment = std::max(0.0f, std::fabs(s.height) * 0.5f - r);
            glm::vec3 q(0.0f);
            q[s.axis] = std::clamp(p[s.axis], -halfSegment, halfSegment);
            return glm::length(p - q) - r - radius;
        }
        case ShapeKind::Cylinder: {
            const float half = Extent(s.height) * 0.5f;
            glm::vec3 radial = p;
            radial[s.axis] = 0.0f;
            const float dr = glm::length(radial) - r;
            const float da = std::fabs(p[s.axis]) - half;
            // Inside, both values are zero or negative and the larger one belongs to the nearer
            // surface: dr = -0.2 and da = -0.5 give -0.2.
            if (dr <= 0.0f && da <= 0.0f) return std::max(dr, da) - radius;
            // Outside, only positive excesses count. Past the side alone the gap is dr; past the
            // rim both combine, so dr = 3 and da = 4 give 5, less the radius.
            return std::sqrt(std::max(dr, 0.0f) * std::max(dr, 0.0f) + std::max(da, 0.0f) * std::max(da, 0.0f)) - radius;
        }
        case ShapeKind::ConvexHull: {
            btGjkEpaSolver2::sResults results;
            // The cast is unchecked: shapeObject must be the convex shape belonging to this
            // description.
            const auto* hull = static_cast<const btConvexShape*>(c.shapeObject.get());
            // A zero-radius probe still needs a tiny sphere for the solver.
            const float probe = std::max(radius, 1e-4f);
            // The solver measured with the probe's radius, so the part added to it is given back.
            // With radius 0, a true gap of 1 comes out as 0.9999 and is corrected to 1. The centre
            // goes in as a world position, as the solver applies the transform itself.
            return btGjkEpaSolver2::SignedDistance(centre, probe, hull, world, results) + (probe - radius);
        }
    }
    // An unknown kind reports a positive gap and so never overlaps.
    return 1.0f;
}

}  // namespace physics_detail
}  // namespace platform
