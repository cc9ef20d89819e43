// The built-in shapes, sized like the usual engine primitives.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/render/mesh.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects the vertices and triangles of one shape. Vertices must be added before the triangles
// that use them, because Triangle reads their positions and normals. Finish moves both lists out,
// so a builder makes a single mesh.
struct Builder {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Keeps the front-face rule whatever order the generator produced.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = vertices[a];
        const auto& vb = vertices[b];
        const auto& vc = vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // The summed vertex normals stand for the outward side. If the face points against them,
        // swapping two corners reverses it. A triangle without area gives a dot product of 0 and
        // keeps its order.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A grid of (columns + 1) x (rows + 1) vertices, joined into quads.
    void Grid(uint32_t first, int columns, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // With 24 columns and first 0, the cell at row 1, column 2 has a = 27, b = 28, d =
                // 52 and e = 53. The stride is columns + 1 because a row has one more vertex than
                // it has cells.
                const uint32_t a = first + r * (columns + 1) + c;
                const uint32_t b = a + 1;
                const uint32_t d = a + columns + 1;
                const uint32_t e = d + 1;
                Triangle(a, b, e);
                Triangle(a, e, d);
            }
    }
    std::shared_ptr<const Mesh> Finish(std::string name) {
        return std::make_shared<const Mesh>(std::move(name), std::move(vertices), std::move(indices));
    }
};

// Each face gets four vertices of its own, 24 in all, so normals stay flat and every face spans
// the full texture. Sharing the 8 corners would force one normal on three faces.
std::shared_ptr<const Mesh> MakeCube() {
    Builder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3];
            // For n = +x and u = +y this gives v = +z; for n = -x it gives -z. The face is thus
            // spanned by two unit axes at right angles to its normal.
            const glm::vec3 v = glm::cross(n, u);
            const uint32_t first = b.Add(n * 0.5f - u * 0.5f - v * 0.5f, n, {0, 0});
            b.Add(n * 0.5f + u * 0.5f - v * 0.5f, n, {1, 0});
            b.Add(n * 0.5f - u * 0.5f + v * 0.5f, n, {0, 1});
            b.Add(n * 0.5f + u * 0.5f + v * 0.5f, n, {1, 1});
            b.Grid(first, 1, 1);
        }
    return b.Finish("Cube");
}

// A latitude-longitude sphere; `stretch` moves the two halves apart (capsule).
std::shared_ptr<const Mesh> MakeRoundShape(std::string name, float radius, float stretch) {
    Builder b;
    const int segments = 24;
    const int halfRings = 8;
    for (int half = 0; half < 2; ++half)
        for (int ring = 0; ring <= halfRings; ++ring) {
            // Both halves include the equator: ring 8 of the first and ring 0 of the second give
            // theta = pi / 2. Their vertices differ only in the offset, which is what lets a
            // capsule be pulled apart there.
            const float theta = (half * halfRings + ring) * kPi / (2 * halfRings);
            const float offset = half == 0 ? stretch : -stretch;
            // The last column repeats the first position with u = 1 instead of 0. Without it the
            // final segment would run the texture backwards from 23/24 to 0.
            for (int s = 0; s <= segments; ++s) {
                const float phi = s * 2.0f * kPi / segments;
                const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
                b.Add(n * radius + glm::vec3(0, offset, 0), n,
                      {float(s) / segments, 1.0f - theta / kPi});
            }
        }
    // Rings: 0..halfRings top half, then the bottom half starting at the equator again.
    b.Grid(0, segments, halfRings);
    // The top half uses 9 rows of 25 vertices, so the bottom half starts at vertex 225.
    b.Grid((halfRings + 1) * (segments + 1), segments, halfRings);
    if (stretch > 0.0f) {  // the straight part between the equators
        // Joins the top equator, vertices 200 to 224, to the bottom one, 225 to 249. For a sphere
        // the two rings coincide, so the strip would have no area and is left out.
        const uint32_t top = halfRings * (segments + 1);
        const uint32_t bottom = (halfRings + 1) * (segments + 1);
        for (int s = 0; s < segments; ++s) {
            b.Triangle(top + s, top + s + 1, bottom + s + 1);
            b.Triangle(top + s, bottom + s + 1, bottom + s);
        }
    }
    return b.Finish(std::move(name));
}

