// The plankton, drag aiming, the cameras and the screen edges, driven through input and physics.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "../common/NonNull.h"
#include "GameFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "player/AimLineView.h"
#include "player/CameraHandler.h"
#include "player/DragIndication.h"
#include "player/PlayerEffects.h"
#include "player/ScreenEdgeCollider.h"
#include "world/PredatorHandler.h"
#include "world/TurtleHandler.h"

namespace {

using engine::SpriteRenderer;
using engine::Vec2;

// Adds to the game fixture the moves these tests share: stepping physics once, reaching a running
// game, and placing the plankton directly. Tests that place it often set the gravity scale to 0 as
// well, since a teleport does not stop it from falling.
class PlayerFixture : public GameFixture {
protected:
    // Runs frames until exactly one more physics step has run.
    void OnePhysicsStep() {
        // A frame need not contain a physics step, so frames run until the fixed time changes. The
        // exact comparison works because the value stays untouched between steps, and the cap of
        // 100 keeps a stopped clock from hanging the test.
        double t = scene().clock().FixedTime();
        for (int i = 0; i < 100 && scene().clock().FixedTime() == t; ++i) Frames(1);
    }
    // The first cast of a run, cancelled at once: the state is RUNNING and the plankton dashing.
    void ToRunning() {
        ToPrerun();
        player().StartCasting();
        player().CancelCast();
        ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    }
    DragIndication& drag() { return NonNull(scene().FindComponent<DragIndication>()); }
    CameraHandler& orthoHandler() { return *ui()->_ortographicCam; }
    Vec2 PlayerPos() { return player().transform().Position().xy(); }
    void Teleport(Vec2 p) { player().transform().SetPosition({p.x, p.y, 0}); }
};

TEST_F(PlayerFixture, DashForceIsProportionalToTheAimLength) {
    struct Case {
        float aimLength;
        float force;  // DashPower x length x 0.25
    } cases[] = {{4.f, 100.f}, {0.51f, 12.75f}};
    // Both rows follow from a dash power of 100: 100 x 4 x 0.25 = 100 and 100 x 0.51 x 0.25 =
    // 12.75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aimLength);
        ToRunning();
        // Drag would take a part of the speed within the same step and spoil the exact figure
        // below.
        player()._rig->SetLinearDrag(0);
        player().Dash({0, c.aimLength});
        OnePhysicsStep();
        // One step: v = dt * (force / mass - gravity x 0.2).
        float expected = 0.02f * (c.force / 0.1f - 9.81f * 0.2f);
        // For the aim of 4 this is 0.02 x (1000 - 1.962) = 19.96, and for 0.51 it is 0.02 x (127.5
        // - 1.962) = 2.51.
        EXPECT_NEAR(player()._rig->Velocity().y, expected, 1e-3f);
        EXPECT_NEAR(player()._rig->Velocity().x, 0.f, 1e-4f);
        // A fresh game for the next case, so that neither the speed nor the changed drag carries
        // over.
        Boot();
    }
}

TEST_F(PlayerFixture, MushroomPushWhileCastingIsTenTimesStrongerOverATenthOfTheStep) {
    ToRunning();
    player()._rig->SetLinearDrag(0);
    player()._rig->SetGravityScale(0);
    player().ForceDash({0, 1});
    OnePhysicsStep();
    float normal = player()._rig->Velocity().y;
    EXPECT_NEAR(normal, 0.02f * 100.f / 0.1f, 1e-3f);

    player().StartCasting();
    // Entering the casting state sets the gravity scale back to 0.2, so it has to be cleared a
    // second time.
    player()._rig->SetGravityScale(0);
    player().ForceDash({0, 1});
    OnePhysicsStep();
    // The speed is 20 again and not 40, so what was left of the first push must not add to the
    // second.
    EXPECT_NEAR(player()._rig->Velocity().y, normal, 1e-3f);  // 1000 x 0.002 = 100 x 0.02
}

