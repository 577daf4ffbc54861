// A level block's preparation (obstacle set by difficulty, colours) and its rock fall, on
// blocks made from small designs written inline.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "player/CameraHandler.h"
#include "world/BlockBuilder.h"
#include "world/BlockReader.h"
#include "world/LevelBlock.h"
#include "world_fixture.h"

namespace {

using engine::GameObject;

// Each set holds one toxic barrel at x = the set's number, so the active one tells the set.
const char* kSetsDesign = R"(
design 40
revive y=-11
trigger y=0 h=30
[scenery]
rock x=-6 y=0 w=2 h=6
starfish x=-4.5 y=2
[set 1]
toxic x=1 y=0
[set 2]
toxic x=2 y=0
[set 3]
toxic x=3 y=0
[set 4]
toxic x=4 y=0
[set 5]
toxic x=5 y=0
rock x=-3 y=5 w=1 h=1
)";

// Writes a design with nothing but a rock fall. The rocks stand 3 apart from x=-3, so three of
// them are at -3, 0 and 3, and the five obstacle sets are present but empty. dustLayers has no
// effect for number 15.
std::string RockFallDesign(int number, int rocks, int dustLayers = 1) {
    std::string s =
        "design " + std::to_string(number) + "\nrevive y=-11\ntrigger y=0 h=30\n[rockfall]\n";
    for (int i = 0; i < rocks; ++i)
        s += "falling x=" + std::to_string(-3 + 3 * i) + " y=8 w=1.5 h=1.5\n";
    // Number 15 gets no dust line, so the timing test checks rockParticles for null before it uses
    // them.
    if (number != 15) s += "dust x=0 y=9 layers=" + std::to_string(dustLayers) + "\n";
    for (int i = 1; i <= 5; ++i) s += "[set " + std::to_string(i) + "]\n";
    return s;
}

class BlockTest : public ::testing::Test {
protected:
    BlockTest() {
        // The barrels' animator needs a controller that knows IsPulsating, because a test reads
        // that flag back. The single state has no clip, since nothing here looks at its movement.
        auto c = std::make_shared<engine::AnimatorController>("ToxicWaste");
        c->AddParameter("IsPulsating", engine::AnimatorController::ParameterKind::Bool);
        c->AddState("Still", nullptr);
        shared.toxicWaste = c;
        // A camera handler that is told to shake but does not move (not enabled).
        camera = &w.scene.CreateObject("Camera").AddComponent<CameraHandler>();
        camera->SetEnabled(false);
        w.ui->_ortographicCam = camera;
    }

    // A copy of a design's block, placed at height 23 as the generator's first block.
    LevelBlock& Spawn(const std::string& text) {
        // A bad design is reported with EXPECT because gtest's fatal assertions only work in
        // functions that return void. Difficulty and colours must be set before the call: the
        // tests read the prepared block straight after it, with no step in between.
        BlockDesign d;
        std::string error;
        EXPECT_TRUE(BlockReader::Parse(text, "test.block", d, error)) << error;
        GameObject& t = BlockBuilder::Build(w.scene, d, shared);
        return *w.scene.Spawn(t, nullptr, {0, 23, 0}).GetComponent<LevelBlock>();
    }
    // Which set's barrel is active (0: none, -1: more than one).
    static int ActiveSet(LevelBlock& b) {
        // A second active barrel turns the result to -1, and it stays there: with sets 2 and 4
        // active, found goes 0, 2, -1. The tag check leaves out other obstacles, such as the rock
        // in set 5.
        int found = 0;
        for (int n = 1; n <= 5; ++n)
            for (GameObject* o : b.DifficultyObjects(n))
                if (o->ActiveInHierarchy() && o->CompareTag("ToxicWaste")) found = found ? -1 : n;
        return found;
    }
    // The plankton coming into the block's root trigger.
    void Enter(LevelBlock& b) {
        GameObject& p = w.Plankton({0, -50});  // the call stands for the overlap
        b.OnTriggerEnter(*p.GetComponent<engine::Collider>());
    }

    world_test::WorldScene w;
    BlockBuilder::Shared shared;
    CameraHandler* camera = nullptr;
};