// The side and the caps keep separate vertices along the rims, because the side needs normals
// pointing outwards and the caps need them along y. Shared ones would shade the edge as if it were
// rounded.
std::shared_ptr<const Mesh> MakeCylinder() {
    Builder b;
    const int segments = 24;
    const float r = 0.5f;
    const uint32_t side = static_cast<uint32_t>(b.vertices.size());
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            const float phi = s * 2.0f * kPi / segments;
            const glm::vec3 n(std::cos(phi), 0, std::sin(phi));
            b.Add(n * r + glm::vec3(0, row == 0 ? -1.0f : 1.0f, 0), n, {float(s) / segments, float(row)});
        }
    b.Grid(side, segments, 1);
    for (float y : {1.0f, -1.0f}) {
        const glm::vec3 n(0, y, 0);
        const uint32_t center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float phi = s * 2.0f * kPi / segments;
            b.Add({std::cos(phi) * r, y, std::sin(phi) * r}, n,
                  {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        // A fan around the centre; the last triangle ends at center + 25, the repeated rim vertex.
        // The same order serves both caps, since Triangle turns the upper one round.
        for (int s = 0; s < segments; ++s) b.Triangle(center, center + 1 + s, center + 2 + s);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<const Mesh> MakePlane() {
    Builder b;
    const int cells = 10;
    // Makes 11 x 11 vertices for 10 x 10 cells. Positions run from +5 down to -5 while the texture
    // coordinates run from 1 to 0, so u still grows with x and v with z.
    for (int row = 0; row <= cells; ++row)
        for (int c = 0; c <= cells; ++c)
            b.Add({5.0f - c, 0, 5.0f - row}, {0, 1, 0}, {1.0f - float(c) / cells, 1.0f - float(row) / cells});
    b.Grid(0, cells, cells);
    return b.Finish("Plane");
}

std::shared_ptr<const Mesh> MakeQuad(std::string name, float half) {
    Builder b;
    const glm::vec3 n(0, 0, -1);
    b.Add({-half, -half, 0}, n, {0, 0});
    b.Add({half, -half, 0}, n, {1, 0});
    b.Add({-half, half, 0}, n, {0, 1});
    b.Add({half, half, 0}, n, {1, 1});
    // The grid order alone would face +Z; the normals given above make Triangle swap it to -Z.
    b.Grid(0, 1, 1);
    return b.Finish(std::move(name));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

// These spellings are used for listing only. A new shape needs an entry here and a lower-case
// branch in Builtin.
const std::vector<std::string>& Mesh::BuiltinNames() {
    static const std::vector<std::string> names = {"Cube", "Sphere", "Cylinder", "Capsule",
                                                   "Plane", "Quad", "FullscreenQuad"};
    return names;
}

std::shared_ptr<const Mesh> Mesh::Builtin(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>> cache;
    // Held while the shape is built as well, so two threads asking for the same name get one mesh
    // instead of building it twice.
    const std::lock_guard lock(mutex);
    const std::string key = Lower(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    if (key == "cube") mesh = MakeCube();
    else if (key == "sphere") mesh = MakeRoundShape("Sphere", 0.5f, 0.0f);
    else if (key == "capsule") mesh = MakeRoundShape("Capsule", 0.5f, 0.5f);
    else if (key == "cylinder") mesh = MakeCylinder();
    else if (key == "plane") mesh = MakePlane();
    else if (key == "quad") mesh = MakeQuad("Quad", 0.5f);
    else if (key == "fullscreenquad") mesh = MakeQuad("FullscreenQuad", 1.0f);
    // Unknown names are not stored, so they cannot fill the cache. The cached pointer keeps a
    // shape alive after its users release it.
    if (mesh) cache.emplace(key, mesh);
    return mesh;
}

}  // namespace platform
