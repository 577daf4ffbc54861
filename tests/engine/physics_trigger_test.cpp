// Trigger overlaps: begin, stay every physics step, end; delivered to both sides with the
// other collider; tags read live (untagging a used trigger); colliders made of several shapes;
// colliders switched off from inside a callback.
#include <gtest/gtest.h>

#include "../common/NonNull.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// A ball moving right at 10 units/s through a trigger at x = 0, without gravity.
struct TriggerFixture : ::testing::Test {
    Journal j;
    Scene s;
    GameObject* ball = nullptr;
    GameObject* zone = nullptr;
    Probe* ballProbe = nullptr;
    Probe* zoneProbe = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        s.physics().SetGravity({0, 0});
        ball = &s.CreateObject("Ball");
        ball->SetTag("Player");
        ball->transform().SetLocalPosition({-2, 0, 0});
        body = &ball->AddComponent<Rigidbody>();
        ball->AddComponent<CircleCollider>().SetRadius(0.25f);
        ballProbe = &ball->AddComponent<Probe>(&j, "Ball");
        zone = &s.CreateObject("Zone");
        zone->SetTag("RevivePoint");
        zone->SetLayer(3);
        zone->AddComponent<BoxCollider>().SetTrigger(true);
        zoneProbe = &zone->AddComponent<Probe>(&j, "Zone");
        s.Frame(0);
        body->SetVelocity({10, 0});
        j.clear();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) s.Frame(0.02f);
    }
};

TEST_F(TriggerFixture, BeginStayEndOnBothSides) {
    ballProbe->noteStay = zoneProbe->noteStay = true;
    // Overlap while the ball's centre is within 0.75 of 0: x from -0.75 to 0.75, 0.2 per step.
    Steps(30);
    const Lines onBall = Of(j, "Ball");
    ASSERT_FALSE(onBall.empty());
    EXPECT_EQ(onBall.front(), "TriggerEnter(Zone)");
    EXPECT_EQ(onBall.back(), "TriggerExit(Zone)");
    const long stays = std::count(onBall.begin(), onBall.end(), "TriggerStay(Zone)");
    EXPECT_GE(stays, 6);
    EXPECT_LE(stays, 8);
    EXPECT_EQ(onBall.size(), static_cast<size_t>(stays) + 2);

    const Lines onZone = Of(j, "Zone");
    EXPECT_EQ(onZone.front(), "TriggerEnter(Ball)");
    EXPECT_EQ(onZone.back(), "TriggerExit(Ball)");
    EXPECT_EQ(std::count(onZone.begin(), onZone.end(), "TriggerStay(Ball)"), stays);
    // The ball passed through: a trigger never pushes.
    EXPECT_NEAR(body->Velocity().x, 10.f, 1e-4f);
}

TEST_F(TriggerFixture, StayComesEveryStepEvenWhenAFrameRunsSeveral) {
    body->SetVelocity({0, 0});
    ball->transform().SetLocalPosition({0, 0, 0});
    int stays = 0;
    ballProbe->onTriggerStay = [&](Probe&, Collider&) { ++stays; };
    s.Frame(0.02f);  // enter
    s.Frame(0.1f);   // five steps
    EXPECT_EQ(stays, 5);
}