TEST_F(BlockTest, EachDifficultyShowsOneObstacleSet) {
    // Difficulties 1 to 5 pick the set of the same number. The other values tried, both above that
    // range and at or below 0, end at set 5.
    struct Case {
        int difficulty, set;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 5}, {9, 5}, {10, 5}, {0, 5}, {-3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        w.gm->GameDifficulty = c.difficulty;
        LevelBlock& b = Spawn(kSetsDesign);
        EXPECT_EQ(ActiveSet(b), c.set);
        EXPECT_FLOAT_EQ(b.gravityModifier, 5.f);
        // Only at 10 does set 5 pulse.
        for (GameObject* o : b.DifficultyObjects(5)) {
            if (auto* a = o->GetComponent<engine::Animator>()) {
                EXPECT_EQ(a->GetBool("IsPulsating"), c.difficulty == 10);
            }
        }
    }
}

TEST_F(BlockTest, SceneryTakesTheSchemeColours) {
    w.looks.levelMainColors[0] = engine::Color(0.1f, 0.2f, 0.3f);
    w.looks.starfishColors[0] = engine::Color(0.9f, 0.5f, 0.4f);
    // The scheme has to be current before the spawn, because the block takes its colours while it
    // is being prepared.
    w.custom->ChangeBackgroundColors(0);
    LevelBlock& b = Spawn(RockFallDesign(16, 2));
    ASSERT_FALSE(b.layer1.empty());
    for (engine::SpriteRenderer* sr : b.layer1)
        EXPECT_EQ(sr->color, w.custom->CurrentLevelMainColor);
    ASSERT_NE(b.rockParticles, nullptr);
    EXPECT_EQ(b.rockParticles->startColor.color, w.custom->CurrentLevelMainColor);
    LevelBlock& sets = Spawn(kSetsDesign);
    ASSERT_EQ(sets.starfishAndImprints.size(), 1u);
    EXPECT_EQ(sets.starfishAndImprints[0]->color, w.custom->CurrentStarFishColor);
}

