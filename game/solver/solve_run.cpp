/*
 * Solves levels in parallel by forking one child process per work item and reading its results
 * back as text lines over a pipe. A child gets the request and the reports through the memory
 * copied at the fork, sets up its level, tries its slice of taps and exits; the parent alone
 * changes the reports. The parent keeps up to `jobs` children running, polls their pipes and
 * counts the unfinished items per level. When a level's last item is done, its figures are derived
 * and, if pictures are wanted, one more item draws them.
 */
#include "game/solver/solve_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/solver/heat_map.h"
#include "game/solver/level_marks.h"
#include "platform/app/backend.h"
#include "platform/app/frame_hooks.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/ui/ui_system.h"

using platform::PixelImage;

namespace {

// Taps, Later and Shift try the grid at different tap times, View checks what lies outside the
// screen, and Picture draws the heat map once the level's other items are finished.
enum class Variant { Taps, Later, Shift, View, Picture };

// `begin` and `end` are tap indices with `end` left out; View and Picture items work on the level
// as a whole and leave both at 0.
struct WorkItem {
    size_t level = 0;
    Variant variant = Variant::Taps;
    size_t begin = 0, end = 0;
    size_t shift = 0;  // Shift: index into the request's frameShifts
};

// The parent's record of one running child. `fd` is the read end of its pipe and `buffer` holds
// the start of a line whose end has not arrived yet.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    WorkItem item;
    std::string buffer;
};

// The newline ends a message, so the text itself must not contain one. A write may take just part
// of the text, hence the loop; on a failed write the rest of the line is dropped.
void Send(int fd, const std::string& line) {
    const std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Searches from the newest entry back and returns an empty string when no error was logged.
std::string LastLoggedError() {
    for (auto it = platform::Log::Entries().rbegin(); it != platform::Log::Entries().rend(); ++it)
        if (it->level == platform::LogLevel::Error) return it->message;
    return {};
}

// Keeps free text within one message, since the parent splits the stream at newlines.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

std::string PictureStem(const std::string& dir, const std::string& file) {
    return dir + "/" + std::filesystem::path(file).stem().string();
}

// The level's first frame as the player sees it, from the offscreen renderer;
// empty when this machine cannot render. The level is set up without
// drawing; only that one frame is drawn.
PixelImage RenderLevelFrame(const SolveRequest& req, const std::string& file, LevelMarks& marks) {
    // Drawing stays off through the setup and is turned on just before the render hooks run, once
    // the offscreen back end exists. If any step fails, the frame comes back empty and `marks`
    // stays as the caller passed it.
    platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::Never);
    LevelAttempts attempts;
    std::string error;
    if (!attempts.Setup(file, 0.0, req.dt, error)) return {};
    platform::AppOptions o;
    o.backend = platform::BackendKind::Offscreen;
    o.width = req.width, o.height = req.height, o.dt = req.dt;
    auto backend = platform::Backends::Create(platform::BackendKind::Offscreen);
    if (!backend || !backend->Init(o, error)) return {};
    platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::WhenRendered);
    platform::FrameHooks::Run(platform::FrameStage::Render);
    platform::FrameHooks::Run(platform::FrameStage::RenderOverlay);
    marks = FindLevelMarks(req.width, req.height);
    return platform::Screenshot::ReadFramebuffer({req.width, req.height});
}

