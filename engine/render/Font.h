#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/GlyphCache.h"

namespace engine {

class DrawList;

// The engine's faces (DejaVu Sans, from assets/fonts).
enum class FontStyle { Regular, Bold };

// A TrueType face at one pixel size, rendered with FreeType (light hinting, 256 grey
// levels). Glyphs are rasterised on first
// use into the GlyphCache (only when the atlas paints, i.e. with a real renderer), and again
// whenever the cache has reused their page; measuring works headless too. Text is UTF-8; a
// printable character the face lacks draws as the face's replacement mark (U+FFFD), a
// control character as nothing.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One of the engine's faces at a size in pixels (cached; sizes are clamped to 4..256).
    // nullptr (with a log line) when the font file cannot be opened.
    static Font* Get(FontStyle style, int pixelSize);
    // A face from a .ttf file (cached by path and size); nullptr with a log line on failure.
    static Font* Load(const std::string& path, int pixelSize);

    int PixelSize() const { return size_; }
    // Distance from the baseline to the top of the tallest glyphs, and below it (positive).
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    // Distance between two baselines.
    float LineHeight() const { return lineHeight_; }
    // Advance width of a line of text in pixels (with kerning), times scale.
    float Measure(std::string_view utf8, float scale = 1.f);
    // Advance of one character in pixels.
    float Advance(uint32_t codepoint);
    // Whether the face has a glyph of its own for the character.
    bool Provides(uint32_t codepoint) {
        return codepoint != 0 && GlyphFor(codepoint).shown == codepoint;
    }
    // Measures every printable ASCII character at this size, and the kerning of every pair of
    // them: text of those characters drawn later (in play) never asks the face again, which
    // would size the shared face anew and allocate inside the font renderer. The work is done
    // in parts, one a call (the first calls on a font file find which pairs it kerns, a few
    // characters at a time; then the size's own part, about a quarter of a millisecond): true while
    // a call did a part, false once all is done.
    bool PrepareAscii();
    // Adds a line of text whose baseline starts at `origin` (screen pixels), scaled.
    // Returns the advance width drawn.
    float Draw(DrawList& list, std::string_view utf8, Vec2 origin, Color color, float scale = 1.f);
    // Loads ahead what measuring and drawing the text will need (its glyphs, rasterised too when
    // the atlas paints, and its kerning pairs), spending one of `budget` for each glyph or pair
    // that was not ready. True when the whole text is ready; false when the budget ran out.
    bool Prepare(std::string_view utf8, int& budget);

private:
    static constexpr uint32_t kFirstPrintable = 0x20, kReplacement = 0xFFFD, kSoftHyphen = 0xAD;
    // Printable ASCII: 0x20 up to 0x7E.
    static constexpr uint32_t kAsciiEnd = 0x7F, kAsciiCount = kAsciiEnd - kFirstPrintable;
    struct Glyph {
        bool loaded = false, rasterised = false;
        uint32_t shown = 0;  // the face's character drawn for it (0: nothing)
        float advance = 0;
        int minX = 0, maxY = 0, width = 0, height = 0;  // bitmap box relative to the pen
        TextureId texture = 0;
        GlyphCache::Slot slot;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

public:
    struct Face;  // an open font file, shared by its sizes

private:
    Font(Face* face, int size);
    // Sets the shared face to this size; false (logged) when it cannot be.
    bool Sized();
    int Kerning(uint32_t left, uint32_t right);
    // Whether Kerning answers the pair without asking the font renderer.
    bool KerningKnown(uint32_t left, uint32_t right) const;
    Glyph& GlyphFor(uint32_t codepoint);
    void Rasterise(Glyph& g);

    Face* face_;
    int size_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    Glyph ascii_[128];
    std::unordered_map<uint32_t, Glyph> others_;
    std::unordered_map<uint64_t, int> kerning_;  // by left << 32 | right
    // Once prepared: the printable ASCII pairs kerned at this size (by AsciiPair), sorted; a
    // pair not in it has none.
    struct Kern {
        uint16_t pair;
        int16_t value;
    };
    std::vector<Kern> asciiKerning_;
    bool asciiPrepared_ = false;
};

// Decodes the next code point of a UTF-8 text at `i` (advancing it); malformed bytes give
// U+FFFD and advance by one.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine
