#include "engine/render/ShelfPacker.h"

namespace engine {

bool ShelfPacker::Place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0) return false;
    // The lowest shelf tall enough (but not far too tall) with room left.
    for (Shelf& s : shelves_)
        if (h <= s.height && h * 3 >= s.height * 2 && s.x + w <= width_) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    if (w > width_ || top_ + h > limit_) return false;
    shelves_.push_back({w, top_, h});
    x = 0;
    y = top_;
    top_ += h;
    return true;
}

void ShelfPacker::Clear() {
    shelves_.clear();
    top_ = bottom_;
}

}  // namespace engine
