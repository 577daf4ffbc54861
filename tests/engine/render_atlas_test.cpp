#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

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

// Pages of 64 pixels with a 16-row glyph band, two of them: room for six pictures of 28x28
// (32 with their padding), fewer when pictures of other tests are in the library too.
TEST_F(RenderAtlas, APictureWithNoRoomIsPaintedAndSaidOnceAndDrawnAsNothing) {
    static std::map<std::string, int> paints;  // painters outlive the test in the library
    auto define = [](const std::string& name, int w, int h) {
        PictureLibrary::Define(name, w, h, [name](Canvas& c) {
            ++paints[name];
            c.Fill(Color(1, 0, 0));
        });
    };
    SpriteAtlas& atlas = SpriteAtlas::Main();
    atlas.Reset({.pageSize = 64, .glyphBandHeight = 16, .maxPages = 2});
    define("atlas_tiny_wide", 100, 8);  // wider than a page: fits none
    std::vector<std::string> names = {"atlas_tiny_wide"};
    for (int i = 0; i < 10; ++i) {
        names.push_back("atlas_tiny_" + std::to_string(i));
        define(names.back(), 28, 28);
    }
    LogCapture log;
    atlas.Build(true);
    const uint64_t generation = atlas.Generation();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(atlas.Build(true), 0);
    EXPECT_EQ(atlas.Generation(), generation);  // renderers need not look their pictures up
    int placed = 0, left = 0;
    for (const std::string& name : names) {
        EXPECT_EQ(paints[name], 1) << name;
        const SpriteFrame* f = atlas.Find(name);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->region.texture, 0u) << name;
        int said = 0;
        for (const std::string& line : log.Lines())
            said += line.find('"' + name + '"') != std::string::npos;
        if (CentrePixel(*f)[3] == 0) {
            ++left;
            EXPECT_EQ(said, 1) << name;
            EXPECT_EQ(f->region.uv.min, f->region.uv.max) << name;  // one transparent texel
        } else {
            ++placed;
            EXPECT_EQ(said, 0) << name;
            EXPECT_EQ(CentrePixel(*f)[0], 255) << name;
        }
        // It keeps its size, so bounds and layouts stay as they would be.
        EXPECT_EQ(f->pixelSize, (Vec2{name == "atlas_tiny_wide" ? 100.f : 28.f,
                                      name == "atlas_tiny_wide" ? 8.f : 28.f}));
    }
    EXPECT_EQ(CentrePixel(*atlas.Find("atlas_tiny_wide"))[3], 0);
    EXPECT_GE(left, 5);  // the wide one and at least four of ten
    EXPECT_LE(placed, 6);
    // Redefined, a picture is tried again (and these, the size of a texel, leave room for the
    // pictures of later tests).
    for (const std::string& name : names) define(name, 1, 1);
    EXPECT_EQ(atlas.Build(true), static_cast<int>(names.size()));
    for (const std::string& name : names) EXPECT_EQ(paints[name], 2) << name;
}

