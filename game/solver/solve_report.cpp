/*
 * Lays out the grid of taps for a level, condenses the results of those taps into figures and
 * turns the whole into JSON. The taps come first and are filled in by the solver run, then
 * Summarise derives shares, regions and difficulty from them, and ReportJson reads both. Cell
 * order ties these steps together: a tap's index is its row times the column count plus its
 * column, counted from the bottom left. ReportJson computes no figures of its own beyond rounding,
 * so Summarise has to run before it.
 */
#include "game/solver/solve_report.h"

#include <algorithm>
#include <cmath>

// The half added to column and row puts the tap in the middle of its cell: in a 4x2 grid, column 1
// of row 0 gives (0.375, 0.25). The loop order sets the index that WinningRegions and the workers'
// tap numbers rely on.
std::vector<TapRecord> GridTaps(int columns, int rows) {
    std::vector<TapRecord> taps;
    taps.reserve(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            TapRecord t;
            t.column = c, t.row = r;
            t.tap = {(c + 0.5f) / columns, (r + 0.5f) / rows};
            taps.push_back(t);
        }
    return taps;
}

namespace {

// Sizes of the groups of winning cells joined by a side, largest first.
std::vector<int> WinningRegions(const LevelReport& r) {
    // A flood fill from each winning cell not yet seen. Cells that touch just at a corner count as
    // separate regions, so wins at (0, 0) and (1, 1) alone give two regions of size 1.
    std::vector<int> seen(r.taps.size(), 0), sizes, stack;
    auto isWin = [&](int i) { return r.taps[i].result.outcome == TapOutcome::Win; };
    for (int start = 0; start < static_cast<int>(r.taps.size()); ++start) {
        if (seen[start] || !isWin(start)) continue;
        int size = 0;
        stack = {start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int c = i % r.columns, row = i / r.columns;
            const int next[4][2] = {{c - 1, row}, {c + 1, row}, {c, row - 1}, {c, row + 1}};
            for (auto& n : next) {
                // The bounds are checked on column and row, not on the index: one step right of
                // the last column would otherwise land on the first cell of the next row.
                if (n[0] < 0 || n[1] < 0 || n[0] >= r.columns || n[1] >= r.rows) continue;
                const int j = n[1] * r.columns + n[0];
                // A cell is marked when it is pushed, not when it is popped, so two neighbours
                // cannot both push it and count it twice.
                if (!seen[j] && isWin(j)) seen[j] = 1, stack.push_back(j);
            }
        }
        sizes.push_back(size);
    }
    // Sorting through reverse iterators puts the largest first.
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

// Rounds to the nearest multiple of `unit`: 0.12346 with 1e-4 gives about 0.1235.
double Round(double v, double unit) { return std::round(v / unit) * unit; }

}  // namespace

// Starts by resetting its counters, so it can be called again on the same report; SolveLevels does
// so for levels that get a picture.
void Summarise(LevelReport& r) {
    r.wins = r.movingTaps = r.movingWins = r.touchlessWins = r.undecided = r.hitTaps = 0;
    int hitWins = 0;
    int laterTried = 0, laterSame = 0, winsLater = 0, shiftSame = 0, shiftTried = 0;
    r.winsSettingOff.assign(Mechanics().size(), 0);
    r.winsUsingTaught = 0;
    for (const TapRecord& t : r.taps) {
        const bool win = t.result.outcome == TapOutcome::Win;
        r.wins += win;
        r.undecided += t.result.outcome == TapOutcome::Undecided;
        // Any one of the three signs counts as reaching something, so a tap that moved an object
        // is included even if `hit` was not set.
        if (t.result.hit || t.result.touched || t.result.moved) ++r.hitTaps, hitWins += win;
        if (t.result.moved) {
            ++r.movingTaps;
            r.movingWins += win;
        }
        if (win && !t.result.touched) ++r.touchlessWins;
        if (win) {
            // A win that sets off two taught mechanics adds to both of their counts but just once
            // to winsUsingTaught.
            bool taught = false;
            for (size_t m = 0; m < Mechanics().size(); ++m) {
                const bool on = SetOff(t.result, Mechanics()[m]);
                r.winsSettingOff[m] += on;
                taught = taught || (on && std::count(r.setup.teaches.begin(), r.setup.teaches.end(), Mechanics()[m]));
            }
            r.winsUsingTaught += taught;
        }
        if (!t.shifted.empty()) {
            ++shiftTried;
            // A tap agrees only when every shifted try ended like the unshifted one; a single
            // different frame rules it out.
            shiftSame += std::all_of(t.shifted.begin(), t.shifted.end(), [&](TapOutcome o) { return o == t.result.outcome; });
        }
        if (t.later) {
            ++laterTried;
            laterSame += *t.later == t.result.outcome;
            if (win) winsLater += *t.later == TapOutcome::Win;
        }
    }
    // At least 1, so a report without taps gives a share of 0 and not a division by zero.
    const double n = std::max<size_t>(1, r.taps.size());
    r.winShare = r.wins / n;
    r.movingWinShare = r.movingTaps ? double(r.movingWins) / r.movingTaps : 0;
    r.hitWinShare = r.hitTaps ? double(hitWins) / r.hitTaps : 0;
    r.regions = WinningRegions(r);
    // With no later or shifted tries the shares are 1, meaning that nothing was seen to change.
    r.laterSame = laterTried ? double(laterSame) / laterTried : 1;
    r.frameAgreement = shiftTried ? double(shiftSame) / shiftTried : 1;
    r.winsHoldLater = r.wins && laterTried ? double(winsLater) / r.wins : 1;
    // Bits of aim: how many halvings of the taps that reach the arrangement it
    // takes to find a winning one, plus what timing takes away from it.
    if (r.movingWins > 0) {
        // If 1 in 8 moving taps wins, that is 3 bits; if half of the wins hold later, 1 more is
        // added, giving 4.00. movingWins above 0 keeps the share above 0, so the logarithm is
        // finite.
        double d = std::log2(1.0 / r.movingWinShare);
        if (r.winsHoldLater > 0) d += std::log2(1.0 / r.winsHoldLater);
        else d += 4;  // no winning tap survives a later tap: nearly luck
        r.difficulty = Round(d, 0.01);
    } else {
        // Clears a value that an earlier call may have left.
        r.difficulty.reset();
    }
}

nlohmann::json ReportJson(const LevelReport& r) {
    using nlohmann::json;
    json j;
    j["level"] = r.file;
    // A failed level has just its name and error, so a reader of the JSON must look for `error`
    // before using other keys.
    if (!r.error.empty()) {
        j["error"] = r.error;
        return j;
    }
    j["grid"] = {r.columns, r.rows};
    j["tapTime"] = r.tapTime;
    j["taps"] = r.taps.size();
    j["winShare"] = Round(r.winShare, 1e-4);
    j["movingTaps"] = r.movingTaps;
    j["movingWinShare"] = Round(r.movingWinShare, 1e-4);
    j["hitTaps"] = r.hitTaps;
    j["hitWinShare"] = Round(r.hitWinShare, 1e-4);
    j["winningRegions"] = {{"count", r.regions.size()}, {"cells", r.regions}};
    j["touchlessWins"] = r.touchlessWins;
    j["undecided"] = r.undecided;
    if (!r.frameShifts.empty())
        j["frameShifts"] = {{"frames", r.frameShifts}, {"agreeShare", Round(r.frameAgreement, 1e-4)}};
    j["teaches"] = r.setup.teaches;
    json setOff = json::object();
    // The second bound covers a report that was never summarised, whose count list is still empty.
    for (size_t m = 0; m < Mechanics().size() && m < r.winsSettingOff.size(); ++m)
        setOff[Mechanics()[m]] = r.winsSettingOff[m];
    j["winsSettingOff"] = std::move(setOff);
    j["winsUsingTaught"] = r.winsUsingTaught;
    // The key is present when the view was checked; an empty list then means that nothing was
    // found outside.
    if (r.offView) {
        json off = json::array();
        for (const OffView& v : *r.offView)
            off.push_back({{"screen", v.screen}, {"object", v.object}, {"outside", Round(v.outside, 1e-4)}});
        j["offView"] = std::move(off);
    }
    j["later"] = {{"tapTime", r.laterTapTime},
                  {"sameResultShare", Round(r.laterSame, 1e-4)},
                  {"winsHoldShare", Round(r.winsHoldLater, 1e-4)},
                  {"holds", r.wins > 0 && r.winsHoldLater >= 1.0}};
    j["difficulty"] = r.difficulty ? json(*r.difficulty) : json(nullptr);
    j["beforeTap"] = {{"maxSpeed", Round(r.setup.maxSpeed, 1e-4)},
                      {"settledAfter", Round(r.setup.settledAfter, 1e-3)},
                      {"lastToSettle", r.setup.lastToSettle},
                      {"atRest", r.setup.atRest},
                      {"wonBeforeTap", r.setup.wonBeforeTap},
                      // Frames of the solve's own run: the level appeared, the taps went down.
                      {"appearFrame", r.setup.appearFrame},
                      {"pressFrame", r.setup.pressFrame}};
    json taps = json::array();
    for (const TapRecord& t : r.taps) {
        json e = {{"tap", {Round(t.tap.x, 1e-5), Round(t.tap.y, 1e-5)}},
                  {"result", OutcomeName(t.result.outcome)},
                  {"tapTime", r.tapTime},
                  {"touched", t.result.touched},
                  {"moved", t.result.moved}};
        if (t.later) e["later"] = OutcomeName(*t.later);
        // Counts of zero are left out, and `setOff` itself is left out when nothing was set off,
        // which keeps the entry of a plain tap short.
        json off = json::object();
        if (t.result.explosions) off["explosions"] = t.result.explosions;
        if (t.result.shattered) off["shattered"] = t.result.shattered;
        if (t.result.vortexTransfers) off["vortexTransfers"] = t.result.vortexTransfers;
        if (t.result.backReached) off["backReached"] = t.result.backReached;
        if (!off.empty()) e["setOff"] = std::move(off);
        if (!t.shifted.empty()) {
            json shifted = json::array();
            for (TapOutcome o : t.shifted) shifted.push_back(OutcomeName(o));
            e["shifted"] = std::move(shifted);
        }
        taps.push_back(std::move(e));
    }
    j["tapsTried"] = std::move(taps);
    return j;
}
