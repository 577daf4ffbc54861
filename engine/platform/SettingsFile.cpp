/*
 * Reads a settings asset into memory and checks it line by line against a table of fields supplied
 * by the caller. Load fetches the text and Parse does the checking, stopping at the first fault.
 * Values wait in local slots until the whole text has passed, so a failure leaves the caller's
 * strings as they were.
 */
#include "engine/platform/SettingsFile.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/platform/Paths.h"

namespace engine {

bool SettingsFile::Parse(const std::string& text, const std::string& fileName,
                         std::span<const Field> fields, std::string& error) {
    // Slots share their index with fields; an unset one marks a field not seen yet.
    std::vector<std::optional<std::string>> read(fields.size());
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string name, value, extra;
        // Extraction skips leading blanks, so an indented '#' also starts a comment. After a value
        // it does not: "speed 5 # slow" fails as having an extra word.
        if (!(words >> name) || name[0] == '#') continue;
        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        size_t i = 0;
        while (i < fields.size() && name != fields[i].name) ++i;
        if (i == fields.size()) {
            error = where + "unknown field '" + name + "'";
            return false;
        }
        if (!(words >> value) || (words >> extra) || !fields[i].valid(value)) {
            error = where + fields[i].name + " must be " + fields[i].rule;
            return false;
        }
        read[i] = std::move(value);
    }
    for (size_t i = 0; i < fields.size(); ++i)
        if (!read[i]) {
            error = fileName + ": missing field '" + fields[i].name + "'";
            return false;
        }
    for (size_t i = 0; i < fields.size(); ++i) *fields[i].value = std::move(*read[i]);
    return true;
}

bool SettingsFile::Load(const std::string& assetName, std::span<const Field> fields,
                        std::string& error) {
    const std::string fileName = "assets/" + assetName;
    std::ifstream file(Paths::AssetPath() + "/" + assetName);
    if (!file) {
        error = fileName + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), fileName, fields, error);
}

}  // namespace engine
