#pragma once
#include <string>

// The options menu's settings: the address of the studio's social-media page, read from
// assets/settings/options.txt (a line "socialUrl ADDRESS").
class OptionsSettings {
public:
    // Reads the address; false with a one-line error naming the file, the line and the field
    // when the file is missing or malformed.
    static bool Load(std::string& socialUrl, std::string& error);
    // Reads the address from a settings text (fileName names it in errors).
    static bool Parse(const std::string& text, const std::string& fileName, std::string& socialUrl,
                      std::string& error);
};
