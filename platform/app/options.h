#pragma once
// Command line of the quellix program.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class BackendKind { Headless, Offscreen, Window };

struct AppOptions {
    std::string command;            // "run", "play", "notifications"
    std::string scene;              // run: the scene file
    int64_t frames = -1;            // -1: run: 1 frame, play: until closed
    double seconds = -1;            // simulated seconds, then stop
    double dt = 1.0 / 60.0;
    int fps = 60;                   // a window's pace where vsync does not hold it
    bool fpsGiven = false;
    std::string dump;
    BackendKind backend = BackendKind::Window;
    bool backendGiven = false;
    int width = 540, height = 960;
    std::string safeArea;           // "" (the system's), "T,B,L,R" pixels, "notch" or "none"
    std::string input;
    bool events = false;
    std::string dataDir;
    std::vector<std::pair<int64_t, std::string>> screenshots;  // frame, png path
    std::string ads;                // finished | skipped | failed
    std::string lang;
    bool debug = false;             // debug aids: shortcuts, debug panel, gizmos
    // solve and verify
    std::vector<std::string> files; // level scene files
    int gridColumns = 0, gridRows = 0;  // 0: the command's default
    double tapTime = -1;            // seconds after the level appears; -1: the default
    int jobs = 1;
    std::string out;                // solve: folder for the report and pictures
    // play: a session's inputs written to, or read from, a file
    std::string record;
    std::string replay;
    bool skipStart = false;         // no start panel: straight into the level (automated runs)
    int level = 0;                  // play --level: the level to start in, 1-based as the player counts; 0: none
    std::string levelFile;          // play --level-file: a level scene file to start in
    std::string solutions;          // solve --solutions: the solutions file whose entries are written
    std::string stats;              // CSV of per-frame CPU, wall time, draw calls, allocations
};

enum class ParseResult { Ok, Exit, Error };

// Parses argv; on Exit (help, version) `message` is what to print, on Error the reason.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::string& message);
const char* UsageText();
// "quellix VERSION", the build preset and the compile-time symbols it defines.
std::string VersionText();

}  // namespace platform
