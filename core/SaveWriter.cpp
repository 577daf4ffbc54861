#include "core/SaveWriter.h"

SaveWriter::~SaveWriter() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return waiting_.empty() && !writing_; });
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::SetSynchronous(bool on) {
    if (on) Flush();
    std::lock_guard lock(mutex_);
    synchronous_ = on;
}

bool SaveWriter::Synchronous() const {
    std::lock_guard lock(mutex_);
    return synchronous_;
}

void SaveWriter::Submit(int slot, Write write) {
    {
        std::lock_guard lock(mutex_);
        if (!synchronous_) {
            auto [it, added] = waiting_.insert_or_assign(slot, std::move(write));
            if (!added) ++superseded_;
            if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
            wake_.notify_one();
            return;
        }
    }
    // A write of the same file may still be waiting from before the switch: it goes first.
    Flush();
    write();
    std::lock_guard lock(mutex_);
    ++written_;
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return waiting_.empty() && !writing_; });
}

int SaveWriter::Superseded() const {
    std::lock_guard lock(mutex_);
    return superseded_;
}

int SaveWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void SaveWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, with nothing left to write
        auto first = waiting_.begin();
        Write write = std::move(first->second);
        waiting_.erase(first);
        writing_ = true;
        lock.unlock();
        write();
        lock.lock();
        writing_ = false;
        ++written_;
        if (waiting_.empty()) idle_.notify_all();
    }
}
