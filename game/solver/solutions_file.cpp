/*
 * Picks one winning and one losing tap from each solved level and writes them into a JSON list of
 * solutions. The winning cell is chosen first, deep inside the largest winning region, and the
 * losing cell is then placed relative to it. UpdateSolutions merges both into the existing
 * document, so other keys and their order survive, and replaces the file only after the new text
 * has been written in full. A level lacking either cell keeps its old entry and is mentioned in
 * the notes.
 */
#include "game/solver/solutions_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/assets.h"
#include "platform/core/json_reader.h"

using ordered = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

struct Cell {
    int column = 0, row = 0;
};

// Taps are stored row by row: on a grid 10 wide, column 4 of row 7 is index 74. The caller must
// keep c and row inside the grid.
TapOutcome At(const LevelReport& r, int c, int row) { return r.taps[static_cast<size_t>(row * r.columns + c)].result.outcome; }

// How many of the eight cells round (c, row) have `outcome` (off the grid counts as not).
int Neighbours(const LevelReport& r, int c, int row, TapOutcome outcome) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = c + dx, y = row + dy;
            if ((dx || dy) && x >= 0 && y >= 0 && x < r.columns && y < r.rows && At(r, x, y) == outcome) ++n;
        }
    return n;
}

// The cells of the largest region of side-joined winning cells.
std::vector<Cell> LargestWinningRegion(const LevelReport& r) {
    // One flag per tap, shared by all the searches, so each winning cell belongs to exactly one
    // region.
    std::vector<int> seen(r.taps.size(), 0);
    std::vector<Cell> best;
    for (int start = 0; start < static_cast<int>(r.taps.size()); ++start) {
        if (seen[start] || r.taps[start].result.outcome != TapOutcome::Win) continue;
        std::vector<Cell> region;
        // An explicit stack does the flood fill, so a large region cannot exhaust the call stack.
        std::vector<int> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int c = i % r.columns, row = i / r.columns;
            region.push_back({c, row});
            const int next[4][2] = {{c - 1, row}, {c + 1, row}, {c, row - 1}, {c, row + 1}};
            for (auto& n : next) {
                // The column test matters most: without it, stepping left from column 0 would
                // reach the end of the previous row.
                if (n[0] < 0 || n[1] < 0 || n[0] >= r.columns || n[1] >= r.rows) continue;
                const int j = n[1] * r.columns + n[0];
                // Cells are marked when pushed, not when popped, so a cell reached from two sides
                // enters the region once.
                if (!seen[j] && r.taps[j].result.outcome == TapOutcome::Win) seen[j] = 1, stack.push_back(j);
            }
        }
        // Strictly larger, so of two equal regions the one met first in row order stays.
        if (region.size() > best.size()) best = std::move(region);
    }
    return best;
}

// The squared distance is enough for ranking and saves a root.
double Distance2(double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

// The winning cell with the most winning cells round it, nearest the region's middle.
std::optional<Cell> WinCell(const LevelReport& r) {
    const std::vector<Cell> region = LargestWinningRegion(r);
    if (region.empty()) return std::nullopt;
    // The mean may fall on a cell that does not win, for instance in a ring-shaped region, so it
    // only ranks the region's own cells.
    double mx = 0, my = 0;
    for (const Cell& c : region) mx += c.column, my += c.row;
    mx /= double(region.size()), my /= double(region.size());
    auto score = [&](const Cell& c) {
        // Pairs compare by first member, then second, and the count is negated because the minimum
        // is sought. In a 3 x 3 winning block the centre scores -8 and a corner -3, so the centre
        // is taken; distance only settles ties.
        return std::make_pair(-Neighbours(r, c.column, c.row, TapOutcome::Win), Distance2(c.column, c.row, mx, my));
    };
    return *std::min_element(region.begin(), region.end(), [&](const Cell& a, const Cell& b) { return score(a) < score(b); });
}

// A losing cell among losing cells, nearest the winning one: the careless shot beside the good one.
std::optional<Cell> LoseCell(const LevelReport& r, const Cell& near) {
    std::optional<Cell> best;
    std::pair<int, double> bestScore;
    for (int row = 0; row < r.rows; ++row)
        for (int c = 0; c < r.columns; ++c) {
            // Only real losses qualify; a miss or an undecided tap is no example of losing.
            if (At(r, c, row) != TapOutcome::Lose) continue;
            // The count of losing neighbours outranks distance, so a cell well inside a losing
            // area beats a closer one at its edge.
            const std::pair<int, double> s{-Neighbours(r, c, row, TapOutcome::Lose),
                                           Distance2(c, row, near.column, near.row)};
            if (!best || s < bestScore) best = Cell{c, row}, bestScore = s;
        }
    return best;
}

ordered Tap(const LevelReport& r, const Cell& c) {
    // The half aims at the cell's middle: column 4, row 7 on a 10 x 16 grid gives 0.45 and
    // 0.46875.
    return ordered::array({(c.column + 0.5) / r.columns, (c.row + 0.5) / r.rows});
}

// One value as the file writes it: lists and objects on one line, with spaces after separators.
std::string Inline(const ordered& v) {
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Inline(v[i]);
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it, first = false)
            s += (first ? "" : ", ") + ordered(it.key()).dump() + ": " + Inline(it.value());
        return s + "}";
    }
    return v.dump();
}

