// The gate run's world: placing gates, their motion, passing and missing them, the pool of
// copies, the background pieces and the design file.
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "ui/ComboText.h"
#include "world/GateContent.h"
#include "world/GatePictures.h"
#include "world/GateRunReader.h"
#include "world/GaterunbackGenerator.h"
#include "world/PortalGenerator.h"
#include "world/PortalHandler.h"
#include "world_fixture.h"

namespace {

using engine::GameObject;

// The gate of a gate copy (child 0); a copy without one is a broken template.
PortalHandler& Handler(GameObject& root) {
    // The child count is checked first, so Child(0) is not asked of a root with no children. That
    // case and a child without the component both end as null, and the throw then fails the one
    // test with a message instead of letting callers use a null reference.
    PortalHandler* h =
        root.ChildCount() > 0 ? root.Child(0)->GetComponent<PortalHandler>() : nullptr;
    if (!h) throw std::runtime_error("a gate copy without its PortalHandler");
    return *h;
}

// A null square, one without a renderer and one whose renderer is off all give false, so a true
// result alone proves that the square exists and is drawn.
bool Shows(GameObject* square) {
    auto* sr = square ? square->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sr && sr->Enabled();
}

// -1 means there is no DEATH badge in the list. The miss test compares two readings, so the count
// it starts from does not matter.
int Deaths(world_test::WorldScene& w) {
    const Badge* b = w.FindBadge(BadgeType::DEATH);
    return b ? b->Current : -1;
}

// EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
// function that returns one. After a failed load the test is already marked failed, and the caller
// still gets whatever the design holds.
GateRunDesign ShippedDesign() {
    GateRunDesign d;
    std::string error;
    EXPECT_TRUE(GateRunReader::Load(engine::Paths::AssetPath() + "/gaterun/gaterun.txt",
                                    "gaterun.txt", d, error))
        << error;
    return d;
}

class GateTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the scene w and the loaded design both
    // exist before this body runs. Keep w first: the objects made here live in its scene.
    GateTest() {
        GatePictures::Define();
        GameObject& o = w.scene.CreateObject("PortalGenerator");
        gen = &o.AddComponent<PortalGenerator>();
        w.gm->_portalGenerator = gen;
        gen->portalTemplate = &GateContent::BuildGateTemplate(w.scene, design);
        gen->palette = design.colors;
        w.gm->isPlayingEndless = false;
    }
    // The index counts gates now in play, not gates ever placed: once passed gates have been taken
    // out, the same gate has a lower index. An index past the end throws from at() and fails the
    // test.
    PortalHandler& Gate(size_t i) { return Handler(*gen->InstantiatedPortals.at(i)); }
    // On an empty list size() - 1 wraps to a huge number, which at() rejects with an exception, so
    // a gate must have been placed first.
    PortalHandler& Last() { return Gate(gen->InstantiatedPortals.size() - 1); }
    // The score is zeroed after the state change, so a test counts from 0 whatever the change did
    // to the score.
    void Running() {
        w.gm->UpdateState(GameState::RUNNING);
        w.gm->CurrentScore = 0;
    }
    engine::Camera& View(float y) {
        GameObject& view = w.scene.CreateObject("View");
        view.transform().SetPosition({0, y, -10});
        auto& cam = view.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 9;
        return cam;
    }

    world_test::WorldScene w;
    GateRunDesign design = ShippedDesign();
    PortalGenerator* gen = nullptr;
};

TEST_F(GateTest, GatesStartAtFiveAndRiseByHalfAScreenInsideTheScreen) {
    gen->CleanGeneration();
    ASSERT_EQ(gen->InstantiatedPortals.size(), 1u);
    GameObject& root = *gen->InstantiatedPortals[0];
    EXPECT_FLOAT_EQ(root.Child(0)->transform().LocalPosition().y, 5.f);
    EXPECT_EQ(root.Child(1)->transform().LocalPosition(), (engine::Vec3{0, 5, 0}));
    EXPECT_TRUE(root.Child(1)->CompareTag("Portal"));
    // The first gate stands at 5 and half the screen height is 9, so the next is due at 5 + 9 =
    // 14. The 200 gates below then take it to 14 + 1800 = 1814.
    EXPECT_FLOAT_EQ(gen->newY, 14.f);
    // 5.0625 - 2 = 3.0625 to either side. The sideways place is drawn at random, hence the many
    // gates tried against it.
    const float limit = world_test::WorldScene::kHalfWidth - 2.f;
    for (int i = 0; i < 200; ++i) {
        gen->GeneratePortal();
        const float x = Last().transform().LocalPosition().x;
        EXPECT_GE(x, -limit);
        EXPECT_LE(x, limit);
    }
    EXPECT_FLOAT_EQ(gen->newY, 14.f + 200 * 9.f);
    // Clean empties the list and puts the next height back to 5 without placing a gate, whereas
    // CleanGeneration above left one standing and the height at 14.
    gen->Clean();
    EXPECT_TRUE(gen->InstantiatedPortals.empty());
    EXPECT_FLOAT_EQ(gen->newY, 5.f);
}

