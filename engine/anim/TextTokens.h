#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The line-based text the animation data files are written in: one statement a line,
// words separated by blanks, "double quotes" around a word that holds blanks, '#' to the
// end of the line is a comment. Words are views into the text, which must outlive them.
class TextTokens {
public:
    struct Line {
        int number = 0;  // 1-based line number in the file
        std::vector<std::string_view> words;
    };

    // Splits text into its non-empty lines. False with "LINE: message" in error on an
    // unterminated quote or a byte that cannot appear in a data file (a NUL).
    static bool Split(std::string_view text, std::vector<Line>& lines, std::string& error);
    // The same for the text of a file, the error then "FILE:LINE: message".
    static bool Split(std::string_view text, const std::string& fileName, std::vector<Line>& lines,
                      std::string& error);
    // A finite number written in decimal ("0.25", "-3", "1e-2"); false for anything else.
    static bool ParseFloat(std::string_view word, float& out);
    // The shortest text that reads back as the same number ("0.5", "12").
    static std::string Format(float value);
    // A name of an operation or a parameter: a letter or '_', then letters, digits or '_'.
    static bool IsIdentifier(std::string_view word);
    // Reads a whole file; false with a message when it cannot be read or exceeds maxBytes.
    static bool ReadFile(const std::string& path, size_t maxBytes, std::string& text,
                         std::string& error);
};

}  // namespace engine