TEST_F(PlayerFixture, AHeightScoredBeforeADeathScoresAgainAfterTheRevive) {
    ToRunning();
    player()._rig->SetGravityScale(0);
    Teleport({0, 20.4f});
    OnePhysicsStep();
    EXPECT_EQ(gm()->CurrentScore, 1);
    Teleport({0, 20.6f});
    OnePhysicsStep();
    EXPECT_EQ(gm()->CurrentScore, 1);  // the same multiple of 20
    player().restartY = 5;
    gm()->GameOver();
    gm()->RevivePlayer();
    EXPECT_EQ(player()._currentY, 0);
    // The revive leaves the plankton idle; dashing puts it back in play, but also turns gravity on
    // again, hence the next line.
    player().UpdateState(PlayerState::DASHING);
    player()._rig->SetGravityScale(0);
    Teleport({0, 20.2f});
    OnePhysicsStep();
    // The score of 1 survives the death, and the height near 20 counts once more because the
    // revive cleared the height reached.
    EXPECT_EQ(gm()->CurrentScore, 2);
}

TEST_F(PlayerFixture, BouncyPlanktonIsCrushedByAFallingRockNearTheBottom) {
    ToRunning();
    gm()->ChangeCharacter(GameCharacter::BOUNCY, false);
    engine::GameObject& rock = scene().CreateObject("Rock");
    rock.SetTag("BouncyObstacle");
    rock.SetLayer(engine::Layers::NameToLayer("RockFall"));
    engine::Collision c;
    // The contact is built by hand and passed straight to the handler, so only the tag, the layer
    // and the plankton's height decide the outcome.
    c.gameObject = &rock;
    struct Case {
        // The two heights enclose the limit: at -8.5 there is still room under the rock, at -8.75
        // there is not.
        float y;
        bool crushed;
    } cases[] = {{-8.5f, false}, {-8.75f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.y);
        // Each case has to start from a running game, whatever the case before it did to the
        // state.
        gm()->UpdateState(GameState::RUNNING);
        Teleport({0, k.y});
        player().OnCollisionEnter(c);
        EXPECT_EQ(gm()->CurrentGameState() == GameState::GAMEOVER, k.crushed);
    }
}

TEST_F(PlayerFixture, DragLongerThanTheRadiusAimsAsTheRadiusAndInvertedDragAimsUp) {
    struct Case {
        bool inverted;
        // The drag is clamped to 2 and the aim is twice the drag, so its length is 4 in both rows;
        // only the sign changes with the inversion.
        float expectedAimY;
    } cases[] = {{true, 4.f}, {false, -4.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted);
        ToPrerun();
        gm()->isDragInverted = c.inverted;
        Vec2 p = PlayerPos();
        PressWorld({p.x, p.y - 1});
        // The press gets a frame of its own, so the cast starts at this point and the move that
        // follows is measured from it.
        Frames(1);
        ASSERT_EQ(player().CurrentPlayerState(), PlayerState::CASTING);
        MoveWorld({p.x, p.y - 5});  // 4 units of drag, clamped to 2
        Frames(1);
        Vec2 aim = drag().drawEndPos - drag().drawStartPos;
        EXPECT_NEAR(aim.x, 0.f, 1e-3f);
        EXPECT_NEAR(aim.y, c.expectedAimY, 1e-3f);
        Release();
        Frames(1);
        EXPECT_EQ(player().CurrentPlayerState(), PlayerState::DASHING);
        EXPECT_FALSE(drag().AimLine().shown);
        Boot();
    }
}

TEST_F(PlayerFixture, AimThroughAnObstacleBendsOnceWithTheSameTotalLength) {
    ToPrerun();
    engine::GameObject& wall = scene().CreateObject("Wall");
    wall.SetLayer(engine::Layers::NameToLayer("Obstacle"));
    Vec2 p = PlayerPos();
    wall.transform().SetPosition({p.x, p.y + 2.f, 0});
    wall.AddComponent<engine::BoxCollider>().SetSize({6, 0.5f});
    Frames(1);
    PressWorld({p.x, p.y - 1});
    Frames(1);
    // The drag of (1, -1.7) is about 1.97 long, just under the radius, so nothing is clamped. The
    // aim is (-2, 3.4), about 3.94 long. From the plankton it meets the wall's underside 1.75 up,
    // after about 2.03, which leaves 1.91 for the bent part.
    MoveWorld({p.x + 1.f, p.y - 2.7f});  // aims up and to the left, through the wall
    Frames(1);
    const auto& a = drag().AimLine();
    const auto& r = drag().ReflectLine();
    ASSERT_TRUE(r.shown);
    float aimLen = (drag().drawEndPos - drag().drawStartPos).Length();
    float drawn = (a.points[1] - a.points[0]).Length() + (r.points[1] - r.points[0]).Length();
    // The bend must neither add nor lose length, since the length shows the strength of the dash.
    EXPECT_NEAR(drawn, aimLen, 1e-3f);
    EXPECT_NEAR(a.points[1].y, p.y + 2.f - 0.25f, 0.02f);  // stops at the wall's underside
    EXPECT_LT(r.points[1].y, a.points[1].y);               // and comes back down
}

