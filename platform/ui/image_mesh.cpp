/*
 * Converts one image into quads or triangles in a draw list. BuildImage drops invisible input,
 * picks the texture and its uv range once, then hands over to the simple, sliced or filled
 * builder. Shapes are worked out in canvas units and mapped to pixels as they are emitted, while
 * texture positions are fractions of the sprite that UvAt converts. Sliced images without a border
 * and full radial fills fall back to the single quad.
 */
#include "platform/ui/image_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

struct Source {
    const UiTexture* texture;
    glm::vec2 uvMin, uvMax;  // uv at the image's bottom-left and top-right
};

// Without a valid sprite the white texture stands in, so simple and filled images need no separate
// path for plain colour.
Source SourceOf(const Sprite* sprite) {
    if (sprite && sprite->Valid()) return {sprite->texture.get(), sprite->UvMin(), sprite->UvMax()};
    return {WhiteTexture(), {0, 0}, {1, 1}};
}

glm::vec2 UvAt(const Source& s, glm::vec2 t) { return s.uvMin + (s.uvMax - s.uvMin) * t; }

void Simple(const Source& s, const UiRect& rect, const UiMapping& m, const glm::vec4& c, DrawList& out) {
    out.AddRect(s.texture, m.Apply(rect), s.uvMin, s.uvMax, c);
}

void Sliced(const Sprite* sprite, const Source& s, const ImageStyle& st, const UiRect& rect, const UiMapping& m,
            const glm::vec4& c, DrawList& out) {
    if (!sprite || !sprite->Valid() || sprite->border == glm::vec4(0.0f)) {
        Simple(s, rect, m, c, out);
        return;
    }
    float ppu = st.pixelsPerUnitMultiplier > 0 ? st.pixelsPerUnitMultiplier : 1.0f;
    glm::vec2 size = rect.Size();
    // Borders in canvas units; shrunk together when the rectangle is smaller than both.
    glm::vec2 lo{sprite->border.x / ppu, sprite->border.y / ppu};
    glm::vec2 hi{sprite->border.z / ppu, sprite->border.w / ppu};
    for (int a = 0; a < 2; ++a) {
        float total = lo[a] + hi[a];
        if (total > size[a] && total > 0) {
            // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet
            // instead of overlapping.
            float k = size[a] / total;
            lo[a] *= k;
            hi[a] *= k;
        }
    }
    glm::vec2 spriteSize{sprite->rect.z, sprite->rect.w};
    float xs[4] = {rect.min.x, rect.min.x + lo.x, rect.max.x - hi.x, rect.max.x};
    float ys[4] = {rect.min.y, rect.min.y + lo.y, rect.max.y - hi.y, rect.max.y};
    // The uv cuts use the full border even when the drawn one was shrunk, so a squeezed corner
    // shows all of its art, scaled down.
    float us[4] = {0, sprite->border.x / spriteSize.x, 1 - sprite->border.z / spriteSize.x, 1};
    float vs[4] = {0, sprite->border.y / spriteSize.y, 1 - sprite->border.w / spriteSize.y, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !st.fillCenter) continue;
            UiRect part{{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}};
            out.AddRect(s.texture, m.Apply(part), UvAt(s, {us[x], vs[y]}), UvAt(s, {us[x + 1], vs[y + 1]}), c);
        }
    }
}

