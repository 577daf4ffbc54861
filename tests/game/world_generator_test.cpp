// The Endless generator's rules, with small lists of plain templates.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../common/NonNull.h"
#include "world/LevelGenerator.h"
#include "world_fixture.h"

namespace {

using engine::GameObject;

class GeneratorTest : public ::testing::Test {
protected:
    // Lists of templates named prefix0, prefix1, ...
    std::vector<GameObject*> Templates(const std::string& prefix, int n) {
        std::vector<GameObject*> v;
        for (int i = 0; i < n; ++i)
            v.push_back(&w.scene.CreateTemplate(prefix + std::to_string(i)));
        return v;
    }
    // A generator with these lists (filled before it wakes, as the game does).
    LevelGenerator& Generator(int full, int easy, int superEasy) {
        GameObject& o = w.scene.CreateObject("LevelGenerator");
        o.SetActive(false);
        auto& g = o.AddComponent<LevelGenerator>();
        g.levelBlockTemplates = Templates("F", full);
        g.easyLevelBlockTemplates = Templates("E", easy);
        g.superEasyLevelBlockTemplates = Templates("S", superEasy);
        o.SetActive(true);
        return g;
    }
    std::vector<std::string> LiveNames(const LevelGenerator& g) {
        std::vector<std::string> v;
        for (GameObject* b : g.InstantiatedLevelBlocks) v.push_back(b->Name());
        return v;
    }
    void SetGamesPlayed(int n) { NonNull(w.FindBadge(BadgeType::GAMESPLAYED)).Current = n; }

    world_test::WorldScene w;
};

TEST_F(GeneratorTest, SingleTemplateBatchesDrawWithoutRedrawsAndRefillAtOnce) {
    LevelGenerator& g = Generator(1, 1, 1);
    g.Clean();
    ASSERT_EQ(g.currentBatch.size(), 1u);
    EXPECT_EQ(g.currentBatch[0]->Name(), "E0");
    g._lastGeneratedBlockIndex = 0;  // the only position: it must be taken all the same
    g.GenerateBlock();
    EXPECT_EQ(LiveNames(g), (std::vector<std::string>{"E0"}));
    // The last template taken: the full list is there at once, before any further draw.
    ASSERT_EQ(g.currentBatch.size(), 1u);
    EXPECT_EQ(g.currentBatch[0]->Name(), "F0");
    g.GenerateBlock();
    EXPECT_EQ(LiveNames(g), (std::vector<std::string>{"E0", "F0"}));
    ASSERT_EQ(g.currentBatch.size(), 1u);
    EXPECT_EQ(g.currentBatch[0]->Name(), "F0");
}

TEST_F(GeneratorTest, NoTwoDrawsInARowUseTheSameBatchPositionAlsoAcrossARefill) {
    // A batch's last draw always takes position 0 (one template left), so after a refill the
    // first draw must come from another position: the list's first template never opens a
    // batch. Within a batch, draws never repeat a template.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        LevelGenerator& g = Generator(3, 3, 3);
        g.Clean();
        std::vector<std::string> drawn;
        for (int i = 0; i < 3 * 8; ++i) {
            const size_t before = g.currentBatch.size();
            const int last = g._lastGeneratedBlockIndex;
            g.GenerateBlock();
            drawn.push_back(g.InstantiatedLevelBlocks.back()->Name());
            if (before > 1) {
                ASSERT_NE(g._lastGeneratedBlockIndex, last) << "seed " << seed;
            }
        }
        for (size_t batch = 0; batch < drawn.size() / 3; ++batch) {
            std::set<std::string> names(drawn.begin() + static_cast<long>(batch * 3),
                                        drawn.begin() + static_cast<long>(batch * 3 + 3));
            EXPECT_EQ(names.size(), 3u) << "seed " << seed << " batch " << batch;
            if (batch > 0) {
                EXPECT_NE(drawn[batch * 3], "F0") << "seed " << seed << " batch " << batch;
            }
        }
        w.scene.Remove(g.gameObject());
    }
}

TEST_F(GeneratorTest, ANormalRunGoesThroughTheEasyListThenTheFullList) {
    LevelGenerator& g = Generator(4, 3, 3);
    g.CleanGeneration();
    for (int i = 0; i < 4; ++i) g.GenerateBlock();
    std::vector<std::string> all;
    for (GameObject* b : g.InstantiatedLevelBlocks) all.push_back(b->Name());
    // Five live: the first two went; the others are E?, then F?.
    std::multiset<char> kinds;
    for (const std::string& n : all) kinds.insert(n[0]);
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(kinds.count('E'), 1u);  // the third easy block (the first two were removed)
    EXPECT_EQ(kinds.count('F'), 4u);
    EXPECT_EQ(kinds.count('S'), 0u);
}