TEST_F(PlayerFixture, APressInTheTopOfTheScreenStartsNoCast) {
    ToPrerun();
    // The press is at nine tenths of the screen's height, outside the region where a touch may
    // start an aim.
    scene().input().FeedDown(Screen(0.5f, 0.9f));
    Frames(1);
    EXPECT_FALSE(drag().isInRegion);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::IDLE);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
    // Letting go of a refused press must not dash or cancel anything either.
    Release();
    Frames(1);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::IDLE);
}

TEST_F(PlayerFixture, PressAndReleaseInOneFrameCancelsInsteadOfReusingTheLastAim) {
    ToPrerun();
    Vec2 p = PlayerPos();
    PressWorld({p.x, p.y - 1});
    Frames(1);
    MoveWorld({p.x, p.y - 3});
    Frames(1);
    Release();
    Frames(1);
    player().ResetPlayer();  // still, in IDLE; the old aim is still in the drag state
    // Both events are fed before a single frame runs, so no drag is ever measured for this touch,
    // and the aim still stored belongs to the touch before it.
    PressWorld({p.x + 1, p.y - 1});
    Release();
    Frames(1);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::DASHING);  // cancelled, not dashed
    // The old aim was at full length and would give a speed near 20, while a cancelled cast leaves
    // only what a moment of gravity adds. The limit of 0.2 lies clearly between the two.
    EXPECT_LT(player()._rig->Velocity().Length(), 0.2f);
}

TEST_F(PlayerFixture, TheCameraFollowsUpOnlyAndJumpsDownOnARevive) {
    ToRunning();
    // Without gravity the plankton stays where it is put, so the camera heights can be compared
    // exactly.
    player()._rig->SetGravityScale(0);
    float camY = [&] { return camera().transform().Position().y; }();
    Teleport({0, -4});
    Frames(1);
    EXPECT_FLOAT_EQ(camera().transform().Position().y, camY);  // not above -3 yet
    Teleport({0, 10});
    Frames(1);
    // The camera keeps 3 units above the plankton: 10 gives 13 here, and further down 5 gives 8
    // and 6 gives 9.
    EXPECT_NEAR(camera().transform().Position().y, 13.f, 1e-4f);
    Teleport({0, 5});
    Frames(1);
    EXPECT_NEAR(camera().transform().Position().y, 13.f, 1e-4f);  // never down by itself
    // The one way down: a revive may put the plankton far below the view, and following alone
    // would leave it out of sight.
    orthoHandler().LockToPlayer();
    EXPECT_NEAR(camera().transform().Position().y, 8.f, 1e-4f);
    Teleport({0, 6});
    Frames(1);
    EXPECT_NEAR(camera().transform().Position().y, 9.f, 1e-4f);  // follows again from there
}

TEST_F(PlayerFixture, OrthographicSizeKeepsTheWidthOfANarrowScreen) {
    struct Case {
        int w, h;
        float size;
    } cases[] = {{540, 1080, 10.125f}, {768, 1024, 9.f}, {540, 960, 9.f}};
    // The size stays 9 until the screen is narrower than 9:16. At 540 x 1080 the half width must
    // remain 9 x 540 / 960 = 5.0625, and dividing it by the aspect of 0.5 gives 10.125.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        Boot(c.w, c.h);
        Frames(1);
        EXPECT_NEAR(camera().orthographicSize, c.size, 1e-4f);
    }
}

