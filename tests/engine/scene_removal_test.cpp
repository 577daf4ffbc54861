// Removing objects: at the end of the frame, safe from inside any callback, with children,
// and after a delay in game seconds.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Frames;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// Three objects updated in creation order: Parent, its Child, and Other.
struct RemovalFixture : ::testing::Test {
    Journal j;
    Scene s;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* other = nullptr;
    // The probes on parent, child and other, in that order. Each pointer is valid just as long as
    // its object, so a test must not use one after the removal has been carried out.
    Probe* pp = nullptr;
    Probe* cp = nullptr;
    Probe* op = nullptr;

    void SetUp() override {
        s.clock().fixedDeltaTime = 0;  // no physics steps: FixedUpdate would fill the journal
        parent = &s.CreateObject("Parent");
        child = &s.CreateObject("Child", parent);
        other = &s.CreateObject("Other");
        pp = &parent->AddComponent<Probe>(&j, "Parent");
        cp = &child->AddComponent<Probe>(&j, "Child");
        op = &other->AddComponent<Probe>(&j, "Other");
        for (Probe* p : {pp, cp, op}) p->noteEveryFrame = true;
        // Gets Awake, OnEnable and Start out of the way; after the clear, a test sees nothing but
        // the callbacks of its own frames.
        Frames(s, 1);
        j.clear();
    }
};

