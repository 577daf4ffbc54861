#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/ShelfPacker.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Log.h"

using namespace engine;

namespace {

// Colour of the atlas pixel under the centre of a picture's region.
const uint8_t* CentrePixel(const SpriteFrame& f) {
    const Image& img = TextureStore::Pixels(f.region.texture);
    Vec2 c = f.region.uv.Center();
    return img.At(static_cast<int>(c.x * static_cast<float>(img.width)),
                  static_cast<int>(c.y * static_cast<float>(img.height)));
}

class RenderAtlas : public testing::Test {
protected:
    void SetUp() override { SpriteAtlas::Main().Reset(); }
    void TearDown() override { SpriteAtlas::Main().Reset(); }
};

TEST_F(RenderAtlas, RefusesBadDefinitionsWithALogLine) {
    LogCapture log;
    auto paint = [](Canvas&) {};
    EXPECT_FALSE(PictureLibrary::Define("atlas_test_zero", 0, 10, paint));
    EXPECT_FALSE(PictureLibrary::Define("atlas_test_huge", 10, 5000, paint));
    EXPECT_FALSE(PictureLibrary::Define("", 10, 10, paint));
    EXPECT_FALSE(PictureLibrary::Define("atlas_test_nopainter", 10, 10, nullptr));
    EXPECT_FALSE(PictureLibrary::Has("atlas_test_zero"));
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(RenderAtlas, PaintsEveryPictureIntoItsOwnRegion) {
    PictureLibrary::DefineBuiltins();
    PictureLibrary::Define("atlas_test_red", 40, 30, [](Canvas& c) { c.Fill(Color(1, 0, 0)); },
                           {.pivot = {0.5f, 0}, .pixelsPerUnit = 20});
    PictureLibrary::Define("atlas_test_blue", 30, 40, [](Canvas& c) { c.Fill(Color(0, 0, 1)); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    EXPECT_GT(atlas.Build(true), 2);
    const SpriteFrame* red = atlas.Find("atlas_test_red");
    const SpriteFrame* blue = atlas.Find("atlas_test_blue");
    ASSERT_TRUE(red && blue);
    EXPECT_NE(red->region.texture, 0u);
    EXPECT_EQ(red->WorldSize(), (Vec2{2.f, 1.5f}));
    EXPECT_EQ(red->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(CentrePixel(*red)[0], 255);
    EXPECT_EQ(CentrePixel(*red)[2], 0);
    EXPECT_EQ(CentrePixel(*blue)[2], 255);
    // No two regions of one page overlap, and none reaches into the glyph band of page 0.
    std::vector<const SpriteFrame*> frames;
    for (const auto& d : PictureLibrary::All()) frames.push_back(atlas.Find(d.name));
    const float band = static_cast<float>(SpriteAtlas::kGlyphBandHeight) / SpriteAtlas::kPageSize;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_NE(frames[i], nullptr);
        EXPECT_GE(frames[i]->region.uv.min.y, band);
        EXPECT_LE(frames[i]->region.uv.max.x, 1.f);
        EXPECT_LE(frames[i]->region.uv.max.y, 1.f);
        for (size_t j = i + 1; j < frames.size(); ++j) {
            if (frames[i]->region.texture != frames[j]->region.texture) continue;
            const Rect& a = frames[i]->region.uv;
            const Rect& b = frames[j]->region.uv;
            bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                         b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << PictureLibrary::All()[i].name << " / "
                               << PictureLibrary::All()[j].name;
        }
    }
    EXPECT_EQ(atlas.Build(true), 0);  // nothing new
}

TEST_F(RenderAtlas, ARedefinedPictureIsPaintedAgain) {
    PictureLibrary::Define("atlas_test_redo", 8, 8, [](Canvas& c) { c.Fill(Color(1, 0, 0)); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    atlas.Build(true);
    uint64_t gen = atlas.Generation();
    PictureLibrary::Define("atlas_test_redo", 8, 8, [](Canvas& c) { c.Fill(Color(0, 1, 0)); });
    EXPECT_EQ(atlas.Build(true), 1);
    EXPECT_GT(atlas.Generation(), gen);
    const uint8_t* px = CentrePixel(*atlas.Find("atlas_test_redo"));
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
}

TEST_F(RenderAtlas, HeadlessKnowsSizesWithoutPainting) {
    PictureLibrary::Define("atlas_test_headless", 50, 100,
                           [](Canvas& c) { c.Fill(Color::White()); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    const SpriteFrame* before = atlas.Find("atlas_test_headless");  // before any build
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->WorldSize(), (Vec2{0.5f, 1.f}));
    atlas.Build(false);
    const SpriteFrame* after = atlas.Find("atlas_test_headless");
    EXPECT_EQ(after->region.texture, 0u);
    EXPECT_EQ(after->pixelSize, (Vec2{50, 100}));
    EXPECT_FALSE(atlas.Painting());
    EXPECT_EQ(atlas.Find("atlas_test_no_such_picture"), nullptr);
}

TEST(ShelfPacker, ARegionFillsUpWithoutOverlapAndThenRefusesUntilCleared) {
    ShelfPacker band(SpriteAtlas::kPageSize, 0, SpriteAtlas::kGlyphBandHeight);
    int placed = 0, x = 0, y = 0;
    int lastY = -1;
    while (band.Place(200, 100, x, y) && placed < 1000) {
        EXPECT_LE(y + 100, SpriteAtlas::kGlyphBandHeight);
        EXPECT_GE(y, lastY);
        lastY = y;
        ++placed;
    }
    EXPECT_EQ(placed, (SpriteAtlas::kPageSize / 200) * (SpriteAtlas::kGlyphBandHeight / 100));
    band.Clear();
    EXPECT_TRUE(band.Place(200, 100, x, y));
    EXPECT_EQ(y, 0);
    // A region that starts higher up places from its bottom row; nothing wider than it fits.
    ShelfPacker upper(512, 300, 400);
    EXPECT_TRUE(upper.Place(100, 50, x, y));
    EXPECT_EQ(y, 300);
    EXPECT_FALSE(upper.Place(513, 10, x, y));
    EXPECT_FALSE(upper.Place(10, 60, x, y));  // 50 + 60 rows pass the limit
}

}  // namespace