TEST_F(PlayerFixture, ShakesLastFiveAndTwentySteps) {
    struct Case {
        void (CameraHandler::*shake)();
        int steps;
    } cases[] = {{&CameraHandler::HardShake, 5},
                 {&CameraHandler::Shake, 5},
                 {&CameraHandler::LongShake, 20}};
    ToMainMenu();
    for (const Case& c : cases) {
        CameraHandler& h = orthoHandler();
        (h.*c.shake)();
        int steps = 0;
        // The intensity is a float worn down step by step and may end a hair above zero, so it is
        // compared with a tiny limit. The cap of 100 ends the loop if a shake never fades.
        while (h.shake_intensity > 1e-6f && steps < 100) {
            OnePhysicsStep();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        // One step beyond the last shaking one must put the camera back exactly, with no tilt or
        // sideways shift left for the next shake.
        OnePhysicsStep();
        EXPECT_EQ(camera().transform().LocalEulerAngles(), engine::Vec3{});
        EXPECT_EQ(camera().transform().Position().x, 0.f);
    }
}

TEST_F(PlayerFixture, BottomEdgeFormsSwitchBackAndForthExactly) {
    ToMainMenu();
    ScreenEdgeCollider& b = *gm()->_bottomCollider;
    const float sx = b.screenSize.x, sy = b.screenSize.y;
    // This is a copy taken before any switch, so it stays fixed while the collider's own points
    // change.
    auto deathPoints = b.colliderPoints;
    EXPECT_EQ(deathPoints[0], (Vec2{-sx, -0.5f - sy}));
    EXPECT_TRUE(b.col->IsTrigger());
    // A second round shows up any drift: if a switch moved the edge by half a unit from its
    // current place instead of setting it anew, the points would differ here.
    for (int round = 0; round < 2; ++round) {
        gm()->ChangeCharacter(GameCharacter::BOUNCY, false);
        EXPECT_EQ(b.colliderPoints[0], (Vec2{-sx, -sy}));
        EXPECT_EQ(b.colliderPoints[1], (Vec2{sx, -sy}));
        // For the bouncy character the bottom is a solid edge at the view's border; for the normal
        // one it is a trigger half a unit lower that only reports the fall.
        EXPECT_FALSE(b.col->IsTrigger());
        EXPECT_TRUE(b.gameObject().CompareTag("ScreenEdge"));
        EXPECT_EQ(b.gameObject().Layer(), b.screenEdgeMask);
        gm()->ChangeCharacter(GameCharacter::NORMAL, false);
        EXPECT_EQ(b.colliderPoints, deathPoints);
        EXPECT_TRUE(b.col->IsTrigger());
        EXPECT_TRUE(b.gameObject().CompareTag("Bottom"));
        EXPECT_EQ(b.gameObject().Layer(), 0);
    }
}

TEST_F(PlayerFixture, AnEdgeOfNoKnownDirectionKeepsItsPointsAtTheOrigin) {
    engine::GameObject& o = scene().CreateObject("OddEdge");
    auto& col = o.AddComponent<engine::EdgeCollider>();
    auto& edge = o.AddComponent<ScreenEdgeCollider>();
    edge.col = &col;
    // This direction matches none of the screen's sides, so no side is chosen and the points must
    // keep their zero start values.
    edge.pos = {1, 1};
    Frames(1);
    EXPECT_EQ(edge.colliderPoints[0], Vec2{});
    EXPECT_EQ(edge.colliderPoints[1], Vec2{});
}

TEST_F(PlayerFixture, FallingBelowTheScreenDiesThenRevivesOnceThenEndsTheRun) {
    ToRunning();
    player().restartY = -5;
    // Straddling the lethal line half a unit below the view.
    Teleport({0, camera().transform().Position().y - 9.6f});
    // With a view reaching 9 units down from its centre, the lethal line is at 9.5. A centre at
    // 9.6 leaves the body across the line, and one step is enough to report the contact.
    OnePhysicsStep();
    Frames(1);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::DEAD);
    Seconds(0.6);  // the revive decision: the extra life, at once
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::IDLE);
    EXPECT_FALSE(gm()->isExtraLifeAvailable);
    EXPECT_NEAR(PlayerPos().y, -5.f, 1.1f);

    // The revive left the plankton idle, so it is set dashing again before the second fall.
    player().UpdateState(PlayerState::DASHING);
    Teleport({0, camera().transform().Position().y - 9.6f});  // the view moved to the plankton
    OnePhysicsStep();
    Seconds(0.6);
    // The same wait as after the first death now changes nothing, because the extra life was spent
    // there.
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    Seconds(5.1);  // no video can play: the revive offer runs out
    EXPECT_TRUE(ui()->_endMenu->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(PlayerFixture, EachPlayerStateSetsTheClockAndTheBody) {
    // The rows depend on their order. Casting shows the gravity that dashing set before it, and
    // idle follows dead to prove that a revived body can move again.
    struct Case {
        PlayerState state;
        float scale, step, gravity;
        bool trigger;
    } cases[] = {
        {PlayerState::DASHING, 1.f, 0.02f, 0.2f, false},
        {PlayerState::CASTING, 0.1f, 0.002f, 0.2f, false},  // casting keeps the dash's gravity
        {PlayerState::DEAD, 1.f, 0.02f, 0.2f, true},
        {PlayerState::IDLE, 1.f, 0.02f, 0.f, false},  // and a revive unfreezes
    };
    ToRunning();  // DASHING: gravity scale 0.2
    for (const Case& c : cases) {
        SCOPED_TRACE(PlayerStateName(c.state));
        // The clock gets values that no row expects, so a state that forgets to set it is caught.
        scene().clock().timeScale = 0.5f;
        scene().clock().fixedDeltaTime = 0.01f;
        player().UpdateState(c.state);
        EXPECT_FLOAT_EQ(scene().clock().timeScale, c.scale);
        // Scale and step shrink together: 1 / 0.02 and 0.1 / 0.002 are both 50, so physics runs as
        // many steps per real second in slow motion as at full speed.
        EXPECT_FLOAT_EQ(scene().clock().fixedDeltaTime, c.step);
        EXPECT_FLOAT_EQ(player()._rig->GravityScale(), c.gravity);
        EXPECT_EQ(player()._playerCollider->IsTrigger(), c.trigger);
        EXPECT_EQ(player()._rig->BodyKind() == engine::BodyType::Static,
                  c.state == PlayerState::DEAD);
    }
    EXPECT_EQ(player()._rig->Velocity(), Vec2{});
}

}  // namespace

