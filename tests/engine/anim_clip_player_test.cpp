// The clip player: what playing a clip means, events once each and in order however long
// the frames, queueing, per-clip speed, game time against real time, and events that stop
// or replace what plays.
#include <gtest/gtest.h>

#include "../common/NonNull.h"
#include "anim_fixture.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Log.h"

namespace {

using namespace engine;
using animtest::ClipFrom;
using animtest::Frames;
using animtest::Journal;
using animtest::Receiver;
using Lines = std::vector<std::string>;

// An object with a player, a receiver of the operations A..E, End, Done, and a child "Panel".
struct Rig {
    // The members are set up in the order they are declared: the scene before its objects, Menu
    // before its child Panel, and the journal before the receiver that is given its address. Keep
    // that order when adding one.
    Scene scene;
    Journal journal;
    GameObject& object = scene.CreateObject("Menu");
    GameObject& panel = scene.CreateObject("Panel", &object);
    ClipPlayer& player = object.AddComponent<ClipPlayer>();
    Receiver& receiver = object.AddComponent<Receiver>(
        &journal, std::vector<std::string>{"A", "B", "C", "D", "E", "End", "Done"});
    // Sits on Panel, so a track written "Panel alpha" drives it: track paths start from the object
    // that holds the player.
    animtest::Tint& tint = panel.AddComponent<animtest::Tint>();
};

TEST(ClipPlayer, EventsFireOnceEachInTimeOrderWhateverTheFrameLength) {
    // Frame lengths that land between events, exactly on them, and jump over all of them.
    for (float dt : {1 / 60.f, 0.1f, 0.25f, 0.3f, 1.f, 5.f}) {
        Rig r;
        // A lies at the very start, End at the very end, and C and D share a time to show that
        // equal times keep the order of the file.
        r.player.AddClip(
            ClipFrom("length 1\nevent 0 A\nevent 0.25 B\nevent 0.5 C\n"
                     "event 0.5 D\nevent 1 End\n",
                     "Clip"));
        ASSERT_TRUE(r.player.Play("Clip"));
        EXPECT_TRUE(r.journal.empty()) << "events wait for the first frame";
        // Enough frames to pass the end at any length: 0.25 gives 14 frames or 3.5 s, and 5 gives
        // 2 frames or 10 s.
        Frames(r.scene, static_cast<int>(3 / dt) + 2, dt);
        EXPECT_EQ(r.journal, (Lines{"A", "B", "C", "D", "End"})) << "frame " << dt;
        EXPECT_FALSE(r.player.IsPlaying());
    }
}

TEST(ClipPlayer, EventsOfOneFrameComeBeforeLaterOnesAndNoneIsRaisedTwice) {
    Rig r;
    // Times and frame lengths here are sums of powers of two, so the clock meets 0.875 exactly and
    // the test doesn't hang on rounding.
    r.player.AddClip(ClipFrom("length 1\nevent 0.125 A\nevent 0.25 B\nevent 0.875 C\n", "Clip"));
    r.player.Play("Clip");
    // 0.1875 lies between A at 0.125 and B at 0.25.
    r.scene.Frame(0.1875f);
    EXPECT_EQ(r.journal, (Lines{"A"}));
    r.scene.Frame(0.5625f);  // 0.75: B only
    EXPECT_EQ(r.journal, (Lines{"A", "B"}));
    r.scene.Frame(0.125f);  // 0.875 exactly: C
    EXPECT_EQ(r.journal, (Lines{"A", "B", "C"}));
    // Runs far past the end; a finished clip must not raise anything again.
    Frames(r.scene, 10, 0.5f);
    EXPECT_EQ(r.journal, (Lines{"A", "B", "C"}));
}

TEST(ClipPlayer, PlaySetsThePoseAtTheStartAtOnceAndTheEndPoseStays) {
    Rig r;
    r.player.AddClip(ClipFrom("length 1\ntrack Panel alpha\n0 0\n1 1\n", "FadeIn"));
    // Alpha starts at 1, so the 0 read next can only come from Play itself, as no frame has run.
    r.tint.color = Color::White();
    r.player.Play("FadeIn");
    EXPECT_FLOAT_EQ(r.tint.color.a, 0.f);
    r.scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(r.tint.color.a, 0.25f);
    // Well past the last key: the value stays at that key's 1 and isn't carried further along the
    // slope.
    r.scene.Frame(3.f);
    EXPECT_FLOAT_EQ(r.tint.color.a, 1.f);
    EXPECT_FALSE(r.player.IsPlaying());
    r.tint.color.a = 0.5f;  // nothing plays: the player leaves it alone
    r.scene.Frame(0.1f);
    EXPECT_FLOAT_EQ(r.tint.color.a, 0.5f);
}

TEST(ClipPlayer, PlayingAgainRestartsFromTheStartAndReplacesTheCurrentClip) {
    Rig r;
    r.player.AddClip(ClipFrom("length 1\nevent 0.5 A\nevent 1 End\n", "One"));
    r.player.AddClip(ClipFrom("length 1\nevent 0.5 B\n", "Two"));
    r.player.Play("One");
    // Past A at 0.5 and short of End at 1.
    r.scene.Frame(0.75f);
    r.player.Play("One");  // from the start: A again, once
    EXPECT_FLOAT_EQ(r.player.Time(), 0.f);
    r.scene.Frame(0.75f);
    r.player.Play("Two");  // One stops: its End is never raised
    EXPECT_EQ(r.player.CurrentClip(), "Two");
    // Two adds B. An End in the journal would mean that One was still running underneath.
    r.scene.Frame(2.f);
    EXPECT_EQ(r.journal, (Lines{"A", "A", "B"}));
}

TEST(ClipPlayer, QueuedClipsFollowInOrderAndPlayClearsTheQueue) {
    Rig r;
    r.player.AddClip(ClipFrom("length 0.5\nevent 0.5 A\n", "Expand"));
    r.player.AddClip(ClipFrom("length 0.25\nevent 0 B\nevent 0.25 C\n", "Collapse"));
    r.player.AddClip(ClipFrom("length 0.5\nevent 0.5 D\n", "Third"));
    EXPECT_TRUE(r.player.PlayQueued("Expand"));  // nothing plays: starts at once
    EXPECT_EQ(r.player.CurrentClip(), "Expand");
    r.player.PlayQueued("Collapse");
    r.player.PlayQueued("Third");
    // The clip that plays isn't counted, just the two waiting behind it.
    EXPECT_EQ(r.player.QueuedCount(), 2);
    r.scene.Frame(0.4f);
    EXPECT_EQ(r.player.CurrentClip(), "Expand");
    // 0.4 + 0.2 is 0.6: Expand takes 0.5, and the 0.1 left over already raises Collapse's event at
    // 0.
    r.scene.Frame(0.2f);  // Expand ends at 0.5; Collapse runs the remaining 0.1
    EXPECT_EQ(r.player.CurrentClip(), "Collapse");
    EXPECT_NEAR(r.player.Time(), 0.1f, 1e-5);
    EXPECT_EQ(r.journal, (Lines{"A", "B"}));
    // Collapse stands at 0.1 and needs 0.15 more, which leaves 0.85 s, enough for the 0.5 s of
    // Third.
    r.scene.Frame(1.f);  // over the end of Collapse and of Third
    EXPECT_EQ(r.journal, (Lines{"A", "B", "C", "D"}));
    EXPECT_FALSE(r.player.IsPlaying());

    // Play drops what was queued.
    r.journal.clear();
    r.player.Play("Expand");
    r.player.PlayQueued("Third");
    // Replaces Expand and drops Third, so neither A nor D may appear below.
    r.player.Play("Collapse");
    EXPECT_EQ(r.player.QueuedCount(), 0);
    r.scene.Frame(2.f);
    EXPECT_EQ(r.journal, (Lines{"B", "C"}));
}

TEST(ClipPlayer, OneLongFrameRunsTheWholeQueueInOrder) {
    Rig r;
    r.player.AddClip(ClipFrom("length 0.3\nevent 0.1 A\nevent 0.3 B\n", "P"));
    r.player.AddClip(ClipFrom("length 0.3\nevent 0.1 C\nevent 0.3 D\n", "Q"));
    r.player.Play("P");
    r.player.PlayQueued("Q");
    // P is queued again behind itself, and its second run raises its events anew. The three runs
    // take 0.9 s of the 10 s frame.
    r.player.PlayQueued("P");
    r.scene.Frame(10.f);
    EXPECT_EQ(r.journal, (Lines{"A", "B", "C", "D", "A", "B"}));
}

TEST(ClipPlayer, SpeedTwoEndsInHalfTheTimeAndAppliesToThePlayingClip) {
    Rig r;
    r.player.AddClip(ClipFrom("length 1\nevent 1 End\n", "SplashScreen"));
    // Set before the clip plays: the speed is stored under the clip's name and used when it
    // starts.
    EXPECT_TRUE(r.player.SetSpeed("SplashScreen", 2));
    r.player.Play("SplashScreen");
    Frames(r.scene, 3, 0.125f);
    EXPECT_TRUE(r.journal.empty());
    // Time counts clip seconds, not frame seconds: 3 x 0.125 x 2 = 0.75.
    EXPECT_FLOAT_EQ(r.player.Time(), 0.75f);
    r.scene.Frame(0.125f);  // 0.5 s of the frame clock: the end
    EXPECT_EQ(r.journal, (Lines{"End"}));

    // The speed is kept for the next play; changing it while playing takes effect at once.
    r.journal.clear();
    EXPECT_FLOAT_EQ(r.player.Speed("SplashScreen"), 2.f);
    r.player.SetSpeed("SplashScreen", 1);
    r.player.Play("SplashScreen");
    r.scene.Frame(0.5f);
    // The position stays where it is and only the rate changes: 0.5 so far, then 0.125 x 2 makes
    // 0.75.
    r.player.SetSpeed("SplashScreen", 2);  // the skip tap, halfway
    r.scene.Frame(0.125f);
    EXPECT_FLOAT_EQ(r.player.Time(), 0.75f);
    EXPECT_TRUE(r.journal.empty());
    r.scene.Frame(0.125f);
    EXPECT_EQ(r.journal, (Lines{"End"}));
}

TEST(ClipPlayer, RefusesUnknownClipsAndBadSpeedsWithALogLine) {
    LogCapture log;
    Rig r;
    r.player.AddClip(ClipFrom("length 1\n", "Known"));
    EXPECT_FALSE(r.player.Play("Missing"));
    EXPECT_FALSE(r.player.PlayQueued("Missing"));
    EXPECT_FALSE(r.player.SetSpeed("Missing", 2));
    EXPECT_FALSE(r.player.SetSpeed("Known", -1));
    // NaN compares false with every number, so a plain "less than 0" check would let it through.
    EXPECT_FALSE(r.player.SetSpeed("Known", std::nanf("")));
    // The overload that takes a clip directly refuses an empty pointer.
    EXPECT_FALSE(r.player.Play(std::shared_ptr<const AnimationClip>{}));
    // A refused speed leaves the old one in place, here the default of 1.
    EXPECT_FLOAT_EQ(r.player.Speed("Known"), 1.f);
    // One line for each of Play, PlayQueued and SetSpeed with the unknown name.
    EXPECT_EQ(log.Count("[ClipPlayer] Menu: no clip named Missing"), 3);
    EXPECT_TRUE(log.Contains("[ClipPlayer] Menu: speed of Known must be a number of 0 or more"));
    EXPECT_FALSE(r.player.IsPlaying());
}

TEST(ClipPlayer, GameTimeClipsFreezeWhenTheGameIsPausedRealTimeClipsGoOn) {
    Rig r;
    // A second player, on the child object, so that a clip of each kind runs in the same frames.
    ClipPlayer& overlay = r.panel.AddComponent<ClipPlayer>();
    r.player.AddClip(ClipFrom("length 1\n", "World"));
    overlay.AddClip(ClipFrom("length 1\ntime real\n", "PauseFadeIn"));
    r.player.Play("World");
    overlay.Play("PauseFadeIn");
    r.scene.clock().timeScale = 0;
    Frames(r.scene, 5, 0.1f);
    EXPECT_FLOAT_EQ(r.player.Time(), 0.f);
    EXPECT_NEAR(overlay.Time(), 0.5f, 1e-5);
    // At a tenth of the speed, two frames of 0.1 s add 0.02 to the game-time clip and the full 0.2
    // to the other, which goes from 0.5 to 0.7.
    r.scene.clock().timeScale = 0.1f;  // aiming
    Frames(r.scene, 2, 0.1f);
    EXPECT_NEAR(r.player.Time(), 0.02f, 1e-5);
    EXPECT_NEAR(overlay.Time(), 0.7f, 1e-5);
}

TEST(ClipPlayer, LoopingClipsRaiseTheirEventsOnEveryPass) {
    Rig r;
    r.player.AddClip(ClipFrom("length 0.5\nloop\nevent 0 A\nevent 0.25 B\n", "Demo"));
    r.player.AddClip(ClipFrom("length 0.5\nevent 0 C\n", "After"));
    r.player.Play("Demo");
    r.player.PlayQueued("After");  // a looping clip never ends: this never starts
    r.scene.Frame(1.3f);           // passes 0-0.5, 0.5-1.0, 1.0-1.3
    // The third pass starts at 1.0 and reaches 0.3, past B at 0.25, so it raises both events too.
    EXPECT_EQ(r.journal, (Lines{"A", "B", "A", "B", "A", "B"}));
    EXPECT_NEAR(r.player.Time(), 0.3f, 1e-4);
    EXPECT_TRUE(r.player.IsPlaying("Demo"));

    // A huge step over a short loop works through a bounded number of passes.
    r.journal.clear();
    // 1000 s would be 2000 passes of 0.5 s; the limit keeps one frame from raising them all. The
    // step starts at 0.3, past both events, so the rest of that pass adds none and each full pass
    // adds two.
    r.scene.Frame(1000.f);
    EXPECT_EQ(r.journal.size(), 2u * ClipPlayback::kMaxLoopsPerAdvance);
    EXPECT_TRUE(r.player.IsPlaying("Demo"));
}

TEST(ClipPlayer, AnEventThatPlaysAnotherClipEndsTheOldOneThere) {
    Rig r;
    r.player.AddClip(ClipFrom("length 1\nevent 0.5 A\nevent 0.6 B\nevent 1 End\n", "FadeIn"));
    r.player.AddClip(ClipFrom("length 1\nloop\nevent 0 C\n", "Play"));
    // Calls Play from inside the event, while the player is still working through the frame.
    r.receiver.onCall = [&](std::string_view name) {
        if (name == "A") r.player.Play("Play");
    };
    r.player.Play("FadeIn");
    // The frame still has 1.5 s left after A, but the new clip gets none of it, so C isn't raised
    // yet.
    r.scene.Frame(2.f);  // B and End of FadeIn are never raised; Play starts next frame
    EXPECT_EQ(r.journal, (Lines{"A"}));
    EXPECT_EQ(r.player.CurrentClip(), "Play");
    r.scene.Frame(0.1f);
    EXPECT_EQ(r.journal, (Lines{"A", "C"}));
}

TEST(ClipPlayer, AnEventThatDeactivatesItsObjectStopsThePlayer) {
    Rig r;
    r.player.AddClip(ClipFrom("length 1\nevent 0.5 Done\nevent 0.7 B\n", "SlideOut"));
    // Switches off the object that holds the player, in the middle of the player's own frame.
    r.receiver.onCall = [&](std::string_view) { r.object.SetActive(false); };
    r.player.Play("SlideOut");
    r.scene.Frame(1.f);
    EXPECT_EQ(r.journal, (Lines{"Done"}));
    EXPECT_FALSE(r.player.IsPlaying());
    r.object.SetActive(true);
    // Reactivating doesn't resume the clip: B at 0.7 would have been raised here.
    r.scene.Frame(1.f);
    EXPECT_EQ(r.journal, (Lines{"Done"}));
}

TEST(ClipPlayer, AnActiveTrackCanSwitchOffItsOwnPlayer) {
    Rig r;
    // The path "." is the player's own object, so the key at 0.5 switches off the object the clip
    // runs on.
    r.player.AddClip(ClipFrom("length 1\ntrack . active\n0 1\n0.5 0\nevent 1 End\n", "Hide"));
    r.player.Play("Hide");
    r.scene.Frame(0.6f);
    EXPECT_FALSE(r.object.ActiveSelf());
    EXPECT_FALSE(r.player.IsPlaying());
    EXPECT_TRUE(r.journal.empty());
}

TEST(ClipPlayer, UnansweredEventsAreLoggedAndTheClipGoesOn) {
    LogCapture log;
    Rig r;
    // The receiver has no operation Nobody; End after it shows that the clip ran on.
    r.player.AddClip(ClipFrom("length 1\nevent 0.5 Nobody\nevent 1 End\n", "Clip"));
    r.player.Play("Clip");
    r.scene.Frame(1.f);
    // The message names the clip, the operation and the object, in that order.
    EXPECT_TRUE(log.Contains("[Animation] Clip: no operation Nobody on Menu"));
    EXPECT_EQ(r.journal, (Lines{"End"}));
}

TEST(ClipPlayer, ObjectsOfTheSubtreeMayBeRemovedWhileAClipDrivesThem) {
    Rig r;
    r.player.AddClip(
        ClipFrom("length 1\ntrack Panel alpha\n0 0\n1 1\ntrack Panel/Icon rotation\n"
                 "0 0\n1 90\n",
                 "Clip"));
    // Created after the clip was added but before Play, so the path Panel/Icon has something to
    // lead to.
    GameObject& icon = r.scene.CreateObject("Icon", &r.panel);
    r.player.Play("Clip");
    r.scene.Frame(0.5f);
    EXPECT_FLOAT_EQ(icon.transform().LocalRotationZ(), 45.f);
    // Takes effect at the end of a frame, and Icon goes with its parent. The panel, its tint and
    // icon must not be read through these references afterwards.
    r.scene.Remove(r.panel);
    r.scene.Frame(0.1f);  // removed at the end of this frame
    r.scene.Frame(0.1f);  // paths lead nowhere now: nothing is touched
    EXPECT_TRUE(r.player.IsPlaying());
}

TEST(ClipPlayer, TracksDriveTransformTintAnchorAndActiveFlag) {
    Rig r;
    GameObject& box = r.scene.CreateObject("Box", &r.panel);
    auto& tint = box.AddComponent<animtest::Tint>();
    auto& anchor = box.AddComponent<animtest::Anchor>();
    // Position keys give x and y alone; the 7 is there to show that z isn't overwritten.
    box.transform().SetLocalPosition({0, 0, 7});
    // The first number of a key is its time. A scale key with one value sets both axes, so scale
    // runs from 0, 0 to 2, 4. The colour and alpha tracks both write the alpha of the same tint.
    r.player.AddClip(ClipFrom(R"(length 2
track Panel/Box position
    0 0 0
    2 10 -20
track Panel/Box anchoredPosition step
    0 1 1
    1 5 5
track Panel/Box scale smooth
    0 0
    2 2 4
track Panel/Box rotation
    0 0
    2 180
track Panel/Box color
    0 0x000000
    2 0xFFFFFF80
track Panel/Box alpha
    1 1
    2 0
track Panel/Box active
    0 1
    1.5 0
)",
                              "All"));
    r.player.Play("All");
    // Halfway through the two seconds, the even tracks stand at the middle of their values:
    // position 5, -10 and rotation 90.
    r.scene.Frame(1.f);
    Transform& t = box.transform();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 5.f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, -10.f);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 7.f);  // z is kept
    EXPECT_FLOAT_EQ(anchor.position.x, 5.f);    // step: the key at 1 holds from 1 on
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.f);     // smooth midpoint is the middle
    EXPECT_FLOAT_EQ(t.LocalScale().y, 2.f);
    EXPECT_FLOAT_EQ(t.LocalRotationZ(), 90.f);
    EXPECT_NEAR(tint.color.r, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(tint.color.a, 1.f);  // the alpha track wins over the colour's alpha
    EXPECT_TRUE(box.ActiveSelf());
    r.scene.Frame(0.5f);
    EXPECT_FALSE(box.ActiveSelf());
    // At 1.5 of 2 s the share is 0.75, and 0.75 x 0.75 x (3 - 2 x 0.75) = 0.84375 of the way from
    // 0 to 2.
    EXPECT_NEAR(t.LocalScale().x, 2.f * 0.84375f, 1e-5);  // smoothstep(0.75) = 0.84375
    r.scene.Frame(0.5f);
    // The box has been inactive since 1.5 s, yet its tint is still driven to the last key.
    EXPECT_NEAR(tint.color.a, 0.f, 1e-6);
    EXPECT_FLOAT_EQ(anchor.position.y, 5.f);
}

