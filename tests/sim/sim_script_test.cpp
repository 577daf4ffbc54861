// Input scripts: every command read as documented; every bad line refused with
// "FILE:LINE: message" naming the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "sim/InputScript.h"

namespace {

using nerivo::InputScript;
using nerivo::ScriptCommand;
using Kind = ScriptCommand::Kind;

TEST(InputScript, EveryCommandWithCommentsAndBlankLines) {
    const std::string text =
        "# a run\n"
        "\n"
        "wait 1.5   # seconds\n"
        "press 0.5 0.25\n"
        "   move 0 1\n"
        "release\r\n"
        "drag 0.5 0.4 0.45 0.2 0.3\n"
        "click StartButton\n"
        "wait 0\n"
        "quit\n"
        "focus lost\n"
        "focus gained\n"
        "back\n";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "run.txt", s, error)) << error;
    const auto& c = s.Commands();
    // Stops here on a wrong count, because the checks below index up to 10 without looking.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[10].kind, Kind::Back);
    EXPECT_EQ(c[8].kind, Kind::Focus);
    EXPECT_FALSE(c[8].focused);
    EXPECT_EQ(c[9].kind, Kind::Focus);
    EXPECT_TRUE(c[9].focused);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Press);
    EXPECT_FLOAT_EQ(c[1].x1, 0.5f);
    EXPECT_FLOAT_EQ(c[1].y1, 0.25f);
    EXPECT_EQ(c[2].kind, Kind::Move);
    EXPECT_FLOAT_EQ(c[2].y1, 1.f);
    EXPECT_EQ(c[3].kind, Kind::Release);
    EXPECT_EQ(c[4].kind, Kind::Drag);
    EXPECT_FLOAT_EQ(c[4].x2, 0.45f);
    EXPECT_FLOAT_EQ(c[4].y2, 0.2f);
    // Seconds are kept as a double and compared exactly with the literal, while coordinates are
    // floats and get the float comparison.
    EXPECT_EQ(c[4].seconds, 0.3);
    EXPECT_EQ(c[5].kind, Kind::Click);
    EXPECT_EQ(c[5].name, "StartButton");
    EXPECT_EQ(c[7].kind, Kind::Quit);
    EXPECT_EQ(c[7].line, 10);
}

// Three spellings give one kind of command, so whatever plays a script has a single case to handle
// for them.
TEST(InputScript, EscIsTheBackButtonByEitherName) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("key escape\nkey back\nback\n", "keys.txt", s, error)) << error;
    ASSERT_EQ(s.Commands().size(), 3u);
    for (const ScriptCommand& c : s.Commands()) EXPECT_EQ(c.kind, Kind::Back) << c.line;
}

TEST(InputScript, BadLinesNameTheFileAndTheLine) {
    struct Case {
        std::string line;
        std::string mentions;
    };
    // A wrong number of words is answered with the command's expected form, a bad number with the
    // word itself, and a coordinate outside 0 to 1 with the range. Waits have an upper limit as
    // well: 2000000 is a proper number and is still refused. Commands and key names are
    // case-sensitive.
    const Case cases[] = {
        {"jump", "unknown command: jump"},
        {"Wait 1", "unknown command: Wait"},
        {"wait", "wait S"},
        {"wait 1 2", "wait S"},
        {"wait -1", "wait"},
        {"wait abc", "not a number: abc"},
        {"wait nan", "not a number"},
        {"wait inf", "not a number"},
        {"wait 1e999", "not a number"},
        {"wait 2000000", "wait"},
        {"press 0.5", "press X Y"},
        {"press 0.5 0.5 0.5", "press X Y"},
        {"press 1.5 0.5", "from 0 to 1"},
        {"press 0.5 -0.1", "from 0 to 1"},
        {"move x y", "not a number: x"},
        {"release now", "release"},
        {"drag 0 0 1 1", "drag X1 Y1 X2 Y2 S"},
        {"drag 0 0 1 2 1", "from 0 to 1"},
        {"drag 0 0 1 1 -1", "drag"},
        {"click", "click NAME"},
        {"click A B", "click NAME"},
        {"quit now", "quit"},
        {"focus", "focus lost"},
        {"focus away", "focus lost"},
        {"focus lost now", "focus lost"},
        {"back now", "expected 'back'"},
        {"key", "expected 'key escape' or 'key back'"},
        {"key f11", "expected 'key escape' or 'key back'"},
        {"key Escape", "expected 'key escape' or 'key back'"},
        {"key escape now", "expected 'key escape' or 'key back'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript s;
        std::string error;
        // The bad line is the fourth, after a command, a comment and a blank line, so a count that
        // skipped any of these would report a smaller number. The valid line after it must not
        // turn the result into a success.
        const std::string text = "wait 1\n# comment\n\n" + c.line + "\nwait 1\n";
        EXPECT_FALSE(InputScript::Parse(text, "scripts/run.txt", s, error));
        // rfind with position 0 looks only at the start of the text, so this asks whether the
        // message begins with the file and line.
        EXPECT_EQ(error.rfind("scripts/run.txt:4: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The junk holds a terminal's clear-screen sequence, 5000 letters and a bell. Echoed as it is, it
// would flood or disturb the terminal that shows the error.
TEST(InputScript, JunkInALineIsShownShortAndPrintable) {
    InputScript s;
    std::string error;
    std::string junk = "\x1b[2J" + std::string(5000, 'x') + "\x07";
    EXPECT_FALSE(InputScript::Parse("wait 1\n" + junk + "\n", "f.txt", s, error));
    EXPECT_EQ(error.rfind("f.txt:2: ", 0), 0u);
    EXPECT_LT(error.size(), 200u);
    // Allows only printable ASCII, from the space to the tilde. A byte above that range fails one
    // of the two comparisons whether char is signed or not.
    for (char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(ch);
    // Binary rubbish in a script file is refused, not run.
    std::string binary("\0\x01\x02press", 8);
    // The string was built with its length of 8. Without the count it would end at the leading
    // zero byte and be an empty script, which is accepted.
    EXPECT_FALSE(InputScript::Parse(binary, "bin", s, error));
    EXPECT_EQ(error.rfind("bin:1: ", 0), 0u) << error;
}

TEST(InputScript, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    for (const char* text : {"", "\n\n", "# nothing\n   # more\n", "   \t\n"}) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(text, "f", s, error)) << error;
        EXPECT_TRUE(s.Commands().empty());
    }
}

TEST(InputScript, LoadReadsAFileAndNamesAMissingOne) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("nerivo-script-test-" + std::to_string(getpid()) + ".txt"))
                                 .string();
    {
        // The inner scope closes the stream, so the text is on disk before Load opens the file.
        std::ofstream f(path);
        f << "wait 1\npress 0.5 0.5\nbogus\n";
    }
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, s, error));
    // Compares the whole message: Load puts the path it was given in front, in the same FILE:LINE
    // form that Parse uses.
    EXPECT_EQ(error, path + ":3: unknown command: bogus");
    std::filesystem::remove(path);
    // The same path again, now without a file. There is no line to name, so only the path is
    // required in the message.
    EXPECT_FALSE(InputScript::Load(path, s, error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