TEST_F(RemovalFixture, RemovingSelfInUpdateTakesEffectAtTheEndOfTheFrame) {
    // The probe journals Update before it runs this hook, and LateUpdate still follows because the
    // object lives until the frame ends.
    op->onUpdate = [this](Probe& self) { s.Remove(self.gameObject()); };
    Frames(s, 1);
    EXPECT_EQ(Of(j, "Other"), (Lines{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(s.ObjectCount(), 2);
    j.clear();
    Frames(s, 2);
    EXPECT_TRUE(Of(j, "Other").empty());
}

TEST_F(RemovalFixture, RemovingAnotherObjectInUpdate) {
    // Other is updated after Parent and Child; the removal still waits for the frame's end.
    pp->onUpdate = [this](Probe&) { s.Remove(*other); };
    Frames(s, 1);
    EXPECT_EQ(Of(j, "Other"), (Lines{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(s.ObjectCount(), 2);
}

// The object whose Update is running belongs to the subtree being removed, so it has to survive
// its own callback and finish the frame.
TEST_F(RemovalFixture, RemovingTheParentFromTheChildTakesBoth) {
    cp->onUpdate = [this](Probe& self) { s.Remove(*self.gameObject().Parent()); };
    Frames(s, 1);
    EXPECT_EQ(Of(j, "Child"), (Lines{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(Of(j, "Parent"), (Lines{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(s.ObjectCount(), 1);
    EXPECT_EQ(Of(j, "Other"), (Lines{"Update", "LateUpdate"}));
}

TEST_F(RemovalFixture, RemovingTwiceAndRemovingTheChildAfterItsParentDestroyOnce) {
    s.Remove(*parent);
    s.Remove(*parent);
    s.Remove(*child);
    // Leaves a delayed request for an object that the next frame destroys.
    s.Remove(*child, 0.5f);
    Frames(s, 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Parent:OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Child:OnDestroy"), 1);
    // Sixty frames at 1/60 s pass the 0.5 s mark, so the leftover request would come due here; it
    // must not reach the destroyed child.
    Frames(s, 60);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Child:OnDestroy"), 1);
    EXPECT_EQ(s.ObjectCount(), 1);
}

// A removed parent can still take children until the frame ends. The final sweep must therefore
// cover the subtree as it is then, not as it was when Remove was called.
TEST_F(RemovalFixture, ChildMadeUnderARemovedParentInTheSameFrameGoesWithIt) {
    s.Remove(*parent);
    GameObject& late = s.CreateObject("Late", parent);
    late.AddComponent<Probe>(&j, "Late");
    Frames(s, 1);
    EXPECT_EQ(Of(j, "Late").back(), "OnDestroy");
    EXPECT_EQ(s.ObjectCount(), 1);  // only Other
}

TEST_F(RemovalFixture, RemovalInOnDestroyIsCarriedOutInTheSameFrame) {
    struct Chain : Component {
        NERIVO_COMPONENT(Chain)
        GameObject* next = nullptr;
        // Asks for a removal while the scene is already carrying removals out. There is no null
        // check, so next must be set before the object is destroyed.
        void OnDestroy() override { scene().Remove(*next); }
    };
    other->AddComponent<Chain>().next = parent;
    s.Remove(*other);
    Frames(s, 1);
    // One frame clears everything: Other goes first, its OnDestroy marks Parent, and Parent takes
    // Child with it.
    EXPECT_EQ(s.ObjectCount(), 0);
    EXPECT_EQ(Of(j, "Child").back(), "OnDestroy");
}

// A parent made after its child (the child was moved under it): freeing both must never touch
// the child after it is gone.
TEST(SceneRemoval, ParentCreatedAfterItsChild) {
    Journal j;
    Scene s;
    GameObject& child = s.CreateObject("Child");
    child.AddComponent<Probe>(&j, "Child");
    s.CreateObject("Keeper");  // stays, between the two in the scene's list
    GameObject& parent = s.CreateObject("Parent");
    // Together with the second SetParent below, this makes the tree Grand, Parent, Child while the
    // creation order is the reverse, so every parent comes later in the scene's list than its
    // child.
    child.transform().SetParent(&parent.transform());
    GameObject& grand = s.CreateObject("Grand");
    parent.transform().SetParent(&grand.transform());
    Frames(s, 1);
    s.Remove(grand);
    Frames(s, 1);
    EXPECT_EQ(s.ObjectCount(), 1);
    EXPECT_NE(s.Find("Keeper"), nullptr);
    EXPECT_EQ(Of(j, "Child").back(), "OnDestroy");
}

TEST(SceneRemoval, ClearCallsOnDestroyOfEverything) {
    Journal j;
    Scene s;
    GameObject& a = s.CreateObject("A");
    a.AddComponent<Probe>(&j, "A");
    s.CreateObject("B", &a).AddComponent<Probe>(&j, "B");
    GameObject& inactive = s.CreateObject("I");
    inactive.AddComponent<Probe>(&j, "I");
    inactive.SetActive(false);
    j.clear();
    // Works at once, without a frame, and reaches inactive objects too.
    s.Clear();
    EXPECT_EQ(s.ObjectCount(), 0);
    EXPECT_EQ(Of(j, "A"), (Lines{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(Of(j, "B"), (Lines{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(Of(j, "I"), (Lines{"OnDestroy"}));  // was awake, already disabled
}

TEST(SceneRemoval, DelayedRemovalCountsGameSeconds) {
    struct Case {
        float scale;
        float delay;
        double realSecondsUntilGone;  // < 0: never within the run
    };
    // The real wait is the delay divided by the time scale: 0.5 s at scale 0.1 takes 5 real
    // seconds. At scale 0 game time stands still and the object stays; with delay 0 it goes at the
    // end of the first frame.
    const Case cases[] = {{1.f, 1.f, 1.0}, {0.1f, 0.5f, 5.0}, {0.f, 0.5f, -1}, {1.f, 0.f, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " delay " << c.delay);
        Journal j;
        Scene s;
        GameObject& o = s.CreateObject("O");
        o.AddComponent<Probe>(&j, "O");
        s.clock().timeScale = c.scale;
        s.Remove(o, c.delay);
        double goneAt = -1;
        // Runs at most 480 frames, or 8 s, which leaves room for the longest expected wait of 5 s.
        for (int f = 0; f < 60 * 8 && goneAt < 0; ++f) {
            s.Frame(1.f / 60.f);
            if (s.ObjectCount() == 0) goneAt = s.clock().RealTime();
        }
        if (c.realSecondsUntilGone < 0) {
            EXPECT_LT(goneAt, 0);
        } else {
            // Removal falls on a frame's end, so it may be up to one and a half frames late, 0.025
            // s. The next check forbids it from being early, apart from rounding.
            EXPECT_NEAR(goneAt, c.realSecondsUntilGone, 1.5 / 60);
            EXPECT_GE(goneAt + 1e-6, c.realSecondsUntilGone);
        }
    }
}

// --- Removal from inside physics callbacks ---------------------------------------------------

struct TriggerRemovalFixture : ::testing::Test {
    Journal j;
    Scene s;
    GameObject* player = nullptr;
    GameObject* pickup = nullptr;
    Probe* playerProbe = nullptr;
    Probe* pickupProbe = nullptr;

    void SetUp() override {
        s.physics().SetGravity({0, 0});
        player = &s.CreateObject("Player");
        player->AddComponent<Rigidbody>();
        player->AddComponent<CircleCollider>();
        playerProbe = &player->AddComponent<Probe>(&j, "Player");
        pickup = &s.CreateObject("Pickup");
        // Half a unit from the player, so the two circles overlap from the start and the first
        // physics step reports the contact.
        pickup->transform().SetLocalPosition({0.5f, 0, 0});
        pickup->AddComponent<CircleCollider>().SetTrigger(true);
        pickupProbe = &pickup->AddComponent<Probe>(&j, "Pickup");
        // No frame has run yet, so Start is still to come and opens the expected lists in the
        // tests below.
        j.clear();
    }
};

TEST_F(TriggerRemovalFixture, RemovingTheTriggerInsideItsEnterCallback) {
    pickupProbe->onTriggerEnter = [this](Probe& self, Collider&) { s.Remove(self.gameObject()); };
    Frames(s, 3, 0.02f);
    // Removing the pickup in its own callback does not cost the player its enter. The exit line
    // contains the pickup's name, so the pickup must still be readable when the exit is delivered.
    EXPECT_EQ(Of(j, "Player"), (Lines{"Start", "TriggerEnter(Pickup)", "TriggerExit(Pickup)"}));
    EXPECT_EQ(s.ObjectCount(), 1);
}

TEST_F(TriggerRemovalFixture, RemovingTheOtherSideInsideTheEnterCallback) {
    pickupProbe->onTriggerEnter = [this](Probe&, Collider& other) { s.Remove(other.gameObject()); };
    Frames(s, 3, 0.02f);
    EXPECT_EQ(Of(j, "Pickup"), (Lines{"Start", "TriggerEnter(Player)", "TriggerExit(Player)"}));
    EXPECT_EQ(Of(j, "Player").back(), "OnDestroy");
    EXPECT_EQ(s.ObjectCount(), 1);
}

TEST_F(TriggerRemovalFixture, RemovingBothInsideStay) {
    // This hook runs whether or not noteStay is set, since that flag controls just the journal
    // line.
    pickupProbe->onTriggerStay = [this](Probe& self, Collider& other) {
        s.Remove(self.gameObject());
        s.Remove(other.gameObject());
    };
    Frames(s, 4, 0.02f);
    EXPECT_EQ(s.ObjectCount(), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Pickup:OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Player:OnDestroy"), 1);
}

TEST_F(TriggerRemovalFixture, DelayedRemovalFromACollisionCallback) {
    // A solid wall that removes whatever hits it a quarter of a game second later.
    pickup->GetComponent<CircleCollider>()->SetTrigger(false);
    player->transform().SetLocalPosition({-3, 0, 0});
    // Runs one frame at the new place before the player is launched and the collision hook is
    // installed, so the starting overlap plays no part in the hit.
    Frames(s, 1, 0.02f);
    // At 20 units per second the player covers 0.4 units in each 0.02 s frame, so it reaches the
    // wall after several frames.
    player->GetComponent<Rigidbody>()->SetVelocity({20, 0});
    double hitAt = -1;
    pickupProbe->onCollisionEnter = [&](Probe&, const Collision& c) {
        hitAt = s.clock().Time();
        s.Remove(*c.gameObject, 0.25f);
    };
    double goneAt = -1;
    for (int f = 0; f < 60 && goneAt < 0; ++f) {
        s.Frame(0.02f);
        if (s.ObjectCount() == 1) goneAt = s.clock().Time();
    }
    // Stops here if the wall was never hit, as the difference below would then mean nothing.
    ASSERT_GT(hitAt, 0);
    // A delay of 0.25 s is 12.5 frames of 0.02 s, so the removal lands on the 13th, at 0.26 s. The
    // tolerance is just over half a frame, which rules out 0.24 and 0.28.
    EXPECT_NEAR(goneAt - hitAt, 0.26, 0.011);  // due 0.25 s later, removed at that frame's end
}

}  // namespace
