// The creatures and hazards of the blocks: turtles, predators, toxic waste, mushrooms,
// hidden objects, shockwaves and object destroyers, made as the game makes them.
#include <cmath>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BlockBuilder.h"
#include "world/BlockReader.h"
#include "world/EasterEggHandler.h"
#include "world/FloatingToxicWaste.h"
#include "world/LevelBlock.h"
#include "world/MushroomHandler.h"
#include "world/ObjectDestroyer.h"
#include "world/PredatorHandler.h"
#include "world/Shockwave.h"
#include "world/TurtleHandler.h"
#include "world_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// With each block's middle at the origin, the coordinates in a design line are also world
// coordinates. Many tests call the engine's callbacks by hand, so the call itself counts and the
// objects need not overlap.
class CreatureTest : public ::testing::Test {
protected:
    CreatureTest() {
        std::vector<std::string> errors;
        // The clips have to be loaded before MakeShared is handed the library. The state is set to
        // RUNNING here because some creatures, such as the predators, ignore the plankton outside
        // a run.
        clips.LoadFolder(std::string(NERIVO_SOURCE_DIR) + "/assets/clips", errors);
        shared = BlockBuilder::MakeShared(w.scene, &clips, 2);
        w.gm->UpdateState(GameState::RUNNING);
    }

