// The bot plays the real game headless: it scores, and a seed replays the same run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Scene.h"
#include "player/CameraHandler.h"
#include "sim/Simulator.h"

namespace {

// `restyle`, when given, changes the looks of the built scene before the run starts.
std::string Play(unsigned long long seed, double seconds,
                 const std::function<void(engine::Scene&)>& restyle = {}) {
    nerivo::SimOptions o;
    o.autoplay = true;
    o.seed = seed;
    o.seconds = seconds;
    nerivo::Simulator sim(o);
    std::string error;
    EXPECT_TRUE(sim.Init(error)) << error;
    if (restyle) restyle(sim.scene());
    EXPECT_TRUE(sim.Run(error)) << error;
    return sim.Summary();
}

int Score(const std::string& summary) {
    auto at = summary.find("\"score\":");
    return at == std::string::npos ? -1 : std::stoi(summary.substr(at + 8));
}

TEST(AutoPlay, TwoMinutesScoreAndTheSameSeedGivesTheSameRun) {
    std::string a = Play(7, 120), b = Play(7, 120);
    EXPECT_EQ(a, b);
    EXPECT_GT(Score(a), 0) << a;
    EXPECT_NE(a.find("\"mode\":\"Endless\""), std::string::npos);
}

TEST(AutoPlay, AChangeOfLooksAloneReplaysTheSameRun) {
    // Every particle system of the scene emits more and differently (the plankton's glow
    // from 10 to 11 a second among them): more looks draws, the same game.
    auto restyle = [](engine::Scene& scene) {
        int changed = 0;
        for (engine::Renderer* r : scene.Renderers())
            if (auto* ps = dynamic_cast<engine::ParticleSystem*>(r)) {
                ps->rateOverTime += 1;
                ps->startSize = {ps->startSize.min, ps->startSize.max * 1.1f + 0.01f};
                ++changed;
            }
        ASSERT_GT(changed, 0);
    };
    EXPECT_EQ(Play(7, 120, restyle), Play(7, 120));
}

// Shakes the camera now and then (at the same frames in every run) and, in a restyled build,
// draws from the looks stream every frame: the camera bounds the play, so its shakes must
// come out the same however many cosmetic draws came before them.
class ShakesAndLooksDraws : public engine::Component {
public:
    NERIVO_COMPONENT(ShakesAndLooksDraws)
    CameraHandler* camera = nullptr;
    bool extraLooksDraws = false;
    int frames = 0;
    double* cameraY = nullptr;  // where the camera's height is written each frame
    void Update() override {
        if (extraLooksDraws)
            for (int i = 0; i < 3; ++i) (void)engine::LooksRandom::Next();
        if (++frames % 120 == 0) camera->Shake();
        *cameraY = camera->transform().Position().y;
    }
};

TEST(AutoPlay, CameraShakesPlayTheSameWhateverTheLooksDraw) {
    auto run = [](bool extra, double& cameraY) {
        return Play(3, 60, [&](engine::Scene& scene) {
            CameraHandler* camera = nullptr;
            for (engine::GameObject* root : scene.Roots())
                if (!camera) camera = root->GetComponentInChildren<CameraHandler>();
            ASSERT_NE(camera, nullptr);
            auto& probe = scene.CreateObject("ShakeProbe").AddComponent<ShakesAndLooksDraws>();
            probe.camera = camera;
            probe.extraLooksDraws = extra;
            probe.cameraY = &cameraY;
        });
    };
    double plainY = 0, restyledY = 0;
    const std::string plain = run(false, plainY);
    const std::string restyled = run(true, restyledY);
    EXPECT_EQ(plain, restyled);
    EXPECT_EQ(plainY, restyledY);
}

}  // namespace

#include <filesystem>

#include "core/GameManager.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/PlayerHandler.h"
#include "progression/ChallengeManager.h"

namespace {

TEST(AutoPlay, TheProgressFileWrittenAtAGameOverHoldsTheRunsBadgesAndChallenges) {
    std::string dir = engine::Paths::MakeTempDir("nerivo-autoplay-");
    ASSERT_FALSE(dir.empty());
    {
        nerivo::SimOptions o;
        o.autoplay = true;
        o.seed = 11;
        o.seconds = 40;
        o.dataDir = dir;
        nerivo::Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        ASSERT_TRUE(sim.Run(error)) << error;
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        for (int i = 0; i < 600 && gm->CurrentGameState() != GameState::RUNNING; ++i)
            ASSERT_TRUE(sim.Step(error)) << error;
        ASSERT_EQ(gm->CurrentGameState(), GameState::RUNNING);
        // The plankton falls through the bottom of the view: the real death, which saves.
        engine::Transform& t = gm->_player->transform();
        float bottom = sim.scene().MainCamera()->transform().Position().y - gm->screenSize.y;
        t.SetPosition({0, bottom - 0.6f, 0});
        for (int i = 0; i < 10 && gm->CurrentGameState() == GameState::RUNNING; ++i)
            ASSERT_TRUE(sim.Step(error)) << error;
        ASSERT_EQ(gm->CurrentGameState(), GameState::GAMEOVER);

        SaveFiles::Loaded<GameData> saved = SaveFiles(dir).LoadGameData();
        ASSERT_EQ(saved.status, SaveFiles::Status::Loaded);
        EXPECT_EQ(saved.record.Badges, gm->Badges);  // the death badge included
        EXPECT_EQ(saved.record.TotalScore, gm->TotalScore);
        ASSERT_TRUE(saved.record.Challenges.has_value());
        EXPECT_EQ(saved.record.Challenges->ActiveChallenges,
                  ChallengeManager::Instance()->activeChallenges);
        int dashes = 0, deaths = 0;
        for (const Badge& b : saved.record.Badges) {
            if (b.Type == BadgeType::DASH) dashes = b.Current;
            if (b.Type == BadgeType::DEATH) deaths = b.Current;
        }
        EXPECT_GT(dashes, 0);
        EXPECT_GE(deaths, 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
