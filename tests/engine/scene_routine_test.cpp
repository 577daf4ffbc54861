// Resumable routines: game against real seconds, next frame and end of frame, and their end
// when their object is deactivated or removed.
#include <gtest/gtest.h>

#include "engine/scene/Log.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Frames;
using enginetest::Journal;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// Sets a flag when the routine's frame is destroyed (its locals go with it).
struct Guard {
    bool* gone;
    // A routine frame is destroyed when it is stopped as well as when it finishes, so this write
    // is how a test sees a stopped routine end. The pointer is not checked, and the bool must live
    // at least as long as the frame.
    ~Guard() { *gone = true; }
};

// The lines from Update and LateUpdate mark two points of a frame in the journal, so the place of
// a routine's own line between them tells when it was resumed.
class Runner : public Component {
public:
    NERIVO_COMPONENT(Runner)
    Journal* j = nullptr;

    // The label is taken by value so that it is copied into the routine's frame. A reference to
    // the temporary made from a literal such as "w" would dangle once the routine had waited.
    Routine Waits(WaitKind kind, float seconds, std::string label) {
        j->push_back(label + " began");
        switch (kind) {
            case WaitKind::GameSeconds:
                co_await WaitSeconds{seconds};
                break;
            case WaitKind::RealSeconds:
                co_await WaitRealSeconds{seconds};
                break;
            case WaitKind::NextFrame:
                co_await NextFrame{};
                break;
            case WaitKind::EndOfFrame:
                co_await EndOfFrame{};
                break;
        }
        // RealSecondsUntil searches for exactly this ending, so the two must change together.
        j->push_back(label + " done");
    }
    // The loop has no exit, so the guard fires when the suspended routine is destroyed from
    // outside. The first tick is written at the start, before any frame.
    Routine Forever(bool* gone) {
        Guard g{gone};
        for (;;) {
            j->push_back("tick");
            co_await NextFrame{};
        }
    }
    void Update() override { j->push_back("Update"); }
    void LateUpdate() override { j->push_back("LateUpdate"); }
};

struct RoutineFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the journal and flags declared above the scene
    // still exist while it goes down, and guards in suspended routines can write to them.
    Journal j;
    bool aGone = false, bGone = false, gone = false;  // outlive the scene's routines
    Scene s;
    Runner* r = nullptr;
    void SetUp() override {
        r = &s.CreateObject("R").AddComponent<Runner>();
        r->j = &j;
        // One frame gets the new component past its start. Its Update and LateUpdate lines are
        // then cleared, because tests compare the whole journal.
        Frames(s, 1);
        j.clear();
    }
    // Real seconds from now until "label done" appears, at 60 fps; -1 when not within limit.
    double RealSecondsUntil(const std::string& label, double limit) {
        // Time is measured in whole frames, so the result can be up to one frame above the exact
        // wait. Clear the journal first: an old line with the same label would match after the
        // first frame.
        const double start = s.clock().RealTime();
        while (s.clock().RealTime() - start < limit) {
            s.Frame(1.f / 60.f);
            if (std::find(j.begin(), j.end(), label + " done") != j.end())
                return s.clock().RealTime() - start;
        }
        return -1;
    }
};

// A game wait lasts seconds divided by scale: 1 second at scale 0.1 takes 10 real seconds, inside
// the limit of 12, while scale 0 never gets there. Real waits take 1 second at all three scales.
TEST_F(RoutineFixture, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    struct Case {
        WaitKind kind;
        float scale;
        float seconds;
        double realSeconds;  // < 0: never within 12 s
    };
    const Case cases[] = {
        {WaitKind::GameSeconds, 1.f, 1.f, 1.0},  {WaitKind::GameSeconds, 0.1f, 1.f, 10.0},
        {WaitKind::GameSeconds, 0.f, 1.f, -1},   {WaitKind::RealSeconds, 1.f, 1.f, 1.0},
        {WaitKind::RealSeconds, 0.1f, 1.f, 1.0}, {WaitKind::RealSeconds, 0.f, 1.f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == WaitKind::GameSeconds ? "game" : "real")
                                        << " seconds at scale " << c.scale);
        j.clear();
        // The case at scale 0 leaves its routine waiting. Without this stop it would go on when a
        // later case lets game time run, and its "w done" would be taken for that case's.
        r->StopAllRoutines();
        s.clock().timeScale = c.scale;
        r->StartRoutine(r->Waits(c.kind, c.seconds, "w"));
        const double t = RealSecondsUntil("w", 12);
        if (c.realSeconds < 0) {
            EXPECT_LT(t, 0);
        } else {
            EXPECT_GE(t + 1e-6, c.realSeconds);
            // The wait may end up to one 60 fps frame late: for 1 second, t must lie between 1.0
            // and about 1.0167.
            EXPECT_LT(t, c.realSeconds + 1.0 / 60 + 1e-6);
        }
    }
}

// No frame is run here, so the line can only come from inside StartRoutine.
TEST_F(RoutineFixture, RunsToItsFirstWaitAtOnce) {
    r->StartRoutine(r->Waits(WaitKind::NextFrame, 0, "a"));
    EXPECT_EQ(j, (Lines{"a began"}));
}

