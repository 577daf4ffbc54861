#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Pictures of the screen. Capture reads the frame drawn last, so call it once the frame is
// completely drawn: after Scene::Frame, or in a routine after `co_await EndOfFrame{}`.
class Screenshot {
public:
    // A rectangle of the screen (pixels, origin bottom-left) as 8-bit RGB; the rectangle is
    // clipped to the screen. False with a log line when nothing can be read (headless, or
    // the rectangle lies outside the screen).
    static bool Capture(int x, int y, int width, int height, Image& rgb);
    // The whole screen.
    static bool CaptureScreen(Image& rgb);
    // PNG bytes of an RGB or RGBA picture (rows bottom-up in memory, top-down in the file).
    static bool EncodePng(const Image& image, std::vector<uint8_t>& png);
    // Writes a PNG file; false with a one-line error.
    static bool WritePng(const Image& image, const std::string& path, std::string& error);
};

}  // namespace engine