namespace {

TEST_F(PlayerFixture, ATouchHeldThroughADeathEndsThereAndSpendsNoGateMove) {
    ToMainMenu();
    gm()->SetGameModeToGateRun();
    gm()->StartGame();
    // A run starts with its first cast; cancelling it leaves the gate move unspent, which the
    // checks at the end rely on.
    player().StartCasting();
    player().CancelCast();
    Vec2 p = PlayerPos();
    PressWorld({p.x, p.y - 1});
    Frames(1);
    MoveWorld({p.x, p.y - 2.5f});
    Frames(1);
    ASSERT_TRUE(drag().AimLine().shown);
    gm()->GameOver();  // dies with the finger still down
    // The drag code gets one frame to notice the death and take down its lines and touch marks,
    // although no release has come.
    Frames(1);
    EXPECT_FALSE(drag().AimLine().shown);
    EXPECT_FALSE(drag().ReflectLine().shown);
    EXPECT_FALSE(drag().touchBorder->ActiveSelf());
    EXPECT_FALSE(drag().touchCircle->ActiveSelf());
    gm()->RevivePlayer();
    // This release belongs to a touch that ended with the death. Taken for a live drag, it would
    // dash with the old aim and use up the move.
    Release();  // the old touch ends after the revive
    Frames(1);
    EXPECT_FALSE(gm()->portalMoveUsed);
    PressWorld({p.x, p.y - 1});
    Frames(1);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::CASTING);  // the move is still there
}

TEST_F(PlayerFixture, AReleaseAndANewPressInOneFrameDashThenStartTheNextCast) {
    ToPrerun();
    Vec2 p = PlayerPos();
    PressWorld({p.x, p.y - 1});
    Frames(1);
    MoveWorld({p.x, p.y - 3});
    Frames(1);
    auto dashes = [&] {
        for (const Badge& b : gm()->Badges)
            if (b.Type == BadgeType::DASH) return b.Current;
        return -1;
    };
    const int before = dashes();
    Release();
    // No frame runs between the release and this press, so both arrive together and must be
    // handled in order: first the dash of the old drag, then the new cast.
    PressWorld({p.x + 0.5f, p.y - 1});
    Frames(1);
    EXPECT_EQ(dashes(), before + 1) << "the first drag dashed";
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::CASTING) << "the second press casts";
    EXPECT_TRUE(drag().hasStartedTouch);
}