TEST_F(GeneratorTest, ASuperEasyRunDrawsTheSuperEasyListThenTheEasyListNeverTheFull) {
    w.gm->SuperEasyMode = true;
    LevelGenerator& g = Generator(3, 3, 3);
    g.CleanGeneration();
    std::vector<char> kinds;
    for (GameObject* b : g.InstantiatedLevelBlocks) kinds.push_back(b->Name()[0]);
    EXPECT_EQ(kinds, (std::vector<char>{'S', 'S', 'S'}));
    for (int i = 0; i < 9; ++i) {
        g.GenerateBlock();
        EXPECT_EQ(g.InstantiatedLevelBlocks.back()->Name()[0], 'E');
    }
}

TEST_F(GeneratorTest, TheTutorialTakesTheFirstTwoTemplatesInOrderAndTagsOnlyTheSecond) {
    struct Case {
        bool superEasy;
        char list;
    } cases[] = {{false, 'E'}, {true, 'S'}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(1, c.list) + " seed " + std::to_string(seed));
            engine::Random::Seed(seed);
            w.gm->SuperEasyMode = c.superEasy;
            w.gm->isTutorialActive = true;
            LevelGenerator& g = Generator(4, 4, 4);
            g.CleanGeneration();
            ASSERT_EQ(g.InstantiatedLevelBlocks.size(), 3u);
            const std::string first(1, c.list), second = first + "1";
            EXPECT_EQ(g.InstantiatedLevelBlocks[0]->Name(), first + "0");
            EXPECT_EQ(g.InstantiatedLevelBlocks[1]->Name(), second);
            const std::string third = g.InstantiatedLevelBlocks[2]->Name();
            EXPECT_TRUE(third == first + "2" || third == first + "3") << third;
            EXPECT_EQ(g.InstantiatedLevelBlocks[0]->Tag(), "Untagged");
            EXPECT_EQ(g.InstantiatedLevelBlocks[1]->Tag(), "ToxicTutorial");
            EXPECT_EQ(g.InstantiatedLevelBlocks[2]->Tag(), "Untagged");
            w.scene.Remove(g.gameObject());
        }
    }
}

TEST_F(GeneratorTest, BlocksSitThirtyUnitsApartFromTwentyThreeAndFiveStayLive) {
    LevelGenerator& g = Generator(6, 3, 3);
    g.CleanGeneration();
    EXPECT_EQ(g.InstantiatedLevelBlocks.size(), 3u);
    EXPECT_EQ(g.singleBlockGeneratedCount, 0);
    std::vector<GameObject*> removed;
    for (int i = 1; i <= 6; ++i) {
        GameObject* oldest = g.InstantiatedLevelBlocks.front();
        g.GenerateBlock();
        // From the third single addition on, each one removes the oldest.
        EXPECT_EQ(g.InstantiatedLevelBlocks.size(), static_cast<size_t>(std::min(3 + i, 5))) << i;
        EXPECT_EQ(oldest->IsPendingRemoval(), i >= 3) << i;
        if (i >= 3) {
            EXPECT_NE(g.InstantiatedLevelBlocks.front(), oldest);
        }
    }
    // Nine blocks placed in all: the live ones are the last five, at 143 to 263.
    float y = 23 + 30 * 4;
    for (GameObject* b : g.InstantiatedLevelBlocks) {
        EXPECT_FLOAT_EQ(b->transform().LocalPosition().y, y);
        EXPECT_FLOAT_EQ(b->transform().LocalPosition().x, 0);
        EXPECT_EQ(b->Parent(), &g.gameObject());
        y += 30;
    }
    EXPECT_FLOAT_EQ(g.newBlockY, 23 + 30 * 9);
}

TEST_F(GeneratorTest, CleanRemovesEveryBlockAndStartsTheFirstBatchAgain) {
    LevelGenerator& g = Generator(4, 3, 3);
    g.CleanGeneration();
    g.GenerateBlock();
    std::vector<GameObject*> live = g.InstantiatedLevelBlocks;
    g.Clean();
    for (GameObject* b : live) EXPECT_TRUE(b->IsPendingRemoval());
    EXPECT_TRUE(g.InstantiatedLevelBlocks.empty());
    EXPECT_FLOAT_EQ(g.newBlockY, 23);
    EXPECT_EQ(g.singleBlockGeneratedCount, 0);
    ASSERT_EQ(g.currentBatch.size(), 3u);
    EXPECT_EQ(g.currentBatch[0]->Name(), "E0");
}

