/*
 * Fills draw lists by hand and checks what comes out: the order of triangles, how they are grouped
 * into batches, clips and passes, and which work is dropped under an opaque cover. Pieces are
 * added between the start and the end of a pass, and the results are read after the pass has been
 * closed. Vertices stay in the order of submission and the indices carry the drawing order, so the
 * checks follow the indices. No graphics backend is needed, as the draw calls are counted from the
 * list.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteAtlas.h"

using namespace engine;

namespace {

// Adds a one-triangle piece whose vertex x records a tag, so the drawing order is visible.
void Tri(DrawList& list, TextureId tex, float tag) {
    DrawList::Mesh m = list.Add(tex, 3, 3);
    // All three corners share one point. The triangle has no area, which does not matter where
    // only its place in the list is read.
    for (int i = 0; i < 3; ++i) m.vertices[i] = {tag, 0, 0, 0, 0, 0};
    // Indices count from 0 within the piece; the list shifts them to where the piece's vertices
    // lie.
    for (uint32_t i = 0; i < 3; ++i) m.indices[i] = i;
}

// Takes one tag per triangle, from the first of its three indices. Reading the vertices directly
// would give the order of submission instead.
std::vector<float> DrawOrder(const DrawList& list) {
    std::vector<float> tags;
    const auto& idx = list.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) tags.push_back(list.Vertices()[idx[i]].x);
    return tags;
}

TEST(RenderDrawList, SortsByLayerThenOrderKeepingSubmissionOrderOnTies) {
    DrawList list;
    list.BeginPass(Mat4::Identity(), DrawPass::Target::Frame);
    struct Case {
        int layer, order;
        float tag;
    };
    // The tags number the expected order. Layer -3 comes first in spite of its order of 100,
    // because the layer is compared before the order; tags 3 and 4 tie on both and keep the order
    // they were added in.
    const Case cases[] = {{1, 0, 5}, {0, 2, 3}, {0, -1, 1}, {0, 2, 4}, {0, 0, 2}, {-3, 100, 0}};
    for (const Case& c : cases) {
        list.SetSorting(c.layer, c.order);
        Tri(list, 1, c.tag);
    }
    list.EndPass();
    EXPECT_EQ(DrawOrder(list), (std::vector<float>{0, 1, 2, 3, 4, 5}));
}

TEST(RenderDrawList, FartherDrawsFirstWithinOneOrder) {
    DrawList list;
    list.BeginPass(Mat4::Identity(), DrawPass::Target::Frame);
    list.SetDistance(5);
    Tri(list, 1, 1);
    list.SetDistance(20);
    Tri(list, 1, 0);
    // Negative distances sort like others, so the expected order is 20, 5, -2.
    list.SetDistance(-2);
    Tri(list, 1, 2);
    list.EndPass();
    EXPECT_EQ(DrawOrder(list), (std::vector<float>{0, 1, 2}));
}

TEST(RenderDrawList, NeighboursWithOneTextureAndClipMergeIntoOneBatch) {
    DrawList list;
    list.BeginScreenPass({100, 100});
    Tri(list, 1, 0);
    Tri(list, 1, 1);
    Tri(list, 2, 2);  // another texture: a new batch
    Tri(list, 2, 3);
    list.PushClip({{0, 0}, {50, 50}});
    Tri(list, 2, 4);  // clipped: a new batch
    list.PopClip();
    Tri(list, 2, 5);
    list.EndPass();
    // The batches hold the tags {0, 1}, {2, 3}, {4} and {5}. The last has the texture and clip
    // state of the second but cannot join it, since the clipped piece is drawn between them.
    ASSERT_EQ(list.Batches().size(), 4u);
    EXPECT_EQ(list.Batches()[0].indexCount, 6u);
    EXPECT_EQ(list.Batches()[1].texture, 2u);
    // A batch's clip is an index into Clips(), and -1 means unclipped.
    EXPECT_EQ(list.Batches()[2].clip, 0);
    EXPECT_EQ(list.Batches()[3].clip, -1);
    EXPECT_EQ(list.DrawCallCount(), 4);
}

TEST(RenderDrawList, NestedClipsIntersect) {
    DrawList list;
    list.BeginScreenPass({100, 100});
    list.PushClip({{0, 0}, {60, 60}});
    list.PushClip({{40, 50}, {90, 90}});
    Tri(list, 0, 0);
    list.PopClip();
    list.PopClip();
    list.EndPass();
    const Rect& r = list.Clips()[static_cast<size_t>(list.Batches()[0].clip)];
    // The larger of the minimums and the smaller of the maximums: (40, 50) to (60, 60).
    EXPECT_EQ(r.min, (Vec2{40, 50}));
    EXPECT_EQ(r.max, (Vec2{60, 60}));
}

TEST(RenderDrawList, IndicesPointAtTheirOwnPiecesVertices) {
    DrawList list;
    list.BeginPass(Mat4::Identity(), DrawPass::Target::Frame);
    list.SetSorting(0, 1);
    Tri(list, 0, 7);
    list.SetSorting(0, 0);
    Tri(list, 0, 9);  // drawn first, but its vertices come second in the buffer
    list.EndPass();
    // The piece tagged 9 owns vertices 3 to 5 and is drawn first, so the indices should run 3, 4,
    // 5, 0, 1, 2.
    const auto& idx = list.Indices();
    ASSERT_EQ(idx.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Vertices()[idx[static_cast<size_t>(i)]].x, 9.f);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(list.Vertices()[idx[static_cast<size_t>(i)]].x, 7.f);
}

TEST(RenderDrawList, PassesKeepTheirOwnBatchesAndEffectsCountAsDrawCalls) {
    DrawList list;
    Material m("copy");
    list.BeginPass(Mat4::Identity(), DrawPass::Target::EffectSource, true);
    Tri(list, 1, 0);
    // Adding an effect or starting another pass closes the open one, so only the last pass needs
    // EndPass().
    list.AddEffectPass(m);
    list.BeginScreenPass({10, 10});
    Tri(list, 1, 1);  // same texture as the first pass, but never merged across passes
    list.EndPass();
    ASSERT_EQ(list.Passes().size(), 3u);
    EXPECT_EQ(list.Passes()[0].batchCount, 1u);
    EXPECT_EQ(list.Passes()[1].kind, DrawPass::Kind::Effect);
    EXPECT_EQ(list.Passes()[2].batchCount, 1u);
    // One batch in each of the two geometry passes, plus one for the effect.
    EXPECT_EQ(list.DrawCallCount(), 3);
}

TEST(RenderDrawList, PackedColoursArePremultipliedAndAdditiveHasNoAlpha) {
    struct Case {
        Color in;
        BlendMode blend;
        uint32_t out;
    };
    // Red is the lowest byte and alpha the highest. For half transparent red, 0.5 * 255 = 127.5
    // rounds to 0x80 in both; additive blending keeps the scaled red and sets alpha to 0.
    const Case cases[] = {
        {Color(1, 1, 1, 1), BlendMode::Alpha, 0xffffffffu},
        {Color(1, 0, 0, 0.5f), BlendMode::Alpha, 0x80000080u},
        {Color(1, 0, 0, 0.5f), BlendMode::Additive, 0x00000080u},
        {Color(2, -1, 0, 1), BlendMode::Alpha, 0xff0000ffu},  // clamped
    };
    for (const Case& c : cases) EXPECT_EQ(DrawList::PackColor(c.in, c.blend), c.out);
}

TEST(RenderDrawList, ClearKeepsMemorySoLaterFramesDoNotGrow) {
    DrawList list;
    auto frame = [&] {
        list.Clear();
        list.BeginPass(Mat4::Identity(), DrawPass::Target::Frame);
        for (int i = 0; i < 5000; ++i) Tri(list, 1, static_cast<float>(i));
        list.EndPass();
    };
    frame();
    // The addresses are taken after the first frame has grown the buffers to 15000 vertices. The
    // same addresses after an equal second frame show that Clear() let go of no memory.
    const DrawVertex* before = list.Vertices().data();
    const uint32_t* indices = list.Indices().data();
    frame();
    EXPECT_EQ(list.Vertices().data(), before);
    EXPECT_EQ(list.Indices().data(), indices);
}

// A full black screen (or any flat opaque cover of the frame) hides what is under it: the
// pass clears to its colour instead, the passes before it are dropped, and so is what lies
// off the screen over it.
TEST(RenderDrawList, AFlatOpaqueCoverOfTheFrameReplacesWhatIsUnderItWithAClear) {
    const Vec2 screen{100, 200};
    const Rect full{{0, 0}, screen};
    const TextureRegion white = SpriteAtlas::Main().White().region;
    const Color cover(0.2f, 0.4f, 0.6f, 1);
    struct Case {
        const char* what;
        Rect rect;
        TextureRegion region;
        Color color;
        BlendMode blend;
        bool clipped;
        bool covers;
    };
    // Each refused case breaks one condition of the cover. The stretch of texture is on the same
    // page as the white texel, but its colour could vary across the rectangle, so it does not
    // count as flat.
    const Case cases[] = {
        {"the whole screen", full, white, cover, BlendMode::Alpha, false, true},
        {"beyond the screen",
         {{-50, -50}, {150, 250}},
         white,
         cover,
         BlendMode::Alpha,
         false,
         true},
        {"a pixel short", {{0, 0}, {99, 200}}, white, cover, BlendMode::Alpha, false, false},
        {"not quite opaque", full, white, Color(0.2f, 0.4f, 0.6f, 0.99f), BlendMode::Alpha, false,
         false},
        {"additive", full, white, cover, BlendMode::Additive, false, false},
        {"a picture", full, {white.texture + 1, white.uv}, cover, BlendMode::Alpha, false, false},
        {"a stretch of texture",
         full,
         {white.texture, {{0, 0}, {1, 1}}},
         cover,
         BlendMode::Alpha,
         false,
         false},
        {"clipped", full, white, cover, BlendMode::Alpha, true, false},
    };
    Material effect("copy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        // A camera drawn through an effect, then the screen pass with the cover in between.
        list.BeginPass(Mat4::Identity(), DrawPass::Target::EffectSource, true);
        Tri(list, 1, 0);
        list.AddEffectPass(effect);
        list.BeginScreenPass(screen);
        Tri(list, 1, 1);
        // The clip is as large as the screen and would cut nothing off, yet a clipped rectangle is
        // still not taken as a cover.
        if (c.clipped) list.PushClip({{0, 0}, {100, 200}});
        list.AddRect(c.rect, c.region, c.color, c.blend);
        if (c.clipped) list.PopClip();
        Tri(list, 2, 2);    // drawn over the cover
        Tri(list, 2, -50);  // off the screen, to its left
        list.EndPass();
        if (c.covers) {
            ASSERT_EQ(list.Passes().size(), 1u);
            const DrawPass& pass = list.Passes()[0];
            EXPECT_TRUE(pass.clear);
            // The colour has been through 8 bits per channel in a packed vertex, so it may be off
            // by half a step of 1/255.
            EXPECT_NEAR(pass.clearColor.r, 0.2f, 0.5f / 255);
            EXPECT_NEAR(pass.clearColor.g, 0.4f, 0.5f / 255);
            EXPECT_NEAR(pass.clearColor.b, 0.6f, 0.5f / 255);
            EXPECT_EQ(pass.clearColor.a, 1.f);
            // Tag 0 went with the dropped camera pass, tag 1 lay under the cover, and tag -50 is
            // off the screen. The cover itself has become the clear and costs no draw call.
            EXPECT_EQ(DrawOrder(list), (std::vector<float>{2}));
            EXPECT_EQ(list.DrawCallCount(), 1);
        } else {
            // Without a cover the source, the effect and the screen pass all stay.
            ASSERT_EQ(list.Passes().size(), 3u);
            EXPECT_FALSE(list.Passes()[2].clear);
            EXPECT_EQ(list.Passes()[0].batchCount, 1u);
        }
    }
}

TEST(RenderDrawList, ACoverKeepsAnEffectSourceWhoseEffectIsStillToCome) {
    DrawList list;
    Material effect("copy");
    list.BeginPass(Mat4::Identity(), DrawPass::Target::EffectSource, true);
    Tri(list, 1, 0);
    // The screen pass comes before the effect that reads the source. Dropping the source because
    // it precedes the cover would leave the effect nothing to draw.
    list.BeginScreenPass({10, 10});
    list.AddSolidRect({{0, 0}, {10, 10}}, Color::Black());
    list.AddEffectPass(effect);  // draws the source over the cover
    EXPECT_EQ(list.Passes().size(), 3u);
    // The source's triangle, the cover and the effect; here the cover is still drawn as a piece.
    EXPECT_EQ(list.DrawCallCount(), 3);
}

TEST(RenderDrawList, ACoverInAWorldPassIsFoundThroughItsProjection) {
    DrawList list;
    // An orthographic camera 18 units high on a 9:16 screen, the cover turned a little.
    const Mat4 vp = Mat4::Ortho(-5.0625f, 5.0625f, -9, 9, -100, 100);
    list.BeginPass(vp, DrawPass::Target::Frame, true);
    Tri(list, 1, 0);
    const TextureRegion white = SpriteAtlas::Main().White().region;
    // The edges have to clear the view, not just the corners: the bottom edge runs from y = -9.5
    // down to -12, below the view's -9 all the way, and the other three lie outside in the same
    // manner.
    const Vec3 turned[4] = {{-12, -9.5f, 0}, {11, -12, 0}, {12, 10, 0}, {-11, 12, 0}};
    list.AddQuad(turned, white, Color::Black());
    list.EndPass();
    ASSERT_EQ(list.Passes().size(), 1u);
    EXPECT_TRUE(list.Passes()[0].clear);
    // The triangle below is gone and the cover is now the clear, so nothing is left to draw.
    EXPECT_EQ(list.DrawCallCount(), 0);
    // The first corner at (-4, -8) lies within the view, so the view's own corner at (-5.0625, -9)
    // is not covered, although the quad's bounding box would contain it.
    const Vec3 short_[4] = {{-4, -8, 0}, {11, -12, 0}, {12, 10, 0}, {-11, 12, 0}};
    list.Clear();
    list.BeginPass(vp, DrawPass::Target::Frame, true);
    Tri(list, 1, 0);
    list.AddQuad(short_, white, Color::Black());  // leaves the bottom left corner open
    list.EndPass();
    EXPECT_EQ(list.DrawCallCount(), 2);
}

}  // namespace
