#pragma once
#include <string>

#include "engine/render/Image.h"

// The two icons of the reminders, drawn by the game: the small one ("icon_0", a white glowing
// plankton for the notification's corner) and the large one ("icon_1", the plankton glowing
// in deep water with bubbles).
class ReminderIcons {
public:
    static constexpr int kSmallSize = 64;
    static constexpr int kLargeSize = 256;

    static engine::Image DrawSmall();
    static engine::Image DrawLarge();
    // The file of an icon in a folder ("DIR/icon_0.png").
    static std::string FileOf(const std::string& folder, const std::string& icon);
    // Writes both icons into the folder (made when missing); false with a one-line error.
    static bool Write(const std::string& folder, std::string& error);
};