// The revive height of an earlier run never carries over: a new run, from the game-over
// overlay or from the main menu, revives at its own start until it crosses a revive line.
TEST_F(PlayerFixture, EveryRunRevivesAtItsOwnRevivePoints) {
    ToRunning();
    // The first round ends in PRERUN, and the second one starts from there, so the height is also
    // checked after a run that ended before its first cast.
    for (bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "back to the menu, then start" : "play again");
        player().restartY = 132;  // a revive line far up in the run before
        gm()->GameOver();
        if (viaMenu) {
            gm()->BackToMainMenu();
            gm()->MainMenu();
            gm()->StartGame();
        } else {
            gm()->RestartGame();
        }
        ASSERT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
        // The marker must be back at its start value, not merely changed; otherwise a death early
        // in the new run would revive the plankton at the height of 132 set above.
        EXPECT_EQ(player().restartY, PlayerHandler::kRunStartRestartY);
    }
}

}  // namespace

namespace {

// Every renderer under an object, its own included.
std::vector<engine::Renderer*> RenderersOf(const engine::GameObject& o) {
    std::vector<engine::Renderer*> out;
    o.GetComponentsInChildren<engine::Renderer>(out, true);
    return out;
}

TEST_F(PlayerFixture, ThePlanktonAndItsAimDrawAboveTheTurtlesThatFollowIt) {
    ToRunning();
    engine::GameObject& turtleObject = scene().CreateObject("Turtle");
    auto& turtle = turtleObject.AddComponent<TurtleHandler>();
    std::vector<engine::SpriteRenderer*> parts;
    // The turtle's parts are wired by hand through pointers to its fields, since this object is
    // built bare in the test.
    for (SpriteRenderer** field :
         {&turtle.body, &turtle.lArm, &turtle.rArm, &turtle.lLeg, &turtle.rLeg}) {
        *field = &scene().CreateObject("Part", &turtleObject).AddComponent<SpriteRenderer>();
        parts.push_back(*field);
    }
    engine::Collision bump;
    bump.gameObject = &player().gameObject();
    // The contact is reported from the turtle's side, with the plankton as the other object, which
    // makes the turtle follow it.
    turtle.OnCollisionEnter(bump);
    ASSERT_EQ(turtle.state, 1);
    int turtleTop = INT_MIN;
    // The orders are read after the bump, so any change the turtle makes to its parts when it
    // starts to follow is counted.
    for (engine::SpriteRenderer* sr : parts) turtleTop = std::max(turtleTop, sr->sortingOrder);

    std::vector<engine::Renderer*> looks = RenderersOf(player().gameObject());
    for (engine::Renderer* r : RenderersOf(drag().gameObject())) looks.push_back(r);
    // Guards the loop below, which would pass without checking anything if the renderers were not
    // found.
    ASSERT_GT(looks.size(), 8u);
    for (engine::Renderer* r : looks) {
        SCOPED_TRACE(r->gameObject().Name());
        // Sorting orders compare only within one layer, so the check on the order means nothing
        // unless the layers are equal.
        EXPECT_EQ(r->sortingLayer, turtle.body->sortingLayer);
        EXPECT_GT(r->sortingOrder, turtleTop);
    }
}

TEST_F(PlayerFixture, TheHaloGoesAndComesBackWithTheCell) {
    ToRunning();
    engine::GameObject& cell = player().body_SR->gameObject();
    ASSERT_GT(cell.ChildCount(), 0);
    // Idle stands between two hidden states, so the halo has to go, come back and go again.
    for (PlayerState s : {PlayerState::DEAD, PlayerState::IDLE, PlayerState::INVISIBLE}) {
        SCOPED_TRACE(PlayerStateName(s));
        player().UpdateState(s);
        const bool shown = s == PlayerState::IDLE;
        EXPECT_EQ(player().body_SR->Enabled(), shown);
        // The body is hidden through its renderer and its children by being made inactive; these
        // are separate switches, and both must follow the state.
        for (int i = 0; i < cell.ChildCount(); ++i) EXPECT_EQ(cell.Child(i)->ActiveSelf(), shown);
    }
}

}  // namespace

