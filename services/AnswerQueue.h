#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Answers of an outside service waiting for the main loop. A service posts the work that must
// run on the main loop (its callbacks) from wherever the answer arrives, even from another
// thread; the main loop drains the queue once a frame. An answer posted while the queue is
// being drained waits for the next drain, so a callback never runs inside the call that asked.
class AnswerQueue {
public:
    using Answer = std::function<void()>;

    // Queues an answer; it runs at the drain after `laterDrains` further drains (0: the next
    // one). Safe from any thread.
    void Post(Answer answer, int laterDrains = 0);
    // Runs every answer that is due, in the order they were posted. Main loop only. An empty
    // queue costs one lock and allocates nothing.
    void Drain();
    // Answers still waiting.
    size_t Pending() const;
    // Drops every waiting answer (the service is going away).
    void Clear();

private:
    struct Entry {
        Answer answer;
        int laterDrains = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> waiting_;
    std::vector<Entry> running_;  // reused by Drain, so steady drains keep their storage
    bool draining_ = false;
};
