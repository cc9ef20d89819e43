/*
 * Runs the level solver from the command line in two ways: one solves levels and writes pictures,
 * a JSON report and, on request, the known taps; the other judges levels against the rules and
 * answers through its exit status. Both turn the app options into a SolveRequest, load the rules,
 * hand the request to SolveLevels and then look up which rules each report breaks. Findings across
 * levels are matched to reports by index, so the reports must keep their order. The build list is
 * loaded before a level's index is looked up.
 */
#include "game/solver/solve_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/solver/heat_map.h"
#include "game/solver/level_rules.h"
#include "game/solver/solutions_file.h"
#include "game/solver/solve_run.h"
#include "platform/app/app.h"
#include "platform/scene/scene_manager.h"

using platform::AppOptions;

namespace {

constexpr int kFirstLevelBuildIndex = 2;  // 0 boot, 1 game

// The level's place in the game's order (for the rules that spare the first levels).
int LevelIndexOf(const std::string& file) {
    // Build index 5 gives level index 3. Anything below the first level's build index gives 1000,
    // which puts the level far behind the first ones, so it gets none of their leniency.
    const int build = platform::SceneManager::BuildIndexOf(file);
    return build >= kFirstLevelBuildIndex ? build - kFirstLevelBuildIndex : 1000;
}

// The number is padded to five characters so that table columns line up: a share of 0.125 becomes
// " 12.5%" and 1.0 becomes "100.0%".
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%5.1f%%", share * 100.0);
    return text;
}

void PrintTable(const std::vector<LevelReport>& reports) {
    std::printf("%-36s %7s %8s %8s %8s %10s\n", "level", "wins", "moving", "regions", "later", "difficulty");
    for (const LevelReport& r : reports) {
        // A level that could not be tried has no figures worth printing, so its row holds the
        // error instead.
        if (!r.error.empty()) {
            std::printf("%-36s error: %s\n", r.file.c_str(), r.error.c_str());
            continue;
        }
        // The dash stays when difficulty is empty, which Summarise leaves for a level without a
        // winning tap that moves something.
        char difficulty[16] = "-";
        if (r.difficulty) std::snprintf(difficulty, sizeof difficulty, "%.2f", *r.difficulty);
        std::printf("%-36s %7s %8s %8zu %8s %10s%s\n", r.file.c_str(), Percent(r.winShare).c_str(),
                    Percent(r.movingWinShare).c_str(), r.regions.size(), Percent(r.winsHoldLater).c_str(), difficulty,
                    // Attempts replay play exactly only from a still arrangement.
                    r.setup.atRest ? "" : "  (still moving at the tap time)");
    }
}

// Options that were not given leave the request's own defaults in place. Zero columns means no
// grid was given, while a tap time counts as given from 0 upwards, because tapping at once is a
// valid choice.
SolveRequest RequestFrom(const AppOptions& o) {
    SolveRequest req;
    req.files = o.files;
    if (o.gridColumns > 0) req.columns = o.gridColumns, req.rows = o.gridRows;
    if (o.tapTime >= 0) req.tapTime = o.tapTime;
    req.jobs = o.jobs;
    req.dt = o.dt;
    req.width = o.width, req.height = o.height;
    return req;
}