namespace {

TEST_F(PlayerFixture, TheSlowMotionVignetteFadesInWhileAimingAndGoesAtTheDash) {
    ToRunning();
    engine::SpriteRenderer& vignette = NonNull(drag().vignette);
    EXPECT_FALSE(vignette.Enabled());
    player().StartCasting();
    Frames(1);
    EXPECT_TRUE(vignette.Enabled());
    const float first = vignette.color.a;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 1.f);  // it fades in, over real time (the game runs at a tenth)
    // At a tenth of the speed, a fade that counted game time would take ten times as long and
    // could still be unfinished here.
    Frames(30);
    EXPECT_FLOAT_EQ(vignette.color.a, 1.f);
    // It covers the camera's view.
    const engine::Camera& cam = NonNull(scene().MainCamera());
    // The orthographic size is half the view's height, so the sprite must be at least twice as
    // tall.
    EXPECT_GE(vignette.size.y, 2.f * cam.orthographicSize);
    EXPECT_NEAR(vignette.transform().Position().y, cam.transform().Position().y, 0.5f);
    player().Dash({0, 3});
    Frames(1);
    EXPECT_FALSE(vignette.Enabled());
    // The alpha returns to zero as well, so the next cast fades in from nothing instead of
    // appearing at full strength.
    EXPECT_EQ(vignette.color.a, 0.f);
}

TEST_F(PlayerFixture, TheAimLineWidensWithTheDashStrengthOverADarkerUnderStroke) {
    const float drags[] = {0.3f, 0.9f, 2.5f};  // world units; the last past the drag radius
    // Kept outside the loop so that it outlives the reboots; each width is compared with that of
    // the shorter drag before it.
    float previous = 0;
    for (float d : drags) {
        SCOPED_TRACE(d);
        ToPrerun();
        Vec2 p = PlayerPos();
        PressWorld({p.x, p.y - 1});
        Frames(1);
        MoveWorld({p.x, p.y - 1 - d});
        Frames(1);
        engine::LineRenderer& line = NonNull(drag().lr);
        engine::LineRenderer& shade = NonNull(drag().shadowLr);
        ASSERT_TRUE(line.Enabled());
        EXPECT_TRUE(shade.Enabled());
        EXPECT_GT(line.startWidth, previous);
        EXPECT_GT(shade.startWidth, line.startWidth);
        EXPECT_EQ(shade.GetPosition(1), line.GetPosition(1));
        previous = line.startWidth;
        Release();
        Frames(1);
        EXPECT_FALSE(shade.Enabled());
        Boot();
    }
    // The last drag of 2.5 is cut to the radius of 2, which is full strength, so its width must
    // equal the one for a strength of 1.
    EXPECT_FLOAT_EQ(previous, AimLineView::StartWidth(1.f));
}

}  // namespace

