// Gate run in the whole game: the first gate and background pieces, a real pass with the
// plankton (revive height, dash back, next gate), a background line adding a piece, a missed
// gate ending the run with the extra life, and the way back to the menu clearing the world.
#include <stdexcept>

#include "GameFixture.h"
#include "world/GaterunbackGenerator.h"
#include "world/PortalGenerator.h"
#include "world/PortalHandler.h"

namespace {

using engine::GameObject;

// The gate of a gate copy (child 0); a copy without one is a broken template.
PortalHandler& Handler(GameObject& root) {
    PortalHandler* h =
        root.ChildCount() > 0 ? root.Child(0)->GetComponent<PortalHandler>() : nullptr;
    if (!h) throw std::runtime_error("a gate copy without its PortalHandler");
    return *h;
}
using engine::Vec2;

class GateRunGame : public GameFixture {
protected:
    PortalGenerator& gates() { return *gm()->_portalGenerator; }
    GaterunbackGenerator& backs() { return *gm()->_gaterunBackGenerator; }
    PortalHandler& Gate(size_t i) { return Handler(*gates().InstantiatedPortals.at(i)); }
    void ToGateRun() {
        ToMainMenu();
        gm()->SetGameModeToGateRun();
        gm()->isGateRunTutorialActive = false;
        gm()->StartGame();
        ASSERT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
        player().StartCasting();
        player().CancelCast();
        ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    }
    void Hold(Vec2 p, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            player().transform().SetPosition({p.x, p.y, 0});
            player()._rig->SetVelocity({});
            Frames(1);
        }
    }
};

TEST_F(GateRunGame, ARunStartsWithOneGateAtFiveAndThreeBackgroundPieces) {
    ToGateRun();
    ASSERT_EQ(gates().InstantiatedPortals.size(), 1u);
    // Heights count from the plankton's start.
    const float origin = gates().transform().Position().y;
    EXPECT_FLOAT_EQ(origin, player().startingPos.y);
    EXPECT_NEAR(Gate(0).posOffset.y, origin + 5.f, 1e-4f);
    EXPECT_NEAR(gates().newY, 5.f + gm()->screenSize.y, 1e-4f);
    ASSERT_EQ(backs().instantiatedBackgrounds.size(), 3u);
    EXPECT_FLOAT_EQ(backs().instantiatedBackgrounds[0]->transform().Position().y, origin + 26.f);
    // The gate run's lighter drag, and Endless's back for an Endless run.
    EXPECT_FLOAT_EQ(player()._rig->LinearDrag(), gm()->gateRunPlayerDrag);
    EXPECT_LT(gm()->gateRunPlayerDrag, gm()->endlessPlayerDrag);
    EXPECT_FALSE(gm()->portalMoveUsed);
    EXPECT_EQ(gm()->CurrentCharacter, GameCharacter::NORMAL);
}

TEST_F(GateRunGame, APassWithThePlanktonScoresGivesTheDashBackAndRemembersTheHeight) {
    ToGateRun();
    Gate(0).currentState = GateState::STATIC;
    const engine::Vec3 g = Gate(0).transform().Position();
    gm()->portalMoveUsed = true;
    Hold({g.x, g.y - 2});
    Hold({g.x, g.y + 0.05f});
    EXPECT_EQ(gm()->CurrentScore, 1);
    EXPECT_FALSE(gm()->portalMoveUsed);
    EXPECT_NEAR(player().restartY, g.y + 0.05f, 0.01f);
    ASSERT_EQ(gates().InstantiatedPortals.size(), 2u);
    // A background piece's line adds one on top.
    Hold({0, backs().transform().Position().y + 26.f});
    EXPECT_EQ(backs().instantiatedBackgrounds.size(), 4u);
}

TEST_F(GateRunGame, AMissedGateExplodesThePlanktonAndTheExtraLifeBringsItBack) {
    ToGateRun();
    const int deaths = [&] {
        for (const Badge& b : gm()->Badges)
            if (b.Type == BadgeType::DEATH) return b.Current;
        return -1;
    }();
    // The plankton climbs past the gate without entering it: the view leaves the gate behind.
    for (float y = 0; y < 40 && gm()->CurrentGameState() == GameState::RUNNING; y += 1.f)
        Hold({4.5f, y}, 1);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::DEAD);
    for (const Badge& b : gm()->Badges) {
        if (b.Type == BadgeType::DEATH) {
            EXPECT_EQ(b.Current, deaths + 1);
        }
    }
    Seconds(3.0);
    EXPECT_FALSE(gm()->isExtraLifeAvailable);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_FALSE(Gate(0).portalGenerated);  // the missed gate waits to be passed
}

TEST_F(GateRunGame, TheMenuClearsTheGatesAndThePieces) {
    ToGateRun();
    gm()->BackToMainMenu();
    EXPECT_TRUE(gates().InstantiatedPortals.empty());
    EXPECT_TRUE(backs().instantiatedBackgrounds.empty());
    EXPECT_FLOAT_EQ(gates().newY, 5.f);
    gm()->SetGameModeToEndless();
    gm()->MainMenu();
    gm()->StartGame();
    EXPECT_FLOAT_EQ(player()._rig->LinearDrag(), gm()->endlessPlayerDrag);
}

}  // namespace