TEST(ClipPlayer, ASpawnedCopyPlaysOnItsOwnObjects) {
    Scene scene;
    Journal journal;
    GameObject& tpl = scene.CreateTemplate("Item");
    scene.CreateObject("Glow", &tpl).AddComponent<animtest::Tint>();
    auto& player = tpl.AddComponent<ClipPlayer>();
    // Added to the template before it is spawned, so each copy can play Fade by name.
    player.AddClip(ClipFrom("length 1\ntrack Glow alpha\n0 1\n1 0\nevent 1 Done\n", "Fade"));
    GameObject& a = scene.Spawn(tpl);
    GameObject& b = scene.Spawn(tpl);
    // Only the first copy gets a receiver, so Done in the journal comes from its player.
    a.AddComponent<Receiver>(&journal, std::vector<std::string>{"Done"});
    a.GetComponent<ClipPlayer>()->Play("Fade");
    scene.Frame(0.5f);
    EXPECT_FLOAT_EQ(a.Find("Glow")->GetComponent<animtest::Tint>()->color.a, 0.5f);
    // Both copies have a child named Glow; the clip has to find the one below its own player and
    // leave this one alone.
    EXPECT_FLOAT_EQ(b.Find("Glow")->GetComponent<animtest::Tint>()->color.a, 1.f);
    EXPECT_FALSE(NonNull(b.GetComponent<ClipPlayer>()).IsPlaying());
    scene.Frame(0.5f);
    EXPECT_EQ(journal, (Lines{"Done"}));
}

