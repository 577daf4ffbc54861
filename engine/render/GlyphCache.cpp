/*
 * Packs glyph rectangles into pages, the atlas's glyph band first and then textures of its own.
 * Allocate asks the page packers in order; with the budget used up it empties the page whose
 * lastFrame is oldest, and adds a page when none may be emptied. A slot pairs a page index with
 * the generation the page had then, so emptying a page voids its slots just by giving it a new
 * generation. Allocate and Holds first check the atlas epoch, while Touch only tests the index.
 */
#include "engine/render/GlyphCache.h"

#include <cstring>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureStore.h"

namespace engine {

GlyphCache& GlyphCache::Main() {
    static GlyphCache cache;
    return cache;
}

void GlyphCache::Sync() {
    // The atlas forgot its pages (and so the band): every slot handed out is void.
    uint64_t epoch = SpriteAtlas::Main().GlyphEpoch();
    if (epoch != atlasEpoch_) {
        Reset();
        atlasEpoch_ = epoch;
    }
    if (pages_.empty()) AddBand();
}

void GlyphCache::AddBand() {
    Page band;
    band.texture = SpriteAtlas::Main().GlyphTexture();
    band.own = false;
    band.packer = ShelfPacker(SpriteAtlas::kPageSize, 0, SpriteAtlas::kGlyphBandHeight);
    band.generation = nextGeneration_++;
    pages_.push_back(band);
}

int GlyphCache::AddPage() {
    Page p;
    p.texture = TextureStore::Create(kPageSize, kPageSize, true);
    p.packer = ShelfPacker(kPageSize, 0, kPageSize);
    p.generation = nextGeneration_++;
    pages_.push_back(p);
    return static_cast<int>(pages_.size()) - 1;
}

// Clears just the rows the packer covers, so emptying the band leaves the rest of the atlas page
// as it was.
void GlyphCache::Empty(Page& p) {
    Image& img = TextureStore::Pixels(p.texture);
    const int y0 = p.packer.Bottom(), y1 = p.packer.Limit();
    // Cleared, so the border around a new glyph never shows a piece of an old one.
    if (!img.pixels.empty())
        for (int y = y0; y < y1; ++y)
            std::memset(img.At(0, y), 0, static_cast<size_t>(img.width) * 4);
    TextureStore::MarkChanged(p.texture, y0, y1);
    p.packer.Clear();
    p.generation = nextGeneration_++;
    ++evictions_;
}

GlyphCache::Place GlyphCache::PlaceIn(int index, int x, int y) {
    Page& p = pages_[static_cast<size_t>(index)];
    Place place;
    place.texture = p.texture;
    place.x = x;
    place.y = y;
    place.textureWidth = TextureStore::Width(p.texture);
    place.textureHeight = TextureStore::Height(p.texture);
    place.slot = {index, p.generation};
    // Placing counts as use, so a later Allocate in this frame cannot empty the page under the new
    // glyph.
    p.lastFrame = frame_;
    return place;
}

GlyphCache::Place GlyphCache::Allocate(int w, int h) {
    Sync();
    if (w <= 0 || h <= 0 || w > kPageSize || h > kPageSize) return {};
    int x = 0, y = 0;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].packer.Place(w, h, x, y)) return PlaceIn(static_cast<int>(i), x, y);
    // The band at index 0 is not counted: with a budget of 8, emptying is first considered at nine
    // pages.
    const int own = static_cast<int>(pages_.size()) - 1;
    int index = -1;
    if (own >= budget_) {
        // The page drawn from longest ago, as long as that is not this frame.
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].lastFrame < frame_ &&
                (index < 0 || pages_[i].lastFrame < pages_[static_cast<size_t>(index)].lastFrame))
                index = static_cast<int>(i);
        if (index >= 0) Empty(pages_[static_cast<size_t>(index)]);
    }
    if (index < 0) index = AddPage();
    pages_[static_cast<size_t>(index)].packer.Place(w, h, x, y);
    return PlaceIn(index, x, y);
}

bool GlyphCache::Holds(const Slot& slot) {
    Sync();
    return slot.page >= 0 && slot.page < static_cast<int>(pages_.size()) &&
           pages_[static_cast<size_t>(slot.page)].generation == slot.generation;
}

void GlyphCache::Touch(const Slot& slot) {
    if (slot.page >= 0 && slot.page < static_cast<int>(pages_.size()))
        pages_[static_cast<size_t>(slot.page)].lastFrame = frame_;
}

// The generation counter runs on, so a slot from before never matches a new page at the same
// index. The band's texture belongs to the atlas and is not released.
void GlyphCache::Reset() {
    for (Page& p : pages_)
        if (p.own) TextureStore::Release(p.texture);
    pages_.clear();
    atlasEpoch_ = SpriteAtlas::Main().GlyphEpoch();
}

}  // namespace engine
