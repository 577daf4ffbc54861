#pragma once
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>

// The newest record of one save file, handed from the frame that saves to the thread that
// writes without allocating: the frame copies the record into a buffer kept from earlier saves
// (the copy reuses its strings' and lists' storage), the writer swaps that buffer with its own
// and writes from it outside the lock. Once both buffers have grown to the record's size a save
// allocates nothing on the frame. A record put while an older one is still waiting replaces
// it; a record the writer is writing is left alone, and the new one waits for the next Take.
template <class Record>
class SaveRecord {
public:
    SaveRecord() = default;
    // A copy (its owner cloned) starts with no record of its own waiting.
    SaveRecord(const SaveRecord&) {}
    SaveRecord& operator=(const SaveRecord&) { return *this; }

    // On the frame: `fill(record)` writes the record into the waiting buffer; `folder` is where
    // it goes.
    template <class Fill>
    void Put(const std::string& folder, Fill&& fill) {
        std::lock_guard lock(mutex_);
        waiting_.folder = folder;
        fill(waiting_.record);
        fresh_ = true;
    }

    // Gives both buffers room ahead of the saves (`prepare(record)` reserves; `folder` is
    // copied in for its room): only while no write is under way (after the writer's Flush).
    // Nothing is marked to be written.
    template <class Reserve>
    void Prepare(const std::string& folder, Reserve&& prepare) {
        std::lock_guard lock(mutex_);
        for (Buffer* b : {&waiting_, &taken_}) {
            b->folder = folder;
            prepare(b->record);
        }
    }

    // On the writer (one Take at a time): calls `write(folder, record)` with the newest record
    // put since the last Take; false, without calling it, when none was.
    template <class Write>
    bool Take(Write&& write) {
        {
            std::lock_guard lock(mutex_);
            if (!fresh_) return false;
            std::swap(waiting_, taken_);
            fresh_ = false;
        }
        write(static_cast<const std::string&>(taken_.folder),
              static_cast<const Record&>(taken_.record));
        return true;
    }

private:
    struct Buffer {
        std::string folder;
        Record record{};
    };
    std::mutex mutex_;
    Buffer waiting_, taken_;
    bool fresh_ = false;
};
