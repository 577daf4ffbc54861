#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace engine {

DesktopRect WindowFit::Place(const DesktopRect& usable, const WindowBorders& borders,
                             int aspectWidth, int aspectHeight) {
    aspectWidth = std::max(aspectWidth, 1);
    aspectHeight = std::max(aspectHeight, 1);
    const int roomW = usable.width - std::max(borders.left, 0) - std::max(borders.right, 0);
    const int roomH = usable.height - std::max(borders.top, 0) - std::max(borders.bottom, 0);
    // As tall as the room allows, narrower when the width is what limits (64-bit: a huge
    // display times the aspect does not overflow).
    int64_t h = roomH;
    int64_t w = h * aspectWidth / aspectHeight;
    if (w > roomW) {
        w = roomW;
        h = w * aspectHeight / aspectWidth;
    }
    DesktopRect r;
    r.width = static_cast<int>(std::max<int64_t>(w, kMinWidth));
    r.height = static_cast<int>(std::max<int64_t>(h, kMinHeight));
    // Centred with its frame; never left of or above the usable area.
    const int frameW = r.width + std::max(borders.left, 0) + std::max(borders.right, 0);
    const int frameH = r.height + std::max(borders.top, 0) + std::max(borders.bottom, 0);
    r.x = usable.x + std::max(0, (usable.width - frameW) / 2) + std::max(borders.left, 0);
    r.y = usable.y + std::max(0, (usable.height - frameH) / 2) + std::max(borders.top, 0);
    return r;
}

}  // namespace engine
