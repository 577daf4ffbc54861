#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Runs jobs one after another, in the order they were given, on a thread of its own, so that
// work that may wait for a disk (a database, a file) never holds a frame. The thread starts
// with the first job it gets.
//
// Synchronous (the default, and the simulator's): a job runs inside Run, so a seed replays the
// same answers at the same frames and a test sees the job done when Run returns.
class SerialWorker {
public:
    using Job = std::function<void()>;

    SerialWorker() = default;
    // Runs the jobs still waiting, then stops the thread: nothing given is lost.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Turning it on waits for the jobs given before.
    void SetSynchronous(bool on);
    bool Synchronous() const;
    // Runs `job`: at once when synchronous (after any job still waiting from before), else on
    // the worker's thread after the jobs given before it.
    void Run(Job job);
    // Returns once every job given before has run.
    void Flush();

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> waiting_;
    bool working_ = false;
    bool stopping_ = false;
    bool synchronous_ = true;
    std::thread thread_;
};

}  // namespace engine