// A component with no stay handler of its own, and one that counts trigger stays.
class Quiet : public Component {
public:
    NERIVO_COMPONENT(Quiet)
};
class StayCounter : public Component {
public:
    NERIVO_COMPONENT(StayCounter)
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

// Components without a stay handler stop being asked every step; those beside them, before or
// after, that have one go on getting every stay.
TEST_F(TriggerFixture, StaysKeepComingBesideComponentsWithoutAHandler) {
    body->SetVelocity({0, 0});
    ball->transform().SetLocalPosition({0, 0, 0});
    zone->AddComponent<Quiet>();
    auto& counter = zone->AddComponent<StayCounter>();
    zone->AddComponent<Quiet>();
    ball->AddComponent<Quiet>();
    int ballStays = 0;
    ballProbe->onTriggerStay = [&](Probe&, Collider&) { ++ballStays; };
    s.Frame(0.02f);  // enter
    s.Frame(0.1f);   // five steps
    EXPECT_EQ(counter.stays, 5);
    EXPECT_EQ(ballStays, 5);
    s.Frame(0.1f);
    EXPECT_EQ(counter.stays, 10);
    EXPECT_EQ(ballStays, 10);
}

TEST_F(TriggerFixture, TheOtherColliderItsObjectTagAndLayer) {
    Collider* seen = nullptr;
    ballProbe->onTriggerEnter = [&](Probe&, Collider& other) { seen = &other; };
    std::string zoneSawTag;
    zoneProbe->onTriggerEnter = [&](Probe&, Collider& other) {
        zoneSawTag = other.gameObject().Tag();
    };
    Steps(10);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, zone->GetComponent<BoxCollider>());
    EXPECT_TRUE(seen->IsTrigger());
    EXPECT_EQ(seen->gameObject().Tag(), "RevivePoint");
    EXPECT_EQ(seen->gameObject().Layer(), 3);
    EXPECT_EQ(seen->AttachedRigidbody(), nullptr);
    EXPECT_EQ(zoneSawTag, "Player");
}

// The player marks a used trigger "Untagged" in its enter callback; everyone after it in this
// step and every later callback see the new tag at once.
TEST_F(TriggerFixture, UntaggingAUsedTriggerIsSeenAtOnce) {
    int used = 0;
    auto use = [&](Probe&, Collider& other) {
        if (!other.gameObject().CompareTag("RevivePoint")) return;
        ++used;
        other.gameObject().SetTag("Untagged");
    };
    ballProbe->onTriggerEnter = use;
    // A second player body entering the same trigger in the same step.
    GameObject& twin = s.CreateObject("Twin");
    twin.transform().SetLocalPosition({-2, 0.3f, 0});
    auto& twinBody = twin.AddComponent<Rigidbody>();
    twin.AddComponent<CircleCollider>().SetRadius(0.25f);
    twin.AddComponent<Probe>(&j, "Twin").onTriggerEnter = use;
    s.Frame(0);
    twinBody.SetVelocity({10, 0});

    std::vector<std::string> zoneSaw;
    zoneProbe->onTriggerEnter = [&](Probe& self, Collider&) {
        zoneSaw.push_back(self.gameObject().Tag());
    };
    std::vector<std::string> staySaw;
    ballProbe->onTriggerStay = [&](Probe&, Collider& other) {
        staySaw.push_back(other.gameObject().Tag());
    };
    Steps(30);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(zone->Tag(), "Untagged");
    ASSERT_EQ(zoneSaw.size(), 2u);
    EXPECT_EQ(zoneSaw[1], "Untagged");  // the second entry of the step saw the first one's change
    ASSERT_FALSE(staySaw.empty());
    for (const std::string& t : staySaw) EXPECT_EQ(t, "Untagged");
}

// A trigger untagging itself in its own enter callback: the other side, delivered after it,
// already reads "Untagged" (a box trigger is Box2D's first fixture against a circle).
TEST_F(TriggerFixture, TriggerUntaggingItselfIsSeenByTheOtherSide) {
    zoneProbe->onTriggerEnter = [](Probe& self, Collider&) {
        self.gameObject().SetTag("Untagged");
    };
    std::string ballSaw;
    ballProbe->onTriggerEnter = [&](Probe&, Collider& other) {
        ballSaw = other.gameObject().Tag();
    };
    Steps(10);
    EXPECT_EQ(ballSaw, "Untagged");
    EXPECT_EQ(s.FindWithTag("RevivePoint"), nullptr);
}

