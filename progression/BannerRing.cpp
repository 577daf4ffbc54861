/*
 * Keeps banners in a circle of slots that are all built up front and then overwritten. head_ marks
 * the oldest banner and count_ how many follow from it, so dropping one just moves these numbers
 * and leaves the slot's string storage for reuse.
 */
#include "progression/BannerRing.h"

#include <algorithm>

BannerRing::BannerRing(size_t capacity) {
    slots_.reserve(std::max<size_t>(capacity, 1));
    // At least one slot, since the index arithmetic takes remainders by the slot count.
    for (size_t i = 0; i < std::max<size_t>(capacity, 1); ++i) {
        slots_.emplace_back(NotificationType::CHALLENGE, std::string());
        slots_.back().Description.reserve(kSentenceRoom);
    }
}

// A copy makes its own room (copied strings keep only their length).
BannerRing::BannerRing(const BannerRing& other) : BannerRing(other.capacity()) {
    for (const BannerNotification& b : other) push_back(b.Type, b.Description);
}

BannerRing& BannerRing::operator=(const BannerRing& other) {
    if (this == &other) return *this;
    if (capacity() != other.capacity()) {
        BannerRing fresh(other);
        slots_.swap(fresh.slots_);
        head_ = fresh.head_;
        count_ = fresh.count_;
        return *this;
    }
    clear();
    for (const BannerNotification& b : other) push_back(b.Type, b.Description);
    return *this;
}

void BannerRing::push_back(NotificationType type, std::string_view description) {
    if (count_ == slots_.size()) pop_front();
    // With 3 slots, head_ 2 and count_ 2, the new banner wraps round to slot 1.
    BannerNotification& slot = slots_[(head_ + count_) % slots_.size()];
    slot.Type = type;
    slot.Description.assign(description);
    ++count_;
}

void BannerRing::pop_front() {
    if (count_ == 0) return;
    head_ = (head_ + 1) % slots_.size();
    --count_;
}
