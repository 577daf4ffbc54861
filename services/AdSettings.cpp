/*
 * Gets the application key from the environment or the settings file. Both routes share the field
 * built by KeyField, so the same check and the same rule text apply to either source.
 */
#include "services/AdSettings.h"

#include <cctype>
#include <cstdlib>

#include "engine/platform/SettingsFile.h"

namespace {

constexpr const char* kAssetName = "settings/ads.txt";

// The key's field, reading into `appKey`.
engine::SettingsFile::Field KeyField(std::string& appKey) {
    // Static because the field keeps only a pointer to this text, which must outlive the call.
    static const std::string rule = std::to_string(AdSettings::kKeyLength) + " letters or digits";
    return {"appKey", rule.c_str(), &AdSettings::IsValidKey, &appKey};
}

}  // namespace

bool AdSettings::IsValidKey(const std::string& key) {
    if (key.size() != kKeyLength) return false;
    // Unsigned, since isalnum is undefined for negative char values.
    for (unsigned char c : key)
        if (!std::isalnum(c)) return false;
    return true;
}

bool AdSettings::Parse(const std::string& text, const std::string& fileName, std::string& appKey,
                       std::string& error) {
    const engine::SettingsFile::Field fields[] = {KeyField(appKey)};
    return engine::SettingsFile::Parse(text, fileName, fields, error);
}

bool AdSettings::Load(std::string& appKey, std::string& error) {
    // An empty variable counts as unset. A malformed one fails here and does not fall back to the
    // file.
    if (const char* env = std::getenv(kEnvironmentKey); env && *env) {
        const engine::SettingsFile::Field field = KeyField(appKey);
        if (!IsValidKey(env)) {
            error = std::string(kEnvironmentKey) + ": appKey must be " + field.rule;
            return false;
        }
        appKey = env;
        return true;
    }
    const engine::SettingsFile::Field fields[] = {KeyField(appKey)};
    return engine::SettingsFile::Load(kAssetName, fields, error);
}
