#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether the word starting at `at` (not a blank) is one code point long.
bool SingleLetterAt(std::string_view s, size_t at, size_t end) {
    size_t i = at + 1;
    while (i < end && Continuation(s[i])) ++i;
    return i >= end || Blank(s[i]);
}

// Whether the word ending just before `at` (exclusive; s[at - 1] not a blank) is one code
// point long.
bool SingleLetterBefore(std::string_view s, size_t at, size_t begin) {
    size_t i = at - 1;
    while (i > begin && Continuation(s[i])) --i;
    return i == begin || Blank(s[i - 1]);
}

// A run of the text that cannot be broken: blanks before it, then words glued together.
struct Run {
    size_t wordBegin, wordEnd;
};

// The next run starting at i; false when only blanks are left.
bool NextRun(std::string_view s, size_t i, size_t end, size_t begin, Run& run) {
    while (i < end && Blank(s[i])) ++i;
    if (i >= end) return false;
    run.wordBegin = i;
    for (;;) {
        while (i < end && !Blank(s[i])) ++i;
        // A single blank between two single letters glues them into one title word.
        if (i + 1 < end && s[i] == ' ' && !Blank(s[i + 1]) && SingleLetterBefore(s, i, begin) &&
            SingleLetterAt(s, i + 1, end)) {
            ++i;
            continue;
        }
        break;
    }
    run.wordEnd = i;
    return true;
}

void BreakParagraph(std::string_view s, size_t begin, size_t end, float maxWidth,
                    const TextLayout::Measure& measure, std::vector<TextLayout::Line>& lines) {
    Run run;
    if (!NextRun(s, begin, end, begin, run)) {
        lines.push_back({begin, end});  // empty, or blanks only
        return;
    }
    size_t lineBegin = begin;  // leading blanks of the paragraph are kept
    size_t lineEnd = run.wordEnd;
    while (NextRun(s, lineEnd, end, begin, run)) {
        if (measure(s.substr(lineBegin, run.wordEnd - lineBegin)) > maxWidth) {
            lines.push_back({lineBegin, lineEnd});
            lineBegin = run.wordBegin;
        }
        lineEnd = run.wordEnd;
    }
    lines.push_back({lineBegin, lineEnd});
}

}  // namespace

void TextLayout::Break(std::string_view text, bool wrap, float maxWidth, const Measure& measure,
                       std::vector<Line>& lines) {
    lines.clear();
    size_t begin = 0;
    for (;;) {
        size_t nl = text.find('\n', begin);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (wrap && maxWidth > 0 && measure)
            BreakParagraph(text, begin, end, maxWidth, measure, lines);
        else
            lines.push_back({begin, end});
        if (nl == std::string_view::npos) break;
        begin = nl + 1;
    }
}

}  // namespace engine::ui
