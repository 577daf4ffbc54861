// Clips on the real graphics: colour and alpha tracks reach sprites, UI images, texts and
// canvas groups through Tintable; anchored-position tracks move UI rectangles.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Plays a clip from a ClipPlayer on a parent object, steps the scene by fixed frames and reads the
// animated fields straight from the components. Track paths are object names below the player's
// object, or "." for that object itself. Expected values come from linear interpolation, the curve
// used when a track names none.
TEST(AnimationTargets, ColourAndAlphaReachEveryKindOfGraphic) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    auto& sprite = scene.CreateObject("Sprite", &root).AddComponent<SpriteRenderer>();
    auto& image = scene.CreateObject("Image", &root).AddComponent<ui::Image>();
    auto& text = scene.CreateObject("Text", &root).AddComponent<ui::Text>();
    auto& group = scene.CreateObject("Group", &root).AddComponent<ui::CanvasGroup>();
    auto clip = animtest::ClipFrom(R"(length 1
track Sprite color
    0 1 1 1 1
    1 0 0.5 1 0.5
track Image alpha
    0 1
    1 0
track Text color
    0 0xFF0000
    1 0x0000FF
track Group alpha
    0 0
    1 1
)",
                                   "Fade");
    root.AddComponent<ClipPlayer>().Play(clip);
    // Half of the one-second clip, so each value sits midway between its keys: the sprite's alpha
    // goes from 1 to 0.5 and reads 0.75.
    scene.Frame(0.5f);
    EXPECT_NEAR(sprite.color.r, 0.5f, 1e-6);
    EXPECT_NEAR(sprite.color.b, 1.f, 1e-6);
    EXPECT_NEAR(sprite.color.a, 0.75f, 1e-6);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-6);
    EXPECT_NEAR(image.color.r, 1.f, 1e-6);  // an alpha track leaves the colour alone
    EXPECT_NEAR(text.color.r, 0.5f, 1e-6);
    EXPECT_NEAR(text.color.b, 0.5f, 1e-6);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-6);
}

TEST(AnimationTargets, AnchoredPositionMovesAUiRectangle) {
    Scene scene;
    GameObject& menu = scene.CreateObject("Menu");
    auto& rt = menu.AddComponent<ui::RectTransform>();
    // Differs from the first key on purpose: the check right after Play then proves that the pose
    // at time 0 is applied before a frame runs.
    rt.anchoredPosition = {5, 5};
    menu.AddComponent<ClipPlayer>().Play(animtest::ClipFrom(
        "length 0.5\ntrack . anchoredPosition\n0 0 0\n0.5 -1080 0\n", "SlideOut"));
    EXPECT_EQ(rt.anchoredPosition, (Vec2{0, 0}));
    scene.Frame(0.25f);
    EXPECT_NEAR(rt.anchoredPosition.x, -540, 1e-3);
    // Time reaches 0.75 s, past the clip's 0.5 s, and the rectangle must rest on the last key
    // instead of overshooting.
    scene.Frame(0.5f);
    EXPECT_NEAR(rt.anchoredPosition.x, -1080, 1e-3);
}

}  // namespace
