// The state-machine animator: triggers move it between states and are consumed; a trigger
// set and not consumed waits until reset; ends of clips chain states even within one long
// frame; states can be played by name; controller files are checked when read.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorReader.h"
#include "engine/scene/Log.h"

namespace {

using namespace engine;
using animtest::ClipFrom;
using animtest::Journal;
using animtest::Receiver;
using Lines = std::vector<std::string>;

// A small overlay: hidden, fading in on "PauseGame", shown, fading out on "ContinueGame";
// a black fade that raises GameRestart at full black on "GameRestart".
constexpr const char* kOverlay = R"(
parameter trigger PauseGame
parameter trigger ContinueGame
parameter trigger GameRestart
parameter bool Visible
state Hidden
state PauseFadeIn clip PauseFadeIn
state PauseShown clip PauseShown
state PauseFadeOut clip PauseFadeOut
state BlackIn clip BlackIn speed 2
state Glow clip Glow
default Hidden
transition Hidden PauseFadeIn on PauseGame
transition PauseFadeIn PauseShown end
transition PauseShown PauseFadeOut on ContinueGame
transition PauseFadeOut Hidden end
transition any BlackIn on GameRestart
transition BlackIn Hidden end
transition Hidden Glow if Visible
transition Glow Hidden ifnot Visible
)";

// The overlay's scene, built anew for each test: the clips, the controller read from kOverlay, an
// animator that runs it, and a receiver that writes the operations it is called with into the
// journal. Tests set parameters on the animator, step the scene with Frame and read the state and
// the journal.
struct Rig {
    Scene scene;
    Journal journal;
    AnimationLibrary library;
    GameObject& object = scene.CreateObject("Overlay");
    Animator* animator = nullptr;

    Rig() {
        // The clips go in before the controller is read, because Parse looks up clip names in the
        // library and fails on one it can't find. The three pause clips run on real time; BlackIn
        // and Glow follow game time.
        library.AddClip(
            ClipFrom("length 0.5\ntime real\nevent 0.5 PauseMenuFadeInCompleted\n", "PauseFadeIn"));
        library.AddClip(ClipFrom("length 1\nloop\ntime real\n", "PauseShown"));
        library.AddClip(ClipFrom("length 0.5\ntime real\nevent 0.5 PauseMenuFadeOutCompleted\n",
                                 "PauseFadeOut"));
        // The event time is in clip seconds. The BlackIn state plays at speed 2, so the event
        // comes 0.25 s after the state is entered.
        library.AddClip(ClipFrom("length 1\nevent 0.5 GameRestart\n", "BlackIn"));
        library.AddClip(ClipFrom("length 1\nloop\n", "Glow"));
        std::string error;
        auto c = AnimatorReader::Parse(kOverlay, "Overlay.animator", "Overlay", library, error);
        // EXPECT, since ASSERT returns from the function and can't be used in a constructor.
        EXPECT_TRUE(c) << error;
        object.AddComponent<Receiver>(
            &journal, std::vector<std::string>{"PauseMenuFadeInCompleted",
                                               "PauseMenuFadeOutCompleted", "GameRestart"});
        animator = &object.AddComponent<Animator>();
        animator->SetController(c);
    }
};

TEST(Animator, StartsInTheDefaultStateAndATriggerMovesItOnceConsumed) {
    Rig r;
    Animator& a = *r.animator;
    // The default state is entered by SetController, before any frame has run.
    EXPECT_EQ(a.CurrentState(), "Hidden");
    a.SetTrigger("PauseGame");
    // Setting a trigger just marks it; the transition is taken in the next frame.
    EXPECT_TRUE(a.IsTriggerSet("PauseGame"));
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "PauseFadeIn");
    EXPECT_FALSE(a.IsTriggerSet("PauseGame"));  // consumed by the transition
    r.scene.Frame(0.5f);                        // the fade ends: its event, then the next state
    EXPECT_EQ(r.journal, (Lines{"PauseMenuFadeInCompleted"}));
    EXPECT_EQ(a.CurrentState(), "PauseShown");
    // The frame that entered the fade already gave it 0.1 s. With 0.5 s more the total is 0.6, the
    // fade takes 0.5 of it, and 0.1 is left for PauseShown.
    EXPECT_NEAR(a.StateTime(), 0.1f, 1e-5);  // what was left of the frame went on in it
}

