#pragma once
// A decoded PNG for the pixel tests. Include it in one source file of a test binary: it
// carries stb_image's implementation.
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

// The pixels of a PNG as 8-bit RGB; At(x, y) with y from the bottom, as the screen's origin.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Reads the file; false when it is missing or not a picture.
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &width, &height, &n, 3);
        if (!px) return false;
        rgb.assign(px, px + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        stbi_image_free(px);
        return true;
    }
    const unsigned char* At(int x, int y) const {
        return rgb.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                             static_cast<size_t>(x)) *
                                3;
    }
    // The share of pixels in a box (x0 <= x < x1, y0 <= y < y1) that pass a test.
    template <class F>
    double Share(int x0, int y0, int x1, int y1, F pass) const {
        int n = 0, hit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const unsigned char* p = At(x, y);
                if (pass(p[0], p[1], p[2])) ++hit;
            }
        return n ? static_cast<double>(hit) / n : 0;
    }
};
