// The Endless world in the whole game: the run's first blocks, the blocks added as the
// plankton passes revive points, the tutorial's end, the world cleared with the menu, a turtle
// saved by a real bump, and the colour ids kept on CustomizationManager.
#include <filesystem>

#include "../common/NonNull.h"
#include "GameFixture.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "progression/BadgesManager.h"
#include "progression/CustomizationManager.h"
#include "world/LevelBlock.h"
#include "world/LevelGenerator.h"
#include "world/TurtleHandler.h"

namespace {

using engine::GameObject;
using engine::Vec2;

class EndlessTest : public GameFixture {
protected:
    LevelGenerator& generator() { return *gm()->_levelGenerator; }
    std::vector<float> Heights() {
        std::vector<float> v;
        for (GameObject* b : generator().InstantiatedLevelBlocks)
            v.push_back(b->transform().Position().y);
        return v;
    }
    int Design(int i) {
        GameObject* block = generator().InstantiatedLevelBlocks[static_cast<size_t>(i)];
        return NonNull(block->GetComponent<LevelBlock>()).levelAssetNumber;
    }
    // The first touch of the run, let go at once: RUNNING, the plankton sinking.
    void ToRunning() {
        ToPrerun();
        player().StartCasting();
        player().CancelCast();
        ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    }
    // Puts the plankton at a point of the world for a few physics steps, at rest.
    void Hold(Vec2 p, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            player().transform().SetPosition({p.x, p.y, 0});
            player()._rig->SetVelocity({});
            Frames(1);
        }
    }
    float ReviveY(GameObject& block) { return block.Find("RevivePoint")->transform().Position().y; }
};

TEST_F(EndlessTest, ANewPlayersFirstRunStartsWithTheTwoTutorialBlocks) {
    ToPrerun();
    EXPECT_TRUE(gm()->isTutorialActive);
    EXPECT_TRUE(gm()->SuperEasyMode);
    EXPECT_EQ(Heights(), (std::vector<float>{23, 53, 83}));
    EXPECT_EQ(Design(0), 1);
    EXPECT_EQ(Design(1), 2);
    EXPECT_EQ(generator().InstantiatedLevelBlocks[1]->Tag(), "ToxicTutorial");
    EXPECT_EQ(Design(2), 3);  // the super-easy list has three
}

TEST_F(EndlessTest, RevivePointsAddBlocksOnTopAndFiveStayLive) {
    ToMainMenu();
    gm()->isTutorialActive = false;
    ToRunning();
    for (int passed = 1; passed <= 6; ++passed) {
        SCOPED_TRACE(passed);
        GameObject& block =
            *generator().InstantiatedLevelBlocks[static_cast<size_t>(std::min(passed - 1, 2))];
        Hold({0, ReviveY(block)});
        EXPECT_EQ(generator().InstantiatedLevelBlocks.size(),
                  static_cast<size_t>(std::min(3 + passed, 5)));
        EXPECT_FLOAT_EQ(Heights().back(), 23 + 30.f * static_cast<float>(2 + passed));
        EXPECT_NEAR(player().restartY, ReviveY(block), 0.01f);
    }
}

TEST_F(EndlessTest, TheTutorialEndsInItsSecondBlockWhichAsksForABlockToo) {
    ToRunning();
    GameObject& second = *generator().InstantiatedLevelBlocks[1];
    Hold({0, second.transform().Position().y - 14.f});  // just inside, below its revive line
    EXPECT_FALSE(gm()->isTutorialActive);
    EXPECT_EQ(second.Tag(), "Untagged");
    EXPECT_EQ(generator().InstantiatedLevelBlocks.size(), 4u);
}

TEST_F(EndlessTest, TheMenuClearsTheWorldAndARestartLaysItOutAgain) {
    ToRunning();
    Hold({0, ReviveY(*generator().InstantiatedLevelBlocks[0])});
    ASSERT_EQ(generator().InstantiatedLevelBlocks.size(), 4u);
    // A restart starts again from height 23 with three new blocks.
    std::vector<GameObject*> old = generator().InstantiatedLevelBlocks;
    gm()->RestartGame();
    EXPECT_EQ(Heights(), (std::vector<float>{23, 53, 83}));
    for (GameObject* b : old) EXPECT_TRUE(b->IsPendingRemoval());
    Frames(2);
    // The menu clears it all.
    const int withWorld = scene().ObjectCount();
    gm()->BackToMainMenu();
    Frames(2);
    EXPECT_TRUE(generator().InstantiatedLevelBlocks.empty());
    EXPECT_LT(scene().ObjectCount(), withWorld);
    EXPECT_FLOAT_EQ(generator().newBlockY, 23);
}

TEST_F(EndlessTest, BumpingATurtleSavesItAndItFollowsThePlankton) {
    ToRunning();
    gm()->turtleInfoDisplayed = true;  // the hint's dialog would stop the clock
    TurtleHandler* turtle =
        generator().InstantiatedLevelBlocks[0]->GetComponentInChildren<TurtleHandler>();
    ASSERT_NE(turtle, nullptr);  // design 1's turtle
    const Vec2 t = turtle->transform().Position().xy();
    const int score = gm()->CurrentScore;
    player().transform().SetPosition({t.x, t.y - 1.2f, 0});
    player()._rig->SetVelocity({0, 6});
    for (int i = 0; i < 60 && turtle->state == 0; ++i) Frames(1);
    ASSERT_EQ(turtle->state, 1);
    EXPECT_EQ(gm()->CurrentTurtles, 1);
    EXPECT_EQ(gm()->CurrentScore, score + 1);
    EXPECT_EQ(turtle->gameObject().Parent()->Parent(), nullptr);  // its group left the block
    // It keeps close to the plankton.
    Hold({t.x + 2, t.y + 3}, 60);
    EXPECT_LT((turtle->transform().Position().xy() - player().transform().Position().xy()).Length(),
              1.2f);
}

class EndlessSaveTest : public GameFixture {
protected:
    void SetUp() override {}
};

TEST_F(EndlessSaveTest, TheColourIdsAreLoadedIntoAndSavedFromCustomizationManager) {
    GameData d = ReturningPlayer();
    d.CurrentPlayerColorId = 3;
    d.CurrentPlayerTrailId = 2;
    d.CurrentBackColorId = 0;
    BootWith(d);
    Frames(2);
    CustomizationManager* cm = CustomizationManager::Instance();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->CurrentPlayerColorId, 3);
    EXPECT_EQ(cm->CurrentPlayerTrailId, 2);
    EXPECT_EQ(cm->CurrentBackgroundColorId, 0);
    cm->CurrentPlayerTrailId = 1;
    gm()->SaveGameData();
    SaveFiles::Loaded<GameData> saved = SaveFiles(dataDir).LoadGameData();
    ASSERT_EQ(saved.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(saved.record.CurrentPlayerColorId, 3);
    EXPECT_EQ(saved.record.CurrentPlayerTrailId, 1);
    EXPECT_EQ(saved.record.CurrentBackColorId, 0);
}

TEST_F(EndlessSaveTest, ABackgroundIdOutsideTheCatalogueFallsBackToTheFirstScheme) {
    GameData d = ReturningPlayer();
    d.CurrentBackColorId = 41;  // a catalogue shortened since the save
    BootWith(d);
    Frames(2);
    CustomizationManager* cm = CustomizationManager::Instance();
    EXPECT_EQ(cm->CurrentBackgroundColorId, 0);
    EXPECT_EQ(cm->CurrentLevelMainColor, cm->Catalogue().levelMainColors[0]);
}

}  // namespace