namespace {

// How many of an effect's live particles lie inside the camera's view.
int InView(const engine::ParticleSystem& ps, const engine::Camera& cam) {
    const float top = cam.transform().Position().y + cam.orthographicSize;
    const float bottom = cam.transform().Position().y - cam.orthographicSize;
    int n = 0;
    for (const engine::Particle& p : ps.Particles()) {
        // The particle's own position may be relative to its system, so it is converted before it
        // is compared with the camera's edges.
        const float y = ps.WorldPosition(p).y;
        // Only the height counts here; a particle beyond the left or right side is still taken as
        // in view.
        n += y > bottom && y < top;
    }
    return n;
}

// An effect's live particles in view, those of the systems on its children included (a
// death's burst is several layers).
int InViewWithChildren(const engine::ParticleSystem& ps, const engine::Camera& cam) {
    int n = InView(ps, cam);
    const engine::GameObject& o = ps.gameObject();
    // Goes one level down only; a system nested deeper would not be counted.
    for (int i = 0; i < o.ChildCount(); ++i)
        if (auto* child = o.Child(i)->GetComponent<engine::ParticleSystem>())
            n += InView(*child, cam);
    return n;
}

TEST_F(PlayerFixture, EachDeathFlashesAndBurstsInSightBeforeTheReviveDecision) {
    enum class How { Fall, Touch, Explode };
    struct Case {
        const char* name;
        // A negative value lies above the edge: -4 is four units inside the view, while the fall's
        // 0.6 is just outside it, where the burst must still be brought into sight.
        float belowView;  // how far under the view's bottom edge it happens
        How how;
        bool byPredator;  // the toxic object touched is a predator's fish
        engine::ParticleSystem* PlayerHandler::*burst;
        engine::ParticleSystem* PlayerHandler::*notShown;  // another death's burst
    } cases[] = {
        {"fall", 0.6f, How::Fall, false, &PlayerHandler::fallDown_PS,
         &PlayerHandler::toxicTouch_PS},
        {"toxic", -4.f, How::Touch, false, &PlayerHandler::toxicTouch_PS,
         &PlayerHandler::predatorBite_PS},
        {"predator", -6.f, How::Touch, true, &PlayerHandler::predatorBite_PS,
         &PlayerHandler::toxicTouch_PS},
        {"gate explosion", -8.f, How::Explode, false, &PlayerHandler::explosion_PS,
         &PlayerHandler::toxicTouch_PS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToRunning();
        const engine::Camera& cam = camera();
        Teleport({1, cam.transform().Position().y - cam.orthographicSize - c.belowView});
        if (c.how == How::Fall) {
            OnePhysicsStep();
        } else if (c.how == How::Touch) {
            engine::GameObject& group = scene().CreateObject("Group");
            // Both touches use the same tag, and the handler on the parent object is all that sets
            // a predator's fish apart from waste. It decides which burst plays.
            if (c.byPredator) group.AddComponent<PredatorHandler>();
            engine::GameObject& waste = scene().CreateObject("Waste", &group);
            waste.SetTag("ToxicWaste");
            engine::Collision touch;
            touch.gameObject = &waste;
            player().OnCollisionEnter(touch);
        } else {
            player().Explode();
        }
        ASSERT_EQ(player().CurrentPlayerState(), PlayerState::DEAD);
        // The plankton's own deadly contacts end the run (a gate's explosion leaves that to
        // the gate).
        if (c.how != How::Explode) {
            EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
        }
        // Long enough for particles to be out, and short enough to come before the revive
        // decision, which would move the plankton and the view.
        Seconds(0.15);
        engine::ParticleSystem& flash = NonNull(player().deathFlash_PS);
        engine::ParticleSystem& burst = NonNull(player().*c.burst);
        EXPECT_GT(InView(flash, cam), 0);
        EXPECT_GT(InViewWithChildren(burst, cam), 10);
        // Showing the right burst is not enough; a death that also played another one's effect
        // would pass without this check.
        EXPECT_EQ(NonNull(player().*c.notShown).ParticleCount(), 0);
        Boot();
    }
}

TEST_F(PlayerFixture, BounceSparksGrowWithTheImpact) {
    ToRunning();
    engine::GameObject& wall = scene().CreateObject("Wall");
    wall.SetTag("ScreenEdge");
    // The values must rise, since each is compared with the one before. The last value up to the
    // hard limit must already give the full burst, or the equality for the one past it would fail.
    const float impacts[] = {1.f, 7.f, 14.f, 40.f};
    int previousCount = 0;
    float previousSpeed = 0;
    for (float impact : impacts) {
        SCOPED_TRACE(impact);
        engine::Collision hit;
        hit.gameObject = &wall;
        hit.normal = {-1, 0};
        hit.relativeVelocity = {impact, 0};  // the wall seen from a plankton moving right
        player().OnCollisionEnter(hit);
        const engine::ParticleSystem& sparks = NonNull(player().bounce_PS);
        ASSERT_TRUE(sparks.IsPlaying());
        // The configured burst is read rather than live particles, so no frame has to run and
        // sparks from the previous hit do not count.
        const int count = sparks.bursts.at(0).count;
        if (impact <= PlayerEffects::kHardImpact) {
            EXPECT_GT(count, previousCount);
            EXPECT_GT(sparks.startSpeed.max, previousSpeed);
        } else {
            EXPECT_EQ(count, previousCount);  // past a hard hit the burst is full
        }
        // A burst larger than the system's limit could not be shown in full, so harder hits would
        // look alike too early.
        EXPECT_LE(count, sparks.maxParticles);
        previousCount = count;
        previousSpeed = sparks.startSpeed.max;
    }
}

}  // namespace