TEST_F(GateTest, TiltFollowsDifficultyAndSide) {
    struct Case {
        int difficulty;
        float x;
        bool tilts;
    };
    // The pairs sit around the limits. At difficulty 2 a gate at x = 1 stays upright and one at
    // 1.01 leans, so the limit itself is excluded; at 3 not even a gate at 2.5 leans.
    for (const Case& c : std::vector<Case>{{1, -2.5f, false},
                                           {2, -2.5f, true},
                                           {2, 1.f, false},
                                           {2, -1.f, false},
                                           {2, 1.01f, true},
                                           {3, 2.5f, false},
                                           {3, -2.5f, false},
                                           {4, 2.f, true},
                                           {5, -3.f, true},
                                           {6, 3.f, true},
                                           {9, -1.5f, true},
                                           {9, 0.5f, false}})
        EXPECT_EQ(PortalGenerator::TiltsAt(c.difficulty, c.x), c.tilts)
            << "difficulty " << c.difficulty << ", x " << c.x;

    // Placed gates: the angle's range by side; none where it may not lean.
    for (int difficulty : {1, 2, 3, 6, 8}) {
        w.gm->GameDifficulty = difficulty;
        for (int i = 0; i < 150; ++i) {
            gen->GeneratePortal();
            const engine::Transform& t = Last().transform();
            const float x = t.LocalPosition().x, tilt = t.LocalRotationZ();
            if (!PortalGenerator::TiltsAt(difficulty, x)) {
                EXPECT_EQ(tilt, 0.f) << "difficulty " << difficulty << ", x " << x;
            } else if (x < 0) {
                // Angles are whole degrees, so comparing with the rounded value is exact: left of
                // the centre 15 or 44 will do, 15.5 or 45 will not. Gates on the right get the
                // same range with the sign turned.
                EXPECT_TRUE(tilt >= 15 && tilt <= 44 && tilt == std::round(tilt)) << tilt;
            } else {
                EXPECT_TRUE(tilt >= -44 && tilt <= -15 && tilt == std::round(tilt)) << tilt;
            }
        }
    }
}

TEST_F(GateTest, StateByDifficultyAndDrawnFromSevenOn) {
    const GateState expected[] = {GateState::STATIC,   GateState::INCLINED,
                                  GateState::MOVING,   GateState::INCLINEDANDMOVING,
                                  GateState::ROTATING, GateState::MOVINGANDROTATING};
    for (int d = 1; d <= 6; ++d) {
        w.gm->GameDifficulty = d;
        gen->GeneratePortal();
        EXPECT_EQ(Last().currentState, expected[d - 1]) << d;
        EXPECT_EQ(Last().gameDifficulty, d);
        // A gate right of the centre starts out to the left and any other to the right, so its
        // first slide goes inwards. A gate at exactly x = 0 counts as not moving left.
        EXPECT_EQ(Last().isMovingLeft, Last().transform().Position().x > 0);
    }
    // From 7 on, a gate keeps the drawn number, 2 to 5, as its own difficulty in place of the
    // manager's. The set must come out equal, so over the 300 gates each of the four states has to
    // turn up, and neither STATIC nor MOVINGANDROTATING may.
    std::set<GateState> seen;
    for (int d : {7, 8, 15}) {
        w.gm->GameDifficulty = d;
        for (int i = 0; i < 100; ++i) {
            gen->GeneratePortal();
            seen.insert(Last().currentState);
            EXPECT_GE(Last().gameDifficulty, 2);
            EXPECT_LE(Last().gameDifficulty, 5);
        }
    }
    EXPECT_EQ(seen, (std::set<GateState>{GateState::INCLINED, GateState::MOVING,
                                         GateState::INCLINEDANDMOVING, GateState::ROTATING}));
}

