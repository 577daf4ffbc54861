#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "progression/BannerNotification.h"

// A fixed number of banners, oldest first, in storage made once: a banner added copies its
// sentence into its slot's string, which has room for any sentence of the game, so adding and
// dropping banners allocates nothing (a longer sentence makes its slot's room grow once). When
// full, adding drops the oldest.
class BannerRing {
public:
    // Room for a sentence: the longest challenge or badge sentence fits.
    static constexpr size_t kSentenceRoom = 96;

    explicit BannerRing(size_t capacity);
    BannerRing(const BannerRing& other);
    BannerRing& operator=(const BannerRing& other);

    void push_back(NotificationType type, std::string_view description);
    // Drops the oldest (nothing when empty).
    void pop_front();
    void clear() { head_ = count_ = 0; }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return slots_.size(); }
    // 0 is the oldest.
    const BannerNotification& operator[](size_t i) const {
        return slots_[(head_ + i) % slots_.size()];
    }
    const BannerNotification& front() const { return (*this)[0]; }
    const BannerNotification& back() const { return (*this)[count_ - 1]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BannerNotification;
        using difference_type = std::ptrdiff_t;
        using pointer = const BannerNotification*;
        using reference = const BannerNotification&;
        const_iterator(const BannerRing* ring, size_t i) : ring_(ring), i_(i) {}
        reference operator*() const { return (*ring_)[i_]; }
        pointer operator->() const { return &(*ring_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const BannerRing* ring_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    std::vector<BannerNotification> slots_;
    size_t head_ = 0, count_ = 0;
};
