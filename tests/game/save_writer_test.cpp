// The save writer: a burst of saves costs one write of the newest record, a slow disk never
// holds the caller, and nothing submitted is lost when it goes.
#include "core/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(SaveWriter, ABurstOfSavesWritesTheNewestRecordAndDropsTheOlderWaitingOnes) {
    SaveWriter w;
    w.SetSynchronous(false);
    std::atomic<int> file{0};  // what the "disk" holds
    std::atomic<bool> slow{true};
    w.Submit(0, [&] {
        while (slow) std::this_thread::sleep_for(1ms);  // the disk is busy with the first
        file = 1;
    });
    for (int v = 2; v <= 100; ++v) w.Submit(0, [&file, v] { file = v; });
    slow = false;
    w.Flush();
    EXPECT_EQ(file.load(), 100);
    EXPECT_GE(w.Superseded(), 90);
    EXPECT_LE(w.Written(), 10);
}

TEST(SaveWriter, ASlowDiskNeverHoldsTheCaller) {
    SaveWriter w;
    w.SetSynchronous(false);
    std::atomic<bool> release{false};
    const auto t0 = std::chrono::steady_clock::now();
    w.Submit(0, [&] {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    w.Submit(1, [] {});
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 200ms);
    release = true;
}

TEST(SaveWriter, FilesAreKeptApartAndNothingSubmittedIsLostWhenTheWriterGoes) {
    std::vector<int> written;
    std::mutex m;
    {
        SaveWriter w;
        w.SetSynchronous(false);
        for (int slot = 0; slot < 3; ++slot)
            w.Submit(slot, [&, slot] {
                std::this_thread::sleep_for(5ms);
                std::lock_guard lock(m);
                written.push_back(slot);
            });
    }
    EXPECT_EQ(written, (std::vector<int>{0, 1, 2}));
}

TEST(SaveWriter, SynchronousWritesRunInsideTheCallInOrder) {
    SaveWriter w;
    EXPECT_TRUE(w.Synchronous());
    std::vector<int> order;
    w.SetSynchronous(false);
    w.Submit(0, [&] {
        std::this_thread::sleep_for(10ms);
        order.push_back(1);
    });
    w.SetSynchronous(true);  // waits for what was queued before
    w.Submit(0, [&] { order.push_back(2); });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// A slot the writer has no room for is still written, at once on the caller's thread, and a
// slot at the end of the row waits like any other.
TEST(SaveWriter, ASlotOutOfRangeIsWrittenAtOnceAndTheLastSlotWaitsLikeAnyOther) {
    SaveWriter w;
    w.SetSynchronous(false);
    const auto caller = std::this_thread::get_id();
    for (int slot : {-1, SaveWriter::kSlots}) {
        std::thread::id ranOn;
        w.Submit(slot, [&] { ranOn = std::this_thread::get_id(); });
        EXPECT_EQ(ranOn, caller) << slot;
    }
    std::atomic<bool> release{false};
    std::atomic<int> last{0};
    w.Submit(0, [&] {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    w.Submit(SaveWriter::kSlots - 1, [&] { last = 1; });
    w.Submit(SaveWriter::kSlots - 1, [&] { last = 2; });
    release = true;
    w.Flush();
    EXPECT_EQ(last.load(), 2);
}

}  // namespace
