#include "ui/OptionsSettings.h"

#include <fstream>
#include <sstream>

#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"

bool OptionsSettings::Parse(const std::string& text, const std::string& fileName,
                            std::string& socialUrl, std::string& error) {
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
        if (field != "socialUrl") {
            error = where + "unknown field '" + field + "'";
            return false;
        }
        if (!(words >> value) || (words >> extra) || !engine::Device::IsWebLink(value)) {
            error = where + "socialUrl must be one http or https address without blanks";
            return false;
        }
        socialUrl = value;
        found = true;
    }
    if (!found) {
        error = fileName + ": missing field 'socialUrl'";
        return false;
    }
    return true;
}

bool OptionsSettings::Load(std::string& socialUrl, std::string& error) {
    std::ifstream file(engine::Paths::AssetPath() + "/settings/options.txt");
    if (!file) {
        error = std::string(kFileName) + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), kFileName, socialUrl, error);
}
