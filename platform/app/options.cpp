/*
 * Turns the command line into an AppOptions, or into a message and a reason to stop.
 * ParseCommandLine walks the arguments once, checking the form and range of a value as it reads
 * it. Rules that involve several options wait until the walk is over, since options and command
 * may come in any order. The back end is settled between those two groups of checks and the last
 * ones, which depend on it. Parsing ends at the first problem, and what was stored before it stays
 * in the options.
 */
#include "platform/app/options.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/app/safe_area_spec.h"
#include "platform/core/assets.h"
#include "quellix_build_preset.h"  // generated: the build preset and its symbols

namespace platform {

// Nothing ties this text to the parser: the commands, ranges and defaults it names are written out
// by hand, so a change in ParseCommandLine or AppOptions has to be repeated here.
const char* UsageText() {
    return "Usage: quellix COMMAND [OPTIONS]\n"
           "\n"
           "Commands:\n"
           "  play                    play the game from the boot scene\n"
           "  run SCENE_FILE          load any scene file and run it\n"
           "  run GROUP_FILE          load a scene group (\"type\": \"SceneData\") in phases\n"
           "  notifications           list the scheduled reminders\n"
           "  solve LEVEL_FILE...     try a grid of taps on each level; report, heat maps\n"
           "  verify [LEVEL_FILE...]  check the levels (default: all of assets/build.json)\n"
           "                          against assets/settings/level_rules.json\n"
           "\n"
           "Options:\n"
           "  --headless              no window, no GL (logic only)\n"
           "  --offscreen [WxH]       render without a display (default 540x960)\n"
           "  --window [WxH]          a window (default 540x960)\n"
           "  --safe-area T,B,L,R|notch|none  pretend the screen has this safe area (insets in pixels)\n"
           "  --frames N              run N frames, then exit (run: default 1)\n"
           "  --seconds S             run S seconds of the frame clock (paused or not), then exit\n"
           "  --dt SECONDS            fixed frame delta for headless and offscreen runs (default 1/60)\n"
           "  --fps N                 a window's frame rate where vsync does not hold it (default 60)\n"
           "  --dump FILE             write the world as JSON at the end\n"
           "  --input FILE            scripted input (JSON list of timed actions)\n"
           "  --events                write the events stream to standard output\n"
           "  --data-dir DIR          where saves live\n"
           "  --screenshot FRAME:PNG  save a picture of frame FRAME, from 1 (repeatable; not headless)\n"
           "  --ads finished|skipped|failed   fixed result for simulated ads\n"
           "  --lang CODE             interface language (en, fr, de, es, ar)\n"
           "  --debug                 debug aids (shortcuts, debug panel, gizmos)\n"
           "  --grid COLSxROWS        solve, verify: taps across and up the screen (solve 25x40)\n"
           "  --tap-time S            solve, verify: seconds after the level appears (default 3)\n"
           "  --jobs N                solve, verify: worker processes (default 1)\n"
           "  --out DIR               solve: where report.json and the pictures go; verify: where report.json goes\n"
           "  --record FILE           play: write the session's inputs and final state hash\n"
           "  --replay FILE           play: play a recorded session back, print the state hash\n"
           "  --skip-start            no start panel: the first tap plays (automated runs)\n"
           "  --level N               play: start in level N, counted from 1 as the game shows it\n"
           "  --level-file FILE       play: start in the level of FILE; with a renderer it reloads when FILE changes\n"
           "  --solutions FILE        solve: write each level's win and lose taps into FILE (solutions.json)\n"
           "  --stats FILE            per-frame CSV (frame,cpu_us,wall_us,draw_calls,allocations) and a summary\n"
           "  --help, --version\n";
}


// The symbols go into a string first so that an empty list can be shown as "(none)" rather than as
// a blank after the colon.
std::string VersionText() {
    std::string symbols = QUELLIX_DEFINED_SYMBOLS;
    return std::string("quellix ") + QUELLIX_VERSION + "\npreset: " + QUELLIX_BUILD_PRESET_NAME +
           "\nsymbols: " + (symbols.empty() ? "(none)" : symbols) + "\n";
}

namespace {
// A day of simulated time; frames of at least 0.1 ms, so a run always ends.
constexpr double kMaxSeconds = 86400;
// With the limit above, the longest timed run is 86400 / 0.0001 = 864 million frames. A delta of 0
// would never use up the seconds.
constexpr double kMinDt = 1e-4;

// The whole text must be the number: "12x", "+5", an empty string and a value too large for 64
// bits all fail. After "12x" v already holds 12, so callers must not use it on false.
bool ParseInt(const std::string& s, int64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Upper and lower case both pass. The cast to unsigned char is needed because tolower is undefined
// for negative values, which a plain char can hold in a UTF-8 path.
bool EndsWithPng(const std::string& s) {
    if (s.size() < 4) return false;
    std::string end = s.substr(s.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}
// The empty test is separate because strtod stops where it began on an empty string, which is also
// its end. The words "nan" and "inf" do parse, and an overflow gives infinity, so the range has to
// be checked by the caller.
bool ParseDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

// Skips argv[0], so argc must be at least 1. Fields without an option on the command line keep
// what the caller put in them. When an option that takes a single value is repeated the last one
// wins, while screenshots add up.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& message) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        message = std::string("no command given\n\n") + UsageText();
        return ParseResult::Error;
    }
    // Moves i onto the value so that the main loop does not read it again as an argument.
    // "--frames --debug" is reported as a missing value instead of swallowing the next option;
    // "-1" does get through and is left to the range check.
    auto need = [&](size_t& i, const std::string& flag, std::string& value) {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            message = flag + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    // Two different modes on one command line are a mistake, not a choice of the last one.
    std::string modeGiven;
    // Repeating the same flag is allowed, as in "--window --window 800x600". backendGiven records
    // that the choice was explicit, so the default chosen after the loop leaves it alone.
    auto mode = [&](const std::string& flag, BackendKind kind) {
        if (!modeGiven.empty() && modeGiven != flag) {
            message = modeGiven + " and " + flag + " cannot be combined: choose one of --headless, --offscreen and --window";
            return false;
        }
        modeGiven = flag;
        o.backend = kind, o.backendGiven = true;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            message = UsageText();
            return ParseResult::Exit;
        } else if (a == "--version") {
            message = VersionText();
            return ParseResult::Exit;
        } else if (a == "--headless") {
            if (!mode(a, BackendKind::Headless)) return ParseResult::Error;
        } else if (a == "--offscreen" || a == "--window") {
            if (!mode(a, a == "--window" ? BackendKind::Window : BackendKind::Offscreen)) return ParseResult::Error;
            // The size is optional, so the next argument is looked at before it is taken. In
            // "--window play" the word has no x and stays for the loop to read as the command.
            if (i + 1 < args.size() && args[i + 1].find('x') != std::string::npos && args[i + 1].rfind("--", 0) != 0) {
                std::string size = args[++i];
                size_t x = size.find('x');
                int64_t w, h;
                // Parsed as 64-bit so that a huge number is compared with 8192 as it is; the casts
                // to int further down then cannot lose anything. "540x960" splits at the first x
                // into 540 and 960, and "540x960x2" fails because "960x2" is not a whole number.
                if (!ParseInt(size.substr(0, x), w) || !ParseInt(size.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 ||
                    h > 8192) {
                    message = a + ": expected a size like 540x960, got '" + size + "'";
                    return ParseResult::Error;
                }
                o.width = static_cast<int>(w), o.height = static_cast<int>(h);
            }
        } else if (a == "--safe-area") {
            if (!need(i, a, o.safeArea)) return ParseResult::Error;
            std::string why;
            // Parsed here just to report a bad value early; the result is dropped and the text
            // itself stays in the options.
            if (!ParseSafeAreaSpec(o.safeArea, &why)) {
                message = "--safe-area: " + why + ", got '" + o.safeArea + "'";
                return ParseResult::Error;
            }
        } else if (a == "--frames") {
            if (!need(i, a, v)) return ParseResult::Error;
            // Negative counts are refused, so -1 in o.frames keeps meaning that no count was
            // given; the screenshot check below relies on this. 0 is accepted.
            if (!ParseInt(v, o.frames) || o.frames < 0) {
                message = "--frames: expected a whole number of frames, got '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--seconds") {
            if (!need(i, a, v)) return ParseResult::Error;
            // NaN fails every comparison, so the test is written to accept, not to reject.
            if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0 && o.seconds <= kMaxSeconds)) {
                message = "--seconds: expected seconds from 0 to 86400, got '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--dt") {
            if (!need(i, a, v)) return ParseResult::Error;
            if (!ParseDouble(v, o.dt) || !(o.dt >= kMinDt && o.dt <= 1)) {
                message = "--dt: expected seconds per frame from 0.0001 to 1, got '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--fps") {
            if (!need(i, a, v)) return ParseResult::Error;
            int64_t fps = 0;
            if (!ParseInt(v, fps) || fps < 1 || fps > 1000) {
                message = "--fps: expected frames per second from 1 to 1000, got '" + v + "'";
                return ParseResult::Error;
            }
            // The flag tells an explicit "--fps 60" from the default of 60, so that the last check
            // can refuse the first and let the second pass.
            o.fps = int(fps), o.fpsGiven = true;
        } else if (a == "--stats") {
            if (!need(i, a, o.stats)) return ParseResult::Error;
        } else if (a == "--dump") {
            if (!need(i, a, o.dump)) return ParseResult::Error;
        } else if (a == "--input") {
            if (!need(i, a, o.input)) return ParseResult::Error;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--skip-start") {
            o.skipStart = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--data-dir") {
            if (!need(i, a, o.dataDir)) return ParseResult::Error;
        } else if (a == "--screenshot") {
            if (!need(i, a, v)) return ParseResult::Error;
            size_t colon = v.find(':');
            int64_t frame;
            // Frames count from 1: the first frame that runs is frame 1.
            if (colon == std::string::npos || !ParseInt(v.substr(0, colon), frame) || frame < 1 || !EndsWithPng(v)) {
                message = "--screenshot: expected FRAME:PATH.png (frames from 1), got '" + v + "'";
                return ParseResult::Error;
            }
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else if (a == "--ads") {
            if (!need(i, a, o.ads)) return ParseResult::Error;
            if (o.ads != "finished" && o.ads != "skipped" && o.ads != "failed") {
                message = "--ads: expected finished, skipped or failed, got '" + o.ads + "'";
                return ParseResult::Error;
            }
        } else if (a == "--grid") {
            if (!need(i, a, v)) return ParseResult::Error;
            size_t x = v.find('x');
            int64_t c = 0, r = 0;
            // Columns come first: "25x40" gives c = 25 and r = 40. Since 0 is refused, a 0 in the
            // options still means the command's own default.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), c) || !ParseInt(v.substr(x + 1), r) || c < 1 ||
                r < 1 || c > 1000 || r > 1000) {
                message = "--grid: expected COLUMNSxROWS like 25x40 (1 to 1000 each), got '" + v + "'";
                return ParseResult::Error;
            }
            o.gridColumns = static_cast<int>(c), o.gridRows = static_cast<int>(r);
        } else if (a == "--tap-time") {
            if (!need(i, a, v)) return ParseResult::Error;
            if (!ParseDouble(v, o.tapTime) || o.tapTime < 0 || o.tapTime > 60) {
                message = "--tap-time: expected seconds from 0 to 60, got '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--jobs") {
            if (!need(i, a, v)) return ParseResult::Error;
            int64_t n = 0;
            if (!ParseInt(v, n) || n < 1 || n > 256) {
                message = "--jobs: expected a number of workers from 1 to 256, got '" + v + "'";
                return ParseResult::Error;
            }
            o.jobs = static_cast<int>(n);
        } else if (a == "--out") {
            if (!need(i, a, o.out)) return ParseResult::Error;
        } else if (a == "--record") {
            if (!need(i, a, o.record)) return ParseResult::Error;
        } else if (a == "--replay") {
            if (!need(i, a, o.replay)) return ParseResult::Error;
        } else if (a == "--level") {
            if (!need(i, a, v)) return ParseResult::Error;
            int64_t n = 0;
            // Starts at 1, which leaves 0 free to mean that no level was chosen; the checks after
            // the loop test for level > 0.
            if (!ParseInt(v, n) || n < 1 || n > 1000000) {
                message = "--level: expected a level number, 1 for the first level, got '" + v + "'";
                return ParseResult::Error;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--level-file") {
            if (!need(i, a, o.levelFile)) return ParseResult::Error;
            std::string why;
            // Unlike the .png test this one minds the case: "A.JSON" is refused.
            if (!o.levelFile.ends_with(".json")) {
                message = "--level-file: a level is a scene file ending in .json, got '" + o.levelFile + "'";
                return ParseResult::Error;
            }
            // Read once now so that a missing or unreadable file is reported before the run
            // starts. The text is thrown away; the options keep the path.
            if (!ReadFileText(o.levelFile, FileKind::Json, &why)) {
                message = "--level-file: cannot read '" + o.levelFile + "': " + why;
                return ParseResult::Error;
            }
        } else if (a == "--solutions") {
            if (!need(i, a, o.solutions)) return ParseResult::Error;
        } else if (a == "--lang") {
            if (!need(i, a, o.lang)) return ParseResult::Error;
        } else if (a.rfind("--", 0) == 0) {
            message = "unknown option '" + a + "' (see quellix --help)";
            return ParseResult::Error;
        } else if (o.command.empty()) {
            if (a != "run" && a != "play" && a != "notifications" && a != "solve" && a != "verify") {
                message = "unknown command '" + a + "' (see quellix --help)";
                return ParseResult::Error;
            }
            o.command = a;
        } else if (o.command == "run" && o.scene.empty()) {
            o.scene = a;
        } else if (o.command == "solve" || o.command == "verify") {
            o.files.push_back(a);
        } else {
            message = "unexpected argument '" + a + "'";
            return ParseResult::Error;
        }
    }
    // Reached when there were options but no command, as in "--debug" alone; an empty command line
    // was answered above with the full usage.
    if (o.command.empty()) {
        message = "no command given (see quellix --help)";
        return ParseResult::Error;
    }
    if (o.command == "run" && o.scene.empty()) {
        message = "run: which scene file? (quellix run SCENE_FILE)";
        return ParseResult::Error;
    }
    // verify has no such check, because without files it takes the levels of the build.
    if (o.command == "solve" && o.files.empty()) {
        message = "solve: which level files? (quellix solve LEVEL_FILE...)";
        return ParseResult::Error;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        message = "--record and --replay cannot be used together";
        return ParseResult::Error;
    }
    // Possible only after the loop: in "--replay s.json play" the command is still unknown when
    // the option is read.
    if ((!o.record.empty() || !o.replay.empty()) && o.command != "play") {
        message = "--record and --replay go with play";
        return ParseResult::Error;
    }
    if (!o.replay.empty() && !o.input.empty()) {
        message = "--replay plays recorded input; it cannot be combined with --input";
        return ParseResult::Error;
    }
    if ((o.level > 0 || !o.levelFile.empty()) && o.command != "play") {
        message = "--level and --level-file go with play";
        return ParseResult::Error;
    }
    if (o.level > 0 && !o.levelFile.empty()) {
        message = "--level and --level-file cannot be combined: choose one";
        return ParseResult::Error;
    }
    // A recording replays from the saved progress; a chosen level is not part of it.
    if ((o.level > 0 || !o.levelFile.empty()) && (!o.record.empty() || !o.replay.empty())) {
        message = "--level and --level-file cannot be combined with --record or --replay";
        return ParseResult::Error;
    }
    if (!o.solutions.empty() && o.command != "solve") {
        message = "--solutions goes with solve";
        return ParseResult::Error;
    }
    // Must come before the checks below, which need the final back end. "run a.json --screenshot
    // 1:a.png" becomes headless here and is then refused, while the same line with --offscreen
    // passes.
    if ((o.command == "run" || !o.replay.empty()) && !o.backendGiven) o.backend = BackendKind::Headless;
    for (const auto& [frame, path] : o.screenshots) {
        const std::string shot = "--screenshot " + std::to_string(frame) + ":" + path;
        if (o.backend == BackendKind::Headless) {
            message = shot + ": a headless run draws nothing; add --offscreen or --window";
            return ParseResult::Error;
        }
        // Frames count from 1, so with --frames 10 a picture of frame 10 is accepted and one of
        // frame 11 is refused. Without --frames there is no count to compare with.
        if (o.frames >= 0 && frame > o.frames) {
            message = shot + ": the run ends at frame " + std::to_string(o.frames) + " (--frames " +
                      std::to_string(o.frames) + ")";
            return ParseResult::Error;
        }
    }
    // Tests the settled back end, so "run a.json --fps 30" is refused too: it names no mode and
    // has become headless.
    if (o.fpsGiven && o.backend != BackendKind::Window) {
        message = "--fps paces a window; headless and offscreen runs step by --dt instead";
        return ParseResult::Error;
    }
    return ParseResult::Ok;
}

}  // namespace platform