TEST_F(GateTest, ASlidingGateTurnsAroundPastThreeWithHalfWidthFive) {
    // Half width 5 puts the turning points at the round numbers 3 and -3.
    w.gm->screenSize.x = 5.f;
    w.gm->GameDifficulty = 3;  // MOVING
    gen->GeneratePortal();
    PortalHandler& g = Last();
    g.transform().SetPosition({2.95f, 14, 0});
    g.isMovingLeft = false;
    // One step of 0.02 s covers 0.1 units. The position is tested before the step is taken: 2.95
    // is still within 3, so the gate moves past the limit and only the next call turns it.
    g.Move(0.02f, 0);  // 2.95 -> 3.05
    EXPECT_NEAR(g.transform().Position().x, 3.05f, 1e-5f);
    EXPECT_FALSE(g.isMovingLeft);
    g.Move(0.02f, 0);  // beyond 3: turns, stays
    EXPECT_NEAR(g.transform().Position().x, 3.05f, 1e-5f);
    EXPECT_TRUE(g.isMovingLeft);
    float lowest = 10;
    // The way from 3.05 to beyond -3 takes about 61 steps. The cap of 200 ends the loop if the
    // gate never turns, and the check after it then fails instead of the test hanging.
    for (int i = 0; i < 200 && g.isMovingLeft; ++i) {
        g.Move(0.02f, 0);
        lowest = std::min(lowest, g.transform().Position().x);
    }
    EXPECT_FALSE(g.isMovingLeft);
    EXPECT_LT(lowest, -3.f);
    // In steps of 0.1 from 3.05 the gate first passes -3 at -3.05, and one further step brings it
    // to -3.15, still above the bound of -3.2. The last term leaves room for float rounding.
    EXPECT_GT(lowest, -3.f - 2 * 0.1f - 1e-4f);  // the step that saw it beyond -3 still moved
    EXPECT_FLOAT_EQ(g.transform().Position().y, 14.f);  // a sliding gate does not bob
}

TEST_F(GateTest, StillGatesBobTurningGatesTurnAndSquaresSpinOppositeWays) {
    w.gm->GameDifficulty = 5;  // ROTATING
    gen->GeneratePortal();
    PortalHandler& g = Last();
    // posOffset is the rest position the bob is worked out from. The starting angle is kept as
    // well, since a gate of difficulty 5 may already lean when placed and only the change is to be
    // measured.
    const engine::Vec3 base = g.posOffset;
    const float tilt = g.transform().RotationZ();
    g.Move(0.02f, 0.f);
    // The second argument is the time that sets the height, apart from the step length. At time 0
    // the gate is at the top of its swing, twice the amplitude above its base, and at time 1 it is
    // back at the base.
    EXPECT_NEAR(g.transform().Position().y, base.y + 2 * g.amplitude, 1e-5f);
    g.Move(0.02f, 1.f);  // half a period at frequency 1
    EXPECT_NEAR(g.transform().Position().y, base.y, 1e-5f);
    EXPECT_FLOAT_EQ(g.transform().Position().x, base.x);
    const float turned = g.transform().RotationZ() - tilt;
    // Two calls of 0.02 s have been made, hence the factor 2. Turning left is a negative angle,
    // which the next check ties to the flag.
    EXPECT_NEAR(std::abs(turned), 2 * g.portalRotationSpeed * 0.02f, 1e-4f);
    EXPECT_EQ(turned < 0, g.isRotatingLeft);
    // The squares are read by local angle, so the turning of the gate that carries them does not
    // enter the sum.
    EXPECT_NEAR(g.LeftSquare->transform().LocalRotationZ(), 2 * g.squareRotationSpeed * 0.02f,
                1e-4f);
    EXPECT_NEAR(g.RightSquare->transform().LocalRotationZ(), -2 * g.squareRotationSpeed * 0.02f,
                1e-4f);
}