// A painter that holds its picture back until the test lets it go (or a few seconds pass).
struct Gate {
    std::atomic<bool> open{false};
    void Wait() const {
        for (int i = 0; i < 5000 && !open; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

struct Placement {
    TextureId texture;
    Rect uv;
    bool operator==(const Placement& o) const {
        return texture == o.texture && uv.min == o.uv.min && uv.max == o.uv.max;
    }
};

std::map<std::string, Placement> Placements() {
    std::map<std::string, Placement> out;
    for (const auto& d : PictureLibrary::All()) {
        const SpriteFrame* f = SpriteAtlas::Main().Find(d.name);
        out[d.name] = {f->region.texture, f->region.uv};
    }
    return out;
}

TEST_F(RenderAtlas, PicturesPaintedAheadLandWhereABuildOnTheSpotPutsThem) {
    static Gate gate;  // painters outlive the test in the library
    gate.open = true;
    PictureLibrary::DefineBuiltins();
    // The tallest are placed first: while one is held back, nothing after it may be placed.
    PictureLibrary::Define("ahead_test_tall", 20, 1024, [](Canvas& c) {
        gate.Wait();
        c.Fill(Color(1, 0, 0));
    });
    for (int i = 0; i < 12; ++i)
        PictureLibrary::Define("ahead_test_" + std::to_string(i), 10 + 7 * i, 90 - 5 * i,
                               [i](Canvas& c) { c.Fill(Color(0, 0.05f * i, 1)); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    atlas.Build(true);
    const auto onTheSpot = Placements();
    const Image page = TextureStore::Pixels(onTheSpot.at("ahead_test_tall").texture);

    atlas.Reset();
    gate.open = false;
    atlas.PaintAhead({});
    ASSERT_TRUE(atlas.PaintingAhead());
    // Until placed, a picture has its size and no texture (the backend's white texel).
    const SpriteFrame* tall = atlas.Find("ahead_test_tall");
    EXPECT_EQ(tall->region.texture, 0u);
    EXPECT_EQ(tall->pixelSize, (Vec2{20, 1024}));
    EXPECT_EQ(atlas.Build(true, AheadPlacing::None), 0);
    atlas.Build(true, AheadPlacing::Done);
    EXPECT_EQ(atlas.Find("ahead_test_3")->region.texture, 0u);  // held back by the tall one
    gate.open = true;
    EXPECT_GT(atlas.Build(true, AheadPlacing::All), 12);
    EXPECT_FALSE(atlas.PaintingAhead());
    EXPECT_EQ(Placements(), onTheSpot);
    EXPECT_EQ(TextureStore::Pixels(atlas.Find("ahead_test_tall")->region.texture).pixels,
              page.pixels);
    EXPECT_EQ(atlas.Build(true), 0);
}

TEST_F(RenderAtlas, WhatChangesWhilePaintingAheadIsPaintedAsItIsNow) {
    PictureLibrary::Define("ahead_test_redo", 8, 8, [](Canvas& c) { c.Fill(Color(1, 0, 0)); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    atlas.PaintAhead({"ahead_test_redo"});
    EXPECT_EQ(CentrePixel(*atlas.Find("ahead_test_redo"))[0], 255);  // painted at once
    // Redefined while the rest is painted ahead: the new painter's picture is the one placed.
    PictureLibrary::Define("ahead_test_redo", 8, 8, [](Canvas& c) { c.Fill(Color(0, 1, 0)); });
    PictureLibrary::Define("ahead_test_late", 8, 8, [](Canvas& c) { c.Fill(Color(0, 0, 1)); });
    atlas.Build(true, AheadPlacing::Done);  // the new ones go to the workers too
    atlas.Build(true);
    EXPECT_FALSE(atlas.PaintingAhead());
    EXPECT_EQ(CentrePixel(*atlas.Find("ahead_test_redo"))[1], 255);
    EXPECT_EQ(CentrePixel(*atlas.Find("ahead_test_late"))[2], 255);
}

TEST_F(RenderAtlas, StoppingPaintingAheadLeavesTheRestToTheNextBuild) {
    PictureLibrary::Define("ahead_test_stop", 16, 16, [](Canvas& c) { c.Fill(Color(1, 1, 0)); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    atlas.PaintAhead({});
    atlas.StopPaintingAhead();
    EXPECT_FALSE(atlas.PaintingAhead());
    atlas.Build(true, AheadPlacing::None);  // not painting ahead any more: painted on the spot
    for (const auto& d : PictureLibrary::All())
        EXPECT_NE(atlas.Find(d.name)->region.texture, 0u) << d.name;
}

TEST_F(RenderAtlas, APainterThatThrowsAheadFailsTheBuildThatPlacesIt) {
    PictureLibrary::Define("ahead_test_throws", 8, 8,
                           [](Canvas&) { throw std::runtime_error("broken painter"); });
    SpriteAtlas& atlas = SpriteAtlas::Main();
    atlas.PaintAhead({});
    EXPECT_THROW(atlas.Build(true), std::runtime_error);
    EXPECT_FALSE(atlas.PaintingAhead());
    // Mended, it paints as any other.
    PictureLibrary::Define("ahead_test_throws", 8, 8, [](Canvas& c) { c.Fill(Color::White()); });
    atlas.Build(true);
    EXPECT_EQ(CentrePixel(*atlas.Find("ahead_test_throws"))[3], 255);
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
