#include "services/AdSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/Paths.h"

namespace {
constexpr const char* kFileName = "assets/settings/ads.txt";
}

bool AdSettings::IsValidKey(const std::string& key) {
    if (key.size() != kKeyLength) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c)) return false;
    return true;
}

bool AdSettings::Parse(const std::string& text, const std::string& fileName, std::string& appKey,
                       std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool found = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string field, value, extra;
        if (!(words >> field) || field[0] == '#') continue;
        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        if (field != "appKey") {
            error = where + "unknown field '" + field + "'";
            return false;
        }
        if (!(words >> value) || (words >> extra) || !IsValidKey(value)) {
            error = where + "appKey must be " + std::to_string(kKeyLength) + " letters or digits";
            return false;
        }
        appKey = value;
        found = true;
    }
    if (!found) {
        error = fileName + ": missing field 'appKey'";
        return false;
    }
    return true;
}

bool AdSettings::Load(std::string& appKey, std::string& error) {
    if (const char* env = std::getenv(kEnvironmentKey); env && *env) {
        if (!IsValidKey(env)) {
            error = std::string(kEnvironmentKey) + ": appKey must be " +
                    std::to_string(kKeyLength) + " letters or digits";
            return false;
        }
        appKey = env;
        return true;
    }
    std::ifstream file(engine::Paths::AssetPath() + "/settings/ads.txt");
    if (!file) {
        error = std::string(kFileName) + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), kFileName, appKey, error);
}
