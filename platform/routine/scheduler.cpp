/*
 * Runs Routines by resuming each one when its wait is over. Start puts the coroutine in a slot of
 * the record table and runs it to its first wait, ResumeReady later resumes those that are due,
 * and every ending goes through Finish, which destroys the coroutine and frees the slot. A handle
 * is a slot with a generation, so it stops matching once the slot is freed. Resumed bodies and
 * destructors can call back in here and grow the table, so references into it must not be used
 * across such a call.
 */
#include "platform/routine/scheduler.h"

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/scene/async_operation.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Slots are reused. Finish raises the generation, so after slot 3 ends its first use, the handle
// {3, 1} no longer matches generation 2.
struct Record {
    std::coroutine_handle<RoutinePromise> handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    bool alive = false;
    bool running = false;  // inside resume(): destroying now would pull the frame from under it
    // Set when a Routine is stopped inside its own resume; Step ends it once the body suspends.
    bool stopped = false;
    uint32_t prev = 0, next = 0;  // the owner's list
};

struct State {
    // The filler lets 0 mean "none" in handles, list links and current.
    std::vector<Record> records{Record{}};  // slot 0 unused
    std::vector<uint32_t> free;
    // Ended Routines stay in here until ResumeReady sweeps them out, so entries have to be checked
    // with IsRunning.
    std::vector<RoutineHandle> order;  // start order of live records
    size_t running = 0;
    uint32_t current = 0;  // the record whose body runs now
};
// Never freed, for the same reason as the object table.
State& S() {
    static State* s = new State;
    return *s;
}

bool WaitOver(const RoutineWait& w) {
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Frames: return Time::FrameCount() >= w.untilFrame;
        case RoutineWait::Kind::GameSeconds:
            // The frame test holds even a wait of 0 back to the next frame. The small margin
            // absorbs rounding: ten steps of 0.1 add up to just under 1 and still end a wait of 1
            // second.
            return Time::FrameCount() >= w.untilFrame && Time::GameTime() + 1e-9 >= w.untilTime;
        case RoutineWait::Kind::RealSeconds:
            return Time::FrameCount() >= w.untilFrame && Time::RealTime() + 1e-9 >= w.untilTime;
        // The frame is tested first, so the condition is not called in the frame that began the
        // wait. testData points to the awaiter inside the suspended coroutine, so it lasts only as
        // long as that wait.
        case RoutineWait::Kind::Condition: return Time::FrameCount() >= w.untilFrame && w.test(w.testData);
        case RoutineWait::Kind::Operation: return detail::IsOperationDone(w.operation);
        case RoutineWait::Kind::Routine: return !detail::IsRoutineRunning(w.routine);
    }
    return true;
}

}  // namespace

uint32_t& RoutineScheduler::OwnerHead(const Component* owner) { return owner->Record().routines; }

// Adds at the head, so an owner's list runs from newest to oldest. A Routine without an owner is
// in no list, and StopAll does not reach it.
void RoutineScheduler::Link(uint32_t slot) {
    Record& r = S().records[slot];
    if (!r.owner) return;
    uint32_t& head = OwnerHead(r.owner);
    r.prev = 0;
    r.next = head;
    if (head) S().records[head].prev = slot;
    head = slot;
}

void RoutineScheduler::Unlink(uint32_t slot) {
    Record& r = S().records[slot];
    if (!r.owner) return;
    // A prev of 0 means this is the first entry, so the head itself has to move on.
    if (r.prev) S().records[r.prev].next = r.next;
    else OwnerHead(r.owner) = r.next;
    if (r.next) S().records[r.next].prev = r.prev;
    r.prev = r.next = 0;
}

// Calling it again for an ended slot does nothing. Unlink comes first because it needs the owner,
// and r must not be used after destroy, which may move the table.
void RoutineScheduler::Finish(uint32_t slot) {
    Record& r = S().records[slot];
    if (!r.alive) return;
    Unlink(slot);
    auto h = r.handle;
    r.handle = {};
    r.alive = false;
    r.owner = nullptr;
    ++r.generation;
    S().free.push_back(slot);
    --S().running;
    if (h) h.destroy();  // last: a local's destructor may start or stop Routines
}

// Resumes once; ends the Routine when it finished, raised or was stopped meanwhile.
void RoutineScheduler::Step(uint32_t slot) {
    Record& r = S().records[slot];
    auto h = r.handle;
    // Cleared so that the old wait cannot be taken for a new one; the next co_await fills it
    // again.
    h.promise().wait = {};
    r.running = true;
    // A body can start another Routine, which runs inside this resume. Putting the outer slot back
    // lets Current name the right one afterwards.
    const uint32_t outer = S().current;
    S().current = slot;
    h.resume();
    S().current = outer;
    Record& after = S().records[slot];  // the vector may have grown
    after.running = false;
    // The coroutine stays suspended at its end, so its promise can still be read here. The
    // exception is logged and goes no further than this Routine.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Exception(e, "Routine");
        } catch (...) {
            Log::Exception("Routine: unknown error");
        }
        Finish(slot);
    } else if (after.stopped || h.done()) {
        Finish(slot);
    }
}

