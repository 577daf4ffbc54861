#pragma once
#include <span>
#include <string>

namespace engine {

// A small settings file a designer edits: one "field value" line each, blank lines and lines
// starting with '#' left out. Every field the reader names must be there; an unknown field, a
// missing or malformed value, or a word after the value is an error naming the file, the line
// and the field. A field given twice keeps the last value.
class SettingsFile {
public:
    struct Field {
        const char* name;
        // What a good value is, for the error: "<name> must be <rule>".
        const char* rule;
        bool (*valid)(const std::string& value);
        // Receives the value; written only when the whole text reads.
        std::string* value;
    };

    // Reads a settings text (fileName names it in errors); false with a one-line error.
    static bool Parse(const std::string& text, const std::string& fileName,
                      std::span<const Field> fields, std::string& error);
    // Reads the settings file at `assetName` below the assets folder ("settings/ads.txt"),
    // named "assets/<assetName>" in errors.
    static bool Load(const std::string& assetName, std::span<const Field> fields,
                     std::string& error);
};

}  // namespace engine