TEST_F(RoutineFixture, NextFrameResumesAfterTheNextUpdate) {
    r->StartRoutine(r->Waits(WaitKind::NextFrame, 0, "a"));
    j.clear();
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"Update", "a done", "LateUpdate"}));
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdateOfThisFrame) {
    // Started from Update: resumes at the end of the same frame.
    struct Starter : Component {
        NERIVO_COMPONENT(Starter)
        Runner* r = nullptr;
        bool go = false;
        // The flag is lowered before the routine starts, so one raise gives one routine, however
        // many frames follow.
        void Update() override {
            if (!go) return;
            go = false;
            r->StartRoutine(r->Waits(WaitKind::EndOfFrame, 0, "e"));
        }
    };
    auto& starter = s.CreateObject("S").AddComponent<Starter>();
    starter.r = r;
    Frames(s, 1);  // the Starter's Start
    starter.go = true;
    j.clear();
    s.Frame(1.f / 60.f);
    // The Runner was created before the Starter and updates first, hence "Update" before "e
    // began".
    EXPECT_EQ(j, (Lines{"Update", "e began", "LateUpdate", "e done"}));
}

// A wait of zero still suspends. Had it finished inside StartRoutine, "z done" would have been
// cleared with the journal and missed below.
TEST_F(RoutineFixture, ZeroGameSecondsWaitsForTheNextFrame) {
    r->StartRoutine(r->Waits(WaitKind::GameSeconds, 0, "z"));
    j.clear();
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"Update", "z done", "LateUpdate"}));
}

TEST_F(RoutineFixture, StopRoutineEndsOnlyThatOne) {
    RoutineHandle a = r->StartRoutine(r->Forever(&aGone));
    RoutineHandle b = r->StartRoutine(r->Forever(&bGone));
    EXPECT_NE(a, b);
    EXPECT_TRUE(s.scheduler().IsRunning(a));
    // Stopping destroys the suspended frame at once: the flag is checked before another frame
    // runs.
    r->StopRoutine(a);
    EXPECT_TRUE(aGone);
    EXPECT_FALSE(s.scheduler().IsRunning(a));
    EXPECT_TRUE(s.scheduler().IsRunning(b));
    j.clear();
    Frames(s, 2);
    // Two frames give two ticks from b alone; with a still running there would be four.
    EXPECT_EQ(std::count(j.begin(), j.end(), "tick"), 2);
    EXPECT_FALSE(bGone);
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesForGood) {
    r->StartRoutine(r->Forever(&gone));
    r->StartRoutine(r->Waits(WaitKind::GameSeconds, 0.1f, "w"));
    r->gameObject().SetActive(false);
    EXPECT_TRUE(gone);
    EXPECT_EQ(s.scheduler().RoutineCount(), 0);
    r->gameObject().SetActive(true);
    j.clear();
    // Thirty frames are half a second, well past the 0.1 second wait, so a routine revived by
    // reactivation would show up.
    Frames(s, 30);
    EXPECT_EQ(std::count(j.begin(), j.end(), "tick"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "w done"), 0);
}

TEST_F(RoutineFixture, DeactivatingAParentStopsTheChildsRoutines) {
    GameObject& parent = s.CreateObject("Parent");
    auto& child = s.CreateObject("Child", &parent).AddComponent<Runner>();
    child.j = &j;
    child.StartRoutine(child.Forever(&gone));
    parent.SetActive(false);
    EXPECT_TRUE(gone);
}

// Remove is deferred: the routine is still alive right after the call and ends with the frame that
// follows.
TEST_F(RoutineFixture, RemovalEndsRoutinesAtTheEndOfTheFrame) {
    r->StartRoutine(r->Forever(&gone));
    s.Remove(r->gameObject());
    EXPECT_FALSE(gone);
    s.Frame(1.f / 60.f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(s.scheduler().RoutineCount(), 0);
}

TEST_F(RoutineFixture, ARoutineMayRemoveItsOwnObjectAndStopItself) {
    struct SelfEnding : Component {
        NERIVO_COMPONENT(SelfEnding)
        bool* gone = nullptr;
        Routine Run() {
            Guard g{gone};
            co_await NextFrame{};
            // Removal waits for the end of the frame, so the component is still there for the next
            // call.
            scene().Remove(gameObject());
            // Called from inside the routine being stopped, this returns into it. The body runs on
            // to the next wait and must not be resumed from there.
            StopAllRoutines();
            co_await NextFrame{};
            ADD_FAILURE() << "resumed after being stopped";
        }
    };
    auto& c = s.CreateObject("Self").AddComponent<SelfEnding>();
    c.gone = &gone;
    c.StartRoutine(c.Run());
    Frames(s, 3);
    EXPECT_TRUE(gone);
    // What remains is the object made in SetUp.
    EXPECT_EQ(s.ObjectCount(), 1);
}

TEST_F(RoutineFixture, ARoutineStartsAnother) {
    struct Parent : Component {
        NERIVO_COMPONENT(Parent)
        Journal* j = nullptr;
        Routine Outer() {
            j->push_back("outer");
            StartRoutine(Inner());
            co_await NextFrame{};
            j->push_back("outer done");
        }
        Routine Inner() {
            j->push_back("inner");
            co_await NextFrame{};
            j->push_back("inner done");
        }
    };
    auto& c = s.CreateObject("P").AddComponent<Parent>();
    c.j = &j;
    c.StartRoutine(c.Outer());
    Frames(s, 1);
    // Inner runs to its first wait inside Outer's StartRoutine call, before Outer has reached its
    // own. In the next frame they still resume in the order they were started, so "outer done"
    // comes first.
    EXPECT_EQ(j, (Lines{"outer", "inner", "Update", "outer done", "inner done", "LateUpdate"}));
}

// The refusal is complete: the handle is empty, the body does not run even to "x began", and one
// line is logged.
TEST_F(RoutineFixture, AnInactiveObjectStartsNoRoutine) {
    r->gameObject().SetActive(false);
    LogCapture log;
    RoutineHandle h = r->StartRoutine(r->Waits(WaitKind::NextFrame, 0, "x"));
    EXPECT_FALSE(h);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
