// Frame hooks that add and remove hooks while they run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

namespace {

TEST(SceneHooks, AHookMayAddAndRemoveHooksWhileItRuns) {
    engine::Scene scene;
    std::vector<int> ran;
    int removable = 0;
    removable =
        scene.AddHook(engine::FramePhase::AfterUpdate, [&](engine::Scene&) { ran.push_back(9); });
    scene.AddHook(engine::FramePhase::BeginFrame, [&](engine::Scene& s) {
        ran.push_back(1);
        // Enough new hooks to move the list, and the removal of a later one.
        for (int i = 0; i < 64; ++i)
            s.AddHook(engine::FramePhase::EndOfFrame, [](engine::Scene&) {});
        s.AddHook(engine::FramePhase::AfterUpdate, [&](engine::Scene&) { ran.push_back(2); });
        s.RemoveHook(removable);
    });
    scene.Frame(0.016f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