// A concave polygon is several Box2D shapes; the overlap with it is still one begin and one end.
TEST_F(TriggerFixture, ConcaveTriggerMadeOfSeveralShapesBeginsAndEndsOnce) {
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    auto& poly = zone->AddComponent<PolygonCollider>();
    // A "U" lying open to the top, 3 wide: the ball crosses its bottom bar through every part.
    poly.SetPoints({{-1.5f, -0.5f},
                    {1.5f, -0.5f},
                    {1.5f, 1.5f},
                    {0.5f, 1.5f},
                    {0.5f, 0.5f},
                    {-0.5f, 0.5f},
                    {-0.5f, 1.5f},
                    {-1.5f, 1.5f}});
    poly.SetTrigger(true);
    ball->transform().SetLocalPosition({-3, 0, 0});
    j.clear();
    ballProbe->noteStay = true;
    std::vector<double> stayTimes;
    ballProbe->onTriggerStay = [&](Probe&, Collider&) {
        stayTimes.push_back(s.clock().FixedTime());
    };
    Steps(40);
    const Lines seen = Of(j, "Ball");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "TriggerEnter(Zone)"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "TriggerExit(Zone)"), 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "TriggerEnter(Zone)");
    EXPECT_EQ(seen.back(), "TriggerExit(Zone)");
    // One stay per step, not one per shape touched.
    EXPECT_GE(stayTimes.size(), 10u);
    EXPECT_EQ(std::adjacent_find(stayTimes.begin(), stayTimes.end()), stayTimes.end());
}

TEST_F(TriggerFixture, SwitchingAColliderOffInsideEnterStillEndsTheOverlap) {
    zoneProbe->onTriggerEnter = [](Probe& self, Collider&) {
        self.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    };
    Steps(30);
    EXPECT_EQ(Of(j, "Ball"), (Lines{"TriggerEnter(Zone)", "TriggerExit(Zone)"}));
}

TEST_F(TriggerFixture, SwitchingAColliderOffInsideStayStillEndsTheOverlap) {
    ballProbe->noteStay = true;
    int stays = 0;
    ballProbe->onTriggerStay = [&](Probe&, Collider& other) {
        if (++stays == 2) other.SetEnabled(false);
    };
    Steps(30);
    EXPECT_EQ(Of(j, "Ball"), (Lines{"TriggerEnter(Zone)", "TriggerStay(Zone)", "TriggerStay(Zone)",
                                    "TriggerExit(Zone)"}));
}

TEST_F(TriggerFixture, SwitchingAColliderOffOutsideAStepEndsTheOverlapAtOnce) {
    body->SetVelocity({0, 0});
    ball->transform().SetLocalPosition({0, 0, 0});
    s.Frame(0.02f);
    ASSERT_EQ(Of(j, "Ball"), (Lines{"TriggerEnter(Zone)"}));
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Of(j, "Ball"), (Lines{"TriggerEnter(Zone)", "TriggerExit(Zone)"}));
    // Back on: a new overlap begins at the next step.
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    s.Frame(0.02f);
    EXPECT_EQ(Of(j, "Ball"),
              (Lines{"TriggerEnter(Zone)", "TriggerExit(Zone)", "TriggerEnter(Zone)"}));
}

TEST_F(TriggerFixture, DeactivatingTheBallEndsTheOverlapForTheTrigger) {
    body->SetVelocity({0, 0});
    ball->transform().SetLocalPosition({0, 0, 0});
    s.Frame(0.02f);
    ball->SetActive(false);
    EXPECT_EQ(Of(j, "Zone"), (Lines{"TriggerEnter(Ball)", "TriggerExit(Ball)"}));
    s.Frame(0.1f);
    EXPECT_EQ(Of(j, "Zone").size(), 2u);
}

// A collider on a child object of the body: the callbacks reach the child's components and
// the body's object.
TEST_F(TriggerFixture, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    ball->GetComponent<CircleCollider>()->SetEnabled(false);
    GameObject& nose = s.CreateObject("Nose", ball);
    nose.AddComponent<CircleCollider>().SetRadius(0.25f);
    nose.AddComponent<Probe>(&j, "Nose");
    EXPECT_EQ(NonNull(nose.GetComponent<CircleCollider>()).AttachedRigidbody(), body);
    s.Frame(0);
    j.clear();
    Steps(30);
    EXPECT_EQ(Of(j, "Nose"), (Lines{"TriggerEnter(Zone)", "TriggerExit(Zone)"}));
    EXPECT_EQ(Of(j, "Ball"), (Lines{"TriggerEnter(Zone)", "TriggerExit(Zone)"}));
    EXPECT_EQ(Of(j, "Zone"), (Lines{"TriggerEnter(Nose)", "TriggerExit(Nose)"}));
}

}  // namespace