TEST_F(GateTest, TwoGatesInOneDashScoreOnePlusTwoAndBringTheNextGate) {
    w.Challenges(ChallengeType::COMBO_GATERUN, ChallengeType::SCORE_TOTAL, ChallengeType::GAME_DIE);
    // The combo text, without its clip: what it would show.
    GameObject& comboObject = w.scene.CreateObject("ComboText");
    auto& combo = comboObject.AddComponent<ComboText>();
    combo.comboText = &comboObject.AddComponent<engine::ui::Text>();
    w.ui->_comboText = &combo;
    Running();
    gen->CleanGeneration();
    // Zeroing this count is what a new dash means to the scoring: the nth gate since then is worth
    // n points. Here the score goes 0 + 1 = 1, then 1 + 2 = 3, and after the second zeroing 3 + 1
    // = 4.
    w.gm->gatesOnOneDash = 0;  // a dash
    // Set by hand so that the check after the pass can show that Pass clears it.
    w.gm->portalMoveUsed = true;
    Gate(0).Pass();
    EXPECT_EQ(w.gm->CurrentScore, 1);
    EXPECT_EQ(w.gm->gatesOnOneDash, 1);
    EXPECT_EQ(combo.comboText->text, "");  // one gate: no combo text
    EXPECT_FALSE(w.gm->portalMoveUsed);
    // ASSERT, because Gate(1) below needs this second gate to be there.
    ASSERT_EQ(gen->InstantiatedPortals.size(), 2u);  // the next one is placed at once
    EXPECT_FALSE(Shows(Gate(0).LeftSquare));
    Gate(1).Pass();
    EXPECT_EQ(combo.comboText->text, ComboText::TextFor(2));
    EXPECT_EQ(w.gm->CurrentScore, 3);
    EXPECT_EQ(w.gm->gatesOnOneDash, 2);
    EXPECT_EQ(w.Progress(ChallengeType::COMBO_GATERUN), 2);
    EXPECT_EQ(gen->InstantiatedPortals.size(), 3u);
    // A new dash: the next gate scores 1 again.
    w.gm->gatesOnOneDash = 0;
    combo.comboText->text.clear();
    Gate(2).Pass();
    EXPECT_EQ(w.gm->CurrentScore, 4);
    EXPECT_EQ(combo.comboText->text, "");
    // Passed gates go 1.5 s after their pass; the unpassed one stays.
    w.Seconds(1.4f);
    // Three passed gates and the one waiting to be passed. No time ran between the passes, so all
    // three are due for removal at the same moment.
    EXPECT_EQ(gen->InstantiatedPortals.size(), 4u);
    // This brings the total to 1.6 s, just beyond the 1.5 s delay. The gate left over moves down
    // to index 0.
    w.Seconds(0.2f);
    ASSERT_EQ(gen->InstantiatedPortals.size(), 1u);
    EXPECT_FALSE(Gate(0).portalGenerated);
}

TEST_F(GateTest, AGateEnteredTwiceScoresOnce) {
    Running();
    gen->CleanGeneration();
    PortalHandler& g = Gate(0);
    // A static gate does not slide sideways, so the plankton's path at the fixed x below keeps
    // meeting it.
    g.currentState = GateState::STATIC;
    const engine::Vec3 at = g.transform().Position();
    GameObject& plankton = w.Plankton({at.x, at.y - 3});
    // One step with the plankton 3 units below lets physics see it outside the gate before it
    // first enters.
    w.Steps(1);
    // In, out and in again. The second entry must neither score nor place another gate. The next
    // gate stands 9 units higher, out of reach of this path.
    for (float y : {at.y + 0.1f, at.y - 3, at.y + 0.1f}) {
        plankton.transform().SetPosition({at.x, y, 0});
        w.Steps(2);
    }
    EXPECT_EQ(w.gm->CurrentScore, 1);
    EXPECT_EQ(gen->InstantiatedPortals.size(), 2u);
}