TEST_F(GeneratorTest, TheThirdSingleBlockStepsTheDifficultyOncePerRunAfterFiveGames) {
    struct Case {
        int gamesPlayed;
        int stepsExpected;
    } cases[] = {{5, 0}, {6, 1}, {40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamesPlayed);
        LevelGenerator& g = Generator(6, 3, 3);
        SetGamesPlayed(c.gamesPlayed);
        w.gm->isPlayingEndless = true;
        w.gm->SuperEasyMode = false;
        w.gm->GameDifficulty = 1;
        g.CleanGeneration();
        g.GenerateBlock();
        g.GenerateBlock();
        EXPECT_EQ(w.gm->GameDifficulty, 1);
        g.GenerateBlock();  // the third
        EXPECT_EQ(w.gm->GameDifficulty, 1 + c.stepsExpected);
        for (int i = 0; i < 5; ++i) g.GenerateBlock();
        EXPECT_EQ(w.gm->GameDifficulty, 1 + c.stepsExpected);
        // The next run may step again.
        w.gm->GameDifficulty = 1;
        g.CleanGeneration();
        for (int i = 0; i < 3; ++i) g.GenerateBlock();
        EXPECT_EQ(w.gm->GameDifficulty, 1 + c.stepsExpected);
        w.scene.Remove(g.gameObject());
    }
}

TEST_F(GeneratorTest, TheDifficultyStepKeepsToTheLimitsOfIncreaseDifficulty) {
    LevelGenerator& g = Generator(6, 3, 3);
    SetGamesPlayed(9);
    w.gm->isPlayingEndless = true;
    w.gm->GameDifficulty = w.gm->_maxDifficulty;  // already at the top
    g.CleanGeneration();
    for (int i = 0; i < 3; ++i) g.GenerateBlock();
    EXPECT_EQ(w.gm->GameDifficulty, w.gm->_maxDifficulty);
    // Super-easy runs never step.
    w.gm->SuperEasyMode = true;
    w.gm->GameDifficulty = 1;
    g.CleanGeneration();
    for (int i = 0; i < 3; ++i) g.GenerateBlock();
    EXPECT_EQ(w.gm->GameDifficulty, 1);
}

TEST_F(GeneratorTest, NoTemplateHasMoreCopiesOutAtOnceThanItsBound) {
    // Copies out count those still going at the frame's end: at a restart the last run's
    // blocks stay beside the new run's first three. Runs of every length, in both kinds of play,
    // with lists short enough for a template to come up several times within the live blocks.
    struct Lists {
        int full, easy, superEasy;
    };
    int most = 0;  // the most copies of one template seen out at once
    for (const Lists& l : {Lists{16, 4, 3}, Lists{5, 3, 2}, Lists{2, 1, 1}}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            engine::Random::Seed(seed);
            LevelGenerator& g = Generator(l.full, l.easy, l.superEasy);
            bool played[2] = {false, false};  // normal, super-easy: what was asked ahead so far
            auto count = [&](bool superEasy) {
                played[superEasy ? 1 : 0] = true;
                std::map<std::string, int> out;
                for (int i = 0; i < g.gameObject().ChildCount(); ++i)
                    ++out[g.gameObject().Child(i)->Name()];
                for (const auto& [name, n] : out) {
                    const GameObject* t = nullptr;
                    for (auto* list : {&g.levelBlockTemplates, &g.easyLevelBlockTemplates,
                                       &g.superEasyLevelBlockTemplates})
                        for (GameObject* c : *list)
                            if (c->Name() == name) t = c;
                    ASSERT_NE(t, nullptr);
                    int bound = 0;
                    for (int mode = 0; mode < 2; ++mode)
                        if (played[mode]) bound = std::max(bound, g.MostCopiesOf(t, mode == 1));
                    most = std::max(most, n);
                    EXPECT_LE(n, bound) << name << " lists " << l.full << "/" << l.easy << "/"
                                        << l.superEasy << " seed " << seed;
                }
            };
            for (int run = 0; run < 8; ++run) {
                const bool superEasy = (seed + static_cast<uint64_t>(run)) % 3 == 0;
                w.gm->SuperEasyMode = superEasy;
                g.CleanGeneration();
                count(superEasy);
                w.Steps(1);
                for (int b = 0; b < 3 + static_cast<int>(engine::Random::Range(0, 12)); ++b) {
                    g.GenerateBlock();
                    count(superEasy);
                    w.Steps(1);
                }
            }
            g.Clean();
            w.Steps(1);
        }
    }
    EXPECT_GE(most, 3);  // the short lists did bring templates back within the live blocks
}

}  // namespace
