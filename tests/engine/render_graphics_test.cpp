/*
 * Draws small scenes through the null backend and checks the passes recorded for a frame.
 * WaterFixture puts a perspective camera with a gradient and an effect beneath the fixture's own
 * camera, and Shape reduces each pass to the kind, target and clear flag that the tests compare.
 * Other tests cover an unsupported shader, the current Graphics, and a scene without a camera.
 */
#include <gtest/gtest.h>

#include "engine/render/BackgroundGradient.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UnderwaterEffect.h"
#include "render_fixture.h"

using namespace engine;
using enginetest::RenderFixture;

namespace {

using Kind = DrawPass::Kind;
using Target = DrawPass::Target;

// The fixture's orthographic camera drawn over a perspective one with the water on it.
struct WaterFixture : RenderFixture {
    Camera* back;
    UnderwaterEffect* effect;
    WaterFixture() {
        // Depth decides the order, not creation: the camera added below has depth 0 and draws
        // first, though this one is older.
        camera->depth = 1;
        GameObject& o = scene.CreateObject("Background");
        o.transform().SetLocalPosition({0, 0, -10});
        back = &o.AddComponent<Camera>();
        back->orthographic = false;
        back->depth = 0;
        o.AddComponent<BackgroundGradient>();
        effect = &o.AddComponent<UnderwaterEffect>();
        GameObject& s = scene.CreateObject("Sprite");
        s.AddComponent<SpriteRenderer>().size = {1, 1};
    }
};

struct PassShape {
    Kind kind;
    Target target;
    bool clear;
    bool operator==(const PassShape&) const = default;
};

std::vector<PassShape> Shape(const DrawList& list) {
    std::vector<PassShape> out;
    for (const DrawPass& p : list.Passes()) out.push_back({p.kind, p.target, p.clear});
    return out;
}

TEST(RenderGraphics, CamerasDrawByDepthWithTheEffectBetweenThemAndTheUiLast) {
    WaterFixture f;
    f.Frame();
    const std::vector<PassShape> expected = {
        {Kind::Geometry, Target::EffectSource, true},   // the gradient, into the effect's picture
        {Kind::Geometry, Target::EffectSource, false},  // the perspective camera's renderers
        {Kind::Effect, Target::Frame, true},            // through the material, onto a clean frame
        {Kind::Geometry, Target::Frame, false},         // the playfield on top
        {Kind::Geometry, Target::Frame, false},         // the screen pass
    };
    EXPECT_EQ(Shape(f.List()), expected);
    // Index 2 is the effect pass of the table above.
    EXPECT_EQ(f.List().Passes()[2].material, f.effect->EffectMaterial());
}

TEST(RenderGraphics, WithoutTheEffectTheGradientDrawsStraightToTheFrame) {
    WaterFixture f;
    f.effect->SetEnabled(false);
    f.Frame();
    // With the effect disabled nothing goes to EffectSource and the effect pass disappears,
    // leaving four passes. Only the first may clear, or the gradient would be wiped.
    const std::vector<PassShape> expected = {
        {Kind::Geometry, Target::Frame, true},
        {Kind::Geometry, Target::Frame, false},
        {Kind::Geometry, Target::Frame, false},
        {Kind::Geometry, Target::Frame, false},
    };
    EXPECT_EQ(Shape(f.List()), expected);
}

TEST(RenderGraphics, AnEffectWhoseShaderDoesNotRunIsLeftOff) {
    WaterFixture f;
    // Swapped before the first frame, so the effect is already unsupported when the passes are
    // built.
    f.effect->_mat.shader = "no such shader";
    EXPECT_FALSE(f.effect->IsSupported());
    f.Frame();
    for (const DrawPass& p : f.List().Passes()) EXPECT_NE(p.kind, Kind::Effect);
}

TEST(RenderGraphics, TheNewestGraphicsIsCurrentUntilItGoes) {
    // Holds only if no earlier test in the process left a Graphics alive.
    EXPECT_EQ(Graphics::Current(), nullptr);
    EXPECT_TRUE(Graphics::IsShaderSupported("underwater"));  // the engine has it
    EXPECT_FALSE(Graphics::IsShaderSupported("no such shader"));
    {
        RenderFixture a;
        EXPECT_EQ(Graphics::Current(), a.graphics.get());
        {
            RenderFixture b;
            EXPECT_EQ(Graphics::Current(), b.graphics.get());
        }
        // The inner fixture has destroyed its Graphics by now, so the older one that is still
        // alive must be current again.
        EXPECT_EQ(Graphics::Current(), a.graphics.get());
    }
    EXPECT_EQ(Graphics::Current(), nullptr);
}

TEST(RenderGraphics, WithNoCameraTheScreenPassStillClearsTheFrame) {
    Scene scene;
    Graphics g(scene, std::make_unique<NullBackend>());
    scene.Frame(1.f / 60.f);
    // The screen pass is the only one, so the clear falls to it; otherwise the frame would keep
    // old contents.
    ASSERT_EQ(g.LastDrawList().Passes().size(), 1u);
    EXPECT_TRUE(g.LastDrawList().Passes()[0].clear);
}

}  // namespace