// Gives each entry of "levels" its own line, so a changed level alters one line of the file. Other
// top-level values stay on a single line.
std::string Layout(const ordered& doc) {
    std::string out = "{\n";
    bool first = true;
    for (auto it = doc.begin(); it != doc.end(); ++it, first = false) {
        out += first ? "" : ",\n";
        out += "  " + ordered(it.key()).dump() + ": ";
        if (it.key() != "levels" || !it.value().is_array()) {
            out += Inline(it.value());
            continue;
        }
        out += "[\n";
        for (size_t i = 0; i < it.value().size(); ++i)
            out += "    " + Inline(it.value()[i]) + (i + 1 < it.value().size() ? ",\n" : "\n");
        out += "  ]";
    }
    return out + "\n}\n";
}

std::string SceneName(const std::string& file) { return fs::path(file).stem().string(); }

}  // namespace

bool UpdateSolutions(const std::string& path, const std::vector<LevelReport>& reports,
                     const std::vector<std::string>& build, std::vector<std::string>& notes, std::string& error) {
    // A path that does not exist starts from an empty object, and the file is created at the end.
    ordered doc = ordered::object();
    if (fs::exists(path)) {
        std::string why;
        const std::optional<std::string> text = platform::ReadFileText(path, platform::FileKind::Json, &why);
        doc = text ? ordered::parse(*text, nullptr, false) : ordered();
        // Anything unreadable or of another shape ends the update before a write, so hand-written
        // content is not replaced.
        if (!text || doc.is_discarded() || !doc.is_object() || (doc.contains("levels") && !doc["levels"].is_array())) {
            error = path + ": " + (text ? "expected an object with a \"levels\" list" : why) + "; left as it was";
            return false;
        }
    }
    if (!doc.contains("levels")) doc["levels"] = ordered::array();
    // Taken after "levels" is certain to exist, because adding a key to an ordered object can move
    // its members and leave the reference dangling.
    ordered& levels = doc["levels"];
    // Where a scene stands in the game: its build index, or after every level.
    auto order = [&](const std::string& scene) {
        for (size_t i = 0; i < build.size(); ++i)
            if (SceneName(build[i]) == scene) return static_cast<int>(i);
        // One past the last index, so scenes outside the build sort behind all the known ones.
        return static_cast<int>(build.size());
    };
    for (const LevelReport& r : reports) {
        const std::string scene = SceneName(r.file);
        const std::optional<Cell> win = r.error.empty() ? WinCell(r) : std::nullopt;
        // Without a winning cell there is nothing to measure from, so no losing one is sought.
        const std::optional<Cell> lose = win ? LoseCell(r, *win) : std::nullopt;
        if (!win || !lose) {
            notes.push_back(scene + ": " + (!r.error.empty() ? "not solved" : !win ? "no tap wins" : "no tap loses") +
                            "; its entry is left as it was");
            continue;
        }
        auto it = std::find_if(levels.begin(), levels.end(), [&](const ordered& e) {
            return e.is_object() && e.value("scene", "") == scene;
        });
        if (it == levels.end()) {
            // Finds the first entry that belongs later in the game: with entries at build indices
            // 2 and 5, a scene at 3 goes between them. If none is later, the entry goes to the
            // end.
            auto at = std::find_if(levels.begin(), levels.end(), [&](const ordered& e) {
                return e.is_object() && order(e.value("scene", "")) > order(scene);
            });
            // insert may move the whole list, so the iterator it returns replaces the old one
            // before the taps are set.
            it = levels.insert(at, ordered{{"scene", scene}, {"idea", ""}});
            notes.push_back(scene + ": new entry; write its idea in " + path);
        } else {
            // Only "win" and "lose" are overwritten below; the entry's idea and other keys stay.
            notes.push_back(scene + ": taps written");
        }
        (*it)["win"] = Tap(r, *win);
        (*it)["lose"] = Tap(r, *lose);
    }
    // Written beside and moved over, so a failed write leaves the old file whole.
    const std::string temp = path + ".new";
    {
        // The inner block closes the stream before the rename, so the file is complete and no
        // longer held open.
        std::ofstream out(temp, std::ios::trunc);
        out << Layout(doc);
        // Flushing brings out a failed open or a full disk here, while the old file is still in
        // place.
        if (!out.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    // With an error code, a failed rename is returned as text instead of thrown.
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}
