// Singleton: one registered instance per type; a second one logs the exact line and stays
// unregistered while the first keeps working; removal clears the registration.
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WiringFault.h"

namespace {

using engine::LogCapture;
using engine::Scene;

constexpr const char* kSecond =
    "[Singleton] Trying to instantiate a second instance of a singleton class.";

class Manager : public nerivo::Singleton<Manager> {
public:
    NERIVO_COMPONENT(Manager)
    int updates = 0;
    void Update() override { ++updates; }
};

class OtherManager : public nerivo::Singleton<OtherManager> {
public:
    NERIVO_COMPONENT(OtherManager)
};

TEST(Singleton, SecondInstanceLogsTheLineAndTheFirstStaysRegistered) {
    LogCapture log;
    {
        Scene s;
        auto& first = s.CreateObject("GameManager").AddComponent<Manager>();
        EXPECT_EQ(Manager::Instance(), &first);
        EXPECT_TRUE(log.Lines().empty());

        auto& second = s.CreateObject("Duplicate").AddComponent<Manager>();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{kSecond});
        EXPECT_EQ(Manager::Instance(), &first);

        // The second stays in the scene and runs; it is only not reachable.
        s.Frame(1.f / 60.f);
        EXPECT_EQ(first.updates, 1);
        EXPECT_EQ(second.updates, 1);

        // Removing the second leaves the first in place.
        s.Remove(second.gameObject());
        s.Frame(1.f / 60.f);
        EXPECT_EQ(Manager::Instance(), &first);
        EXPECT_EQ(log.Count(kSecond), 1);
    }
    EXPECT_EQ(Manager::Find(), nullptr);  // the scene's end removes everything
}

TEST(Singleton, RemovalClearsTheRegistrationAndANewInstanceRegisters) {
    LogCapture log;
    Scene s;
    auto& first = s.CreateObject("A").AddComponent<Manager>();
    s.Remove(first.gameObject());
    EXPECT_EQ(Manager::Instance(), &first);  // removal takes effect at the end of the frame
    s.Frame(1.f / 60.f);
    EXPECT_EQ(Manager::Find(), nullptr);

    auto& next = s.CreateObject("B").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &next);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Singleton, RegistersWhenItWakesNotWhenItIsAdded) {
    LogCapture log;
    Scene s;
    engine::GameObject& holder = s.CreateObject("Holder");
    holder.SetActive(false);
    auto& m = holder.AddComponent<Manager>();
    EXPECT_EQ(Manager::Find(), nullptr);
    holder.SetActive(true);
    EXPECT_EQ(Manager::Instance(), &m);
    // Deactivating does not unregister: a manager's object may be switched off and on.
    holder.SetActive(false);
    EXPECT_EQ(Manager::Instance(), &m);
}

TEST(Singleton, EachTypeHasItsOwnInstance) {
    LogCapture log;
    Scene s;
    auto& m = s.CreateObject("M").AddComponent<Manager>();
    auto& o = s.CreateObject("O").AddComponent<OtherManager>();
    EXPECT_EQ(Manager::Instance(), &m);
    EXPECT_EQ(OtherManager::Instance(), &o);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Singleton, SpawnedCopyOfAManagerIsASecondInstance) {
    LogCapture log;
    Scene s;
    engine::GameObject& tmpl = s.CreateTemplate("ManagerTemplate");
    tmpl.AddComponent<Manager>();
    EXPECT_EQ(Manager::Find(), nullptr);  // templates never wake
    engine::GameObject& a = s.Spawn(tmpl, nullptr);
    s.Spawn(tmpl, nullptr);
    EXPECT_EQ(Manager::Instance(), a.GetComponent<Manager>());
    EXPECT_EQ(log.Count(kSecond), 1);
}

void AskWhileNoneIsAwake() {
    Manager::Instance();
}

TEST(Singleton, AskingForAMissingManagerIsAWiringFaultNamingTheCaller) {
    Scene s;
    s.BeginBuild();
    s.CreateObject("Managers").AddComponent<Manager>();  // not awake until the build ends
    engine::WiringFaultCapture faults;
    AskWhileNoneIsAwake();
    ASSERT_EQ(faults.Lines().size(), 1u);
    const std::string& line = faults.Lines()[0];
    EXPECT_NE(line.find("no (anonymous namespace)::Manager is registered"), std::string::npos)
        << line;
    EXPECT_NE(line.find("AskWhileNoneIsAwake"), std::string::npos) << line;
    EXPECT_NE(line.find("singleton_test.cpp:"), std::string::npos) << line;
    EXPECT_EQ(Manager::Find(), nullptr);  // asking quietly is no fault
    s.EndBuild();
    EXPECT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(faults.Lines().size(), 1u);
}

}  // namespace
