#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::ui {

// Breaks a text into lines. Lines end at '\n'; with a width limit, also at blanks, greedily.
// Titles written with a blank between letters ("C O L L E C T", "N E W  B A D G E") stay
// whole words: a single blank between two single letters is not a place to break, so such a
// title breaks only at its double blanks. A word wider than the limit gets a line of its own
// and overflows rather than being cut. Blanks inside a line are kept as written (a double
// blank stays double); blanks at a break are dropped.
class TextLayout {
public:
    struct Line {
        size_t begin = 0, end = 0;  // byte range in the text
    };
    using Measure = std::function<float(std::string_view)>;

    // Fills lines (cleared first). maxWidth <= 0 or wrap false: breaks only at '\n'.
    static void Break(std::string_view text, bool wrap, float maxWidth, const Measure& measure,
                      std::vector<Line>& lines);
};

}  // namespace engine::ui
