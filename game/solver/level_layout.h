#pragma once
// LevelLayout: how alike two levels look, read from their files. A layout is
// the pieces under the level's root: each a kind (its prefab's name, like
// "block_fall" or "stand"), a place and a scale. The distance between two
// layouts, in metres, is a weighted two-way nearest match: every piece of
// either level is matched to the nearest piece of the same kind in the other,
// the gap being how far its centre moved plus how much its scale changed,
// capped at kMissing (also the gap of a piece whose kind the other level
// lacks); pieces weigh by their size (mean scale), so a wall or a stand counts
// for more than a block. 0 is the same level; two levels that differ by one
// block moved a metre are about 0.1 apart.
#include <glm/vec3.hpp>

#include <string>
#include <vector>

struct LayoutPiece {
    std::string kind;
    glm::vec3 position{0.0f}, scale{1.0f};
};

struct LevelLayout {
    static constexpr double kMissing = 1.5;

    std::vector<LayoutPiece> pieces;
    std::vector<std::string> teaches;  // the root's LevelRoot "teaches"

    // False with `error` set when the file cannot be read as a level.
    static bool Read(const std::string& file, LevelLayout& layout, std::string& error);
    static double Distance(const LevelLayout& a, const LevelLayout& b);
};
