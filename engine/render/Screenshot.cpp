/*
 * Reads back the frame drawn last, encodes images as PNG and saves them. Capturing and encoding
 * are separate steps joined by the caller's Image. Failures return false, with a log line when
 * capturing and an error string when writing.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Graphics.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

// The encoder's own code is not held to our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool Screenshot::Capture(int x, int y, int w, int h, Image& rgb) {
    Graphics* g = Graphics::Current();
    if (!g || g->FrameCount() == 0) {
        Log::Write("[Screenshot] No frame has been drawn to capture.");
        return false;
    }
    Vec2 size = g->GetScene().ScreenSize();
    int sw = static_cast<int>(size.x), sh = static_cast<int>(size.y);
    // Each corner is clipped separately and a negative size counts as zero. With x = -10 and w =
    // 50 on a screen 800 wide, x0 = 0 and x1 = 40, so 40 columns are read.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + std::max(w, 0), sw), y1 = std::min(y + std::max(h, 0), sh);
    if (x1 <= x0 || y1 <= y0) {
        Log::Write("[Screenshot] The rectangle lies outside the screen.");
        return false;
    }
    if (!g->Backend().ReadPixels(x0, y0, x1 - x0, y1 - y0, rgb)) {
        Log::Write(std::string("[Screenshot] The ") + g->Backend().Name() +
                   " renderer has no pixels to read.");
        return false;
    }
    return true;
}

bool Screenshot::CaptureScreen(Image& rgb) {
    // Clipping cuts this down to the screen size; added to 0 it still fits an int.
    return Capture(0, 0, 1 << 30, 1 << 30, rgb);
}

bool Screenshot::EncodePng(const Image& image, std::vector<uint8_t>& png) {
    png.clear();
    // The encoder gets a bare pointer, so a buffer shorter than its stated size must be refused
    // here.
    if (image.Empty() || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                                  static_cast<size_t>(image.channels))
        return false;
    // The flag is global to the encoder, so it goes back to 0 after the call.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(ctx);
            const auto* bytes = static_cast<const uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, image.width, image.height, image.channels, image.pixels.data(),
        image.width * image.channels);
    stbi_flip_vertically_on_write(0);
    return ok != 0 && !png.empty();
}

bool Screenshot::WritePng(const Image& image, const std::string& path, std::string& error) {
    std::vector<uint8_t> png;
    // Encoding comes before opening, so a refused image leaves an existing file untouched.
    if (!EncodePng(image, png)) {
        error = "cannot encode a PNG of " + std::to_string(image.width) + "x" +
                std::to_string(image.height);
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered bytes and can fail too; fclose stands first so it runs even after a
    // short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace engine
