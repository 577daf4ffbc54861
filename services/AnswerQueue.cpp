#include "services/AnswerQueue.h"

#include <utility>

void AnswerQueue::Post(Answer answer, int laterDrains) {
    std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(answer), laterDrains < 0 ? 0 : laterDrains});
}

void AnswerQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) return;
        // Take the due answers out and keep the others waiting, in order; answers posted by
        // the callbacks below land in waiting_ and wait for the next drain.
        if (draining_) return;  // a callback drained again: the outer drain goes on
        draining_ = true;
        size_t kept = 0;
        for (size_t i = 0; i < waiting_.size(); ++i) {
            Entry& e = waiting_[i];
            if (e.laterDrains == 0) {
                running_.push_back(std::move(e));
            } else {
                --e.laterDrains;
                if (kept != i) waiting_[kept] = std::move(e);
                ++kept;
            }
        }
        waiting_.resize(kept);
    }
    // Run outside the lock: a callback may post again. Indexing, not iterators: nothing below
    // touches running_ but this loop.
    for (size_t i = 0; i < running_.size(); ++i)
        if (running_[i].answer) running_[i].answer();
    running_.clear();
    std::lock_guard lock(mutex_);
    draining_ = false;
}

size_t AnswerQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void AnswerQueue::Clear() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
}
