#pragma once
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// Where the lines sit in the rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text in one of the engine's faces (FreeType), drawn in its rectangle. The face is
// rendered at the text's size times the canvas scale, so glyphs stay sharp on every screen;
// a scale animated on the object scales the drawn glyphs. Blanks are kept as written, so
// letter-spaced titles ("C O L L E C T") keep their spacing; with wrap on, lines break at
// blanks but never inside such a title (TextLayout). Texts do not catch the pointer unless
// raycastTarget is set. Rotation of the object does not turn the glyphs.
class Text : public Graphic {
public:
    NERIVO_COMPONENT(Text)
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;  // canvas units
    FontStyle fontStyle = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;      // break lines to the rectangle's width
    float lineSpacing = 1;  // times the face's line height

    // The lines as they are drawn now (byte ranges of text), from the last layout.
    const std::vector<TextLayout::Line>& Lines() const;
    // Width of a piece of text in canvas units at this text's size.
    float MeasureWidth(std::string_view piece) const;
    // Width of the widest line, canvas units.
    float PreferredWidth() const;

    void Draw(DrawList& list, float groupAlpha, float canvasScale) const override;
    // Opens the face the text draws with at a canvas scale, ahead of its first draw (opening
    // one takes a good part of a millisecond), and has it measure its characters
    // (Font::PrepareAscii), and lays the text out once if it never was; true when the text had
    // to change its face or the face measured.
    bool PrepareFace(float canvasScale) const;
    // Loads its face's glyphs for its text and the digits (a screen's numbers are written when
    // it is shown), one budget unit a glyph, and lays the text out.
    bool PrepareAhead(float canvasScale, int& budget) const override;

private:
    Font* FaceFor(float canvasScale) const;
    void Relayout() const;

    // The face last used (faces live as long as the process); asking Font for it each time
    // would build its file path.
    mutable Font* face_ = nullptr;
    mutable bool preparedAhead_ = false;
    mutable int facePixels_ = 0;
    mutable FontStyle faceStyle_ = FontStyle::Regular;
    static constexpr size_t kLaidRoom = 96, kLinesRoom = 4;
    mutable std::vector<TextLayout::Line> lines_;
    mutable std::string laidText_;
    mutable float laidWidth_ = -1, laidSize_ = -1;
    mutable int laidPixels_ = 0;
    mutable bool laidWrap_ = false;
    mutable FontStyle laidStyle_ = FontStyle::Regular;
};

}  // namespace engine::ui