// Point on the border of the square [-1,1]^2 in direction `angle` (radians, 0 = +x, counter-clockwise).
glm::vec2 SquarePoint(float angle) {
    glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the point from the circle out to the square: at pi/4
    // about (0.707, 0.707) becomes (1, 1).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Builds a fan of triangles around the centre. The listed angles are distances travelled from the
// start, and dir turns them clockwise or counter-clockwise. The outline is straight between
// corners, so splitting at each corner passed is enough to follow it.
void Radial(const Source& s, const ImageStyle& st, float amount, const UiRect& rect, const UiMapping& m,
            const glm::vec4& c, DrawList& out) {
    constexpr float kPi = 3.14159265358979f;
    // Start direction per origin: bottom, right, top, left.
    static const float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    float start = kStart[std::clamp(st.fillOrigin, 0, 3)];
    float dir = st.fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * 2 * kPi;
    // Fan points: the start, every square corner passed, the end.
    std::vector<float> angles{0.0f};
    float firstCorner = 0.0f;
    {
        // Corners sit at odd multiples of pi/4 in absolute angle.
        float rel = std::fmod(dir * (kPi / 4 - start) + 8 * kPi, kPi / 2);
        // From the bottom, clockwise, dir * (pi/4 - start) is -3pi/4; adding 8pi keeps fmod's
        // input positive, and the remainder is pi/4. A remainder near 0 would mean the start is
        // itself a corner, so the next one is a quarter turn on.
        firstCorner = rel <= 1e-5f ? kPi / 2 : rel;
    }
    // An amount of 0.5 sweeps pi, passing corners at pi/4 and 3pi/4, which makes three triangles.
    // The small margin avoids a sliver when the sweep ends on a corner.
    for (float a = firstCorner; a < sweep - 1e-5f; a += kPi / 2) angles.push_back(a);
    angles.push_back(sweep);
    glm::vec2 center = rect.Center();
    glm::vec2 half = rect.Size() * 0.5f;
    auto toRect = [&](glm::vec2 sq) { return center + sq * half; };
    auto toUv = [&](glm::vec2 sq) { return UvAt(s, sq * 0.5f + 0.5f); };
    glm::vec2 cpos = m.Apply(center), cuv = toUv({0, 0});
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        glm::vec2 a = SquarePoint(start + dir * angles[i]);
        glm::vec2 b = SquarePoint(start + dir * angles[i + 1]);
        if (!st.fillClockwise) {
            out.AddTriangle(s.texture, cpos, m.Apply(toRect(a)), m.Apply(toRect(b)), cuv, toUv(a), toUv(b), c);
        } else {
            // Keep the triangle counter-clockwise on screen.
            out.AddTriangle(s.texture, cpos, m.Apply(toRect(b)), m.Apply(toRect(a)), cuv, toUv(b), toUv(a), c);
        }
    }
}

void Filled(const Source& s, const ImageStyle& st, const UiRect& rect, const UiMapping& m, const glm::vec4& c,
            DrawList& out) {
    float amount = std::clamp(st.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (st.fillMethod == FillMethod::Radial360) {
        if (amount >= 1.0f) {
            Simple(s, rect, m, c, out);
        } else {
            Radial(s, st, amount, rect, m, c, out);
        }
        return;
    }
    int axis = st.fillMethod == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 t0{0, 0}, t1{1, 1};
    // A horizontal fill of 0.25 from origin 1 covers 0.75 to 1, the right quarter. Position and uv
    // share these fractions, so the sprite is uncovered, not squeezed. Other origins fill from the
    // low edge.
    if (st.fillOrigin == 1) {
        t0[axis] = 1.0f - amount;
    } else {
        t1[axis] = amount;
    }
    UiRect part{rect.min + rect.Size() * t0, rect.min + rect.Size() * t1};
    out.AddRect(s.texture, m.Apply(part), UvAt(s, t0), UvAt(s, t1), c);
}

}  // namespace

void BuildImage(const Sprite* sprite, const ImageStyle& style, const UiRect& rect, const UiMapping& toScreen,
                const glm::vec4& color, DrawList& out) {
    // Inverted rectangles are dropped here along with empty and fully transparent ones.
    if (color.a <= 0.0f || rect.Size().x <= 0.0f || rect.Size().y <= 0.0f) return;
    Source s = SourceOf(sprite);
    switch (style.type) {
        case ImageType::Simple: Simple(s, rect, toScreen, color, out); break;
        case ImageType::Sliced: Sliced(sprite, s, style, rect, toScreen, color, out); break;
        case ImageType::Filled: Filled(s, style, rect, toScreen, color, out); break;
    }
}

}  // namespace platform
