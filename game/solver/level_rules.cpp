/*
 * Loads the limits a level is held to and turns solve reports into lines of text, one for each
 * breach. BrokenRules judges a report by itself, while BrokenAcrossLevels needs the whole set
 * because it compares layouts. Both ask FirstTaughtBy whether a level introduces a mechanic. Every
 * line starts with the rule's name and a colon, and exemptions are looked up by that name, so
 * rewording the front of a message also changes which exemptions match. Neither check drops
 * exempted lines; Exemption is a separate lookup.
 */
#include "game/solver/level_rules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game/solver/level_layout.h"

#include "platform/core/assets.h"
#include "platform/scene/scene_manager.h"

using nlohmann::json;

namespace {

// A missing key leaves the value as it was, which is how the defaults in LevelRules survive a
// partial file. A wrong type is turned from an exception into an error text naming the key.
template <class T>
bool Read(const json& j, const char* key, T& value, std::string& error) {
    if (!j.contains(key)) return true;
    try {
        value = j.at(key).get<T>();
        return true;
    } catch (const std::exception&) {
        error = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
}

std::string Fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// Rounds to whole percent for reading only; the rules compare the unrounded shares.
std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100.0);
    return text;
}

}  // namespace

std::vector<std::string> FirstTaughtBy(const std::string& file) {
    // Built on the first call and kept for the life of the process, so level files changed later
    // are not read again.
    static std::map<std::string, std::string> firstFile;  // mechanic -> level file
    static bool read = false;
    if (!read) {
        read = true;
        const auto& build = platform::SceneManager::BuildList();
        for (size_t i = 2; i < build.size(); ++i) {  // 0 boot, 1 game
            LevelLayout layout;
            std::string error;
            // An unreadable level is passed over and teaches nothing here.
            if (!LevelLayout::Read(build[i], layout, error)) continue;
            // emplace keeps an existing entry, so the earliest level in build order holds the
            // mechanic: if levels 4 and 7 both teach "bomb", level 4 stays.
            for (const std::string& t : layout.teaches) firstFile.emplace(t, build[i]);
        }
    }
    std::vector<std::string> out;
    // A leading "./" is cut so that the path can equal the build list's spelling; the comparison
    // is on plain text.
    const std::string normal = file.rfind("./", 0) == 0 ? file.substr(2) : file;
    for (const auto& [mechanic, first] : firstFile)
        if (first == normal) out.push_back(mechanic);
    return out;
}

std::optional<LevelRules> LevelRules::Load(const std::string& path, std::string& error) {
    LevelRules rules;
    auto text = platform::Assets::ReadText(path);
    // No file is not an error: the defaults are returned and `error` is left alone.
    if (!text) return rules;
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        error = path + " is not a JSON object";
        return std::nullopt;
    }
    // The grid is read into a list first and copied to columns and rows only after its length and
    // range have been checked.
    std::vector<int> grid{rules.columns, rules.rows};
    // The chain stops at the first key that fails, so `error` describes that key and is not
    // overwritten by later ones.
    bool ok = Read(j, "grid", grid, error) && Read(j, "tapTime", rules.tapTime, error) &&
              Read(j, "stillSeconds", rules.stillSeconds, error) && Read(j, "restSpeed", rules.restSpeed, error) &&
              Read(j, "freeLevels", rules.freeLevels, error) &&
              Read(j, "maxMovingWinShare", rules.maxMovingWinShare, error) &&
              Read(j, "minRegionCells", rules.minRegionCells, error) &&
              Read(j, "allowTouchlessWins", rules.allowTouchlessWins, error) &&
              Read(j, "frameShifts", rules.frameShifts, error) &&
              Read(j, "minFrameAgreement", rules.minFrameAgreement, error) &&
              Read(j, "minTaughtWinShare", rules.minTaughtWinShare, error) && Read(j, "checkView", rules.checkView, error) &&
              Read(j, "minLayoutDistance", rules.minLayoutDistance, error) &&
              Read(j, "firstOfMechanicMinShare", rules.firstOfMechanicMinShare, error);
    if (ok && j.contains("exemptions")) {
        const json& ex = j["exemptions"];
        ok = ex.is_object();
        for (auto level = ex.begin(); ok && level != ex.end(); ++level) {
            // A top-level key starting with "about" may hold a plain note instead of an object.
            // Any other key must hold an object.
            ok = level.key().rfind("about", 0) == 0 || level->is_object();
            if (!ok || !level->is_object()) continue;
            for (auto rule = level->begin(); ok && rule != level->end(); ++rule) {
                // Each exemption needs its reason as text; anything else rejects the whole file.
                ok = rule->is_string();
                if (ok) rules.exemptions[level.key()][rule.key()] = rule->get<std::string>();
            }
        }
        if (!ok) error = "\"exemptions\" must map a level's file stem to {\"rule name\": \"why\"}";
    }
    // From here on, each check runs only while `ok` holds, so the first problem found is the one
    // reported.
    for (int shift : rules.frameShifts)
        if (ok && (shift < 1 || shift > 600)) {
            error = "\"frameShifts\" are frames after the tap, 1 to 600";
            ok = false;
        }
    if (ok && (grid.size() != 2 || grid[0] < 1 || grid[1] < 1 || grid[0] > 1000 || grid[1] > 1000)) {
        error = "\"grid\" must be [columns, rows], 1 to 1000 each";
        ok = false;
    }
    // Both ends are allowed: a limit of 0 or 1 is valid.
    auto share = [](double v) { return v >= 0 && v <= 1; };
    if (ok && (rules.tapTime < 0 || rules.stillSeconds < 0 || rules.restSpeed < 0 || rules.minLayoutDistance < 0 ||
               !share(rules.maxMovingWinShare) || !share(rules.minFrameAgreement) ||
               !share(rules.minTaughtWinShare) || !share(rules.firstOfMechanicMinShare))) {
        error = "times, speeds and distances must not be negative; shares lie between 0 and 1";
        ok = false;
    }
    if (!ok) {
        error = path + ": " + error;
        return std::nullopt;
    }
    rules.columns = grid[0], rules.rows = grid[1];
    return rules;
}

