// Assembling a scene: components wake after their builder has set them up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

std::vector<std::string>* g_woke = nullptr;

class Setting : public engine::Component {
public:
    NERIVO_COMPONENT(Setting)
    std::string value = "default";
    void Awake() override { g_woke->push_back(gameObject().Name() + "=" + value); }
};

TEST(SceneBuild, AwakeSeesTheBuildersSettingsInCreationOrder) {
    std::vector<std::string> woke;
    g_woke = &woke;
    engine::Scene scene;
    scene.BeginBuild();
    engine::GameObject& a = scene.CreateObject("a");
    a.AddComponent<Setting>().value = "set";
    engine::GameObject& hidden = scene.CreateObject("hidden");
    hidden.AddComponent<Setting>().value = "later";
    hidden.SetActive(false);
    scene.CreateObject("b", &a).AddComponent<Setting>().value = "child";
    EXPECT_TRUE(woke.empty());
    scene.EndBuild();
    EXPECT_EQ(woke, (std::vector<std::string>{"a=set", "b=child"}));
    scene.CreateObject("c").AddComponent<Setting>();  // after the build: at once
    EXPECT_EQ(woke.back(), "c=default");
    hidden.SetActive(true);
    EXPECT_EQ(woke.back(), "hidden=later");
    g_woke = nullptr;
}

TEST(SceneBuild, ObjectsSwitchedOffAndOnAgainDuringTheBuildStillWakeAtItsEnd) {
    // A builder that switches an object off while it fills it in, then on again, must not
    // wake it before the objects made earlier (the managers) have woken.
    std::vector<std::string> woke;
    g_woke = &woke;
    engine::Scene scene;
    scene.BeginBuild();
    scene.CreateObject("first").AddComponent<Setting>().value = "manager";
    engine::GameObject& o = scene.CreateObject("toggled");
    o.SetActive(false);
    o.AddComponent<Setting>().value = "filled";
    o.SetActive(true);
    EXPECT_TRUE(woke.empty());
    scene.EndBuild();
    EXPECT_EQ(woke, (std::vector<std::string>{"first=manager", "toggled=filled"}));
    g_woke = nullptr;
}

}  // namespace
