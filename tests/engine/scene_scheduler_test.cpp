// Delayed calls by name: game seconds under every time scale, cancelling, repeating, order.
#include <gtest/gtest.h>

#include "engine/scene/WiringFault.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Frames;
using enginetest::Journal;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// The tests compare the whole journal, so SetUp runs the probe's first frame and clears what it
// wrote.
struct SchedulerFixture : ::testing::Test {
    Journal j;
    Scene s;
    Probe* p = nullptr;
    void SetUp() override {
        p = &s.CreateObject("O").AddComponent<Probe>(&j, "P");
        Frames(s, 1);
        j.clear();
    }
    // Runs 60 fps frames until the journal has an entry or the real time runs out; the real
    // seconds that passed, or -1.
    double RealSecondsUntilCalled(double limit) {
        // Any journal entry ends the wait, so the journal must be empty at the start. The result
        // is rounded up to a whole frame.
        const double start = s.clock().RealTime();
        while (s.clock().RealTime() - start < limit) {
            s.Frame(1.f / 60.f);
            if (!j.empty()) return s.clock().RealTime() - start;
        }
        return -1;
    }
};

// The real wait is delay divided by scale: 0.5 at scale 0.1 takes 5 real seconds, within the limit
// of 8. At scale 0 the call stays pending.
TEST_F(SchedulerFixture, DelayIsInGameSecondsUnderEveryTimeScale) {
    struct Case {
        float scale;
        float delay;
        double realSeconds;  // < 0: never
    };
    const Case cases[] = {
        {1.f, 0.5f, 0.5}, {0.1f, 0.5f, 5.0}, {0.f, 0.5f, -1}, {1.f, 2.f, 2.0}, {0.1f, 0.05f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " delay " << c.delay);
        j.clear();
        s.clock().timeScale = c.scale;
        p->Invoke("GetScreenSize", c.delay);
        const double t = RealSecondsUntilCalled(8);
        if (c.realSeconds < 0) {
            EXPECT_LT(t, 0);
            EXPECT_TRUE(p->IsInvoking("GetScreenSize"));
            // Left pending, this call would run 0.5 seconds into the next case, whose own delay is
            // 2 seconds, and end its wait too early.
            p->CancelInvoke("GetScreenSize");
        } else {
            EXPECT_EQ(j, (Lines{"P:Message(GetScreenSize)"}));
            // Called in the first frame whose game time reaches the due time.
            EXPECT_GE(t + 1e-6, c.realSeconds);
            // A call can be late by at most one 60 fps frame.
            EXPECT_LT(t, c.realSeconds + 1.0 / 60 + 1e-6);
            EXPECT_FALSE(p->IsInvoking("GetScreenSize"));
        }
    }
}

// The game time adds up to 0.25 + 0 + 0.2 = 0.45, still short of 0.5, though over four real
// seconds have passed. The last 40 frames bring it to about 0.517.
TEST_F(SchedulerFixture, ScaleChangedWhileWaitingCountsOnlyTheGameTimeThatPassed) {
    p->Invoke("ShowGameOver", 0.5f);
    Frames(s, 15);  // 0.25 game seconds at scale 1
    s.clock().timeScale = 0;
    Frames(s, 120);
    EXPECT_TRUE(j.empty());
    s.clock().timeScale = 0.1f;
    Frames(s, 120);  // 0.2 game seconds
    EXPECT_TRUE(j.empty());
    Frames(s, 40);  // another 0.0667: now past 0.5
    EXPECT_EQ(j, (Lines{"P:Message(ShowGameOver)"}));
}

TEST_F(SchedulerFixture, CancellingByNameLeavesTheOthers) {
    p->Invoke("A", 0.1f);
    p->Invoke("B", 0.1f);
    p->Invoke("A", 0.2f);
    EXPECT_TRUE(p->IsInvoking("A"));
    // Both pending calls named A go, not just the first one. The 30 frames below last 0.5 seconds,
    // past either delay.
    p->CancelInvoke("A");
    EXPECT_FALSE(p->IsInvoking("A"));
    EXPECT_TRUE(p->IsInvoking("B"));
    Frames(s, 30);
    EXPECT_EQ(j, (Lines{"P:Message(B)"}));

    j.clear();
    p->Invoke("C", 0.1f);
    p->Invoke("D", 0.1f, [this] { j.push_back("D ran"); });
    // Without a name, this drops the call by message and the one with a function alike.
    p->CancelInvoke();
    Frames(s, 30);
    EXPECT_TRUE(j.empty());
}