TEST_F(BlockTest, Design18ColoursTheTwoChildEffectsOfItsDust) {
    w.looks.levelMainColors[0] = engine::Color(0.3f, 0.6f, 0.2f);
    w.custom->ChangeBackgroundColors(0);
    LevelBlock& b = Spawn(RockFallDesign(18, 2, 2));
    ASSERT_NE(b.rockParticles, nullptr);
    // With two layers the dust is a parent effect with two child effects. The scheme's colour must
    // reach the children while the parent keeps its own.
    GameObject& dust = b.rockParticles->gameObject();
    ASSERT_EQ(dust.ChildCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(dust.Child(i)->GetComponent<engine::ParticleSystem>()->startColor.color,
                  w.custom->CurrentLevelMainColor);
    EXPECT_NE(b.rockParticles->startColor.color, w.custom->CurrentLevelMainColor);
}

TEST_F(BlockTest, RocksFallOnTheirDesignsTimingAndTheCameraShakes) {
    struct Case {
        int design;
        float gravityAfter;  // seconds from the entry
        bool shakeWithDrop;  // else 0.25 s after it
    } cases[] = {{13, 0.75f, true}, {14, 0.5f, true}, {15, 0.f, true},  {17, 0.25f, true},
                 {19, 0.25f, true}, {21, 0.5f, true}, {16, 0.5f, true}, {18, 0.5f, true},
                 {8, 0.5f, false},  {40, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        LevelBlock& b = Spawn(RockFallDesign(c.design, 2, c.design == 18 ? 2 : 1));
        // The cases share one camera, and the case before left its shake value here. Without the
        // reset the checks below would read that old value.
        camera->shake_decay = 0;
        // A rock counts as falling once its gravity scale is 5, the block's gravityModifier.
        auto falling = [&] {
            int n = 0;
            for (engine::Rigidbody* r : b.rigs) n += r->GravityScale() == 5.f;
            return n;
        };
        Enter(b);
        EXPECT_TRUE(b.rockDropped);
        if (b.rockParticles) {
            EXPECT_TRUE(b.rockParticles->IsPlaying());
        }
        if (c.gravityAfter > 0) {
            // The drop is bracketed: no rock may fall until 0.04 s before the expected moment, and
            // the drop must have come by 0.02 s after it. For design 13 that is still at 0.71 s
            // and falling at 0.77 s. A time of 0 skips this, as the drop then happens within the
            // entry call.
            w.Seconds(c.gravityAfter - 0.04f);
            EXPECT_EQ(falling(), 0);
            w.Seconds(0.06f);
        }
        EXPECT_EQ(falling(), c.design == 15 ? 1 : 2);
        if (b.rockParticles) {
            EXPECT_FALSE(b.rockParticles->IsEmitting());
        }
        if (!c.shakeWithDrop) {
            EXPECT_EQ(camera->shake_decay, 0.f);
            // The late shake is due 0.25 s after the drop. About 0.02 s have already gone, so this
            // wait ends some 0.28 s after it.
            w.Seconds(0.26f);
        }
        EXPECT_FLOAT_EQ(camera->shake_decay, 0.0025f);  // the long shake
    }
}

TEST_F(BlockTest, Design15DropsExactlyOneOfItsTwoRocksAndHoldsTheOtherFast) {
    int firstFell = 0, secondFell = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        // Seeded ahead of both the spawn and the entry, so each round's choice of rock can be
        // repeated. Over the sixteen seeds each rock must be the falling one at least once.
        engine::Random::Seed(seed);
        LevelBlock& b = Spawn(RockFallDesign(15, 2));
        ASSERT_EQ(b.rigs.size(), 2u);
        Enter(b);
        engine::Rigidbody& a = *b.rigs[0];
        engine::Rigidbody& c = *b.rigs[1];
        // Two booleans that differ mean that exactly one rock has fallen.
        ASSERT_NE(a.GravityScale() == 5.f, c.GravityScale() == 5.f);
        engine::Rigidbody& held = a.GravityScale() == 5.f ? c : a;
        (&held == &c ? firstFell : secondFell)++;
        EXPECT_TRUE(held.FreezePositionX() && held.FreezePositionY() && held.FreezeRotation());
        // Hit hard, it does not budge.
        const engine::Vec2 before = held.Position();
        held.AddImpulse({300, -300});
        w.Steps(10);
        EXPECT_NEAR((held.Position() - before).Length(), 0.f, 1e-4f);
        // Without the removal, the next round's block would spawn on top of this one.
        w.scene.Remove(b.gameObject());
    }
    EXPECT_GT(firstFell, 0);
    EXPECT_GT(secondFell, 0);
}

TEST_F(BlockTest, TheRockFallHappensOnceAndOnlyForThePlankton) {
    LevelBlock& b = Spawn(RockFallDesign(14, 3));
    // Something else entering starts nothing.
    GameObject& fish = w.scene.CreateObject("Fish");
    auto& col = fish.AddComponent<engine::CircleCollider>();
    b.OnTriggerEnter(col);
    EXPECT_FALSE(b.rockDropped);
    Enter(b);
    w.Seconds(1.f);
    for (engine::Rigidbody* r : b.rigs) r->SetGravityScale(0);  // as if they had landed
    // The first fall left its shake here. With this and the gravity cleared, a second fall would
    // show in either value.
    camera->shake_decay = 0;
    Enter(b);
    w.Seconds(1.f);
    for (engine::Rigidbody* r : b.rigs) EXPECT_EQ(r->GravityScale(), 0.f);
    EXPECT_EQ(camera->shake_decay, 0.f);
}

TEST_F(BlockTest, ABlockWithoutFallingRocksNeverReacts) {
    LevelBlock& b = Spawn(kSetsDesign);
    Enter(b);
    EXPECT_FALSE(b.rockDropped);
}

TEST_F(BlockTest, FallenRocksGoOnceOutOfViewButWaitingOnesStay) {
    GameObject& view = w.scene.CreateObject("View");
    // An orthographicSize of 9 is half the view's height, so the view shows y 22 to 40. The blocks
    // stand at 23 and their rocks at 23 + 8 = 31, in the middle of it.
    view.transform().SetPosition({0, 31, -10});
    auto& cam = view.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 9;
    LevelBlock& waiting = Spawn(RockFallDesign(14, 2));
    LevelBlock& b = Spawn(RockFallDesign(14, 2));
    GameObject* fall = b.gameObject().Find("RockFall");
    ASSERT_NE(fall, nullptr);
    ASSERT_EQ(fall->ChildCount(), 3);  // two rocks and the dust
    w.Steps(2);
    Enter(b);
    w.Seconds(0.5f + 1.f + 0.6f);  // the drop, out of the view, the removal's delay
    EXPECT_EQ(fall->ChildCount(), 1);
    // The block has let go of them.
    for (engine::Rigidbody* r : b.rigs) EXPECT_EQ(r, nullptr);
    // The rocks of the block whose fall never started are still there, also out of view.
    view.transform().SetPosition({0, 200, -10});
    w.Seconds(1.f);
    EXPECT_EQ(waiting.gameObject().Find("RockFall")->ChildCount(), 3);
}

}  // namespace
