// The glyph cache: text at every size a screen asks for finds room (more pages as needed),
// no glyph is lost, and reuse of a page never takes one drawn in the current frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Log.h"

using namespace engine;

namespace {

std::string Printable() {
    std::string s;
    for (char c = '!'; c <= '~'; ++c) s += c;
    return s;
}

class GlyphCacheTest : public testing::Test {
protected:
    void SetUp() override {
        SpriteAtlas::Main().Reset();
        SpriteAtlas::Main().Build(true);  // glyphs reach the cache only when the atlas paints
        GlyphCache::Main().SetPageBudget(GlyphCache::kDefaultPageBudget);
    }
    void TearDown() override {
        GlyphCache::Main().SetPageBudget(GlyphCache::kDefaultPageBudget);
        SpriteAtlas::Main().Reset();
    }

    // One frame drawing every printable character of both faces at each size.
    void DrawFrame(const std::vector<int>& sizes) {
        GlyphCache::Main().NextFrame();
        list.Clear();
        list.BeginScreenPass({4000, 4000});
        for (int px : sizes)
            for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
                Font* f = Font::Get(style, px);
                ASSERT_NE(f, nullptr);
                f->Draw(list, Printable(), {0, 100}, Color::White());
            }
        list.EndPass();
    }

    // Quads whose texture holds no ink under them: glyphs lost (or overwritten) by the cache.
    int LostGlyphs() const {
        int lost = 0;
        const auto& v = list.Vertices();
        for (const DrawBatch& b : list.Batches()) {
            const Image& img = TextureStore::Pixels(b.texture);
            if (img.Empty()) {
                lost += static_cast<int>(b.indexCount / 6);
                continue;
            }
            for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6) {
                // The texture rectangle spanned by the quad's two triangles.
                const DrawVertex& first = v[list.Indices()[i]];
                float u0 = first.u, v0 = first.v, u1 = u0, v1 = v0;
                for (uint32_t k = i; k < i + 6; ++k) {
                    const DrawVertex& c = v[list.Indices()[k]];
                    u0 = std::min(u0, c.u), u1 = std::max(u1, c.u);
                    v0 = std::min(v0, c.v), v1 = std::max(v1, c.v);
                }
                int ink = 0;
                for (int y = static_cast<int>(v0 * img.height); y < v1 * img.height; ++y)
                    for (int x = static_cast<int>(u0 * img.width); x < u1 * img.width; ++x)
                        ink = std::max<int>(ink, img.At(x, y)[3]);
                lost += ink < 128;
            }
        }
        return lost;
    }

    DrawList list;
};

// Every face from small print to the largest title, as a 2160 x 3840 screen asks: far past
// the atlas band, and every glyph of the frame is drawn from pixels that hold it.
TEST_F(GlyphCacheTest, FillsPastOnePageAndLosesNoGlyph) {
    LogCapture log;
    std::vector<int> sizes;
    for (int px = 24; px <= 256; px += 24) sizes.push_back(px);
    DrawFrame(sizes);
    EXPECT_GT(GlyphCache::Main().PageCount(), 2);
    EXPECT_EQ(GlyphCache::Main().Evictions(), 0);
    EXPECT_EQ(LostGlyphs(), 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    // The same frame again places nothing new.
    const int pages = GlyphCache::Main().PageCount();
    DrawFrame(sizes);
    EXPECT_EQ(GlyphCache::Main().PageCount(), pages);
    EXPECT_EQ(LostGlyphs(), 0);
}

// With a budget of one own page: a frame that needs more grows past it rather than reusing a
// page it draws from; later frames reuse pages drawn from before, and text drawn earlier is
// placed again, whole, when it comes back.
TEST_F(GlyphCacheTest, ReuseNeverTakesAGlyphOfTheCurrentFrame) {
    LogCapture log;
    GlyphCache& cache = GlyphCache::Main();
    cache.SetPageBudget(1);
    const std::vector<int> big = {200, 220, 240, 256}, other = {180, 190, 210, 230};
    DrawFrame(big);
    EXPECT_GT(cache.PageCount(), 2);  // past the budget: nothing of this frame may go
    EXPECT_EQ(cache.Evictions(), 0);
    EXPECT_EQ(LostGlyphs(), 0);
    // Reuse keeps the cache bounded: pages partly holding glyphs of the frame stay, so it may
    // settle above one frame's need, but it stops growing.
    const int need = cache.PageCount();
    std::vector<int> pages;
    for (int round = 0; round < 12; ++round) {
        DrawFrame(round % 2 ? big : other);
        EXPECT_EQ(LostGlyphs(), 0) << "round " << round;
        EXPECT_LE(cache.PageCount(), 2 * need) << "round " << round;
        pages.push_back(cache.PageCount());
    }
    EXPECT_EQ(pages[11], pages[7]);
    EXPECT_GT(cache.Evictions(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// Forgetting the atlas's pages voids every slot, so no face keeps drawing from a freed page.
TEST_F(GlyphCacheTest, AnAtlasResetVoidsEverySlot) {
    GlyphCache& cache = GlyphCache::Main();
    GlyphCache::Place p = cache.Allocate(30, 40);
    ASSERT_NE(p.texture, 0u);
    EXPECT_TRUE(cache.Holds(p.slot));
    SpriteAtlas::Main().Reset();
    EXPECT_FALSE(cache.Holds(p.slot));
    EXPECT_EQ(cache.Allocate(GlyphCache::kPageSize + 1, 10).texture, 0u);
    SpriteAtlas::Main().Build(true);
    DrawFrame({48});
    EXPECT_EQ(LostGlyphs(), 0);
}

}  // namespace