TEST(GateMiss, LeavingTheViewUnpassedWhileRunningEndsTheRunOnlyThen) {
    const GateRunDesign design = ShippedDesign();
    struct Case {
        const char* what;
        GameState state;
        bool passed;
        bool ends;
    };
    // Each case builds its own scene, so a run ended in one cannot change the state or the death
    // count of the next.
    for (const Case& c : {Case{"running, unpassed", GameState::RUNNING, false, true},
                          Case{"running, passed", GameState::RUNNING, true, false},
                          Case{"paused", GameState::PAUSED, false, false},
                          Case{"over already", GameState::GAMEOVER, false, false},
                          Case{"before the first cast", GameState::PRERUN, false, false}}) {
        world_test::WorldScene scene;
        GatePictures::Define();
        GameObject& o = scene.scene.CreateObject("PortalGenerator");
        auto& g = o.AddComponent<PortalGenerator>();
        g.portalTemplate = &GateContent::BuildGateTemplate(scene.scene, design);
        g.CleanGeneration();
        GameObject& view = scene.scene.CreateObject("View");
        view.transform().SetPosition({0, 0, -10});
        auto& cam = view.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 9;
        // A step with the view at 0 shows heights -9 to 9, so the gate at 5 is seen first;
        // otherwise it could not be said to leave the view. The state is set only after this.
        scene.Steps(1);
        scene.gm->UpdateState(c.state);
        if (c.passed) Handler(*g.InstantiatedPortals[0]).Pass();
        const int deaths = Deaths(scene);
        // The view now shows heights 31 to 49, leaving the gate far below.
        view.transform().SetPosition({0, 40, -10});
        scene.Steps(1);
        // The death count tells the cases apart, not the state: in the case "over already" the
        // state is GAMEOVER whether or not the miss is counted.
        EXPECT_EQ(Deaths(scene) - deaths, c.ends ? 1 : 0) << c.what;
        if (c.ends) {
            EXPECT_EQ(scene.gm->CurrentGameState(), GameState::GAMEOVER) << c.what;
        }
    }
}

TEST_F(GateTest, PassedGatesAreUsedAgainInsteadOfNewCopies) {
    Running();
    gen->CleanGeneration();
    // Each pass starts a new dash, so each scores 1 and 60 passes make 60. Half a second between
    // passes lets earlier gates reach the end of their 1.5 s and go back to the pool while the
    // loop runs.
    for (int i = 0; i < 60; ++i) {
        w.gm->gatesOnOneDash = 0;
        Last().Pass();
        w.Seconds(0.5f);
    }
    EXPECT_EQ(w.gm->CurrentScore, 60);
    // Four live at most (passed ones linger 1.5 s), all copies made ahead.
    EXPECT_EQ(gen->gameObject().ChildCount(), PortalGenerator::kPoolSize);
    // A copy taken again is whole: squares shown, unpassed, tagged line.
    PortalHandler& g = Last();
    EXPECT_FALSE(g.portalGenerated);
    EXPECT_TRUE(Shows(g.LeftSquare) && Shows(g.RightSquare));
    EXPECT_TRUE(g.beamLine->Enabled());
    EXPECT_TRUE(gen->InstantiatedPortals.back()->Child(1)->CompareTag("Portal"));
}

// Copies waiting in the pool hold still (a moving one would keep its body awake in every
// physics step); the gate in play bobs on.
TEST_F(GateTest, ParkedGatesHoldStillWhileTheGateInPlayMoves) {
    Running();
    gen->CleanGeneration();
    std::vector<std::pair<engine::Transform*, engine::Vec3>> parked;
    // Copies in play and copies waiting are all children of the generator's object, so the live
    // ones have to be picked out by looking them up in InstantiatedPortals.
    GameObject& pool = gen->gameObject();
    for (int i = 0; i < pool.ChildCount(); ++i) {
        GameObject* root = pool.Child(i);
        const auto& live = gen->InstantiatedPortals;
        if (std::find(live.begin(), live.end(), root) != live.end()) continue;
        engine::Transform& t = Handler(*root).transform();
        EXPECT_TRUE(Handler(*root).parked);
        parked.push_back({&t, t.Position()});
    }
    // Without a waiting copy the loop over them below would pass without testing anything.
    ASSERT_FALSE(parked.empty());
    engine::Transform& inPlay = Gate(0).transform();
    EXPECT_FALSE(Gate(0).parked);
    const float was = inPlay.Position().y;
    w.Seconds(0.5f);
    // Compared exactly on purpose: a parked gate is not to be moved at all, not even by a rounding
    // error.
    for (auto& [t, at] : parked) EXPECT_EQ(t->Position().y, at.y);
    EXPECT_NE(inPlay.Position().y, was);
}

TEST_F(GateTest, CleanCancelsAPendingRemovalSoAReusedGateStays) {
    Running();
    gen->CleanGeneration();
    Gate(0).Pass();
    // This takes back the passed gate while its removal is still pending, and the gate placed now
    // may be that same copy. The 2 s that follow outlast the 1.5 s delay, so a removal left
    // standing would take the new gate out of play.
    gen->CleanGeneration();  // a restart right after a pass
    w.Seconds(2.f);
    EXPECT_EQ(gen->InstantiatedPortals.size(), 1u);
    PortalHandler& g = Gate(0);
    EXPECT_FALSE(g.portalGenerated);
    EXPECT_TRUE(Shows(g.LeftSquare));
    EXPECT_NEAR(g.posOffset.y, 5.f, 1e-4f);  // not put away
}

