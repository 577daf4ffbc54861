#pragma once
#include <string>

namespace engine {

// What the desktop around the game offers: the clipboard and the handler that opens a file.
class Desktop {
public:
    // Puts text on the clipboard; false with a reason when there is none (no video system,
    // as under the simulator).
    static bool SetClipboardText(const std::string& text, std::string& error);
    // Opens an absolute file path with the desktop's handler for its kind (xdg-open), started
    // with an argument vector and never through a shell, so no character of the path can
    // change what runs. Returns once the handler is started; false with a reason otherwise.
    static bool OpenFile(const std::string& path, std::string& error);
};

}  // namespace engine
