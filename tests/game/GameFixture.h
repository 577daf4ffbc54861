#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/SaveFiles.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/PlayerHandler.h"
#include "progression/BadgesManager.h"
#include "sim/Simulator.h"
#include "ui/UIManager.h"

// The real game scene, headless, stepped by hand at 60 frames a second.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    ~GameFixture() override {
        sim.reset();
        std::error_code ec;
        if (!ownDataDir_.empty()) std::filesystem::remove_all(ownDataDir_, ec);
    }

    void Boot(int width = 540, int height = 960) {
        nerivo::SimOptions o;
        o.seconds = 0;
        o.screenWidth = width;
        o.screenHeight = height;
        if (!dataDir.empty()) o.dataDir = dataDir;
        o.date = date;
        o.ads = ads;
        o.houseVideos = houseVideos;
        sim = std::make_unique<nerivo::Simulator>(o);
        std::string error;
        ASSERT_TRUE(sim->Init(error)) << error;
    }

    // A returning player's progress record: no progress, the badges made.
    static GameData ReturningPlayer() {
        GameData d;
        d.Badges = BadgesManager().CreateEmptyBadges();
        return d;
    }
    // Boots on a data folder of the fixture's own (removed with it) that holds `record`.
    void BootWith(const GameData& record) {
        dataDir = ownDataDir_ = engine::Paths::MakeTempDir("nerivo-record-");
        ASSERT_FALSE(dataDir.empty());
        ASSERT_TRUE(SaveFiles(dataDir).SaveGameData(record));
        Boot();
    }

    // Runs frames of 1/60 s.
    void Frames(int n) {
        std::string error;
        for (int i = 0; i < n; ++i) ASSERT_TRUE(sim->Step(error)) << error;
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Runs until the main menu (start-up sequence done and the screen measured).
    void ToMainMenu() {
        for (int i = 0; i < 600 && (gm()->CurrentGameState() != GameState::MAINMENU ||
                                    scene().clock().Time() < 1.1);
             ++i)
            Frames(1);
        ASSERT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    }
    // Into PRERUN, then the first cast makes RUNNING.
    void ToPrerun() {
        ToMainMenu();
        gm()->StartGame();
        ASSERT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
    }

    engine::Scene& scene() { return sim->scene(); }
    GameManager* gm() { return GameManager::Instance(); }
    UIManager* ui() { return UIManager::Instance(); }
    PlayerHandler& player() { return *gm()->_player; }
    engine::Camera& camera() { return *scene().MainCamera(); }

    // Pointer input in viewport units (0..1, origin bottom-left).
    engine::Vec2 Screen(float vx, float vy) {
        engine::Vec2 s = scene().ScreenSize();
        return {vx * s.x, vy * s.y};
    }
    // Pointer input at a world point.
    engine::Vec2 ScreenOf(engine::Vec2 world) {
        engine::Vec3 p = camera().WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    void PressWorld(engine::Vec2 w) { scene().input().FeedDown(ScreenOf(w)); }
    void MoveWorld(engine::Vec2 w) { scene().input().FeedMove(ScreenOf(w)); }
    void Release() { scene().input().FeedUp(scene().input().PointerPosition()); }

    std::string dataDir;                        // empty: a fresh temporary folder
    std::optional<engine::LocalDateTime> date;  // the day the game starts on
    ScriptedAdSdk::Behaviour ads = ScriptedAdSdk::Behaviour::Ready;  // the ad service's answers
    bool houseVideos = false;  // the desktop's house videos instead
    std::unique_ptr<nerivo::Simulator> sim;

private:
    std::string ownDataDir_;
};
