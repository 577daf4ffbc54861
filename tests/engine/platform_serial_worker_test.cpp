// The serial worker: jobs leave the caller's thread and run one at a time in the order given;
// nothing given is lost when it goes or is switched back to synchronous; a job that throws
// does not stop the ones after it.
#include "engine/platform/SerialWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/scene/Log.h"

namespace {

using namespace std::chrono_literals;

TEST(SerialWorker, JobsRunOffTheCallersThreadOneAtATimeInOrder) {
    engine::SerialWorker w;
    w.SetSynchronous(false);
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> running{0}, mostAtOnce{0};
    for (int i = 0; i < 20; ++i)
        w.Run([&, i] {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            if (i % 5 == 0) std::this_thread::sleep_for(1ms);
            std::lock_guard lock(m);
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            --running;
        });
    w.Flush();
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    for (std::thread::id t : threads) EXPECT_NE(t, std::this_thread::get_id());
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(SerialWorker, SynchronousRunsInsideTheCallAfterWhatWasStillWaiting) {
    engine::SerialWorker w;
    std::vector<int> order;  // touched by one thread at a time: the worker, then this one
    std::thread::id ranOn;
    w.Run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "synchronous is the default";
    w.SetSynchronous(false);
    std::atomic<bool> release{false};
    w.Run([&] {
        while (!release) std::this_thread::sleep_for(1ms);
        order.push_back(1);
    });
    w.Run([&] { order.push_back(2); });
    release = true;
    w.SetSynchronous(true);  // waits for both
    w.Run([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialWorker, NothingGivenIsLostWhenTheWorkerGoesAndAThrowingJobIsLogged) {
    engine::LogCapture log;
    std::vector<int> done;
    {
        engine::SerialWorker w;
        w.SetSynchronous(false);
        w.Run([&] {
            std::this_thread::sleep_for(5ms);
            done.push_back(1);
        });
        w.Run([] { throw std::runtime_error("disk gone"); });
        w.Run([&] { done.push_back(2); });
    }
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("[SerialWorker]: a job failed: disk gone"));
}

}  // namespace
