#include "core/SaveWriter.h"

SaveWriter::~SaveWriter() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !AnyWaiting() && !writing_; });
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

bool SaveWriter::AnyWaiting() const {
    for (const Write& w : waiting_)
        if (w) return true;
    return false;
}

void SaveWriter::Submit(int slot, Write write) {
    const bool inRange = slot >= 0 && slot < kSlots;
    {
        std::lock_guard lock(mutex_);
        if (!synchronous_ && inRange) {
            Write& waiting = waiting_[static_cast<size_t>(slot)];
            if (waiting) ++superseded_;
            waiting = std::move(write);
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
    idle_.wait(lock, [&] { return !AnyWaiting() && !writing_; });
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
        wake_.wait(lock, [&] { return stopping_ || AnyWaiting(); });
        if (!AnyWaiting()) return;  // stopping, with nothing left to write
        // The lowest slot first, as the files were always written.
        Write write;
        for (Write& w : waiting_)
            if (w) {
                write = std::move(w);
                w = nullptr;
                break;
            }
        writing_ = true;
        lock.unlock();
        write();
        write = nullptr;  // what it held goes before the writer says it is idle
        lock.lock();
        writing_ = false;
        ++written_;
        if (!AnyWaiting()) idle_.notify_all();
    }
}
