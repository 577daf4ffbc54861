#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory, rows from the bottom up (as OpenGL and the screen's origin have it).
// RGBA pictures hold premultiplied alpha; RGB pictures (screenshots) have no alpha.
struct Image {
    int width = 0, height = 0;
    int channels = 4;  // 4: RGBA, 3: RGB
    std::vector<uint8_t> pixels;

    // Allocates a cleared picture (all zero) of the given size.
    void Resize(int w, int h, int ch = 4);
    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    uint8_t* At(int x, int y) {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
    }
    const uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
    }
};

}  // namespace engine
