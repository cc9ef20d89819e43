#pragma once
// App: the quellix program: command line, back end, frame loop, exit status.
#include <functional>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/options.h"

namespace platform {

class App {
public:
    // Runs the program; returns the exit status (0 fine, 1 failed, 2 bad
    // command line, 128 + N when signal N ended the run: 130, 143).
    static int Main(int argc, const char* const* argv, const std::function<void()>& registerComponents);
    // Main in three steps, for a program that runs the frames itself (a benchmark):
    // Start returns -1 when frames may run, else the exit status; Step runs one
    // frame and says false once the run is over (--frames, --seconds, a quit);
    // Finish tears down and returns the exit status.
    static int Start(int argc, const char* const* argv, const std::function<void()>& registerComponents);
    static bool Step();
    static int Finish();

    // Units that need the options at start-up (data folder, scripted input…)
    // add a hook; a hook returning false stops the program with its message.
    using StartupHook = std::function<bool(const AppOptions&, std::string& error)>;
    static void AddStartupHook(StartupHook hook);
    // An option a unit reads is checked by that unit (a level number against
    // the levels there are): false is a wrong command line, status 2.
    static void AddOptionsCheck(StartupHook check);
    // Work that belongs before the first frame but needs the back end and the
    // first scene (glyphs of its texts, say): runs once, just before frame 0.
    static void AddBeforeFirstFrameHook(std::function<void()> hook);
    // After the last frame, while the world and the events stream still
    // stand: a pending save committed, the files a run promised checked. A
    // hook returning false has logged why; the exit status becomes 1.
    static void AddFinishHook(std::function<bool()> hook);
    // Extra commands ("notifications") handled by a unit.
    using CommandHandler = std::function<int(const AppOptions&)>;
    static void AddCommand(const std::string& name, CommandHandler handler);
    // A `run` file that is not a scene (a scene group, say): the unit that
    // knows its kind starts it and says so; the others answer NotMine.
    enum class RunFile { NotMine, Started, Failed };
    using RunFileHandler = std::function<RunFile(const std::string& path, std::string& error)>;
    static void AddRunFileHandler(RunFileHandler handler);

    static const AppOptions& Options();
    static Backend* CurrentBackend();
    static void RequestQuit();
};

}  // namespace platform