TEST(GateColors, TheGateColourStandsApartFromEverySchemeColour) {
    world_test::WorldScene w;
    const GateRunDesign d = ShippedDesign();
    ASSERT_FALSE(w.custom->Catalogue().levelMainColors.empty());
    for (const engine::Color& main : w.custom->Catalogue().levelMainColors) {
        const engine::Color c = PortalGenerator::ColorAgainst(main, d.colors);
        const float dr = c.r - main.r, dg = c.g - main.g, db = c.b - main.b;
        // A squared colour distance with green weighted most and blue least. The weights add up to
        // 1, so a difference of 0.3 in each channel gives 0.09 and passes, while 0.28 gives 0.078
        // and does not.
        EXPECT_GT(0.3f * dr * dr + 0.59f * dg * dg + 0.11f * db * db, 0.08f)
            << main.r << " " << main.g << " " << main.b;
    }
    // With an empty palette there is nothing to choose from, and white still comes back for white.
    EXPECT_EQ(PortalGenerator::ColorAgainst(engine::Color::White(), {}), engine::Color::White());
}

class BackTest : public ::testing::Test {
protected:
    GaterunbackGenerator& Generator(int templates) {
        GameObject& o = w.scene.CreateObject("GaterunbackGenerator");
        // The object stays inactive until its templates are in the list, so that whatever the
        // component does on becoming active finds them there.
        o.SetActive(false);
        auto& g = o.AddComponent<GaterunbackGenerator>();
        for (int i = 0; i < templates; ++i) {
            std::string name = "B";
            name += std::to_string(i);
            GameObject& t = w.scene.CreateTemplate(name);
            t.AddComponent<engine::SpriteRenderer>().size = {26, 34};
            g.origBackgrounds.push_back(&t);
        }
        o.SetActive(true);
        return g;
    }
    std::vector<float> Heights(const GaterunbackGenerator& g) {
        std::vector<float> v;
        for (GameObject* p : g.instantiatedBackgrounds)
            v.push_back(p->transform().LocalPosition().y);
        return v;
    }
    world_test::WorldScene w;
};

TEST_F(BackTest, ThreeAtTheStartThenOneEachFiveLiveTwentyUnitsBehindInTheSchemeColour) {
    GaterunbackGenerator& g = Generator(4);
    // Set before the pieces are placed, since they are expected to carry the scheme colour from
    // the start.
    w.custom->CurrentLevelMainColor = engine::Color::Hex(0x336699);
    g.CleanGeneration();
    EXPECT_EQ(Heights(g), (std::vector<float>{26, 56, 86}));
    EXPECT_FLOAT_EQ(g.instantiatedBackgrounds[0]->transform().LocalPosition().z, 20.f);
    EXPECT_EQ(g.instantiatedBackgrounds[0]->GetComponent<engine::SpriteRenderer>()->color,
              engine::Color::Hex(0x336699));
    g.GenerateBack();
    g.GenerateBack();
    EXPECT_EQ(Heights(g), (std::vector<float>{26, 56, 86, 116, 146}));
    g.GenerateBack();
    // The sixth piece pushes out the oldest, at 26. New ones keep going on top, 30 units apart.
    EXPECT_EQ(Heights(g), (std::vector<float>{56, 86, 116, 146, 176}));
    g.GenerateBack();
    EXPECT_EQ(g.instantiatedBackgrounds.size(), 5u);
    g.Clean();
    EXPECT_TRUE(g.instantiatedBackgrounds.empty());
    // Seven pieces were drawn from batches of four, which leaves one in the second batch, so a
    // size of 4 shows that Clean fills the batch again.
    EXPECT_EQ(g.currentBatch.size(), 4u);
    EXPECT_FLOAT_EQ(g.newBlockY, 26.f);
}