std::vector<std::string> BrokenRules(const LevelRules& rules, const LevelReport& r, int levelIndex) {
    std::vector<std::string> broken;
    // A level that failed to run gets this single line, and no other rule is tried on its figures.
    if (!r.error.empty()) return {"playable: " + r.error};
    if (r.wins == 0) broken.push_back("winnable: no tap wins");
    if (r.undecided > 0)
        broken.push_back("every tap decided: " + std::to_string(r.undecided) + " taps leave the level undecided " +
                         Fixed(LevelAttempts::kMaxAttemptSeconds, 0) + " s after the tap");
    // The small margin keeps a speed equal to the limit from counting as a breach through
    // rounding.
    if (r.setup.maxSpeed > rules.restSpeed + 1e-6)
        broken.push_back("still before a tap: " + (r.setup.lastToSettle.empty() ? std::string("an object") : "'" + r.setup.lastToSettle + "'") + " moves at up to " + Fixed(r.setup.maxSpeed, 3) +
                         " (rest speed " + Fixed(rules.restSpeed, 2) + ") until " + Fixed(r.setup.settledAfter, 2) +
                         " s after the level appears");
    if (r.setup.wonBeforeTap) broken.push_back("still before a tap: the level is won without a tap");
    // The first levels, and the first level of each mechanic, may be easy.
    if (levelIndex >= rules.freeLevels && FirstTaughtBy(r.file).empty() && r.movingWinShare > rules.maxMovingWinShare)
        broken.push_back("not won by chance: " + Percent(r.movingWinShare) + " of the taps that move an object win (at most " +
                         Percent(rules.maxMovingWinShare) + ")");
    // The front entry is taken as the largest region, so the report must list regions in
    // descending size. Without a win this is skipped, since "winnable" already covers it.
    if (r.wins > 0 && (r.regions.empty() || r.regions.front() < rules.minRegionCells))
        broken.push_back("a winning region: no " + std::to_string(rules.minRegionCells) +
                         " neighbouring cells win (largest " + std::to_string(r.regions.empty() ? 0 : r.regions.front()) + ")");
    if (!rules.allowTouchlessWins && r.touchlessWins > 0)
        broken.push_back("no win without touching: " + std::to_string(r.touchlessWins) +
                         " winning taps meet no level object");
    // Skipped when no shifted taps were run. The last shift is quoted as the upper limit, which
    // suits an ascending list such as 1, 2.
    if (!r.frameShifts.empty() && r.frameAgreement < rules.minFrameAgreement)
        broken.push_back("stable outcomes: a tap up to " + std::to_string(r.frameShifts.back()) +
                         " frames later changes the result of " + Percent(1 - r.frameAgreement) + " of the cells (at most " +
                         Percent(1 - rules.minFrameAgreement) + ")");
    // An unknown name is reported on its own line, so a misspelt mechanic shows up by name.
    for (const std::string& t : r.setup.teaches)
        if (std::find(Mechanics().begin(), Mechanics().end(), t) == Mechanics().end())
            broken.push_back("teaches: '" + t + "' is not a mechanic (bomb, glass, vortex, back)");
    if (r.setup.teaches.empty() && r.setup.hasMechanicPieces)
        broken.push_back("teaches: the level has bombs, glass or vortexes but its LevelRoot declares no \"teaches\"");
    // With 10 wins and a share of 0.80, 8 must use the taught mechanic; 7 breaks the rule. The
    // 1e-9 absorbs rounding in the product, so exactly 8 passes.
    if (!r.setup.teaches.empty() && r.wins > 0 && r.winsUsingTaught < rules.minTaughtWinShare * r.wins - 1e-9)
        broken.push_back("mechanics that matter: " + std::to_string(r.winsUsingTaught) + " of " + std::to_string(r.wins) +
                         " winning taps set off what the level teaches (at least " + Percent(rules.minTaughtWinShare) + ")");
    // An unset list skips the rule. The overshoot is a fraction of the view, so 0.034 prints as
    // 3.4 %.
    if (r.offView)
        for (const OffView& v : *r.offView)
            broken.push_back("on screen: '" + v.object + "' reaches " + Fixed(v.outside * 100, 1) +
                             " % past the view at " + v.screen);
    return broken;
}