// One frame of 0.1 seconds makes all four due together. They run by due time, not by the order of
// the Invoke calls, and equal times keep the order in which they were made.
TEST_F(SchedulerFixture, CallsDueInTheSameFrameRunInTimeOrder) {
    p->Invoke("late", 0.030f, [this] { j.push_back("late"); });
    p->Invoke("early", 0.010f, [this] { j.push_back("early"); });
    p->Invoke("tie-first", 0.020f, [this] { j.push_back("tie-first"); });
    p->Invoke("tie-second", 0.020f, [this] { j.push_back("tie-second"); });
    s.Frame(0.1f);
    EXPECT_EQ(j, (Lines{"early", "tie-first", "tie-second", "late"}));
}

// The inner call is due at once but is left for the next frame, so a call that keeps renewing
// itself with no delay cannot hold a frame forever.
TEST_F(SchedulerFixture, ACallMadeFromACallWaitsForALaterFrame) {
    p->Invoke("outer", 0, [this] {
        j.push_back("outer");
        p->Invoke("inner", 0, [this] { j.push_back("inner"); });
    });
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"outer"}));
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"outer", "inner"}));
}

TEST_F(SchedulerFixture, RepeatingCallsUntilCancelledFromInside) {
    int count = 0;
    struct Repeater : Component {
        NERIVO_COMPONENT(Repeater)
        int* count = nullptr;
        void Tick() {
            // The third tick cancels the repetition while its own call is still running, and no
            // later tick may follow.
            if (++*count == 3) CancelInvoke("Tick");
        }
        // Calls by name need the name declared here; an undeclared one is reported as a wiring
        // fault.
        NERIVO_MESSAGES(Tick)
    };
    auto& r = s.CreateObject("R").AddComponent<Repeater>();
    r.count = &count;
    const double start = s.clock().Time();
    r.InvokeRepeating("Tick", 0.1f, 0.25f);
    std::vector<double> times;
    // 120 frames of 0.01 cover 1.2 seconds. Ticks fall due near 0.1, 0.35 and 0.6, and a fourth
    // would come near 0.85, so three recorded times show that the cancel held.
    for (int f = 0; f < 120; ++f) {
        int before = count;
        s.Frame(0.01f);
        if (count != before) times.push_back(s.clock().Time());
    }
    ASSERT_EQ(times.size(), 3u);
    // The tolerance is one frame of 0.01 seconds plus a little for rounding.
    EXPECT_NEAR(times[0] - start, 0.1, 0.011);
    EXPECT_NEAR(times[1] - times[0], 0.25, 0.011);
    EXPECT_NEAR(times[2] - times[1], 0.25, 0.011);
    EXPECT_FALSE(r.IsInvoking("Tick"));
}

// The 30 frames run well past the 0.1 second delay, yet the journal holds nothing but the two
// lines of the removal.
TEST_F(SchedulerFixture, CallsOfARemovedComponentNeverRun) {
    p->Invoke("Later", 0.1f);
    s.Remove(p->gameObject());
    Frames(s, 30);
    EXPECT_EQ(j, (Lines{"P:OnDisable", "P:OnDestroy"}));
}

// Unlike routines, which deactivation ends, a delayed call keeps its time and reaches the inactive
// component.
TEST_F(SchedulerFixture, CallsGoOnWhileTheObjectIsInactive) {
    p->Invoke("Later", 0.1f);
    p->gameObject().SetActive(false);
    Frames(s, 30);
    EXPECT_EQ(j, (Lines{"P:OnDisable", "P:Message(Later)"}));
}

// A due time already past counts as due, so the call runs once in the next frame processed.
TEST_F(SchedulerFixture, NegativeDelayRunsInThisFrame) {
    p->Invoke("Now", -3.f);
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"P:Message(Now)"}));
}

TEST_F(SchedulerFixture, CallingAnUndeclaredOperationByNameIsAWiringFault) {
    // A name nobody declared would never run: said at the call, not silently dropped later.
    WiringFaultCapture faults;
    p->Invoke("NoSuchOperation", 0.1f);
    p->InvokeRepeating("NoSuchRepeat", 0.1f, 0.5f);
    p->Invoke("Later", 0.1f);  // declared: no fault
    // No frame has run yet, so both faults were raised by the calls themselves, in call order.
    ASSERT_EQ(faults.Lines().size(), 2u);
    EXPECT_NE(
        faults.Lines()[0].find("[Wiring] error: no operation NoSuchOperation is declared on 'O'"),
        std::string::npos)
        << faults.Lines()[0];
    EXPECT_NE(faults.Lines()[1].find("NoSuchRepeat"), std::string::npos);
    // Asked directly, the component also reports that it did not handle the unknown name.
    EXPECT_FALSE(p->OnMessage("NoSuchOperation"));
    EXPECT_TRUE(p->AnswersMessage("Later"));
}

}  // namespace
