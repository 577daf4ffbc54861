// What the canvases hand to the renderer's screen pass: images in hierarchy order, colours
// times the control tint and the group alphas, masks as clip rectangles, nothing for what is
// hidden or fully faded.
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using uitest::UiRig;

struct Drawn {
    explicit Drawn(UiRig& rig) {
        list.BeginScreenPass({1080, 1920});
        ScreenOverlay::SubmitAll(rig.scene, list, {1080, 1920});  // as the renderer does
        list.EndPass();
    }
    size_t Quads() const { return list.Vertices().size() / 4; }
    uint32_t ColorOf(size_t quad) const { return list.Vertices()[quad * 4].color; }
    DrawList list;
};

TEST(UiDraw, ImagesDrawInHierarchyOrderWithGroupAlphaAndControlTint) {
    UiRig rig;
    GameObject& panel = rig.Widget("Panel", {0, 0}, {600, 600});
    panel.GetComponent<ui::Image>()->color = Color::Hex(0x204060);
    GameObject& icon = rig.Widget("Icon", {0, 0}, {100, 100}, &panel);
    ui::Image& iconImage = *icon.GetComponent<ui::Image>();
    iconImage.color = {1, 0.5f, 0, 0.8f};
    iconImage.SetStateTint({0.5f, 0.5f, 0.5f, 1});
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    rig.Frame();
    Drawn d(rig);
    ASSERT_EQ(d.Quads(), 2u);
    EXPECT_EQ(d.ColorOf(0), DrawList::PackColor(Color::Hex(0x204060, 0.5f), BlendMode::Alpha));
    EXPECT_EQ(d.ColorOf(1), DrawList::PackColor({0.5f, 0.25f, 0, 0.4f}, BlendMode::Alpha));
    // The icon's quad covers its rectangle on the screen.
    const auto& v = d.list.Vertices();
    EXPECT_FLOAT_EQ(v[4].x, 490);
    EXPECT_FLOAT_EQ(v[4].y, 910);
    EXPECT_FLOAT_EQ(v[6].x, 590);
    EXPECT_FLOAT_EQ(v[6].y, 1010);
}

TEST(UiDraw, HiddenOrFadedOutSubtreesDrawNothing) {
    UiRig rig;
    GameObject& menu = rig.Widget("Menu", {0, 0}, {600, 600});
    rig.Widget("Item", {0, 0}, {100, 100}, &menu);
    auto& group = menu.AddComponent<CanvasGroup>();
    rig.Frame();
    EXPECT_EQ(Drawn(rig).Quads(), 2u);
    group.alpha = 0;
    EXPECT_EQ(Drawn(rig).Quads(), 0u);
    group.alpha = 1;
    menu.GetComponent<ui::Image>()->color.a = 0;  // only the panel is see-through
    EXPECT_EQ(Drawn(rig).Quads(), 1u);
    menu.SetActive(false);
    EXPECT_EQ(Drawn(rig).Quads(), 0u);
    menu.SetActive(true);
    rig.canvas.SetEnabled(false);
    EXPECT_EQ(Drawn(rig).Quads(), 0u);
}

TEST(UiDraw, AMaskClipsItsDescendantsToItsRectangle) {
    UiRig rig;
    GameObject& view = rig.Widget("Viewport", {0, 0}, {540, 200});
    view.AddComponent<RectMask>();
    rig.Widget("Entry", {400, 0}, {140, 200}, &view);
    rig.Widget("After", {0, -500}, {10, 10});
    rig.Frame();
    Drawn d(rig);
    ASSERT_EQ(d.Quads(), 3u);
    ASSERT_EQ(d.list.Clips().size(), 1u);
    const Rect& clip = d.list.Clips()[0];
    EXPECT_FLOAT_EQ(clip.min.x, 270);
    EXPECT_FLOAT_EQ(clip.max.x, 810);
    EXPECT_FLOAT_EQ(clip.min.y, 860);
    EXPECT_FLOAT_EQ(clip.max.y, 1060);
    // The viewport's own image and what follows the mask are not clipped.
    const auto& batches = d.list.Batches();
    int clipped = 0;
    for (const auto& b : batches) clipped += b.clip >= 0 ? static_cast<int>(b.indexCount / 6) : 0;
    EXPECT_EQ(clipped, 1);
}

}  // namespace