std::vector<std::vector<std::string>> BrokenAcrossLevels(const LevelRules& rules, const std::vector<LevelReport>& reports) {
    // Sized up front so that each list keeps the index of its report, even when it stays empty.
    std::vector<std::vector<std::string>> broken(reports.size());
    std::vector<LevelLayout> layouts(reports.size());
    std::vector<bool> read(reports.size(), false);
    for (size_t i = 0; i < reports.size(); ++i) {
        std::string error;
        read[i] = LevelLayout::Read(reports[i].file, layouts[i], error);
    }
    auto stem = [](const std::string& f) { return std::filesystem::path(f).stem().string(); };
    for (size_t i = 0; i < reports.size(); ++i)
        for (size_t k = i + 1; k < reports.size(); ++k) {
            // A layout that could not be read takes part in no comparison, rather than matching
            // others as an empty one.
            if (!read[i] || !read[k]) continue;
            const double d = LevelLayout::Distance(layouts[i], layouts[k]);
            if (d >= rules.minLayoutDistance) continue;
            // Each pair is tested once and the later report carries the line, so the order of the
            // reports decides which of two lookalikes is named. A level close to several earlier
            // ones gets a line for each.
            broken[k].push_back("distinct: looks like " + stem(reports[i].file) + " (layout distance " + Fixed(d, 2) +
                                ", at least " + Fixed(rules.minLayoutDistance, 2) + ")");
        }
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& r = reports[i];
        // The share here counts taps that hit anything, unlike the "not won by chance" rule, which
        // counts taps that moved an object.
        if (!r.error.empty() || r.hitWinShare >= rules.firstOfMechanicMinShare) continue;
        // A level that is first for two mechanics gets two lines, each under its own rule name, so
        // each can be exempted separately.
        for (const std::string& m : FirstTaughtBy(r.file))
            broken[i].push_back("first " + m + " level easy: " + Percent(r.hitWinShare) +
                                " of the taps that hit anything win (at least " +
                                Percent(rules.firstOfMechanicMinShare) + ")");
    }
    return broken;
}

// Text without a colon is returned whole, because substr accepts npos as a length.
std::string RuleName(const std::string& broken) { return broken.substr(0, broken.find(':')); }

// Levels are keyed by file stem, so "assets/scenes/levels/level_01.json" is looked up as
// "level_01". The pointer refers to text inside `rules` and lasts only as long as that entry.
const std::string* Exemption(const LevelRules& rules, const std::string& file, const std::string& broken) {
    const auto level = rules.exemptions.find(std::filesystem::path(file).stem().string());
    if (level == rules.exemptions.end()) return nullptr;
    const auto rule = level->second.find(RuleName(broken));
    return rule == level->second.end() ? nullptr : &rule->second;
}
