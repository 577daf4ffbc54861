#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"

namespace engine {

// One picture as it sits in the atlas.
struct SpriteFrame {
    TextureRegion region;          // where it is in the atlas texture
    Vec2 pixelSize;                // its size in pixels
    Vec2 pivot{0.5f, 0.5f};        // default pivot (0..1 of its size, from the bottom left)
    float pixelsPerUnit = 100.f;   // pixels per world unit at size "native"
    // Size in world units when drawn at its native size.
    Vec2 WorldSize() const { return pixelSize / pixelsPerUnit; }
};

// The texture atlas every sprite of the game comes from. Pictures of the PictureLibrary are
// painted into atlas pages at start-up (or when defined later, on the next frame); a band of
// the first page holds glyphs of the fonts, so UI images and text batch together.
class SpriteAtlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kGlyphBandHeight = 512;  // bottom rows of page 0

    // The atlas of the process.
    static SpriteAtlas& Main();

    // Paints and packs every picture defined but not yet packed. `paint` false (headless)
    // packs sizes only. Returns the number of pictures added.
    int Build(bool paint);
    // Whether Build paints pictures (true after a Build(true)).
    bool Painting() const { return painting_; }
    // A picture by name, or nullptr (before Build, a frame sized from its definition is
    // returned with texture 0, so bounds work headless).
    const SpriteFrame* Find(std::string_view name);
    // The picture used for untextured geometry: an opaque white square.
    const SpriteFrame& White();
    // Increases whenever pictures are added (renderers re-resolve names when it changes).
    uint64_t Generation() const { return generation_; }

    // Reserves a rectangle of w x h pixels in the glyph band; false when it is full.
    bool AllocateGlyph(int w, int h, int& x, int& y);
    // The texture of page 0 (holding the glyph band); created on first use.
    TextureId GlyphTexture();

    // Forgets every page (tests; the next Build starts over).
    void Reset();

private:
    struct Shelf {
        int x, y, height;
    };
    struct Page {
        TextureId texture = 0;
        std::vector<Shelf> shelves;
        int top = 0;  // first free row above the shelves
    };
    bool Place(Page& page, int w, int h, int minY, int maxY, int& x, int& y);
    Page& EnsurePage(size_t index);

    std::vector<Page> pages_;
    std::vector<Shelf> glyphShelves_;
    int glyphTop_ = 0;
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::unordered_map<std::string, SpriteFrame> unbuilt_;  // headless stand-ins
    SpriteFrame white_;
    bool whiteReady_ = false;
    bool painting_ = false;
    uint64_t generation_ = 1;
};

}  // namespace engine