TEST(Animator, ATriggerSetAndNotConsumedWaitsUntilReset) {
    Rig r;
    Animator& a = *r.animator;
    // "ContinueGame" means nothing in Hidden: it stays set...
    a.SetTrigger("ContinueGame");
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Hidden");
    EXPECT_TRUE(a.IsTriggerSet("ContinueGame"));
    // ...and would close the pause overlay the moment it is shown, unless reset first.
    a.SetTrigger("PauseGame");
    // Half of this second goes to the fade and half to PauseShown. The waiting ContinueGame isn't
    // taken within the frame that reaches PauseShown, but at the next one.
    r.scene.Frame(1.f);
    EXPECT_EQ(a.CurrentState(), "PauseShown");
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "PauseFadeOut");
    EXPECT_FALSE(a.IsTriggerSet("ContinueGame"));

    // The same steps with a reset in between, on a fresh rig so that no trigger or time carries
    // over.
    Rig s;
    Animator& b = *s.animator;
    b.SetTrigger("ContinueGame");
    b.ResetTrigger("ContinueGame");
    EXPECT_FALSE(b.IsTriggerSet("ContinueGame"));
    b.SetTrigger("PauseGame");
    s.scene.Frame(1.f);
    // The first frame reaches PauseShown; this second one would have left it had ContinueGame
    // still been set.
    s.scene.Frame(1.f);
    EXPECT_EQ(b.CurrentState(), "PauseShown");
}

TEST(Animator, OneLongFrameWalksThroughEndedStatesRaisingEachEventOnce) {
    Rig r;
    Animator& a = *r.animator;
    a.SetTrigger("PauseGame");
    a.SetTrigger("ContinueGame");
    // Hidden -> PauseFadeIn (0.5) -> PauseShown, which loops: ContinueGame is taken at once
    // at the start of the next frame.
    r.scene.Frame(3.f);
    // The fade uses 0.5 s and PauseShown loops through the other 2.5, so it has no end to leave
    // by.
    EXPECT_EQ(a.CurrentState(), "PauseShown");
    r.scene.Frame(3.f);  // PauseFadeOut (0.5) -> Hidden
    EXPECT_EQ(a.CurrentState(), "Hidden");
    EXPECT_EQ(r.journal, (Lines{"PauseMenuFadeInCompleted", "PauseMenuFadeOutCompleted"}));
}

TEST(Animator, AnyStateTransitionsInterruptAndStateSpeedApplies) {
    Rig r;
    Animator& a = *r.animator;
    a.SetTrigger("PauseGame");
    // Leaves the fade at 0.1 of its 0.5 s, well before its event.
    r.scene.Frame(0.1f);
    a.SetTrigger("GameRestart");  // from any state, even mid-fade
    // Steps of 0.125 are exact in binary, so at speed 2 the state time lands on 0.25 and then on
    // the event at 0.5 with no rounding.
    r.scene.Frame(0.125f);
    EXPECT_EQ(a.CurrentState(), "BlackIn");
    EXPECT_FLOAT_EQ(a.StateTime(), 0.25f);  // speed 2
    r.scene.Frame(0.125f);                  // 0.5: full black
    EXPECT_EQ(r.journal, (Lines{"GameRestart"}));
    // Another 0.25 s at speed 2 takes the clip from 0.5 to its end at 1, which leads back to
    // Hidden.
    r.scene.Frame(0.25f);
    EXPECT_EQ(a.CurrentState(), "Hidden");
    EXPECT_TRUE(r.journal.size() == 1);  // PauseFadeIn's event was never reached
}

TEST(Animator, BoolConditionsHoldWhileTheValueDoes) {
    Rig r;
    Animator& a = *r.animator;
    a.SetBool("Visible", true);
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Glow");
    // Visible is still true, so the "ifnot" transition back doesn't apply and Glow stays.
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Glow");
    EXPECT_TRUE(a.GetBool("Visible"));  // bools are not consumed
    a.SetBool("Visible", false);
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Hidden");
}

