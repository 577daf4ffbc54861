/*
 * Describes the single socialUrl field once, so that Load, from the asset, and Parse, from a given
 * text, share its name, its hint and its web-link check.
 */
#include "ui/OptionsSettings.h"

#include "engine/platform/Device.h"
#include "engine/platform/SettingsFile.h"

namespace {

constexpr const char* kAssetName = "settings/options.txt";

// The field points at the caller's string, so that string must outlive the table built from it.
engine::SettingsFile::Field UrlField(std::string& socialUrl) {
    return {"socialUrl", "one http or https address without blanks", &engine::Device::IsWebLink,
            &socialUrl};
}

}  // namespace

bool OptionsSettings::Parse(const std::string& text, const std::string& fileName,
                            std::string& socialUrl, std::string& error) {
    const engine::SettingsFile::Field fields[] = {UrlField(socialUrl)};
    return engine::SettingsFile::Parse(text, fileName, fields, error);
}

bool OptionsSettings::Load(std::string& socialUrl, std::string& error) {
    const engine::SettingsFile::Field fields[] = {UrlField(socialUrl)};
    return engine::SettingsFile::Load(kAssetName, fields, error);
}