// Runs in the child. Changes made here are lost to the parent, so every result has to go through
// Send. Each path ends in _exit, which skips exit handlers and stdio buffers inherited from the
// parent. The status is 0 even after an error message, because the parent takes any other status
// for a crash.
[[noreturn]] void RunWorker(int fd, const SolveRequest& req, const std::vector<LevelReport>& reports,
                            const WorkItem& item) {
    platform::Log::SetEchoToStderr(false);
    platform::Device::SetScreenSize(req.width, req.height);
    const LevelReport& report = reports[item.level];
    if (item.variant == Variant::Picture) {
        LevelMarks marks;
        const PixelImage frame = RenderLevelFrame(req, report.file, marks);
        // The level was summarised before this item was queued, so the child's copy of the report
        // already holds the derived figures. An empty frame still goes through here; just the
        // preview is skipped for it.
        PixelImage map = HeatMap(frame, req.width, req.height, report);
        DrawLevelMarks(map, marks);
        const std::string stem = PictureStem(req.pictureDir, report.file);
        // The preview: the frame as the player first sees it, nothing drawn over it.
        const bool ok = platform::Screenshot::WritePng(stem + ".png", map) &&
                        (frame.Empty() || platform::Screenshot::WritePng(stem + "_preview.png", frame));
        // Bare pixels without a header; RunSolve reads them back with the request's width and
        // height and then deletes the file.
        std::ofstream raw(stem + ".rgba", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(map.rgba.data()), static_cast<std::streamsize>(map.rgba.size()));
        Send(fd, ok && raw ? "done 0" : "error cannot write " + stem + ".png");
        _exit(0);
    }
    // Nothing is drawn in the attempts, whatever the back end.
    platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::Never);
    if (item.variant == Variant::View) {
        LevelAttempts attempts;
        std::string error;
        if (!attempts.Setup(report.file, 0.0, req.dt, error)) {
            Send(fd, "error " + OneLine(error));
            _exit(0);
        }
        // The number goes first and a bar separates the two names, as in "offview 0.25
        // phone|crate", so spaces within the names survive the parsing.
        for (const OffView& v : attempts.CheckView())
            Send(fd, "offview " + std::to_string(v.outside) + " " + v.screen + "|" + OneLine(v.object));
        Send(fd, "done 0");
        _exit(0);
    }
    double tapTime = item.variant == Variant::Later ? report.laterTapTime : report.tapTime;
    // Shifts are counted in frames: 2 frames at a step of 0.02 s move the tap by 0.04 s.
    if (item.variant == Variant::Shift) tapTime += req.frameShifts[item.shift] * req.dt;
    LevelAttempts attempts;
    std::string error;
    if (!attempts.Setup(report.file, tapTime, req.dt, error)) {
        // The last logged error often says more than the setup's own message, so it is added to it
        // when there is one.
        const std::string logged = LastLoggedError();
        Send(fd, "error " + OneLine(error + (logged.empty() ? "" : ": " + logged)));
        _exit(0);
    }
    const LevelSetup& s = attempts.Info();
    std::ostringstream head;
    // The order of the fields has to match the reading in handleLine. lastToSettle goes last
    // because it may contain spaces and is read as the rest of the line.
    head << "setup " << s.appearFrame << " " << s.pressFrame << " " << s.maxSpeed << " " << s.atRest << " "
         << s.wonBeforeTap << " " << s.lostBeforeTap << " " << s.settledAfter << " " << s.lastToSettle;
    Send(fd, head.str());
    // Must follow the setup line: the parent replaces the whole setup on that line, which empties
    // its list of mechanics. Names are split at spaces when read, so each has to be one word.
    std::string teaches = std::string("teaches ") + (s.hasMechanicPieces ? "1" : "0");
    for (const std::string& t : s.teaches) teaches += " " + OneLine(t);
    Send(fd, teaches);
    for (size_t i = item.begin; i < item.end; ++i) {
        // The index sent with the result counts within the whole level, not the slice, so the
        // parent can place it whichever child finishes first.
        const AttemptResult r = attempts.Run(report.taps[i].tap);
        std::ostringstream line;
        line << "tap " << i << " " << static_cast<int>(r.outcome) << " " << r.touched << " " << r.moved << " "
             << r.seconds << " " << r.explosions << " " << r.shattered << " " << r.vortexTransfers << " "
             << r.backReached << " " << r.hit;
        Send(fd, line.str());
    }
    Send(fd, "done " + std::to_string(attempts.SimulatedSeconds()));
    _exit(0);
}

// On a terminal one line is redrawn in place; otherwise a new line is printed when the number of
// finished levels changes, which keeps a log file short.
class Progress {
public:
    Progress(bool enabled, size_t levels, long long attempts)
        : _enabled(enabled), _tty(isatty(2)), _levels(levels), _total(attempts) {}
    void Update(size_t levelsDone, long long attemptsDone, double elapsed, bool force = false) {
        if (!_enabled) return;
        const bool levelFinished = levelsDone != _lastLevels;
        _lastLevels = levelsDone;
        if (!_tty && !levelFinished && !force) return;
        // Redraws at most ten times a second. The starting value of -1 for the last draw lets the
        // first one through at once.
        if (_tty && !force && elapsed - _lastDraw < 0.1) return;
        _lastDraw = elapsed;
        const double rate = elapsed > 0 ? attemptsDone / elapsed : 0;
        const double left = rate > 0 ? (_total - attemptsDone) / rate : 0;
        constexpr int kWidth = 30;
        // With 50 of 200 attempts done, 30 * 50 / 200 gives 7 filled places. A run without
        // attempts shows a full bar and avoids dividing by zero.
        const int filled = _total ? static_cast<int>(kWidth * attemptsDone / _total) : kWidth;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        std::fprintf(stderr, "%s[%s] %zu/%zu levels  %lld/%lld attempts  %.0f attempts/s  %.0f s left%s",
                     _tty ? "\r" : "", bar.c_str(), levelsDone, _levels, attemptsDone, _total, rate, left,
                     _tty ? "   " : "\n");
        std::fflush(stderr);
    }
    void Finish() {
        if (_enabled && _tty) std::fputc('\n', stderr);
    }

private:
    bool _enabled, _tty;
    size_t _levels;
    long long _total;
    size_t _lastLevels = 0;
    double _lastDraw = -1;
};

}  // namespace

