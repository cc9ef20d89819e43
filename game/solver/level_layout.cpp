/*
 * Reduces a level's scene file to a list of pieces and measures how far apart two such lists are.
 * Read fills a layout from the direct children of each root object, taking missing or odd
 * transform fields as defaults. Distance runs the nearest match once in each direction and divides
 * the summed gaps by the summed weights, so the result is the same whichever layout comes first.
 */
#include "game/solver/level_layout.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"

using nlohmann::json;

namespace {

// The fallback covers a missing key, a value that is not a list, a length other than three and a
// non-numeric entry alike.
glm::vec3 Vec(const json& t, const char* key, glm::vec3 fallback) {
    const json* v = t.is_object() && t.contains(key) ? &t[key] : nullptr;
    if (!v || !v->is_array() || v->size() != 3) return fallback;
    for (const json& x : *v)
        if (!x.is_number()) return fallback;
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// The floor of 0.1 keeps a tiny or negatively scaled piece from weighing nothing or less.
double Weight(const LayoutPiece& p) { return std::max(0.1, double(p.scale.x + p.scale.y + p.scale.z) / 3.0); }

// Weighted gaps of a's pieces to their nearest match in b.
void OneWay(const LevelLayout& a, const LevelLayout& b, double& sum, double& weight) {
    for (const LayoutPiece& p : a.pieces) {
        // Starting at kMissing does two jobs: it caps a far match and stands as the gap when no
        // piece in b shares the kind.
        double gap = LevelLayout::kMissing;
        for (const LayoutPiece& q : b.pieces)
            if (q.kind == p.kind)
                gap = std::min(gap, double(glm::length(p.position - q.position) + glm::length(p.scale - q.scale)));
        sum += Weight(p) * gap;
        weight += Weight(p);
    }
}

}  // namespace

bool LevelLayout::Read(const std::string& file, LevelLayout& layout, std::string& error) {
    const auto text = platform::Assets::ReadText(file);
    if (!text) {
        error = "cannot read " + file;
        return false;
    }
    // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
    // away.
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array() || j["objects"].empty()) {
        error = file + " is not a scene with objects";
        return false;
    }
    layout.pieces.clear();
    layout.teaches.clear();
    for (const json& root : j["objects"]) {
        for (const json& c : root.value("components", json::array()))
            if (c.is_object() && c.value("type", "") == "LevelRoot" && c.contains("teaches") && c["teaches"].is_array())
                for (const json& t : c["teaches"])
                    if (t.is_string()) layout.teaches.push_back(t.get<std::string>());
        for (const json& child : root.value("children", json::array())) {
            if (!child.is_object()) continue;
            LayoutPiece p;
            // A child without a prefab falls back to its name, and the stem drops folder and
            // extension: "assets/prefabs/stand.json" gives "stand".
            p.kind = std::filesystem::path(child.value("prefab", child.value("name", std::string()))).stem().string();
            const json t = child.value("transform", json::object());
            p.position = Vec(t, "position", glm::vec3(0.0f));
            p.scale = Vec(t, "scale", glm::vec3(1.0f));
            layout.pieces.push_back(p);
        }
    }
    return true;
}

// With ten unit-scale pieces in each layout and one pair 1 m apart, both passes add 1 to the sum
// and 10 to the weight, giving 2 / 20 = 0.1. Two empty layouts have no weight and count as 0
// apart.
double LevelLayout::Distance(const LevelLayout& a, const LevelLayout& b) {
    double sum = 0, weight = 0;
    OneWay(a, b, sum, weight);
    OneWay(b, a, sum, weight);
    return weight > 0 ? sum / weight : 0;
}