RoutineHandle::operator bool() const { return RoutineScheduler::IsRunning(*this); }

// Takes the coroutine over, so from here on Finish destroys it. An empty Routine gives an empty
// handle.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    State& s = S();
    uint32_t slot;
    if (s.free.empty()) {
        s.records.push_back(Record{});
        slot = static_cast<uint32_t>(s.records.size() - 1);
    } else {
        slot = s.free.back();
        s.free.pop_back();
    }
    Record& r = s.records[slot];
    r.handle = h;
    r.owner = owner;
    r.alive = true;
    r.stopped = false;
    r.running = false;
    h.promise().slot = slot;
    Link(slot);
    ++s.running;
    // Made before Step, which may move the table or even end the Routine. In that case the caller
    // gets a handle that is already no longer running.
    RoutineHandle handle{slot, r.generation};
    s.order.push_back(handle);
    Step(slot);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) {
    const State& s = S();
    if (h.slot == 0 || h.slot >= s.records.size()) return false;
    const Record& r = s.records[h.slot];
    return r.alive && !r.stopped && r.generation == h.generation;
}

// A Routine that stops itself is only marked, since its frame is still in use. IsRunning is false
// from that moment, and Step does the rest.
void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Record& r = S().records[h.slot];
    r.stopped = true;
    if (!r.running) Finish(h.slot);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner) return;
    State& s = S();
    uint32_t slot = OwnerHead(owner);
    while (slot) {
        Record& r = s.records[slot];
        // Read before Stop, because Finish clears the links and r may no longer be valid
        // afterwards. The generation shows whether next is still the same Routine.
        const uint32_t next = r.next;
        const uint32_t nextGeneration = next ? s.records[next].generation : 0;
        if (!r.stopped) Stop({slot, r.generation});
        // Ending a frame runs destructors that may end others: start over then.
        // Only Routines inside resume() stay listed once stopped, so this is short.
        const bool nextIntact = !next || (s.records[next].alive && s.records[next].generation == nextGeneration &&
                                          s.records[next].owner == owner);
        slot = nextIntact ? next : OwnerHead(owner);
        while (slot && s.records[slot].stopped) slot = s.records[slot].next;
    }
}

RoutineHandle RoutineScheduler::Current() {
    const State& s = S();
    return s.current ? RoutineHandle{s.current, s.records[s.current].generation} : RoutineHandle{};
}

void RoutineScheduler::ResumeReady() {
    State& s = S();
    // Routines started during this pass wait for the next one.
    const size_t n = s.order.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineHandle h = s.order[i];
        // Skips a Routine already inside resume, as resuming a coroutine that is not suspended is
        // undefined.
        if (!IsRunning(h) || s.records[h.slot].running) continue;
        if (WaitOver(s.records[h.slot].handle.promise().wait)) Step(h.slot);
    }
    // Drop ended Routines, keeping the rest in start order.
    size_t w = 0;
    // w never passes i, so the list is packed in place: with the second of three ended, the third
    // moves to index 1 and the size becomes 2.
    for (size_t i = 0; i < s.order.size(); ++i)
        if (IsRunning(s.order[i])) s.order[w++] = s.order[i];
    s.order.resize(w);
}

size_t RoutineScheduler::RunningCount() { return S().running; }

// Must not be called from a Routine's body: Finish destroys the frame without looking at running.
void RoutineScheduler::Reset() {
    State& s = S();
    s.current = 0;
    for (uint32_t slot = 1; slot < s.records.size(); ++slot)
        if (s.records[slot].alive) Finish(slot);
    s.order.clear();
}

namespace detail {
void WaitFrames(RoutineWait& w, int frames) {
    w = {};
    w.kind = RoutineWait::Kind::Frames;
    // Counts below 1 become 1, so a wait of 0 frames begun in frame 10 resumes in frame 11.
    w.untilFrame = Time::FrameCount() + (frames < 1 ? 1 : frames);
}
void WaitGameSeconds(RoutineWait& w, double seconds) {
    w = {};
    w.kind = RoutineWait::Kind::GameSeconds;
    w.untilTime = Time::GameTime() + seconds;
    w.untilFrame = Time::FrameCount() + 1;
}
void WaitRealSeconds(RoutineWait& w, double seconds) {
    w = {};
    w.kind = RoutineWait::Kind::RealSeconds;
    w.untilTime = Time::RealTime() + seconds;
    w.untilFrame = Time::FrameCount() + 1;
}
Component* CurrentOwner(std::coroutine_handle<RoutinePromise> h) {
    const Record& r = S().records[h.promise().slot];
    // The slot may belong to another coroutine by now, so the handle is compared too; otherwise
    // the result is null.
    return r.alive && r.handle == h ? r.owner : nullptr;
}
bool IsRoutineRunning(RoutineHandle h) { return RoutineScheduler::IsRunning(h); }
// No operation counts as done, so awaiting a null one goes straight on.
bool IsOperationDone(const AsyncOperation* op) { return op == nullptr || op->IsDone(); }
}  // namespace detail

}  // namespace platform
