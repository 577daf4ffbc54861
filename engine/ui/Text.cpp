#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

int PixelSizeFor(float fontSize, float canvasScale) {
    float px = fontSize * canvasScale;
    if (!(px > 0)) return 4;
    return static_cast<int>(std::lround(std::clamp(px, 4.f, 256.f)));
}

// Without a face (the font file is missing) a text still lays out: about half an em a letter.
float EstimateWidth(std::string_view s, float size) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return static_cast<float>(n) * size * 0.55f;
}

}  // namespace

Font* Text::FaceFor(float canvasScale) const {
    int px = PixelSizeFor(fontSize, canvasScale);
    if (!face_ || facePixels_ != px || faceStyle_ != fontStyle) {
        face_ = Font::Get(fontStyle, px);
        facePixels_ = px;
        faceStyle_ = fontStyle;
    }
    return face_;
}

bool Text::PrepareFace(float canvasScale) const {
    const Font* before = face_;
    const int pixels = facePixels_;
    const FontStyle style = faceStyle_;
    Font* face = FaceFor(canvasScale);
    // Laid out once ahead too, so that its layout's storage is made before play (a text that
    // changes later lays out again in the same storage).
    if (lines_.empty()) Relayout();
    // Its characters and their kerning measured too, so that the text drawn in play (a count,
    // a banner's sentence) never asks the font renderer.
    const bool measured = face && face->PrepareAscii();
    return measured || face_ != before || facePixels_ != pixels || faceStyle_ != style;
}

bool Text::PrepareAhead(float canvasScale, int& budget) const {
    if (preparedAhead_) return true;
    Font* face = FaceFor(canvasScale);
    if (face && (!face->Prepare(text, budget) || !face->Prepare("0123456789", budget)))
        return false;
    preparedAhead_ = true;
    if (face && !text.empty()) Relayout();
    return true;
}

float Text::MeasureWidth(std::string_view piece) const {
    // Canvas scale from the canvas above, so measuring matches the face that draws.
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
    Font* face = FaceFor(scale);
    if (!face) return EstimateWidth(piece, fontSize);
    // The face is drawn at fontSize * scale rounded: measure there, back to canvas units.
    float px = static_cast<float>(face->PixelSize());
    return face->Measure(piece) / px * fontSize;
}

void Text::Relayout() const {
    const RectTransform* rt = Rectangle();
    float width = rt ? rt->LocalRect().Size().x : 0;
    // Measures depend on the face, whose pixel size follows the canvas scale.
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    int pixels = PixelSizeFor(fontSize, canvas ? canvas->ScaleFactor() : 1.f);
    if (laidText_ == text && laidWidth_ == width && laidSize_ == fontSize && laidWrap_ == wrap &&
        laidStyle_ == fontStyle && laidPixels_ == pixels && !lines_.empty())
        return;
    laidPixels_ = pixels;
    // Room for a text that changes in play (a banner's sentence, a count) to grow into without
    // allocating: the first layout comes before play, the later ones may come in play.
    if (laidText_.capacity() < kLaidRoom) laidText_.reserve(kLaidRoom);
    if (lines_.capacity() < kLinesRoom) lines_.reserve(kLinesRoom);
    laidText_ = text;
    laidWidth_ = width;
    laidSize_ = fontSize;
    laidWrap_ = wrap;
    laidStyle_ = fontStyle;
    TextLayout::Break(
        text, wrap, width, [this](std::string_view s) { return MeasureWidth(s); }, lines_);
}

const std::vector<TextLayout::Line>& Text::Lines() const {
    Relayout();
    return lines_;
}

float Text::PreferredWidth() const {
    float w = 0;
    for (const auto& l : Lines())
        w = std::max(w, MeasureWidth(std::string_view(text).substr(l.begin, l.end - l.begin)));
    return w;
}

void Text::Draw(DrawList& list, float groupAlpha, float canvasScale) const {
    const RectTransform* rt = Rectangle();
    if (!rt || text.empty()) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    Font* face = FaceFor(canvasScale);
    if (!face) return;
    Relayout();
    // The face's pixels per canvas unit, and the object's own scale on top of the canvas's.
    float px = static_cast<float>(face->PixelSize());
    float faceScale = px / fontSize;  // pixels of the face per canvas unit of the text
    float objectScale = canvasScale > 0 ? std::fabs(transform().LossyScale().y) / canvasScale : 1;
    float drawScale = canvasScale / faceScale * objectScale;  // face pixels to screen pixels
    if (!(drawScale > 0)) return;

    // The rectangle on the screen (axis-aligned around its pivot).
    Rect local = rt->LocalRect();
    Vec3 origin = transform().TransformPoint({0, 0, 0});
    float k = canvasScale * objectScale;
    Rect box{{origin.x + local.min.x * k, origin.y + local.min.y * k},
             {origin.x + local.max.x * k, origin.y + local.max.y * k}};

    float lineHeight = face->LineHeight() * lineSpacing * drawScale;
    float ascent = face->Ascent() * drawScale;
    float descent = face->Descent() * drawScale;
    float block = ascent + descent + lineHeight * static_cast<float>(lines_.size() - 1);
    int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    float top = row == 0   ? box.max.y
                : row == 1 ? (box.min.y + box.max.y + block) * 0.5f
                           : box.min.y + block;
    std::string_view all = text;
    float baseline = top - ascent;
    for (const auto& l : lines_) {
        std::string_view line = all.substr(l.begin, l.end - l.begin);
        float w = face->Measure(line, drawScale);
        float x = column == 0   ? box.min.x
                  : column == 1 ? (box.min.x + box.max.x - w) * 0.5f
                                : box.max.x - w;
        // Whole pixels keep the glyphs crisp.
        face->Draw(list, line, {std::round(x), std::round(baseline)}, c, drawScale);
        baseline -= lineHeight;
    }
}

}  // namespace engine::ui
