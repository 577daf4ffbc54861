#pragma once
#include <string>

// The ad service's settings: the application key issued by the ad service. It is read from
// assets/settings/ads.txt (a line "appKey KEY"); the environment variable NERIVO_AD_APP_KEY
// takes its place when set, so a build can carry another key without touching the file.
class AdSettings {
public:
    // Length of a key issued by the ad service (letters and digits).
    static constexpr size_t kKeyLength = 32;
    static constexpr const char* kEnvironmentKey = "NERIVO_AD_APP_KEY";

    // Reads the key; false with a one-line error naming the file (or the variable) and the
    // field when it is missing or malformed.
    static bool Load(std::string& appKey, std::string& error);
    // Reads the key from a settings text (fileName names it in errors).
    static bool Parse(const std::string& text, const std::string& fileName, std::string& appKey,
                      std::string& error);
    // A key of the right length made of letters and digits.
    static bool IsValidKey(const std::string& key);
};