TEST(Animator, PlayEntersAStateByNameAtOnce) {
    Rig r;
    Animator& a = *r.animator;
    EXPECT_TRUE(a.Play("PauseFadeOut"));
    // No frame has run yet: Play changes the state itself, without a transition or a trigger.
    EXPECT_EQ(a.CurrentState(), "PauseFadeOut");
    EXPECT_TRUE(a.IsPlaying());
    // The frame ends exactly at the clip's end, and that is enough for both the event and the move
    // to Hidden.
    r.scene.Frame(0.5f);
    EXPECT_EQ(r.journal, (Lines{"PauseMenuFadeOutCompleted"}));
    EXPECT_EQ(a.CurrentState(), "Hidden");
    // Opened here so that it captures just the refused call.
    LogCapture log;
    EXPECT_FALSE(a.Play("Nowhere"));
    EXPECT_TRUE(log.Contains("[Animator] Overlay: no state named Nowhere"));
}

TEST(Animator, UnknownOrMismatchedParametersAreLoggedAndIgnored) {
    LogCapture log;
    Rig r;
    Animator& a = *r.animator;
    // One undeclared name, then a bool used as a trigger and a trigger used as a bool; each gets a
    // message of its own.
    a.SetTrigger("Pause");
    a.SetTrigger("Visible");
    a.SetBool("PauseGame", true);
    EXPECT_TRUE(log.Contains("[Animator] Overlay: no parameter named Pause"));
    EXPECT_TRUE(log.Contains("[Animator] Overlay: parameter Visible is not a trigger"));
    EXPECT_TRUE(log.Contains("[Animator] Overlay: parameter PauseGame is not a bool"));
    EXPECT_FALSE(a.IsTriggerSet("PauseGame"));
    // Had a refused call changed a value after all, this frame would enter PauseFadeIn or Glow.
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Hidden");
}

TEST(Animator, ReenablingStartsOverInTheDefaultStateKeepingParameters) {
    Rig r;
    Animator& a = *r.animator;
    a.SetTrigger("PauseGame");
    r.scene.Frame(0.1f);
    r.object.SetActive(false);
    // The first trigger was consumed on entering the fade. This one is set while the object is
    // inactive, and is what shows below that parameters outlast the restart.
    a.SetTrigger("PauseGame");
    r.scene.Frame(1.f);  // inactive: nothing moves, no event
    EXPECT_TRUE(r.journal.empty());
    r.object.SetActive(true);
    // The state is back at the default as soon as the object is active, before a frame runs.
    EXPECT_EQ(a.CurrentState(), "Hidden");
    r.scene.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "PauseFadeIn");
}

TEST(Animator, GameTimeStatesFreezeAtTimeScaleZeroRealTimeOnesDoNot) {
    Rig r;
    Animator& a = *r.animator;
    r.scene.clock().timeScale = 0;  // a paused game
    a.SetTrigger("PauseGame");
    // 0.6 s is past the fade's 0.5, so its event comes although the game clock stands still.
    r.scene.Frame(0.6f);
    EXPECT_EQ(r.journal, (Lines{"PauseMenuFadeInCompleted"}));  // the overlay runs on real time
    a.Play("BlackIn");
    // BlackIn's clip has no "time real" line, so five seconds at time scale 0 add nothing to its
    // state time.
    r.scene.Frame(5.f);
    EXPECT_EQ(a.CurrentState(), "BlackIn");
    EXPECT_FLOAT_EQ(a.StateTime(), 0.f);
}

