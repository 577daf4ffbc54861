/*
 * Registers drawing callbacks for a scene's screen overlay and checks when they run. Lower order
 * values run first, a callback runs only in frames of its own scene, and removal by id works even
 * from inside a running callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ScreenOverlay.h"
#include "render_fixture.h"

using namespace engine;
using enginetest::RenderFixture;

namespace {

TEST(RenderOverlay, SubmittersRunInOrderInAScreenPassOfTheirOwnScene) {
    RenderFixture f, other;
    std::vector<std::string> calls;
    int a = ScreenOverlay::Add(f.scene, 5, [&](DrawList& list, Vec2 size) {
        calls.push_back("late");
        // Half the screen: a full opaque cover would become the pass's clear.
        list.AddSolidRect({{0, 0}, {size.x / 2, size.y / 2}}, Color::White());
    });
    int b = ScreenOverlay::Add(f.scene, -1, [&](DrawList&, Vec2) { calls.push_back("early"); });
    int c = ScreenOverlay::Add(other.scene, 0, [&](DrawList&, Vec2) { calls.push_back("other"); });
    f.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    const DrawPass& last = f.List().Passes().back();
    EXPECT_EQ(last.batchCount, 1u);
    // Pixels map to clip space: (540, 960) is the top-right corner.
    Vec3 corner = last.viewProjection.MultiplyPoint({540, 960, 0});
    EXPECT_NEAR(corner.x, 1.f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.f, 1e-5f);
    // The callbacks hold calls by reference, so they are removed before it goes out of scope.
    for (int id : {a, b, c}) ScreenOverlay::Remove(id);
    EXPECT_EQ(ScreenOverlay::Count(f.scene), 0);
}

TEST(RenderOverlay, ASubmitterMayRemoveItselfAndOthersWhileDrawing) {
    RenderFixture f;
    int calls = 0;
    // Both ids are declared ahead of the lambdas, which read them by reference when a frame runs,
    // after Add has returned them.
    int second = 0;
    int first = 0;
    first = ScreenOverlay::Add(f.scene, 0, [&](DrawList&, Vec2) {
        ++calls;
        ScreenOverlay::Remove(first);
        ScreenOverlay::Remove(second);
    });
    second = ScreenOverlay::Add(f.scene, 1, [&](DrawList&, Vec2) { ++calls; });
    f.Frame();
    f.Frame();
    // The first callback removes the second before its turn, so it is skipped in that same frame,
    // and the next frame finds neither.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ScreenOverlay::Count(f.scene), 0);
}

}  // namespace