// Replaces the contents of `reports` with one report per requested file, in the same order. A
// level that fails keeps its place with `error` set and does not stop the others.
SolveTotals SolveLevels(const SolveRequest& req, std::vector<LevelReport>& reports) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    reports.clear();
    std::deque<WorkItem> queue;
    std::vector<int> pending;  // work items not finished, per level
    long long totalAttempts = 0;
    for (size_t l = 0; l < req.files.size(); ++l) {
        LevelReport r;
        r.file = req.files[l];
        r.columns = req.columns, r.rows = req.rows;
        r.tapTime = req.tapTime;
        r.laterTapTime = req.tapTime + req.laterDelta;
        r.taps = GridTaps(req.columns, req.rows);
        r.frameShifts = req.frameShifts;
        // One slot per frame shift is made up front, because results arrive in any order and are
        // stored by index.
        for (TapRecord& t : r.taps) t.shifted.assign(req.frameShifts.size(), TapOutcome::Miss);
        if (req.checkView) r.offView.emplace();
        reports.push_back(std::move(r));
        pending.push_back(0);
        // Workers take whole levels while there are levels enough for all of
        // them (each slice pays for setting its level up); spare workers split levels.
        const size_t n = reports.back().taps.size();
        // With 16 jobs, 2 files and later taps there are 4 items, so each is cut into 4 slices.
        // The second limit keeps slices from getting tiny: 100 taps allow at most 7.
        const size_t variants = (req.laterDelta > 0 ? 2 : 1) + req.frameShifts.size();
        const size_t items = std::max<size_t>(1, req.files.size() * variants);
        const size_t wanted = (static_cast<size_t>(req.jobs) + items - 1) / items;
        const size_t slices = std::max<size_t>(1, std::min<size_t>(wanted, n / 16 + 1));
        std::vector<std::pair<Variant, size_t>> runs{{Variant::Taps, 0}};
        if (req.laterDelta > 0) runs.push_back({Variant::Later, 0});
        for (size_t k = 0; k < req.frameShifts.size(); ++k) runs.push_back({Variant::Shift, k});
        for (auto [v, shift] : runs)
            for (size_t s = 0; s < slices; ++s) {
                // Slice edges come from the same formula on both sides, so slices neither overlap
                // nor leave gaps: 10 taps in 3 slices give 0-3, 3-6 and 6-10.
                queue.push_back({l, v, n * s / slices, n * (s + 1) / slices, shift});
                ++pending[l];
                totalAttempts += static_cast<long long>(n * (s + 1) / slices - n * s / slices);
            }
        if (req.checkView) {
            queue.push_back({l, Variant::View, 0, 0, 0});
            ++pending[l];
        }
    }
    // Output still waiting in a buffer would be copied into each child at the fork.
    std::fflush(stdout);
    std::fflush(stderr);

    SolveTotals totals;
    Progress progress(req.progress, reports.size(), totalAttempts);
    std::vector<Worker> running;
    size_t levelsDone = 0;
    auto finishItem = [&](const WorkItem& item) {
        // Counts down for failed items too; otherwise the level would never be counted as done.
        if (--pending[item.level] > 0) return;
        if (item.variant != Variant::Picture && !req.pictureDir.empty() && reports[item.level].error.empty()) {
            // The summary must be made before the picture's child is forked, since that child sees
            // the report as it is at that moment. Putting the item at the front lets the level
            // finish before new ones start, and raising `pending` again holds back its count until
            // the picture is done.
            Summarise(reports[item.level]);
            queue.push_front({item.level, Variant::Picture, 0, 0});
            ++pending[item.level];
            return;
        }
        ++levelsDone;
    };
    auto handleLine = [&](Worker& w, const std::string& line) {
        LevelReport& r = reports[w.item.level];
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "tap") {
            size_t i;
            int outcome;
            AttemptResult res;
            in >> i >> outcome >> res.touched >> res.moved >> res.seconds >> res.explosions >> res.shattered >>
                res.vortexTransfers >> res.backReached >> res.hit;
            res.outcome = static_cast<TapOutcome>(outcome);
            // An index that does not fit the grid is dropped before it is used to reach into the
            // taps.
            if (i >= r.taps.size()) return;
            // Later and shifted tries keep just their outcome; the full result belongs to the
            // unshifted tap.
            if (w.item.variant == Variant::Later) r.taps[i].later = res.outcome;
            else if (w.item.variant == Variant::Shift) r.taps[i].shifted[w.item.shift] = res.outcome;
            else r.taps[i].result = res;
            ++totals.attempts;
            totals.simulatedSeconds += res.seconds;
        } else if (kind == "setup") {
            LevelSetup s;
            in >> s.appearFrame >> s.pressFrame >> s.maxSpeed >> s.atRest >> s.wonBeforeTap >> s.lostBeforeTap >> s.settledAfter;
            std::getline(in >> std::ws, s.lastToSettle);
            // Each slice of a level sends its own setup line and the last to arrive stays. Shifted
            // runs leave both setups alone.
            if (w.item.variant == Variant::Taps) r.setup = s;
            else if (w.item.variant == Variant::Later) r.laterSetup = s;
        } else if (kind == "teaches") {
            if (w.item.variant != Variant::Taps) return;
            r.setup.teaches.clear();
            in >> r.setup.hasMechanicPieces;
            for (std::string t; in >> t;) r.setup.teaches.push_back(t);
        } else if (kind == "offview") {
            OffView v;
            std::string rest;
            in >> v.outside;
            std::getline(in >> std::ws, rest);
            const size_t bar = rest.find('|');
            v.screen = rest.substr(0, bar);
            v.object = bar == std::string::npos ? "" : rest.substr(bar + 1);
            if (r.offView) r.offView->push_back(v);
        } else if (kind == "error") {
            std::string message;
            std::getline(in, message);
            // The first error of a level is kept. The text starts with the space after the word
            // "error", which is cut off here.
            if (r.error.empty()) r.error = message.empty() ? "failed" : message.substr(1);
        }
    };

    // Both conditions are needed: finishing an item can add a picture to an empty queue, and
    // children may still be running when the queue is empty.
    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && static_cast<int>(running.size()) < req.jobs) {
            const WorkItem item = queue.front();
            queue.pop_front();
            int fds[2];
            if (pipe(fds) != 0) {
                reports[item.level].error = "cannot start a worker (pipe)";
                finishItem(item);
                continue;
            }
            const pid_t parent = getpid();
            const pid_t pid = fork();
            if (pid == 0) {
                // The signal request covers a parent that dies from now on. If it died between the
                // fork and this call no signal would come, so the parent's id is compared as well.
                prctl(PR_SET_PDEATHSIG, SIGKILL);  // a worker never outlives its solve
                if (getppid() != parent) _exit(1);
                close(fds[0]);
                // The child inherited the read ends of the other children's pipes and has no use
                // for them.
                for (const Worker& other : running) close(other.fd);
                RunWorker(fds[1], req, reports, item);
            }
            // The parent has to give up its copy of the write end, and before the next fork, or
            // the read below would never report the end of this child's output.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                reports[item.level].error = "cannot start a worker (fork)";
                finishItem(item);
                continue;
            }
            running.push_back({pid, fds[0], item, {}});
        }
        // Built anew each round so that polls[k] and running[k] are the same child. The wait ends
        // after 200 ms at the latest, so the progress display goes on while no results come in.
        std::vector<pollfd> polls;
        for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), 200) < 0) continue;
        // Goes backwards because a finished child is erased from `running`: the indices still to
        // be visited are then unchanged and go on matching `polls`.
        for (size_t k = running.size(); k-- > 0;) {
            Worker& w = running[k];
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[8192];
            const ssize_t n = read(w.fd, chunk, sizeof chunk);
            if (n > 0) {
                w.buffer.append(chunk, static_cast<size_t>(n));
                // A chunk can hold many lines or end in the middle of one; what follows the last
                // newline waits for the next read.
                for (size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
                    handleLine(w, w.buffer.substr(0, nl));
                    w.buffer.erase(0, nl + 1);
                }
                continue;
            }
            // Reached when the pipe is closed, which is what ends an item, and not the "done"
            // line. Waiting for the process then collects its exit status and keeps it from
            // staying behind as a zombie.
            close(w.fd);
            int status = 0;
            waitpid(w.pid, &status, 0);
            // A child killed by signal 11 is reported with that number, and one that left with a
            // non-zero status with 0. An error the child sent itself is not overwritten.
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && reports[w.item.level].error.empty())
                reports[w.item.level].error = "a worker stopped unexpectedly (signal " +
                                              std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + ")";
            // Copied first, because `w` refers to the element that the next line erases.
            const WorkItem item = w.item;
            running.erase(running.begin() + static_cast<long>(k));
            finishItem(item);
        }
        progress.Update(levelsDone, totals.attempts, elapsed());
    }
    progress.Update(levelsDone, totals.attempts, elapsed(), true);
    progress.Finish();
    // Needed for levels that got no picture, failed ones included; for the others it repeats the
    // same figures.
    for (LevelReport& r : reports) Summarise(r);
    totals.wallSeconds = elapsed();
    return totals;
}
