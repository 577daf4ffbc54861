#pragma once
// A small scene holding the managers the progression talks to, with the progress file going to
// a fresh temporary folder. No frame is run, so GameManager's start-up (file loading, splash)
// never happens: each test sets the state it needs.

#include <filesystem>
#include <optional>
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeCatalogue.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

namespace progression_test {

class ProgressionScene {
public:
    explicit ProgressionScene(std::uint64_t seed = 7) {
        engine::Random::Seed(seed);
        dir = engine::Paths::MakeTempDir("nerivo-progression-");
        engine::Paths::SetPersistentDataPath(dir);
        engine::GameObject& o = scene.CreateObject("Managers");
        gm = &o.AddComponent<GameManager>();
        ui = &o.AddComponent<UIManager>();
        cm = &o.AddComponent<ChallengeManager>();
        bm = &o.AddComponent<BadgesManager>();
        custom = &o.AddComponent<CustomizationManager>();
        audio = &o.AddComponent<AudioManager>();  // no sources: every sound is silent
    }
    ~ProgressionScene() {
        scene.Clear();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    ProgressionScene(const ProgressionScene&) = delete;
    ProgressionScene& operator=(const ProgressionScene&) = delete;

    // The progress file as it is on disk now, or nullopt when there is none.
    std::optional<GameData> SavedFile() const {
        SaveFiles::Loaded<GameData> l = SaveFiles(dir).LoadGameData();
        if (l.status != SaveFiles::Status::Loaded) return std::nullopt;
        return l.record;
    }
    void DeleteSavedFile() const { SaveFiles(dir).DeleteGameData(); }

    // The one-run flag the template of a kind carries.
    static bool OneRun(ChallengeType t) {
        for (const ChallengeCatalogue::Template& tp : ChallengeCatalogue::Templates())
            if (tp.type == t) return tp.isOneRun;
        return false;
    }

    // Sets the three active rows to fresh challenges of these kinds at the current level.
    void SetRows(ChallengeType a, ChallengeType b, ChallengeType c) {
        cm->activeChallenges.clear();
        for (ChallengeType t : {a, b, c}) {
            Challenge ch{t, "", 0, 0, OneRun(t), false};
            cm->SetChallengeDescriptionAndRequiredValue(ch);
            cm->activeChallenges.push_back(ch);
        }
    }

    engine::Scene scene;
    std::string dir;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    ChallengeManager* cm = nullptr;
    BadgesManager* bm = nullptr;
    CustomizationManager* custom = nullptr;
    AudioManager* audio = nullptr;
};

// The whole game scene, started headless on a pinned date with its files in a fresh folder
// (optionally holding a progress file written beforehand).
class GameRun {
public:
    explicit GameRun(const std::optional<GameData>& progress = std::nullopt) {
        engine::Random::Seed(1);
        dir = engine::Paths::MakeTempDir("nerivo-progression-run-");
        engine::Paths::SetPersistentDataPath(dir);
        engine::WallClock::SetSimulatedStart({2026, 5, 14, 10, 0, 0});
        if (progress) SaveFiles(dir).SaveGameData(*progress);
        nerivo::GameScene::Build(scene);
    }
    ~GameRun() {
        scene.Clear();
        engine::WallClock::UseSystemClock();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs frames of 1/fps real seconds until `seconds` have passed since the start.
    void RunUntil(double seconds, int fps = 20) {
        const double dt = 1.0 / fps;
        while (elapsed + dt / 2 < seconds) {
            scene.Frame(static_cast<float>(dt));
            engine::WallClock::Advance(dt);
            elapsed += dt;
        }
    }
    std::optional<GameData> SavedFile() const {
        SaveFiles::Loaded<GameData> l = SaveFiles(dir).LoadGameData();
        if (l.status != SaveFiles::Status::Loaded) return std::nullopt;
        return l.record;
    }
    // The badge of a type in a list, or nullptr.
    static Badge* Find(std::vector<Badge>& badges, BadgeType type) {
        for (Badge& b : badges)
            if (b.Type == type) return &b;
        return nullptr;
    }

    engine::Scene scene;
    std::string dir;
    double elapsed = 0;
};

}  // namespace progression_test
