/*
 * Projects a loaded level's fall line and glass pieces into image pixels, then paints them over a
 * picture. Finding and drawing are separate steps joined by LevelMarks: the first needs the live
 * controller and main camera, the second only the image and the marks. The image should have the
 * size given when the marks were found, since the coordinates are already scaled to it.
 */
#include "game/solver/level_marks.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "game/level_flow/level_controller.h"
#include "game/level_objects/destroy_on_ball_hit_entity.h"
#include "platform/core/game_object.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"

using platform::PixelImage;

namespace {

// Positive when o, a, b turn left: o (0,0), a (1,0), b (0,1) gives 1. Zero means the three lie on
// one line.
double Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise (monotone chain).
std::vector<glm::vec2> Hull(std::vector<glm::vec2> p) {
    // The chain relies on points ordered by x, then y.
    std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    // Room for both chains before the closing duplicate is cut off.
    std::vector<glm::vec2> h(2 * p.size());
    size_t k = 0;
    // The lower chain runs left to right. A point that makes a right turn or lies on a straight
    // edge is dropped, so only true corners stay.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from the second-last point. The limit t stops it from popping the
    // finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry goes.
    h.resize(k - 1);
    return h;
}

// Paints a 2 x 2 square to the right of and below (x, y), clipped pixel by pixel. Colour parts
// must lie in 0 to 1: 0.95 becomes 242.
void Dot(PixelImage& img, int x, int y, glm::vec3 c) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
            uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
        }
}

void Line(PixelImage& img, glm::vec2 a, glm::vec2 b, glm::vec3 c, int dash = 0) {
    // One step per pixel along the longer axis leaves no gaps: (0,0) to (10,4) takes 10 steps. The
    // minimum of 1 avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, int(std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)))));
    for (int i = 0; i <= steps; ++i) {
        // With dash 8, steps 0 to 7 are drawn and 8 to 15 skipped.
        if (dash > 0 && (i / dash) % 2 == 1) continue;
        const glm::vec2 p = a + (b - a) * (float(i) / float(steps));
        Dot(img, int(std::lround(p.x)), int(std::lround(p.y)), c);
    }
}

}  // namespace

LevelMarks FindLevelMarks(int width, int height) {
    LevelMarks marks;
    LevelController* controller = LevelController::Instance.GetOrNull();
    platform::Camera* camera = platform::Camera::Main();
    if (!controller || !camera) return marks;
    // Screen pixels have y up; image rows go down.
    auto toImage = [&](glm::vec3 world) -> std::optional<glm::vec2> {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        // A point at or behind the camera has no usable place in the picture.
        if (s.z <= 0) return std::nullopt;
        // Rescales from the camera's pixels to the image's: with a 1080 x 1920 camera and a 540 x
        // 960 image, (540, 480) lands on (270, 720).
        return glm::vec2(s.x * width / float(camera->PixelWidth()),
                         height - s.y * height / float(camera->PixelHeight()));
    };
    if (const platform::Transform* line = controller->_consideredFallenTransform.GetOrNull())
        if (auto p = toImage({0.0f, line->Position().y, 0.0f})) marks.fallLineRow = p->y;
    if (!controller->_levelEntities) return marks;
    for (const platform::Ref<Entity>& e : *controller->_levelEntities) {
        if (!e) continue;
        platform::GameObject& go = e->GetGameObject();
        // Glass is recognised by its component, and pieces switched off get no outline.
        if (!go.ActiveInHierarchy() || !go.GetComponent<DestroyOnBallHitEntity>()) continue;
        // Without a box collider the piece is taken as a unit cube about its origin.
        glm::vec3 center(0.0f), size(1.0f);
        if (const auto* box = go.GetComponent<platform::BoxCollider>()) center = box->Center(), size = box->Size();
        const glm::mat4& m = go.GetTransform().LocalToWorldMatrix();
        std::vector<glm::vec2> corners;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose the signs: i = 5 gives +x, -y, +z.
            const glm::vec3 local = center + size * 0.5f * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            if (auto p = toImage(glm::vec3(m * glm::vec4(local, 1.0f)))) corners.push_back(*p);
        }
        // A piece with a corner behind the camera is left out, as a hull of the remaining corners
        // would show a false shape.
        if (corners.size() == 8) marks.glass.push_back(Hull(std::move(corners)));
    }
    return marks;
}

void DrawLevelMarks(PixelImage& image, const LevelMarks& marks) {
    constexpr glm::vec3 kGlass{0.2f, 0.95f, 1.0f}, kFallLine{1.0f, 0.85f, 0.1f};
    for (const auto& outline : marks.glass)
        for (size_t i = 0; i < outline.size(); ++i) Line(image, outline[i], outline[(i + 1) % outline.size()], kGlass);
    if (marks.fallLineRow)
        Line(image, {0.0f, *marks.fallLineRow}, {float(image.width), *marks.fallLineRow}, kFallLine, 8);
}