    // A block whose five sets all hold these items, spawned with its middle at the origin.
    LevelBlock& Block(const std::string& items) {
        // Sets 2 to 5 copy set 1, so the same items are there whichever set the difficulty picks.
        const std::string text =
            "design 40\nrevive y=-14\ntrigger y=0 h=30\n[set 1]\n" + items +
            "\n[set 2 from 1]\n[set 3 from 1]\n[set 4 from 1]\n[set 5 from 1]\n";
        BlockDesign d;
        std::string error;
        EXPECT_TRUE(BlockReader::Parse(text, "test.block", d, error)) << error;
        // The creatures work out speeds and limits from the difficulty as they are spawned, so a
        // test has to change the difficulty member before it calls Block.
        w.gm->GameDifficulty = difficulty;
        GameObject& t = BlockBuilder::Build(w.scene, d, shared);
        return *w.scene.Spawn(t, nullptr, {0, 0, 0}).GetComponent<LevelBlock>();
    }
    template <class T>
    T& In(LevelBlock& b) {
        // The block must hold a T: the EXPECT only reports a missing one, and the reference is
        // formed from the pointer regardless.
        T* c = b.gameObject().GetComponentInChildren<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Only the other object is filled in. A handler called with this collision finds the remaining
    // fields at their defaults.
    engine::Collision Touch(GameObject& other) {
        engine::Collision c;
        c.gameObject = &other;
        return c;
    }
    void Place(GameObject& o, Vec2 p) { o.transform().SetPosition({p.x, p.y, 0}); }
    Vec2 At(const engine::Component& c) { return c.transform().Position().xy(); }

    world_test::WorldScene w;
    // Declared before shared, so it is destroyed after it: shared was made with a pointer to this
    // library.
    engine::AnimationLibrary clips;
    BlockBuilder::Shared shared;
    int difficulty = 1;
};

// --- Turtles ---------------------------------------------------------------------------------

TEST_F(CreatureTest, ATurtleBumpedTwiceIsSavedOnce) {
    w.Challenges(ChallengeType::TURTLES_FOLLOWING, ChallengeType::GAME_DIE_TURTLES,
                 ChallengeType::SCORE_TOTAL);
    LevelBlock& b = Block("turtle x=1 y=2");
    TurtleHandler& t = In<TurtleHandler>(b);
    GameObject& p = w.Plankton({1, 0});
    t.OnCollisionEnter(Touch(p));
    // The second touch must change nothing, which is why the score and the badge below stand at 1
    // and not 2. The save also switches off both colliders.
    t.OnCollisionEnter(Touch(p));
    EXPECT_EQ(t.state, 1);
    EXPECT_EQ(w.gm->CurrentScore, 1);
    EXPECT_EQ(w.FindBadge(BadgeType::TOTALTURTLES)->Current, 1);
    EXPECT_FALSE(t.turtleCollider->Enabled());
    EXPECT_FALSE(t.hintZone->Enabled());
    EXPECT_EQ(t.player, &p);
    EXPECT_EQ(t.body->sortingOrder, 21);
    EXPECT_EQ(t.lArm->sortingOrder, 20);
    EXPECT_TRUE(t.anim->GetBool("IsFollowing"));
    // Its group has left the block: removing the block leaves the turtle.
    GameObject* group = t.gameObject().Parent();
    // The save detaches the whole group from the block, so the turtle can go on following after
    // its block has been taken away.
    EXPECT_EQ(group->Parent(), nullptr);
    w.scene.Remove(b.gameObject());
    w.Steps(1);
    EXPECT_FALSE(t.gameObject().IsPendingRemoval());
}

TEST_F(CreatureTest, ATurtleTakesTheSchemeColourAndShowsItsBannerInTheTutorialOnly) {
    w.looks.turtleColors[0] = engine::Color(0.2f, 0.9f, 0.3f);
    w.custom->ChangeBackgroundColors(0);
    for (bool tutorial : {false, true}) {
        // Set before the block is made, because the banner is checked straight after the spawn,
        // with no step in between.
        w.gm->isTutorialActive = tutorial;
        TurtleHandler& t = In<TurtleHandler>(Block("turtle x=0 y=0"));
        EXPECT_EQ(t.saveBanner->ActiveSelf(), tutorial);
        for (engine::SpriteRenderer* sr : {t.body, t.lArm, t.rArm, t.lLeg, t.rLeg}) {
            EXPECT_EQ(sr->color, w.custom->CurrentTurtleColor);
            EXPECT_EQ(sr->materialColor, w.custom->CurrentTurtleColor);
        }
        // Speed and sideways offset are drawn at random for each turtle, so only their ranges can
        // be checked. Tests that need exact movement overwrite both.
        EXPECT_GE(t.moveSpeed, 15.f);
        EXPECT_LE(t.moveSpeed, 18.f);
        EXPECT_LE(std::fabs(t.movementOffset.x), 0.5f);
    }
}

TEST_F(CreatureTest, AWaitingTurtleBobsFromItsRestHeightUpToTwiceItsAmplitude) {
    TurtleHandler& t = In<TurtleHandler>(Block("turtle x=0 y=3"));
    float lo = 1e9f, hi = -1e9f;
    // At 0.02 s a step this is three seconds, enough to meet both ends of the bobbing. The turtle
    // moves between y=3 and 3.2, so its rest height is the lowest point and not the middle.
    for (int i = 0; i < 150; ++i) {
        w.Steps(1);
        lo = std::min(lo, At(t).y);
        hi = std::max(hi, At(t).y);
    }
    EXPECT_NEAR(lo, 3.f, 2e-3f);
    EXPECT_NEAR(hi, 3.2f, 2e-3f);
}

TEST_F(CreatureTest, AFollowingTurtleMovesByItsDistanceFactor) {
    struct Case {
        float distance;
        float factor;
    } cases[] = {{0.4f, 0.f}, {0.8f, 0.25f}, {1.5f, 0.5f}, {3.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        TurtleHandler& t = In<TurtleHandler>(Block("turtle x=0 y=0"));
        // The plankton starts far off and is moved to the tested distance only after the save,
        // once the turtle is following it.
        GameObject& p = w.Plankton({0, -20});
        t.OnCollisionEnter(Touch(p));
        // The random offset and speed are replaced with fixed values so that one step has an exact
        // length.
        t.movementOffset = {};
        t.moveSpeed = 15;
        Place(t.gameObject(), {0, 0});
        Place(p, {0, c.distance});
        w.Steps(1);
        // One step covers 0.02 s x 15 x factor: 0 at distance 0.4, then 0.075, 0.15 and the full
        // 0.3 at distance 3. The nearer the plankton, the slower the turtle follows.
        EXPECT_NEAR(At(t).y, 0.02f * 15.f * c.factor, 1e-4f);
        EXPECT_NEAR(t.transform().RotationZ(), 0.f, 1e-3f);  // facing the plankton, up
    }
}

TEST_F(CreatureTest, TenSecondsAfterItsSaveATurtleSlowsFadesAndLeavesTheCount) {
    w.Challenges(ChallengeType::TURTLES_FOLLOWING, ChallengeType::GAME_DIE_TURTLES,
                 ChallengeType::SCORE_TOTAL, 3);
    TurtleHandler& t = In<TurtleHandler>(Block("turtle x=0 y=0"));
    GameObject& p = w.Plankton({0, 5});
    t.OnCollisionEnter(Touch(p));
    GameObject* group = t.gameObject().Parent();
    // The two waits bracket the ten seconds: not yet slowing at 9.9 s, slowing at 10.02 s.
    w.Seconds(9.9f);
    EXPECT_FALSE(t.slowMovement);
    w.Seconds(0.12f);
    ASSERT_TRUE(t.slowMovement);
    // The speed is fixed so the number of slowing steps is known. Each step keeps three quarters
    // of it, which leaves about 0.113 after 17 steps and 0.085 after 18, the first value under
    // 0.1. The cap of 100 ends the loop if the slowing never does.
    t.moveSpeed = 15;
    int steps = 0;
    while (t.slowMovement && steps < 100) {
        w.Steps(1);
        ++steps;
    }
    EXPECT_EQ(steps, 18);  // 15 x 0.75^18 < 0.1 <= 15 x 0.75^17
    // The turtle still counts as a follower when it has stopped. It leaves the count only with the
    // fade-out that follows.
    EXPECT_EQ(w.Progress(ChallengeType::TURTLES_FOLLOWING), 3);
    // The size of the group is taken while it still exists: the group itself, its child and that
    // turtle's own children.
    const int before = w.scene.ObjectCount(),
              inGroup = 1 + group->ChildCount() + t.gameObject().ChildCount();
    w.Seconds(0.7f);  // the fade-out clip
    EXPECT_EQ(w.Progress(ChallengeType::TURTLES_FOLLOWING), 2);
    EXPECT_EQ(w.Progress(ChallengeType::GAME_DIE_TURTLES), 2);
    EXPECT_EQ(w.scene.ObjectCount(),
              before - inGroup);  // the group went, the turtle its only child
}

TEST_F(CreatureTest, OnlyASavedTurtleLeftBehindLeavesTheFollowingCount) {
    w.Challenges(ChallengeType::TURTLES_FOLLOWING, ChallengeType::GAME_DIE_TURTLES,
                 ChallengeType::SCORE_TOTAL, 3);
    // Never saved: it goes out of view and away, and the count of followers stays.
    TurtleHandler& never = In<TurtleHandler>(Block("turtle x=0 y=0"));
    GameObject* neverGroup = never.gameObject().Parent();
    // The callback is made by hand, as there is no camera in this test. Removal is asked for on
    // the group, so nothing of an unsaved turtle is left behind.
    never.OnBecameInvisible();
    EXPECT_TRUE(neverGroup->IsPendingRemoval());
    EXPECT_EQ(w.Progress(ChallengeType::TURTLES_FOLLOWING), 3);
    // Saved, then stopped by a game over: it waits where it stopped, and when it drops out of
    // view it is taken off the count, once.
    TurtleHandler& saved = In<TurtleHandler>(Block("turtle x=0 y=0"));
    GameObject& p = w.Plankton({0, 4});
    saved.OnCollisionEnter(Touch(p));
    w.Steps(5);
    w.gm->UpdateState(GameState::GAMEOVER);
    // The turtle notices the game over in its own update, so it takes a step before its state is
    // back at 0.
    w.Steps(1);
    EXPECT_EQ(saved.state, 0);
    const Vec3 stopped = saved.posOffset;
    // It bobs again from the point where it stopped, up to 0.2 above it, and the tolerance of 0.21
    // covers that range.
    EXPECT_NEAR(saved.transform().Position().y, stopped.y, 0.21f);
    EXPECT_FALSE(saved.anim->GetBool("IsFollowing"));
    w.gm->UpdateState(GameState::RUNNING);  // revived
    saved.OnBecameInvisible();
    // The repeated call must not take the turtle off a second time: the count goes from 3 to 2 and
    // stays there.
    saved.OnBecameInvisible();
    EXPECT_EQ(w.Progress(ChallengeType::TURTLES_FOLLOWING), 2);
    // This count stays at 3, unlike after a fade-out, where it goes down together with the
    // followers.
    EXPECT_EQ(w.Progress(ChallengeType::GAME_DIE_TURTLES), 3);
    // A following turtle that drops out of view is left alone.
    TurtleHandler& following = In<TurtleHandler>(Block("turtle x=0 y=0"));
    following.OnCollisionEnter(Touch(p));
    following.OnBecameInvisible();
    EXPECT_FALSE(following.gameObject().IsPendingRemoval());
    EXPECT_EQ(w.Progress(ChallengeType::TURTLES_FOLLOWING), 2);
}

TEST_F(CreatureTest, TurtlesLeftFromARunGoWithTheRestartOrTheReturnToTheMenu) {
    // A restart or a return to the menu shows as a step from GAMEOVER or PAUSED to PRERUN or
    // STARTING. The cases that remove nothing come last, because a turtle they leave behind could
    // be cleared in a later case and upset its object count.
    struct Case {
        GameState before, after;
        bool removed;
    } cases[] = {{GameState::GAMEOVER, GameState::PRERUN, true},
                 {GameState::GAMEOVER, GameState::STARTING, true},
                 {GameState::PAUSED, GameState::STARTING, true},
                 {GameState::RUNNING, GameState::PAUSED, false},
                 {GameState::MAINMENU, GameState::PRERUN, false}};
    // A saved turtle the clean-up removes leaves the following count too, so the count does
    // not climb from run to run.
    w.Challenges(ChallengeType::TURTLES_FOLLOWING, ChallengeType::GAME_DIE_TURTLES,
                 ChallengeType::SCORE_TOTAL, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(GameStateName(c.before) + std::string(" -> ") + GameStateName(c.after));
        w.gm->UpdateState(GameState::RUNNING);
        TurtleHandler& t = In<TurtleHandler>(Block("turtle x=0 y=0"));
        t.OnCollisionEnter(Touch(w.Plankton({0, 3})));
        // Calling the turtle's handler alone does not raise the following count, so the test adds
        // the one that the clean-up is expected to take off again.
        w.cm->UpdateChallengeProgress(ChallengeType::TURTLES_FOLLOWING, 1);  // as the plankton
        const int following = w.Progress(ChallengeType::TURTLES_FOLLOWING);
        GameObject* group = t.gameObject().Parent();
        const int inGroup = 1 + group->ChildCount() + t.gameObject().ChildCount();
        w.gm->UpdateState(c.before);
        // A step in the first state lets the turtle see it before the change, since what happens
        // depends on the pair of states.
        w.Steps(1);
        w.gm->UpdateState(c.after);
        // Counted after the state change but before the step, so the difference is what the
        // turtle's update removed in that one step.
        const int before = w.scene.ObjectCount();
        w.Steps(1);
        EXPECT_EQ(w.scene.ObjectCount(), c.removed ? before - inGroup : before);
        EXPECT_EQ(w.Progress(ChallengeType::TURTLES_FOLLOWING), following - (c.removed ? 1 : 0));
    }
}

// --- Predators -------------------------------------------------------------------------------

TEST_F(CreatureTest, APredatorWaitsOffScreenOnARandomSide) {
    bool sawLeft = false, sawRight = false;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // The side is chosen during the spawn, so the seed has to be set before Block.
        engine::Random::Seed(seed);
        PredatorHandler& p = In<PredatorHandler>(Block("predator y=6 zone=-2..2"));
        const float x = At(*p.Predator->GetComponent<engine::Rigidbody>()).x;
        const float sx = world_test::WorldScene::kHalfWidth;
        EXPECT_NEAR(x, p.isStartingLeft ? -3 * sx : 3 * sx, 1e-4f);
        // The design's y=6 is the body's height in the world. The local height is 5 because the
        // predator's parent stands 1 above the block's middle.
        EXPECT_FLOAT_EQ(p.Predator->transform().LocalPosition().y, 5.f);
        EXPECT_FLOAT_EQ(At(*p.Predator->GetComponent<engine::Rigidbody>()).y, 6.f);
        EXPECT_EQ(p.Predator->transform().LocalScale().x < 0, p.isStartingLeft);  // mirrored
        (p.isStartingLeft ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

TEST_F(CreatureTest, APredatorWarnsChargesAtSpeedAndStopsSteeringCloseBy) {
    // From difficulty 1 to 6 the speed rises by 375 and the distance falls by 0.25, which fits
    // steps of 75 and 0.05 a level.
    struct Case {
        int difficulty;
        float speed, distance;  // huntingSpeed, stop distance in half screen widths
    } cases[] = {{1, 800, 2.4f}, {6, 1175, 2.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        // Each case gets its own pair of marks, both hidden, so a mark that shows can only come
        // from this predator's warning.
        GameObject& left = w.scene.CreateObject("ExclamationLeft");
        GameObject& right = w.scene.CreateObject("ExclamationRight");
        left.SetActive(false);
        right.SetActive(false);
        w.ui->_leftExclamation = &left;
        w.ui->_rightExclamation = &right;
        PredatorHandler& p = In<PredatorHandler>(Block("predator y=6 zone=-2..2"));
        EXPECT_FLOAT_EQ(p.huntingSpeed, c.speed);
        EXPECT_NEAR(p.huntingDistance, c.distance, 1e-5f);
        GameObject& plankton = w.Plankton({0, -10});  // below the zone: the call is the entry
        p.OnTriggerEnter(*plankton.GetComponent<engine::Collider>());
        GameObject& mark = p.isStartingLeft ? left : right;
        EXPECT_TRUE(mark.ActiveSelf());
        // The warning lasts half a second: at 0.46 s the predator still waits, and at 0.52 s it
        // hunts and its mark is gone.
        w.Seconds(0.46f);
        EXPECT_FALSE(p.isHunting);
        w.Seconds(0.06f);
        EXPECT_TRUE(p.isHunting);
        EXPECT_FALSE(mark.ActiveSelf());
        const float sx = world_test::WorldScene::kHalfWidth;
        engine::Rigidbody& body = *p.PredatorRigibody;
        int steps = 0;
        while (p.isHunting && steps < 500) {
            w.Steps(1);
            ++steps;
            // The step that ends the hunt is left out. While it lasts, the speed is huntingSpeed x
            // 0.02, so 800 gives 16 units a second and 1175 gives 23.5.
            if (p.isHunting) {
                EXPECT_NEAR(body.Velocity().Length(), c.speed * 0.02f, 1e-3f);
            }
        }
        ASSERT_TRUE(p.huntDone);
        // The predator aims 3 units above the plankton, so the stop distance is measured to that
        // point.
        const Vec2 at = At(body),
                   target = At(*plankton.GetComponent<engine::Rigidbody>()) + Vec2{0, 3};
        // The stop is only noticed once a step, and the 0.5 allows for that: at 23.5 units a
        // second one step covers 0.47.
        EXPECT_LE((target - at).Length(), sx * c.distance + 0.5f);
        EXPECT_LE(std::fabs(at.x), 2 * sx + 0.5f);
        // It coasts on in a straight line, and never hunts again.
        const Vec2 v = body.Velocity();
        w.Steps(20);
        EXPECT_NEAR((body.Velocity() - v).Length(), 0.f, 1e-4f);
        // With huntDone set, a new entry must bring neither the mark nor, after more than the half
        // second of warning, a second hunt.
        p.OnTriggerEnter(*plankton.GetComponent<engine::Collider>());
        EXPECT_FALSE(mark.ActiveSelf());
        w.Seconds(0.6f);
        EXPECT_FALSE(p.isHunting);
    }
}

TEST_F(CreatureTest, APredatorIgnoresItsZoneOutsideARun) {
    w.gm->UpdateState(GameState::GAMEOVER);
    PredatorHandler& p = In<PredatorHandler>(Block("predator y=6 zone=-2..2"));
    p.OnTriggerEnter(*w.Plankton({0, 0}).GetComponent<engine::Collider>());
    // Twice the length of the warning, so a hunt that had been started would have begun by now.
    w.Seconds(1.f);
    EXPECT_FALSE(p.isHunting);
    EXPECT_EQ(p.Player, nullptr);
}

TEST_F(CreatureTest, APredatorsEyeLooksAtThePlanktonFromEitherSide) {
    bool sawLeft = false, sawRight = false;
    // Tries seeds until both sides have come up, because the eye needs its own check when the
    // predator is mirrored.
    for (uint64_t seed = 1; seed <= 12 && !(sawLeft && sawRight); ++seed) {
        engine::Random::Seed(seed);
        PredatorHandler& p = In<PredatorHandler>(Block("predator y=6 zone=-2..2"));
        SCOPED_TRACE(p.isStartingLeft ? "from the left" : "from the right");
        (p.isStartingLeft ? sawLeft : sawRight) = true;
        GameObject& plankton = w.Plankton({0, 0});
        p.OnTriggerEnter(*plankton.GetComponent<engine::Collider>());
        w.Steps(1);
        const Vec2 look =
            (At(*plankton.GetComponent<engine::Rigidbody>()) - At(*p.PredatorRigibody))
                .Normalized();
        // In the world, the eye has moved from its place toward the plankton.
        const Vec2 moved = p.PredatorEye->transform().LocalPosition().xy() - p.eyeOrigPos;
        // A negative x scale mirrors the eye along with its parent, so its local x has to be
        // flipped to compare it with a direction in the world: a local move of -0.2 is seen as
        // +0.2. The whole move is 0.3 long.
        const float mirror = p.Predator->transform().LocalScale().x < 0 ? -1.f : 1.f;
        const Vec2 seen{moved.x * mirror, moved.y};
        EXPECT_NEAR((seen - look * 0.3f).Length(), 0.f, 1e-4f);
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

// --- Toxic waste -----------------------------------------------------------------------------

TEST_F(CreatureTest, ToxicWasteSpeedAndWobbleFollowTheDifficultyUpToItsCap) {
    // With n as the smaller of difficulty and max, the speed lies between 3n and 5n, the amplitude
    // is 0.1n and the frequency 3n. Difficulty 9 with max 5 gives n=5: speed 15 to 25, amplitude
    // 0.5, frequency 15.
    struct Case {
        int difficulty, max;
        float lo, hi, amplitude, frequency;
    } cases[] = {{1, 5, 3, 5, 0.1f, 3},
                 {3, 5, 9, 15, 0.3f, 9},
                 {9, 5, 15, 25, 0.5f, 15},
                 {4, 2, 6, 10, 0.2f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        auto& f = In<FloatingToxicWaste>(
            Block("floating x=0 y=0 dir=right max=" + std::to_string(c.max)));
        EXPECT_EQ(f.localDifficulty, std::min(c.difficulty, c.max));
        EXPECT_GE(f._movementSpeed, c.lo);
        EXPECT_LE(f._movementSpeed, c.hi);
        EXPECT_NEAR(f.amplitude, c.amplitude, 1e-5f);
        EXPECT_NEAR(f.frequency, c.frequency, 1e-5f);
        w.Steps(1);
        EXPECT_NEAR(f._rig->Velocity().x, f._movementSpeed, 1e-3f);
    }
}

TEST_F(CreatureTest, ToxicWasteWobblesAcrossItsPathAndTurnsAtItsLimits) {
    auto& f = In<FloatingToxicWaste>(Block("floating x=1 y=4 dir=left left=-2"));
    const float sx = world_test::WorldScene::kHalfWidth;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 400; ++i) {
        w.Steps(1);
        const Vec2 p = At(f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // At difficulty 1 the speed is at most 5, or 0.1 a step, so a turn noticed one step late still
    // lies within 0.15. The wobble across the path is the amplitude of 0.1 around y=4.
    EXPECT_NEAR(minX, -2.f, 0.15f);  // its own left limit
    EXPECT_NEAR(maxX, sx, 0.15f);    // the screen's side
    EXPECT_NEAR(minY, 4.f - 0.1f, 0.02f);
    EXPECT_NEAR(maxY, 4.f + 0.1f, 0.02f);
    // Up and down it turns twelve units from the block's middle.
    auto& v = In<FloatingToxicWaste>(Block("floating x=0 y=0 dir=up"));
    float top = -1e9f, bottom = 1e9f;
    // Twelve seconds: even at the lowest speed of 3 that is 36 units, just enough for 12 up and 24
    // down.
    for (int i = 0; i < 600; ++i) {
        w.Steps(1);
        top = std::max(top, At(v).y);
        bottom = std::min(bottom, At(v).y);
    }
    EXPECT_NEAR(top, 12.f, 0.15f);
    EXPECT_NEAR(bottom, -12.f, 0.15f);
}

TEST_F(CreatureTest, DiagonalToxicWasteKeepsItsLineAndTurnsOnlyOnABouncyObstacle) {
    auto& f = In<FloatingToxicWaste>(Block("floating x=0 y=0 dir=upright"));
    const Vec2 start = At(f);
    // Six seconds at 3 or more is at least 18 units along the line, or about 12.7 each way, which
    // passes the 12 at which vertical waste turns.
    w.Steps(300);  // far past the screen's side and the vertical limit
    const Vec2 d = (At(f) - start).Normalized();
    EXPECT_NEAR(d.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_GT(At(f).x, 2 * world_test::WorldScene::kHalfWidth);
    GameObject& wall = w.scene.CreateObject("Rock");
    wall.SetTag("BouncyObstacle");
    auto& col = wall.AddComponent<engine::BoxCollider>();
    // The tag decides: a BouncyObstacle reverses both parts of the direction. The same collider
    // without the tag must leave it as it is, so x is still negative after the second call.
    f.OnTriggerEnter(col);
    EXPECT_NEAR(f._movementDirection.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(f._movementDirection.y, -std::sqrt(0.5f), 1e-5f);
    wall.SetTag("Untagged");
    f.OnTriggerEnter(col);
    EXPECT_LT(f._movementDirection.x, 0);
}

TEST_F(CreatureTest, ToxicWasteBouncesOffARockInItsWay) {
    // The rock is 1 wide around x=1, so its near face is at 0.5. In the four seconds below the
    // waste could travel at least 12 units, so staying under x=1 means that it was turned back.
    auto& f = In<FloatingToxicWaste>(Block("floating x=-3 y=0 dir=right\nrock x=1 y=0 w=1 h=3"));
    float maxX = -1e9f;
    for (int i = 0; i < 200; ++i) {
        w.Steps(1);
        maxX = std::max(maxX, At(f).x);
    }
    EXPECT_LT(maxX, 1.f);  // turned back at the rock's face
}

// --- Mushrooms, hidden objects, shockwaves, destroyers ---------------------------------------

TEST_F(CreatureTest, AMushroomSqueezesOnceUntilItsClipEnds) {
    auto& m = In<MushroomHandler>(Block("mushroom x=0 y=0"));
    ASSERT_NE(m._mushroomAnimator, nullptr);
    GameObject& p = w.Plankton({0, 1});
    m.OnTriggerEnter(*p.GetComponent<engine::Collider>());
    EXPECT_TRUE(m.isBouncing);
    EXPECT_TRUE(m._mushroomAnimator->GetBool("Bounce"));
    // The entry only sets the Bounce flag. The animator needs steps of its own to move on to the
    // Squeeze state.
    w.Steps(2);
    EXPECT_TRUE(m._mushroomAnimator->IsInState("Squeeze"));
    // The picture squashes; the trigger keeps its size.
    GameObject& look = *m.gameObject().Find("Look");
    w.Steps(3);
    EXPECT_LT(look.transform().LocalScale().y, 0.95f);
    EXPECT_FLOAT_EQ(m.transform().LocalScale().y, 1.f);
    // Nothing in the test ends the squeeze. Once the clip has run out, both flags are cleared and
    // the picture is back at full height, ready for another bounce.
    w.Seconds(0.5f);
    EXPECT_FALSE(m.isBouncing);
    EXPECT_FALSE(m._mushroomAnimator->GetBool("Bounce"));
    EXPECT_TRUE(m._mushroomAnimator->IsInState("Still"));
    EXPECT_NEAR(look.transform().LocalScale().y, 1.f, 1e-4f);
}

TEST_F(CreatureTest, AHiddenObjectCountsEachTimeItComesIntoView) {
    w.Challenges(ChallengeType::FIND_CHEST, ChallengeType::FIND_TRIDENT,
                 ChallengeType::SCORE_TOTAL);
    Block("egg type=CHEST x=0 y=5\negg type=TRIDENT x=0 y=-40");
    GameObject& view = w.scene.CreateObject("View");
    // The view shows y -4 to 14, so the chest at 5 is in it and the trident at -40 is not. Moved
    // to 60 it shows 51 to 69, and the way back makes the chest come into view a second time.
    view.transform().SetPosition({0, 5, -10});
    auto& cam = view.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 9;
    w.Steps(1);
    EXPECT_EQ(w.Progress(ChallengeType::FIND_CHEST), 1);
    view.transform().SetPosition({0, 60, -10});
    w.Steps(1);
    view.transform().SetPosition({0, 5, -10});
    w.Steps(1);
    EXPECT_EQ(w.Progress(ChallengeType::FIND_CHEST), 2);
    EXPECT_EQ(w.Progress(ChallengeType::FIND_TRIDENT), 0);  // never seen
}

TEST_F(CreatureTest, AShockwaveFromScaleOneLivesTwentyOneSteps) {
    GameObject& ring = w.scene.Spawn(*shared.saveRing, nullptr, {0, 0, 0});
    ASSERT_NE(ring.GetComponent<Shockwave>(), nullptr);
    // In 20 steps the ring grows from scale 1 to 2, or 0.05 a step on average, and the next step
    // removes it. The object count shows this, because the reference to the ring must not be used
    // afterwards.
    w.Steps(20);
    EXPECT_FALSE(ring.IsPendingRemoval());
    EXPECT_NEAR(ring.transform().LocalScale().x, 2.f, 1e-4f);
    const int before = w.scene.ObjectCount();
    w.Steps(1);
    EXPECT_EQ(w.scene.ObjectCount(), before - 1);
}

TEST_F(CreatureTest, AnObjectDestroyerRemovesItsObjectHalfASecondAfterItLeavesTheView) {
    GameObject& o = w.scene.CreateObject("Debris");
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    sr.size = {1, 1};
    o.AddComponent<ObjectDestroyer>();
    GameObject& view = w.scene.CreateObject("View");
    view.transform().SetPosition({0, 0, -10});
    auto& cam = view.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 9;
    // A step with the object in view comes first, so that moving it to y=-30, below the view's
    // lower edge at -9, is a real change from seen to unseen.
    w.Steps(1);
    const int before = w.scene.ObjectCount();
    o.transform().SetPosition({0, -30, 0});
    w.Steps(1);
    // The two waits bracket the half second: the object is still there after 0.4 s and gone after
    // 0.6 s.
    w.Seconds(0.4f);
    EXPECT_EQ(w.scene.ObjectCount(), before);
    w.Seconds(0.2f);
    EXPECT_EQ(w.scene.ObjectCount(), before - 1);
}

}  // namespace