TEST_F(BackTest, BatchesRefillWhenEmptiedAndNeverRepeatAPositionAtOnce) {
    GaterunbackGenerator& g = Generator(3);
    g.Clean();
    std::vector<std::string> names;
    int lastPosition = -1;
    for (int i = 0; i < 30; ++i) {
        // Read before the call, which takes a piece out of the batch and so changes its size.
        const size_t choices = g.currentBatch.size();
        g.GenerateBack();
        // With one piece left there is just position 0 to take, even if it was the last one used.
        // The index is a place in the shrinking batch, not a template, so this rule alone does not
        // keep templates from repeating; the batches do that.
        if (choices > 1) {
            EXPECT_NE(g._lastGeneratedBlockIndex, lastPosition);
        }
        lastPosition = g._lastGeneratedBlockIndex;
        EXPECT_FALSE(g.currentBatch.empty());  // refilled as soon as the last one is taken
        names.push_back(g.instantiatedBackgrounds.back()->Name());
    }
    // Each batch of three holds each template once.
    for (size_t i = 0; i + 3 <= names.size(); i += 3)
        EXPECT_EQ((std::set<std::string>{names[i], names[i + 1], names[i + 2]}).size(), 3u);
    // A single template is taken every time.
    GaterunbackGenerator& one = Generator(1);
    // Here each batch holds one piece and position 0 comes up every time. Insisting on a new
    // position would leave the generator with nothing to pick.
    one.CleanGeneration();
    EXPECT_EQ(one.instantiatedBackgrounds.size(), 3u);
}

TEST(GateRunDesignFile, TheShippedFileHasColoursAndAtLeastFourPieces) {
    const GateRunDesign d = ShippedDesign();
    // With two colours there is still another to pick when one is too close to the scheme's.
    EXPECT_GE(d.colors.size(), 2u);
    EXPECT_GE(d.pieces.size(), 4u);
}

TEST(GateRunDesignFile, BadLinesNameTheLineAndTheField) {
    const std::string ok = "gate.colors ffd23f\npiece kelp 26 34\n";
    // Each text is `before`, then the good lines unless `alone`, then `after`.
    struct Case {
        const char* before;
        bool alone;
        const char* after;
        const char* error;
    };
    // A second gate.colors line with a bad value is reported as given twice, so the repeat is
    // noticed before the value is read. Errors about a missing colour or piece show up only when
    // the good lines are left out.
    for (const Case& c : std::vector<Case>{
             {"gate.squareSize 5\n", false, "", "f:1: gate.squareSize: must be from 0.2 to 1.2"},
             {"gate.squareSize\n", false, "", "f:1: gate.squareSize: expected one number"},
             {"gate.slideSpeed fast\n", false, "", "f:1: gate.slideSpeed: expected one number"},
             {"", false, "gate.colors 12345g\n", "f:3: gate.colors: given twice"},
             {"gate.colors 12345g\npiece kelp 26 34\n", true, "", "'12345g' is not a colour"},
             {"gate.colors 202020\npiece kelp 26 34\n", true, "",
              "'202020' is too dark for a gate"},
             {"gate.colors ffffff\n", true, "", "f:1: piece: at least one background piece"},
             {"piece kelp 26 34\n", true, "", "gate.colors: is missing"},
             {"", false, "piece castle 26 34\n", "f:3: piece: no painted piece of kind 'castle'"},
             {"", false, "piece kelp 26\n", "f:3: piece: expected 'piece KIND WIDTH HEIGHT'"},
             {"", false, "piece kelp 2 34\n", "f:3: piece: size must be"},
             {"", false, "gate.wobble 3\n", "f:3: gate.wobble: unknown field"},
             {"", false, "gate.amplitude 0.1\ngate.amplitude 0.2\n",
              "f:4: gate.amplitude: given twice"},
         }) {
        std::string text = c.before;
        if (!c.alone) text += ok;
        text += c.after;
        GateRunDesign d;
        std::string error;
        EXPECT_FALSE(GateRunReader::Parse(text, "f", d, error)) << text;
        // Only a part of the message has to match, so a case may name just the piece of the error
        // it is about.
        EXPECT_NE(error.find(c.error), std::string::npos) << error << "\nwanted: " << c.error;
    }
    GateRunDesign d;
    std::string error;
    // The good lines must parse by themselves; otherwise the failures above could come from them
    // and not from the line each case adds.
    EXPECT_TRUE(GateRunReader::Parse(ok, "f", d, error)) << error;
    EXPECT_FALSE(GateRunReader::Load("/nonexistent/gaterun.txt", "gaterun.txt", d, error));
    EXPECT_NE(error.find("gaterun.txt"), std::string::npos);
}

}  // namespace
