/*
 * Keeps two lists of deferred work tied to components, timed calls and suspended coroutines, and
 * runs whatever has come due when the frame asks for it. Cancelling or stopping only marks entries
 * dead; Compact then erases them, but not while depth_ shows that a pass is walking a list. Code
 * run from a pass may therefore add, cancel or stop entries, its own included, without shifting
 * the indices in use. A coroutine goes from Start through Resume, which arms its next wait, and
 * the passes resume it once that wait is over.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Clock.h"
#include "engine/scene/Component.h"

namespace engine {

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    calls_.reserve(64);
    routines_.reserve(64);
}

// The entries own the coroutine frames, so those still suspended must be destroyed here.
Scheduler::~Scheduler() {
    for (auto& e : routines_)
        if (e.h) e.h.destroy();
}

void Scheduler::Invoke(Component* owner, std::string_view name, float delay, float interval,
                       std::function<void()> fn) {
    // A negative delay counts as zero. The sequence number later orders calls that share a due
    // time.
    calls_.push_back(Call{owner, std::string(name), clock_.Time() + std::max(delay, 0.f), interval,
                          std::move(fn), nextSeq_++, false});
}

void Scheduler::Cancel(const Component* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name) c.dead = true;
    Compact();
}

void Scheduler::CancelAll(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.dead = true;
    Compact();
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.dead && c.owner == owner && c.name == name;
    });
}

void Scheduler::RunCalls() {
    const double now = clock_.Time();
    // Snapshot the due calls in time order; calls added while running wait for a later frame.
    size_t n = calls_.size();
    std::vector<size_t>& due = scratch();
    due.clear();
    for (size_t i = 0; i < n; ++i)
        if (!calls_[i].dead && calls_[i].due <= now) due.push_back(i);
    // std::sort is not stable, so equal due times fall back to the order in which the calls were
    // made.
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        const Call& x = calls_[a];
        const Call& y = calls_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    ++depth_;
    for (size_t k = 0; k < due.size(); ++k) {
        size_t i = due[k];
        // A call run earlier in this pass may have cancelled this one.
        if (calls_[i].dead) continue;
        Component* owner = calls_[i].owner;
        // The call may add calls and grow the list: move the callable out, and pass a copy of
        // the name (kept in a reused buffer). The name stays in the entry, so the call can
        // cancel itself or ask IsInvoking by that name.
        std::function<void()> fn = std::move(calls_[i].fn);
        callName_.assign(calls_[i].name);
        bool repeat = calls_[i].interval > 0;
        // Marked before it runs, so a one-shot call no longer counts in IsInvoking from inside its
        // own callback, while a repeating one still does.
        if (!repeat) calls_[i].dead = true;
        // Without a callable, the call's name goes to the owner as a message.
        if (fn)
            fn();
        else if (owner)
            owner->OnMessage(callName_);
        Call& c = calls_[i];
        if (repeat && !c.dead) {
            c.fn = std::move(fn);
            c.due += c.interval;
            // Keeps the rhythm after a small delay but drops missed runs: due at 1.0 with interval
            // 0.5, a run at 1.2 is next due at 1.5, while a run at 2.0 is next due at 2.5, not
            // several times at once.
            if (c.due <= now) c.due = now + c.interval;
        }
    }
    --depth_;
    Compact();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    uint64_t id = nextId_++;
    routines_.push_back(Entry{routine.Release(), owner, id, {}, 0, clock_.FrameCount(), false});
    // The routine runs at once, up to its first wait. Raised depth keeps its entry in place even
    // if it stops itself; one that finishes here is gone before the handle is returned.
    ++depth_;
    Resume(routines_.size() - 1);
    --depth_;
    Compact();
    return RoutineHandle{id};
}

void Scheduler::Stop(RoutineHandle h) {
    for (auto& e : routines_)
        if (e.id == h.id) e.dead = true;
    Compact();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner) e.dead = true;
    Compact();
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    return h && std::any_of(routines_.begin(), routines_.end(),
                            [&](const Entry& e) { return e.id == h.id && !e.dead; });
}

int Scheduler::RoutineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.dead; }));
}

void Scheduler::Arm(Entry& e) {
    auto& p = e.h.promise();
    e.wait = p.wait;
    p.waiting = false;
    // Recording the frame makes RunRoutines skip the entry until a later one, so even a wait of
    // zero seconds lasts to the next frame.
    e.frame = clock_.FrameCount();
    switch (e.wait.kind) {
        case WaitKind::GameSeconds:
            e.due = clock_.Time() + e.wait.seconds;
            break;
        case WaitKind::RealSeconds:
            e.due = clock_.RealTime() + e.wait.seconds;
            break;
        default:
            e.due = 0;
            break;
    }
}

void Scheduler::Resume(size_t index) {
    Routine::Handle h = routines_[index].h;
    h.resume();
    // The routine may have started others and grown the list: index again.
    Entry& e = routines_[index];
    if (h.done())
        e.dead = true;
    else if (h.promise().waiting)
        Arm(e);
}

void Scheduler::RunRoutines() {
    const long frame = clock_.FrameCount();
    size_t n = routines_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = routines_[i];
        if (e.dead || e.frame >= frame) continue;
        bool ready = false;
        switch (e.wait.kind) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = clock_.Time() >= e.due;
                break;
            case WaitKind::RealSeconds:
                ready = clock_.RealTime() >= e.due;
                break;
            case WaitKind::EndOfFrame:
                // Left for RunEndOfFrame, which does not compare frames, so such a wait can end in
                // the frame it began.
                ready = false;
                break;
        }
        if (ready) Resume(i);
    }
    --depth_;
    Compact();
}

void Scheduler::RunEndOfFrame() {
    // Fixing the count leaves routines started during the pass for the next one, and a routine
    // that waits for the end of frame again is resumed just once here.
    size_t n = routines_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = routines_[i];
        if (!e.dead && e.wait.kind == WaitKind::EndOfFrame) Resume(i);
    }
    --depth_;
    Compact();
}

void Scheduler::Forget(const Component* owner) {
    CancelAll(owner);
    StopAll(owner);
}

void Scheduler::Compact() {
    // Erasing during a pass would shift its indices, and destroying a coroutine that is still
    // executing is undefined behaviour. The outermost pass compacts once depth_ is back to zero.
    if (depth_ > 0) return;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }),
                 calls_.end());
    for (auto& e : routines_)
        if (e.dead && e.h) {
            e.h.destroy();
            e.h = {};
        }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return e.dead; }),
        routines_.end());
}

}  // namespace engine
