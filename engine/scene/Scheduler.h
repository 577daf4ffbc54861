#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;
class Clock;

// Delayed calls (by name, in game seconds) and resumable routines, run at fixed points of
// the frame by the scene. Calls and routines belong to a component and end with it.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A call after delay game seconds, then every interval seconds when interval > 0.
    // Without fn the owner's OnMessage(name) is called.
    void Invoke(Component* owner, std::string_view name, float delay, float interval,
                std::function<void()> fn);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    int RoutineCount() const;

    // Frame points: after Update (delayed calls, then routines waiting for time or the next
    // frame), and at the end of the frame (routines waiting for it).
    void RunCalls();
    void RunRoutines();
    void RunEndOfFrame();
    // Drops everything of an owner that is being removed.
    void Forget(const Component* owner);

private:
    struct Call {
        Component* owner;
        std::string name;
        double due;
        float interval;
        std::function<void()> fn;
        uint64_t seq;
        bool dead;
    };
    struct Entry {
        Routine::Handle h;
        Component* owner;
        uint64_t id;
        WaitRequest wait;
        double due;
        long frame;  // frame in which the wait began
        bool dead;
    };
    void Resume(size_t index);
    void Arm(Entry& e);
    void Compact();

    std::vector<size_t>& scratch() { return scratch_; }

    const Clock& clock_;
    std::vector<size_t> scratch_;
    std::string callName_;  // name of the call being run
    std::vector<Call> calls_;
    std::vector<Entry> routines_;
    uint64_t nextSeq_ = 1, nextId_ = 1;
    int depth_ = 0;  // >0 while running calls or routines
};

}  // namespace engine