TEST(ClipPlayer, AClipOfLengthZeroSetsItsPoseAndRaisesItsEventsOnce) {
    Rig r;
    r.player.AddClip(ClipFrom("length 0\ntrack Panel alpha\n0 0.25\nevent 0 A\n", "Snap"));
    r.player.AddClip(ClipFrom("length 0.5\nevent 0.5 B\n", "Next"));
    r.player.Play("Snap");
    // Even with no length, Snap counts as playing until a frame has run, so Next waits behind it
    // instead of starting now.
    r.player.PlayQueued("Next");
    // Set by Play already, while event A still waits for the first frame.
    EXPECT_FLOAT_EQ(r.tint.color.a, 0.25f);
    // Snap uses none of the 0.1 s: its event is raised and Next starts within the same frame.
    r.scene.Frame(0.1f);
    EXPECT_EQ(r.journal, (Lines{"A"}));
    EXPECT_EQ(r.player.CurrentClip(), "Next");
    r.scene.Frame(1.f);
    EXPECT_EQ(r.journal, (Lines{"A", "B"}));
}

TEST(ClipPlayer, TheSceneKeepsOneAnimationSystemThatForgetsDisabledPlayers) {
    Rig r;
    // Nothing here creates the system directly; having a ClipPlayer in the scene is enough for it
    // to be found.
    AnimationSystem* sys = AnimationSystem::Find(r.scene);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->Count(), 1);
    r.player.SetEnabled(false);
    EXPECT_EQ(sys->Count(), 0);
    r.player.SetEnabled(true);
    // The same system takes the player back; a second one would be a different pointer.
    EXPECT_EQ(AnimationSystem::Find(r.scene), sys);
    EXPECT_EQ(sys->Count(), 1);
}

}  // namespace