TEST(Animator, ControllerFilesAreCheckedNamingLineAndField) {
    AnimationLibrary lib;
    // Fade is the one clip known here; a state that names another must be refused.
    lib.AddClip(ClipFrom("length 1\n", "Fade"));
    // A controller text and the whole message expected for it, compared character by character.
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"parameter trigger Go\n",
         "A.animator: state: none declared (an animator needs at least one state)"},
        {"state A\nparameter int X\n",
         "A.animator:2: parameter: expected 'parameter trigger NAME' or 'parameter bool NAME "
         "[true|false]'"},
        {"state A\nparameter bool X maybe\n",
         "A.animator:2: parameter: value of X must be true or false"},
        {"state A\nparameter trigger X true\n",
         "A.animator:2: parameter: a trigger takes no value"},
        {"state A\nparameter trigger X\nparameter bool X\n",
         "A.animator:3: parameter: X is declared twice"},
        {"state A\nstate A\n", "A.animator:2: state: A is declared twice"},
        {"state A clip Nope\n", "A.animator:1: state A: clip 'Nope' not found"},
        {"state A clip Fade speed -2\n",
         "A.animator:1: state A: speed must be a number of 0 or more"},
        {"state A clip Fade loop yes\n",
         "A.animator:1: state A: unknown field 'loop' (clip, speed)"},
        {"state A clip\n", "A.animator:1: state: expected 'state NAME [clip CLIP] [speed S]'"},
        {"state any\n", "A.animator:1: state: 'any' is reserved for transitions"},
        {"state A\ndefault B\n", "A.animator:2: default: no state named B"},
        {"state A\ntransition A B on Go\n", "A.animator:2: transition: no state named B"},
        {"state A\ntransition A A\n",
         "A.animator:2: transition: expected 'transition FROM TO CONDITION...'"},
        {"state A\ntransition A A on Go\n", "A.animator:2: transition: no parameter named Go"},
        {"state A\nparameter bool B\ntransition A A on B\n",
         "A.animator:3: transition: B is not a trigger ('on' takes a trigger)"},
        {"state A\nparameter trigger T\ntransition A A if T\n",
         "A.animator:3: transition: T is not a bool ('if' and 'ifnot' take a bool)"},
        {"state A\ntransition A A when\n",
         "A.animator:2: transition: unknown condition 'when' (on TRIGGER, if BOOL, ifnot BOOL, "
         "end)"},
        {"state A\ntransition A A end on\n", "A.animator:2: transition: 'on' needs a parameter"},
        {"state A\njump A\n",
         "A.animator:2: unknown statement 'jump' (parameter, state, default, transition)"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused file yields null as well as the message.
        EXPECT_EQ(AnimatorReader::Parse(c.text, "A.animator", "A", lib, error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Names may be used before they are declared.
    std::string error;
    auto ok = AnimatorReader::Parse(
        "transition any B on Go\ndefault B\nstate A\nstate B clip Fade\n"
        "parameter trigger Go\n",
        "A.animator", "A", lib, error);
    ASSERT_TRUE(ok) << error;
    // States are numbered from 0 in the order they are declared: A is 0 and B is 1, although B is
    // mentioned first.
    EXPECT_EQ(ok->DefaultState(), 1);
}

TEST(Animator, ATriggerOnAnAnyStateTransitionReplaysTheCurrentState) {
    // The banner: every "ShowTopNotification" plays the banner from its start.
    AnimationLibrary lib;
    // The event sits at the very end of the clip, so the callback below runs just as the banner
    // finishes.
    lib.AddClip(ClipFrom("length 1\nevent 1 NotificationDisplayed\n", "Banner"));
    std::string error;
    auto c = AnimatorReader::Parse(
        "parameter trigger ShowTopNotification\nstate Idle\nstate Show clip Banner\n"
        "transition any Show on ShowTopNotification\ntransition Show Idle end\n",
        "Top.animator", "Top", lib, error);
    ASSERT_TRUE(c) << error;
    Scene scene;
    Journal journal;
    GameObject& o = scene.CreateObject("Top");
    Animator& a = o.AddComponent<Animator>();
    auto& rec =
        o.AddComponent<Receiver>(&journal, std::vector<std::string>{"NotificationDisplayed"});
    a.SetController(c);
    // The end event shows the next waiting banner: reset, then set the trigger again.
    int waiting = 2;
    // Called at the end of each showing. Waiting goes 2, 1, 0: the first two calls set the trigger
    // again and the third doesn't, which makes three showings with the one started below.
    rec.onCall = [&](std::string_view) {
        a.ResetTrigger("ShowTopNotification");
        if (waiting-- > 0) a.SetTrigger("ShowTopNotification");
    };
    a.SetTrigger("ShowTopNotification");
    // 40 frames of 0.125 s are 5 s, more than the three one-second banners need, so a fourth would
    // show up in the journal.
    for (int i = 0; i < 40; ++i) scene.Frame(0.125f);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(a.CurrentState(), "Idle");
}

}  // namespace
