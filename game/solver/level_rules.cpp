#include "game/solver/level_rules.h"

#include <cstdio>

#include "platform/core/assets.h"

using nlohmann::json;

namespace {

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

std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100.0);
    return text;
}

}  // namespace

std::optional<LevelRules> LevelRules::Load(const std::string& path, std::string& error) {
    LevelRules rules;
    auto text = platform::Assets::ReadText(path);
    if (!text) return rules;
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        error = path + " is not a JSON object";
        return std::nullopt;
    }
    std::vector<int> grid{rules.columns, rules.rows};
    bool ok = Read(j, "grid", grid, error) && Read(j, "tapTime", rules.tapTime, error) &&
              Read(j, "stillSeconds", rules.stillSeconds, error) && Read(j, "restSpeed", rules.restSpeed, error) &&
              Read(j, "freeLevels", rules.freeLevels, error) &&
              Read(j, "maxMovingWinShare", rules.maxMovingWinShare, error) &&
              Read(j, "minRegionCells", rules.minRegionCells, error) &&
              Read(j, "allowTouchlessWins", rules.allowTouchlessWins, error);
    if (ok && (grid.size() != 2 || grid[0] < 1 || grid[1] < 1 || grid[0] > 1000 || grid[1] > 1000)) {
        error = "\"grid\" must be [columns, rows], 1 to 1000 each";
        ok = false;
    }
    if (ok && (rules.tapTime < 0 || rules.stillSeconds < 0 || rules.restSpeed < 0 || rules.maxMovingWinShare < 0 ||
               rules.maxMovingWinShare > 1)) {
        error = "times and speeds must not be negative; \"maxMovingWinShare\" lies between 0 and 1";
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
    if (!r.error.empty()) return {"playable: " + r.error};
    if (r.wins == 0) broken.push_back("winnable: no tap wins");
    if (r.undecided > 0)
        broken.push_back("every tap decided: " + std::to_string(r.undecided) + " taps leave the level undecided " +
                         Fixed(LevelAttempts::kMaxAttemptSeconds, 0) + " s after the tap");
    if (r.setup.maxSpeed > rules.restSpeed + 1e-6)
        broken.push_back("still before a tap: " + (r.setup.lastToSettle.empty() ? std::string("an object") : "'" + r.setup.lastToSettle + "'") + " moves at up to " + Fixed(r.setup.maxSpeed, 3) +
                         " (rest speed " + Fixed(rules.restSpeed, 2) + ") until " + Fixed(r.setup.settledAfter, 2) +
                         " s after the level appears");
    if (r.setup.wonBeforeTap) broken.push_back("still before a tap: the level is won without a tap");
    if (levelIndex >= rules.freeLevels && r.movingWinShare > rules.maxMovingWinShare)
        broken.push_back("not won by chance: " + Percent(r.movingWinShare) + " of the taps that move an object win (at most " +
                         Percent(rules.maxMovingWinShare) + ")");
    if (r.wins > 0 && (r.regions.empty() || r.regions.front() < rules.minRegionCells))
        broken.push_back("a winning region: no " + std::to_string(rules.minRegionCells) +
                         " neighbouring cells win (largest " + std::to_string(r.regions.empty() ? 0 : r.regions.front()) + ")");
    if (!rules.allowTouchlessWins && r.touchlessWins > 0)
        broken.push_back("no win without touching: " + std::to_string(r.touchlessWins) +
                         " winning taps meet no level object");
    return broken;
}
