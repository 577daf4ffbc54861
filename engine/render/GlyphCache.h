#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/ShelfPacker.h"
#include "engine/render/TextureId.h"

namespace engine {

// Where the fonts keep their rasterised glyphs. First the glyph band of the sprite atlas's
// first page (so UI text batches with UI pictures), then pages of its own, added as need
// grows: every face at every size a screen asks for finds room, and no glyph is ever dropped.
// Past the page budget, the page drawn from least recently is emptied and reused (its glyphs
// are rasterised again when next drawn); a page drawn from in the current frame is never
// emptied, the cache grows past its budget instead.
class GlyphCache {
public:
    static constexpr int kPageSize = 1024;
    // Own pages kept before the least recently used is reused (4 MB each).
    static constexpr int kDefaultPageBudget = 8;

    // Where one glyph was placed; it stays valid while Holds says so.
    struct Slot {
        int page = -1;
        uint64_t generation = 0;
    };
    // A reserved rectangle: paint its pixels into Pixels(texture), then MarkChanged.
    struct Place {
        TextureId texture = 0;
        int x = 0, y = 0;
        int textureWidth = 1, textureHeight = 1;
        Slot slot;
    };

    // The cache of the process.
    static GlyphCache& Main();

    // Reserves w x h pixels. Fails (texture 0) only for a rectangle larger than a page, which
    // no face of at most 256 pixels makes.
    Place Allocate(int w, int h);
    // Whether the glyph placed in that slot is still there.
    bool Holds(const Slot& slot);
    // Notes that a glyph of the slot's page is drawn this frame (so its page stays).
    void Touch(const Slot& slot);
    // Starts the next frame (the renderer calls it before it draws).
    void NextFrame() { ++frame_; }

    // Pages in use, the atlas band included (figures, tests).
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Pages emptied for reuse so far.
    int Evictions() const { return evictions_; }
    // Own pages kept before reuse starts (tests set a small one).
    void SetPageBudget(int pages) { budget_ = pages < 0 ? 0 : pages; }
    // Forgets every glyph and frees the own pages.
    void Reset();

private:
    struct Page {
        TextureId texture = 0;
        bool own = true;
        ShelfPacker packer;
        uint64_t generation = 0;
        uint64_t lastFrame = 0;
    };
    void Sync();
    void AddBand();
    int AddPage();
    void Empty(Page& p);
    Place PlaceIn(int index, int x, int y);

    std::vector<Page> pages_;
    uint64_t atlasEpoch_ = 0;
    uint64_t nextGeneration_ = 1;
    uint64_t frame_ = 1;
    int budget_ = kDefaultPageBudget;
    int evictions_ = 0;
};

}  // namespace engine
