#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/SettingsFile.h"

namespace {

using engine::SettingsFile;

bool Short(const std::string& v) {
    return v.size() <= 3;
}

// A reader of two fields, the way a settings file with more than one line reads.
struct TwoFields {
    std::string a = "old a", b = "old b";
    SettingsFile::Field fields[2] = {{"a", "three letters at most", &Short, &a},
                                     {"b", "three letters at most", &Short, &b}};
    bool Parse(const std::string& text, std::string& error) {
        return SettingsFile::Parse(text, "x.txt", fields, error);
    }
};

TEST(SettingsFile, EveryFieldIsReadOrTheErrorNamesTheFileLineAndField) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"a 1\nb 2\n", "", "1", "2"},
        {"# first\n\n  b 2\r\na 1", "", "1", "2"},
        {"a 1\nb 2\na 3\n", "", "3", "2"},  // the last of a repeated field holds
        {"a 1\n", "x.txt: missing field 'b'", "old a", "old b"},
        {"a 1\nc 2\n", "x.txt:2: unknown field 'c'", "old a", "old b"},
        {"a 1\nb\n", "x.txt:2: b must be three letters at most", "old a", "old b"},
        {"a 1 2\nb 2\n", "x.txt:1: a must be three letters at most", "old a", "old b"},
        {"a long\nb 2\n", "x.txt:1: a must be three letters at most", "old a", "old b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TwoFields r;
        std::string error;
        EXPECT_EQ(r.Parse(c.text, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
        // A text that does not read leaves every value as it was.
        EXPECT_EQ(r.a, c.a);
        EXPECT_EQ(r.b, c.b);
    }
}

TEST(SettingsFile, AFileThatIsNotThereIsNamedBelowTheAssetsFolder) {
    TwoFields r;
    std::string error;
    EXPECT_FALSE(SettingsFile::Load("settings/no-such-file.txt", r.fields, error));
    EXPECT_EQ(error, "assets/settings/no-such-file.txt: cannot be read");
    EXPECT_EQ(r.a, "old a");
}

}  // namespace
