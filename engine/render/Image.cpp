/*
 * Sizes a picture's pixel buffer and fills it with zeros; negative sizes count as 0, and a channel
 * count other than 3 becomes 4.
 */
#include "engine/render/Image.h"

#include <algorithm>

namespace engine {

void Image::Resize(int w, int h, int ch) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    channels = ch == 3 ? 3 : 4;
    pixels.assign(
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels),
        0);
}

}  // namespace engine