// Returns 0 on success, 1 when something cannot be loaded, tried or written, and 2 when the
// options contradict each other. A broken rule goes into the report but does not change the
// status; RunVerify is the command that fails on it.
int RunSolve(const AppOptions& o) {
    SolveRequest req = RequestFrom(o);
    const std::string out = o.out.empty() ? "solve" : o.out;
    // The directory is made before the solve, so an unusable --out ends the run here and not after
    // all the attempts.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "quellix: --out %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // A non-empty picture directory is what makes SolveLevels queue a picture for each level that
    // finishes without an error.
    req.pictureDir = out;
    platform::SceneManager::LoadBuildList();
    std::string error;
    const std::optional<LevelRules> rules = LevelRules::Load(LevelRules::kPath, error);
    if (!rules) {
        std::fprintf(stderr, "quellix: %s\n", error.c_str());
        return 1;
    }
    // The known taps are cells of the grid verify judges, tapped when it taps.
    if (!o.solutions.empty()) {
        // A differing grid is refused, not silently replaced. With rules of 20x30, asking for
        // 10x30 stops here, while asking for 20x30 passes.
        if (o.gridColumns > 0 && (o.gridColumns != rules->columns || o.gridRows != rules->rows)) {
            std::fprintf(stderr, "quellix: --solutions records taps of the %dx%d grid; leave --grid out\n",
                         rules->columns, rules->rows);
            return 2;
        }
        if (o.tapTime >= 0 && o.tapTime != rules->tapTime) {
            std::fprintf(stderr, "quellix: --solutions records taps made %g s after the level appears; leave --tap-time out\n",
                         rules->tapTime);
            return 2;
        }
        // Sets the rules' values even when neither option was given, since the request's defaults
        // may differ from them.
        req.columns = rules->columns, req.rows = rules->rows, req.tapTime = rules->tapTime;
    }

    req.frameShifts = rules->frameShifts;
    req.checkView = rules->checkView;
    std::vector<LevelReport> reports;
    const SolveTotals totals = SolveLevels(req, reports);
    // Entry i of `indices`, `across`, `maps` and `keeps` belongs to reports[i]; the loop below
    // must add one map and one flag per report, also for a level that failed.
    std::vector<int> indices;
    for (const LevelReport& r : reports) indices.push_back(LevelIndexOf(r.file));
    const std::vector<std::vector<std::string>> across = BrokenAcrossLevels(*rules, reports);

    nlohmann::json levels = nlohmann::json::array();
    std::vector<platform::PixelImage> maps;
    std::vector<bool> keeps;
    int status = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& r = reports[i];
        nlohmann::json j = ReportJson(r);
        std::vector<std::string> broken = BrokenRules(*rules, r, indices[i]);
        broken.insert(broken.end(), across[i].begin(), across[i].end());
        nlohmann::json exempt = nlohmann::json::array();
        // Moves exempted rules from `broken` to `exempt` while erasing, so each finding ends up in
        // exactly one of the two lists and an exempted rule does not count against the level on
        // the summary page.
        std::erase_if(broken, [&](const std::string& b) {
            if (!Exemption(*rules, r.file, b)) return false;
            exempt.push_back(b);
            return true;
        });
        j["brokenRules"] = broken;
        j["exemptRules"] = exempt;
        levels.push_back(std::move(j));
        keeps.push_back(broken.empty());
        // One failed level marks the whole run as failed, but the remaining levels are still
        // reported.
        if (!r.error.empty()) status = 1;
        // The worker left the heat map's pixels beside its PNG for this page.
        const std::string raw = out + "/" + std::filesystem::path(r.file).stem().string() + ".rgba";
        platform::PixelImage map;
        std::ifstream in(raw, std::ios::binary);
        if (in) {
            // The raw file has no header, so the size comes from the request: four bytes a pixel,
            // for example 400 x 800 x 4 = 1,280,000 bytes. A shorter file leaves the map empty.
            map.width = req.width, map.height = req.height;
            map.rgba.resize(static_cast<size_t>(map.width) * map.height * 4);
            if (!in.read(reinterpret_cast<char*>(map.rgba.data()), static_cast<std::streamsize>(map.rgba.size())))
                map = {};
        }
        // The pixels are needed just once. A missing file is no error here, and `ec` keeps a
        // failed removal from throwing.
        std::filesystem::remove(raw, ec);
        maps.push_back(std::move(map));
    }
    // A run without measurable wall time gives rates of 0 in place of a division by zero.
    const double perSecond = totals.wallSeconds > 0 ? totals.attempts / totals.wallSeconds : 0;
    const double realTimes = totals.wallSeconds > 0 ? totals.simulatedSeconds / totals.wallSeconds : 0;
    nlohmann::json report = {{"about", "Taps are screen fractions with (0, 0) bottom-left, as --input takes them; "
                                       "tapTime is seconds after the level appears; a result is win, lose, miss "
                                       "(the level lost with nothing of it moved or touched), undecided (no verdict "
                                       "30 s after the tap) or no launch (an interface button or the ball itself took "
                                       "the tap); 'moved': a level object moved or went away; 'later' is the same tap "
                                       "made at later.tapTime."},
                             {"grid", {req.columns, req.rows}},
                             {"tapTime", req.tapTime},
                             {"laterTapTime", req.tapTime + req.laterDelta},
                             {"jobs", req.jobs},
                             {"attempts", totals.attempts},
                             {"wallSeconds", totals.wallSeconds},
                             {"attemptsPerSecond", perSecond},
                             {"simulatedSecondsPerWallSecond", realTimes},
                             {"levels", levels}};
    std::ofstream file(out + "/report.json");
    file << report.dump(1) << "\n";
    // Catches a file that could not be opened as well as a write that failed, since both leave the
    // stream in a failed state.
    if (!file) {
        std::fprintf(stderr, "quellix: cannot write %s/report.json\n", out.c_str());
        return 1;
    }
    // A summary page that cannot be written makes the run fail at the end, yet the table and the
    // known taps still follow.
    if (!platform::Screenshot::WritePng(out + "/summary.png", SummaryPage(maps, reports, keeps, rules->maxMovingWinShare)))
        status = 1;
    PrintTable(reports);
    std::printf("%lld attempts in %.1f s: %.0f attempts/s, %.0f simulated seconds per second; wrote %s/report.json\n",
                totals.attempts, totals.wallSeconds, perSecond, realTimes, out.c_str());
    // Comes last because it changes a file outside the output directory; an earlier return leaves
    // that file as it was.
    if (!o.solutions.empty()) {
        std::vector<std::string> notes;
        if (!UpdateSolutions(o.solutions, reports, platform::SceneManager::BuildList(), notes, error)) {
            std::fprintf(stderr, "quellix: --solutions: %s\n", error.c_str());
            return 1;
        }
        for (const std::string& note : notes) std::printf("%s\n", note.c_str());
        std::printf("wrote %s\n", o.solutions.c_str());
    }
    return status;
}

