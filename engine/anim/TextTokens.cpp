/*
 * Splits text into numbered lines of words and offers the checks that readers apply to those
 * words. The words are views into the caller's text, not copies, so that text must outlive the
 * lines. Functions that can fail return false, and those that take an error string put the reason
 * there for the caller to prefix with a file name or path.
 */
#include "engine/anim/TextTokens.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace engine {

bool TextTokens::Split(std::string_view text, std::vector<Line>& lines, std::string& error) {
    lines.clear();
    int number = 0;
    size_t pos = 0;
    // Runs once even for empty text, and once more after a final newline; such empty lines are
    // dropped below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        ++number;
        Line line;
        line.number = number;
        size_t i = 0;
        while (i < raw.size()) {
            char c = raw[i];
            if (c == '\0') {
                error = std::to_string(number) + ": unexpected NUL byte";
                return false;
            }
            // Counting the carriage return as a blank lets files with Windows line ends read the
            // same.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#') break;
            if (c == '"') {
                // The search stays within this line, so a quote cannot span lines. Blanks and '#'
                // inside it belong to the word, and "" gives an empty word.
                size_t close = raw.find('"', i + 1);
                if (close == std::string_view::npos) {
                    error = std::to_string(number) + ": unterminated quote";
                    return false;
                }
                line.words.push_back(raw.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            size_t start = i;
            // A quote, '#' or NUL ends the word without being consumed, so the outer loop deals
            // with it: alpha#x gives the word alpha and a comment.
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r' &&
                   raw[i] != '#' && raw[i] != '"' && raw[i] != '\0')
                ++i;
            line.words.push_back(raw.substr(start, i - start));
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
        pos = end + 1;
    }
    return true;
}

bool TextTokens::Split(std::string_view text, const std::string& fileName, std::vector<Line>& lines,
                       std::string& error) {
    // The inner error starts with the line number, so '3: unterminated quote' becomes
    // 'Fade.clip:3: unterminated quote'.
    if (Split(text, lines, error)) return true;
    error = fileName + ":" + error;
    return false;
}

bool TextTokens::ParseFloat(std::string_view word, float& out) {
    if (word.empty()) return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (*first == '+') ++first;  // from_chars takes no leading plus
    float v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The whole word must be used up, so '0.5s' fails, as do 'inf', 'nan' and values too large for
    // a float. out is written only on success.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string TextTokens::Format(float value) {
    char buf[32];
    // Gives the shortest text that reads back as the same float, such as 0.1.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("?");
}

bool TextTokens::IsIdentifier(std::string_view word) {
    if (word.empty()) return false;
    auto letter = [](char c) {
        // Compares ranges instead of using isalpha, so the result does not depend on the locale.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!letter(word[0])) return false;
    for (char c : word)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

bool TextTokens::ReadFile(const std::string& path, size_t maxBytes, std::string& text,
                          std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot be read";
        return false;
    }
    // Checked before the resize, so an oversized file costs no memory. The cast is sound because
    // negative sizes have returned above.
    if (static_cast<unsigned long long>(size) > maxBytes) {
        error = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a data file may have";
        return false;
    }
    in.seekg(0, std::ios::beg);
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), size);
    // A short read, as when the file shrinks after it was measured, counts as a failure.
    if (in.gcount() != size) {
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace engine
