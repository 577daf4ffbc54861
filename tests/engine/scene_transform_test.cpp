// Transforms (local and world position, rotation about z, scale, re-parenting), layers and
// layer masks, and the debug log's capture.
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "scene_probe.h"

namespace {

using namespace engine;

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(SceneTransform, LocalAndWorldThroughAChain) {
    Scene s;
    GameObject& root = s.CreateObject("Root");
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalRotationZ(90);
    root.transform().SetLocalScale({2, 2, 1});
    GameObject& child = s.CreateObject("Child", &root);
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalRotationZ(45);
    GameObject& grand = s.CreateObject("Grand", &child);
    grand.transform().SetLocalPosition({0, 1, 3});

    // Root turns x into y and doubles: the child sits at (10, 2).
    ExpectNear(child.transform().Position(), {10, 2, 0}, "child");
    EXPECT_FLOAT_EQ(child.transform().RotationZ(), 135);
    ExpectNear(child.transform().LossyScale(), {2, 2, 1}, "scale");
    // The grandchild's local up, turned by 135 degrees and doubled.
    const float k = std::sqrt(2.f);
    ExpectNear(grand.transform().Position(), {10 - k, 2 - k, 3}, "grand");
    ExpectNear(grand.transform().InverseTransformPoint(grand.transform().Position()), {0, 0, 0},
               "inverse");
    ExpectNear(child.transform().TransformPoint({0, 1, 3}), grand.transform().Position(), "point");

    // Setting a world position goes through the parents.
    grand.transform().SetPosition({0, 0, 0});
    ExpectNear(grand.transform().Position(), {0, 0, 0}, "set world");
    grand.transform().SetRotationZ(10);
    EXPECT_NEAR(grand.transform().RotationZ(), 10, 1e-4f);
    EXPECT_NEAR(grand.transform().LocalRotationZ(), 10 - 135, 1e-4f);

    // Moving the root moves everything below it, and bumps their versions.
    const uint64_t v = grand.transform().Version();
    root.transform().Translate({0, 5, 0});
    EXPECT_GT(grand.transform().Version(), v);
    ExpectNear(grand.transform().Position(), {0, 5, 0}, "after move");
}

TEST(SceneTransform, UpAndSetUp) {
    Scene s;
    Transform& t = s.CreateObject("T").transform();
    EXPECT_NEAR(t.Up().x, 0, 1e-6f);
    EXPECT_NEAR(t.Up().y, 1, 1e-6f);
    t.SetUp({1, 0});  // facing right: turned -90 degrees
    EXPECT_NEAR(t.RotationZ(), -90, 1e-4f);
    EXPECT_NEAR(t.Up().x, 1, 1e-5f);
    EXPECT_NEAR(t.Up().y, 0, 1e-5f);
    t.SetUp({0, 0});  // no direction: unchanged
    EXPECT_NEAR(t.RotationZ(), -90, 1e-4f);
    // The full rotation (a camera shake's tilt) leaves the z rotation as it is.
    t.SetLocalEulerAngles({3, -2, 30});
    EXPECT_FLOAT_EQ(t.LocalRotationZ(), 30);
    EXPECT_EQ(t.LocalEulerAngles(), (Vec3{3, -2, 30}));
}

TEST(SceneTransform, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
    Scene s;
    GameObject& a = s.CreateObject("A");
    a.transform().SetLocalPosition({5, 5, 0});
    a.transform().SetLocalRotationZ(30);
    a.transform().SetLocalScale({2, 2, 1});
    GameObject& o = s.CreateObject("O");
    o.transform().SetLocalPosition({1, 2, 0});

    o.transform().SetParent(&a.transform());  // world place stays
    ExpectNear(o.transform().Position(), {1, 2, 0}, "stays");
    EXPECT_NEAR(o.transform().RotationZ(), 0, 1e-4f);
    ExpectNear(o.transform().LossyScale(), {1, 1, 1}, "scale stays");
    EXPECT_EQ(o.Parent(), &a);

    o.transform().SetParent(nullptr, false);  // local values stay
    EXPECT_EQ(o.Parent(), nullptr);
    ExpectNear(o.transform().Position(), o.transform().LocalPosition(), "root");

    // A cycle is refused.
    o.transform().SetParent(&a.transform());
    a.transform().SetParent(&o.transform());
    EXPECT_EQ(a.Parent(), nullptr);
    a.transform().SetParent(&a.transform());
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(a.ChildCount(), 1);
    EXPECT_EQ(o.transform().SiblingIndex(), 0);
}

TEST(SceneLayers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    Layers::Define(12, "Plankton");
    EXPECT_EQ(Layers::NameToLayer("Plankton"), 12);
    EXPECT_EQ(Layers::LayerToName(12), "Plankton");
    EXPECT_EQ(Layers::GetMask("Default", "UI", "Plankton"), (1u << 0) | (1u << 5) | (1u << 12));
    EXPECT_EQ(Layers::GetMask("NoSuchLayer"), 0u);
    EXPECT_EQ(Layers::Bit(-1), 0u);
    EXPECT_EQ(Layers::Bit(32), 0u);
    EXPECT_EQ(Layers::LayerToName(40), "");
    Layers::Define(40, "Ignored");  // out of range: nothing happens
    EXPECT_EQ(Layers::NameToLayer("Ignored"), -1);

    Scene s;
    GameObject& o = s.CreateObject("O");
    o.SetLayer(12);
    o.SetLayer(32);  // refused
    o.SetLayer(-1);  // refused
    EXPECT_EQ(o.Layer(), 12);
}

TEST(SceneLog, CapturesExactLinesWhileItLives) {
    Log::Write("before");
    LogCapture outer;
    {
        LogCapture inner;
        Log::Write("[GameManager]: Requesting store review.");
        Log::Write("[GameManager]: Requesting store review.");
        EXPECT_EQ(inner.Count("[GameManager]: Requesting store review."), 2);
        EXPECT_FALSE(inner.Contains("[GameManager]: Requesting store review"));  // exact only
    }
    Log::Write("after");
    EXPECT_EQ(outer.Lines(),
              (std::vector<std::string>{"[GameManager]: Requesting store review.",
                                        "[GameManager]: Requesting store review.", "after"}));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
    EXPECT_FALSE(Log::Echo());  // quiet unless the simulator's --log asks
}

}  // namespace
