#pragma once
#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Writes the save files on a thread of its own, so that no frame waits for a disk. Each write
// is whatever SaveFiles does (write beside, flush, rename, flush the folder), so a kill at any
// moment still leaves the old record or the new one, never a torn one. A write that comes
// while an older one of the same file is still waiting takes its place: only the newest
// record matters, and a burst of saves costs one disk write, not a queue without end.
//
// Synchronous (the default, and the simulator's): writes run inside Submit, so a seed replays
// the same files at the same frames and a test reads what was just saved. The window game
// turns it off.
//
// A Submit allocates nothing itself (the waiting writes sit in a fixed row of slots): a write
// whose function holds no more than a pointer (a SaveRecord's owner, say) is submitted from a
// frame without allocating.
class SaveWriter {
public:
    using Write = std::function<void()>;
    // Slots are 0 up to kSlots - 1: one per file.
    static constexpr int kSlots = 8;

    SaveWriter() = default;
    // Waits for the writes still to come, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void SetSynchronous(bool on);
    bool Synchronous() const;
    // Runs `write` for the file `slot` (one slot per file): at once when synchronous, else on
    // the writer thread, replacing a write of the same slot that has not started. A slot out
    // of range is a caller's fault: the write runs at once, on the calling thread.
    void Submit(int slot, Write write);
    // Returns once every write submitted before has run.
    void Flush();
    // Writes that were dropped for a newer one of their file, and writes run, since creation.
    int Superseded() const;
    int Written() const;

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool AnyWaiting() const;

    std::array<Write, kSlots> waiting_;  // an empty function: nothing waits in the slot
    bool writing_ = false;
    bool stopping_ = false;
    bool synchronous_ = true;
    int superseded_ = 0;
    int written_ = 0;
    std::thread thread_;
};
