#pragma once
#include <vector>

namespace engine {

// Places rectangles in a region of a texture shelf by shelf: each shelf is a row as tall as
// its first rectangle, filled left to right; a new shelf opens above the last.
class ShelfPacker {
public:
    ShelfPacker() = default;
    // The region: columns 0..width-1, rows bottom..limit-1.
    ShelfPacker(int width, int bottom, int limit)
        : width_(width), top_(bottom), bottom_(bottom), limit_(limit) {}

    // Reserves w x h pixels; false when the region has no room left for it.
    bool Place(int w, int h, int& x, int& y);
    // Forgets every rectangle placed (the region is empty again).
    void Clear();
    int Bottom() const { return bottom_; }
    int Limit() const { return limit_; }

private:
    struct Shelf {
        int x, y, height;
    };
    std::vector<Shelf> shelves_;
    int width_ = 0, top_ = 0, bottom_ = 0, limit_ = 0;
};

}  // namespace engine
