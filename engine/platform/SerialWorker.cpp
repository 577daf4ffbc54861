#include "engine/platform/SerialWorker.h"

#include <exception>
#include <string>

#include "engine/scene/Log.h"

namespace engine {

SerialWorker::~SerialWorker() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return waiting_.empty() && !working_; });
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SerialWorker::SetSynchronous(bool on) {
    if (on) Flush();
    std::lock_guard lock(mutex_);
    synchronous_ = on;
}

bool SerialWorker::Synchronous() const {
    std::lock_guard lock(mutex_);
    return synchronous_;
}

void SerialWorker::Run(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!synchronous_) {
            waiting_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
            wake_.notify_one();
            return;
        }
    }
    // A job given before the switch may still be waiting: it goes first.
    Flush();
    job();
}

void SerialWorker::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return waiting_.empty() && !working_; });
}

void SerialWorker::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, with nothing left to run
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        working_ = true;
        lock.unlock();
        // A job that throws must not end the game: it is logged and the next one runs.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Write(std::string("[SerialWorker]: a job failed: ") + e.what());
        } catch (...) {
            Log::Write("[SerialWorker]: a job failed");
        }
        job = nullptr;  // what it captured goes before the worker says it is idle
        lock.lock();
        working_ = false;
        if (waiting_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
