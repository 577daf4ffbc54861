/*
 * Checks where a sprite's corners lie, what size it draws at, and what reaches the draw list.
 * Geometry tests question the renderer directly, without drawing a frame. Drawing tests set up
 * sprites, run a frame through the fixture, and then read its vertices, indices or draw call
 * count. A sprite's fields may change between questions or frames, and the next answer must
 * reflect them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/SpriteRenderer.h"
#include "render_fixture.h"

using namespace engine;
using enginetest::RenderFixture;

namespace {

void ExpectVec(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The returned reference is to the component inside the fixture's scene, so callers go on
// adjusting the sprite in place before they draw or measure.
SpriteRenderer& AddSprite(RenderFixture& f, Vec3 at, Vec2 size) {
    GameObject& o = f.scene.CreateObject("Sprite");
    o.transform().SetLocalPosition(at);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = "white";
    s.size = size;
    return s;
}

TEST(RenderSprite, CornersFollowPivotRotationAndScale) {
    RenderFixture f;
    SpriteRenderer& s = AddSprite(f, {1, 2, 0}, {2, 1});
    s.pivot = {0, 0};
    Vec3 c[4];
    s.WorldCorners(c);
    // With the pivot at {0, 0} the object's position is the lower-left corner, c[0]; c[2] is the
    // opposite one, at 1 + 2 and 2 + 1.
    ExpectVec(c[0], {1, 2, 0});
    ExpectVec(c[2], {3, 3, 0});
    s.transform().SetLocalRotationZ(90);
    s.transform().SetLocalScale({2, 1, 1});
    s.pivot = {0.5f, 0.5f};
    Bounds b = s.WorldBounds();
    ExpectVec(b.center, {1, 2, 0});
    // 2 x 1 scaled to 4 x 1, then turned a quarter: 1 wide, 4 tall.
    ExpectVec(b.extents, {0.5f, 2.f, 0});
}

TEST(RenderSprite, NativeSizeAndOneAxisKeepTheProportions) {
    RenderFixture f;
    SpriteRenderer& s = AddSprite(f, {}, {0, 0});
    s.sprite = "circle";  // 128 x 128 pixels at 100 per unit
    EXPECT_EQ(s.DrawSize(), (Vec2{1.28f, 1.28f}));
    s.sprite = "fish";  // 192 x 112
    // A zero axis is worked out from the picture's proportions: 1.12 * 192 / 112 = 1.92 wide.
    s.size = {0, 1.12f};
    EXPECT_NEAR(s.DrawSize().x, 1.92f, 1e-4f);
    // With neither a size nor a known picture to take one from, the sprite falls back to one unit
    // square.
    s.sprite = "no such picture";
    s.size = {};
    EXPECT_EQ(s.DrawSize(), (Vec2{1, 1}));
}

// The corners and bounds are kept from one question to the next; whatever moves or reshapes
// the sprite must give what a renderer asked for the first time gives.
TEST(RenderSprite, KeptCornersFollowEveryChangeOfPlaceAndShape) {
    RenderFixture f;
    GameObject& parent = f.scene.CreateObject("Parent");
    GameObject& elsewhere = f.scene.CreateObject("Elsewhere");
    elsewhere.transform().SetLocalPosition({-7, 3, 0});
    SpriteRenderer& s = AddSprite(f, {1, 2, 0}, {2, 1});
    s.transform().SetParent(&parent.transform(), false);
    // The changes pile up, so their order matters: "picture" alters the corners only because
    // "native size" has already zeroed the size, which makes the shape depend on the picture.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"parent moved",
         [&] {
             parent.transform().SetLocalPosition({5, -1, 0});
         }},
        {"own turn", [&] { s.transform().SetLocalRotationZ(30); }},
        {"parent scaled",
         [&] {
             parent.transform().SetLocalScale({2, 3, 1});
         }},
        {"parent turned", [&] { parent.transform().SetLocalRotationZ(-45); }},
        {"size",
         [&] {
             s.size = {0.5f, 4};
         }},
        {"pivot",
         [&] {
             s.pivot = {0, 1};
         }},
        {"native size", [&] { s.size = {}, s.sprite = "circle"; }},
        {"picture", [&] { s.sprite = "fish"; }},
        {"one axis",
         [&] {
             s.size = {0, 2};
         }},
        {"new parent", [&] { s.transform().SetParent(&elsewhere.transform(), false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        (void)s.WorldBounds();  // kept from before the change
        c.apply();
        // A second renderer on the same object shares its transform but has answered nothing yet,
        // so it must work its corners out anew.
        auto& fresh = s.gameObject().AddComponent<SpriteRenderer>();
        fresh.sprite = s.sprite;
        fresh.size = s.size;
        fresh.pivot = s.pivot;
        const Bounds kept = s.WorldBounds(), made = fresh.WorldBounds();
        ExpectVec(kept.center, made.center);
        ExpectVec(kept.extents, made.extents);
        Vec3 a[4], b[4];
        s.WorldCorners(a);
        fresh.WorldCorners(b);
        for (int i = 0; i < 4; ++i) ExpectVec(a[i], b[i]);
        fresh.SetEnabled(false);
    }
}

TEST(RenderSprite, ACopyDoesNotTakeTheTemplatesKeptCorners) {
    RenderFixture f;
    GameObject& tmpl = f.scene.CreateTemplate("Rock");
    auto& t = tmpl.AddComponent<SpriteRenderer>();
    t.sprite = "white";
    t.size = {1, 1};
    // Asking here makes the template keep bounds around the origin before it is copied; a copy
    // that took them along would answer {0, 0, 0} instead of its own place.
    ExpectVec(t.WorldBounds().center, {0, 0, 0});
    GameObject& copy = f.scene.Spawn(tmpl, nullptr, {4, 9, 0});
    ExpectVec(copy.GetComponent<SpriteRenderer>()->WorldBounds().center, {4, 9, 0});
}

TEST(RenderSprite, FlipSwapsTheTextureCoordinates) {
    RenderFixture f;
    SpriteRenderer& s = AddSprite(f, {}, {1, 1});
    s.sprite = "circle";
    f.Frame();
    // Copied by value, so that drawing the second frame cannot alter the vertex it is compared
    // with.
    const DrawVertex plain = f.List().Vertices()[0];
    s.flipX = true;
    s.flipY = true;
    f.Frame();
    const DrawVertex flipped = f.List().Vertices()[0];
    EXPECT_EQ(plain.x, flipped.x);
    EXPECT_NE(plain.u, flipped.u);
    EXPECT_NE(plain.v, flipped.v);
}

TEST(RenderSprite, TintIsSpriteColourTimesMaterialColour) {
    RenderFixture f;
    SpriteRenderer& s = AddSprite(f, {}, {1, 1});
    s.color = Color(1, 0.5f, 1, 1);
    s.materialColor = Color(0.5f, 1, 0, 1);
    f.Frame();
    // Channel by channel: 1 * 0.5, 0.5 * 1 and 1 * 0 give (0.5, 0.5, 0).
    EXPECT_EQ(f.List().Vertices()[0].color,
              DrawList::PackColor(Color(0.5f, 0.5f, 0, 1), BlendMode::Alpha));
}

TEST(RenderSprite, OnlyWhatTheCameraSeesAndDrawsIsSubmitted) {
    RenderFixture f;
    AddSprite(f, {0, 0, 0}, {1, 1});
    AddSprite(f, {30, 0, 0}, {1, 1});  // far outside the view
    SpriteRenderer& other = AddSprite(f, {1, 1, 0}, {1, 1});
    other.gameObject().SetLayer(5);
    f.camera->cullingMask = ~Layers::Bit(5);
    f.Frame();
    // Four vertices are one quad: the far sprite and the one on the masked layer add none, though
    // all three stay registered with the scene.
    EXPECT_EQ(f.List().Vertices().size(), 4u);
    EXPECT_TRUE(f.scene.Renderers().size() == 3);
}

TEST(RenderSprite, AllSpritesOfOnePageTakeOneDrawCall) {
    RenderFixture f;
    const char* names[] = {"white", "circle", "rock", "fish", "particle"};
    for (int i = 0; i < 200; ++i) {
        SpriteRenderer& s = AddSprite(f, {static_cast<float>(i % 5) - 2, 0, 0}, {0.5f, 0.5f});
        s.sprite = names[i % 5];
        // Alternating the blend must not split the batch; the mode is packed into the vertex
        // colour, so it need not be a separate draw state.
        s.blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha;
    }
    f.Frame();
    EXPECT_EQ(f.graphics->LastFrame().drawCalls, 1);
}

TEST(RenderSprite, SortingLayersOrderTheDrawing) {
    RenderFixture f;
    SpriteRenderer& top = AddSprite(f, {0, 0, 0}, {1, 1});
    SpriteRenderer& bottom = AddSprite(f, {0, 0, 0}, {1, 1});
    top.sortingLayer = 2;
    top.color = Color(1, 0, 0);
    bottom.sortingLayer = 1;
    // The high order must not lift this sprite over the other, because the layer is compared
    // first. It was also created second, so drawing in creation order would fail too.
    bottom.sortingOrder = 50;
    bottom.color = Color(0, 0, 1);
    f.Frame();
    const auto& v = f.List().Vertices();
    const auto& idx = f.List().Indices();
    // Two quads of six indices each: idx[0] belongs to the quad drawn first and idx[6] to the one
    // drawn over it.
    ASSERT_EQ(idx.size(), 12u);
    EXPECT_EQ(v[idx[0]].color, DrawList::PackColor(Color(0, 0, 1), BlendMode::Alpha));
    EXPECT_EQ(v[idx[6]].color, DrawList::PackColor(Color(1, 0, 0), BlendMode::Alpha));
}

}  // namespace