bool WriteVerifyReport(const std::string& out, const SolveRequest& req, const std::vector<LevelReport>& reports,
                       const LevelRules& rules) {
    // The error code is not looked at here: a directory that could not be made shows up as a
    // failed write of the report below.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelReport& r : reports) {
        nlohmann::json j = ReportJson(r);
        j["brokenRules"] = BrokenRules(rules, r, LevelIndexOf(r.file));
        levels.push_back(std::move(j));
    }
    const nlohmann::json report = {{"grid", {req.columns, req.rows}}, {"tapTime", req.tapTime}, {"levels", levels}};
    std::ofstream file(out + "/report.json");
    file << report.dump(1) << "\n";
    if (file) return true;
    std::fprintf(stderr, "quellix: cannot write %s/report.json\n", out.c_str());
    return false;
}

int RunVerify(const AppOptions& o) {
    std::string error;
    const std::optional<LevelRules> rules = LevelRules::Load(LevelRules::kPath, error);
    if (!rules) {
        std::fprintf(stderr, "quellix: %s\n", error.c_str());
        return 1;
    }
    // Unlike in RunSolve a missing build list ends the run, because it supplies the levels to
    // judge when none are named.
    if (!platform::SceneManager::LoadBuildList()) {
        std::fprintf(stderr, "quellix: cannot read assets/build.json\n");
        return 1;
    }
    SolveRequest req = RequestFrom(o);
    if (o.gridColumns <= 0) req.columns = rules->columns, req.rows = rules->rows;
    // The stillness rule needs the whole quiet time before the tap.
    if (o.tapTime < 0) req.tapTime = std::max(rules->tapTime, rules->stillSeconds);
    // Zero keeps SolveLevels from queueing the later taps, which saves one attempt per cell;
    // winsHoldLater then comes out as 1.
    req.laterDelta = 0;
    req.frameShifts = rules->frameShifts;
    req.checkView = rules->checkView;
    // Without named files every level of the build list is judged, leaving out the two entries
    // before the first level.
    if (req.files.empty()) {
        const auto& build = platform::SceneManager::BuildList();
        for (size_t i = kFirstLevelBuildIndex; i < build.size(); ++i) req.files.push_back(build[i]);
    }
    std::vector<LevelReport> reports;
    const SolveTotals totals = SolveLevels(req, reports);
    std::vector<int> indices;
    for (const LevelReport& r : reports) indices.push_back(LevelIndexOf(r.file));
    const std::vector<std::vector<std::string>> across = BrokenAcrossLevels(*rules, reports);
    // `failed` counts levels and `exempted` counts rules, so one level can add several to the
    // second but at most one to the first.
    int failed = 0, exempted = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& r = reports[i];
        std::vector<std::string> broken = BrokenRules(*rules, r, indices[i]);
        broken.insert(broken.end(), across[i].begin(), across[i].end());
        bool fails = false;
        for (const std::string& rule : broken) {
            // A listed exemption is said out loud every time, so it is not forgotten.
            if (const std::string* why = Exemption(*rules, r.file, rule)) {
                std::printf("%s: EXEMPT %s (%s)\n", r.file.c_str(), rule.c_str(), why->c_str());
                ++exempted;
                continue;
            }
            std::printf("%s: FAILS %s\n", r.file.c_str(), rule.c_str());
            fails = true;
        }
        failed += fails;
        // A level whose broken rules are all exempted still gets its ok line, after the EXEMPT
        // lines.
        if (!fails)
            std::printf("%s: ok (%s of moving taps win, %s of hitting taps, %d of %d wins use what it teaches)\n",
                        r.file.c_str(), Percent(r.movingWinShare).c_str(), Percent(r.hitWinShare).c_str(),
                        r.winsUsingTaught, r.wins);
    }
    std::printf("%lld attempts in %.1f s\n", totals.attempts, totals.wallSeconds);
    std::printf("verify: %zu passed, %d failed, %d rules exempted\n", reports.size() - static_cast<size_t>(failed),
                failed, exempted);
    // The same report as solve's, so the levels page can be checked against this run (.ci/run).
    if (!o.out.empty() && !WriteVerifyReport(o.out, req, reports, *rules)) return 1;
    // The status tells a failed judgement from a passed one, so a script can stop on it.
    return failed ? 1 : 0;
}

}  // namespace

// Has to run before the app looks up its command, or the two names are unknown to it.
void RegisterSolver() {
    platform::App::AddCommand("solve", RunSolve);
    platform::App::AddCommand("verify", RunVerify);
}
