#pragma once
// A small scene for the world's objects: the managers they report to (registered, but kept
// from starting, so no file is read and no splash runs), the game's layers, a screen half
// width of 5.0625 (540 x 960 at orthographic size 9) and physics steps of 0.02 s on demand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeCatalogue.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

namespace world_test {

class WorldScene {
public:
    static constexpr float kHalfWidth = 5.0625f;

    explicit WorldScene(uint64_t seed = 3) {
        engine::Random::Seed(seed);
        dir = engine::Paths::MakeTempDir("nerivo-world-");
        engine::Paths::SetPersistentDataPath(dir);
        engine::Layers::Define(8, "Player");
        engine::Layers::Define(9, "Obstacle");
        engine::Layers::Define(10, "RockFall");
        engine::Layers::Define(11, "ScreenEdge");
        engine::GameObject& o = scene.CreateObject("Managers");
        gm = &Quiet(o.AddComponent<GameManager>());
        ui = &Quiet(o.AddComponent<UIManager>());
        cm = &Quiet(o.AddComponent<ChallengeManager>());
        bm = &Quiet(o.AddComponent<BadgesManager>());
        custom = &o.AddComponent<CustomizationManager>();
        custom->SetCatalogue(looks);
        audio = &o.AddComponent<AudioManager>();  // no sources: every sound is silent
        gm->screenSize = {kHalfWidth, 9.f};
        gm->Badges = bm->CreateEmptyBadges();
    }
    ~WorldScene() {
        scene.Clear();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    WorldScene(const WorldScene&) = delete;
    WorldScene& operator=(const WorldScene&) = delete;

    // Runs frames of one physics step each (0.02 s of game time).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0.02f);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    // The plankton as the world sees it: tagged "Player", a body with a small circle.
    engine::GameObject& Plankton(engine::Vec2 at) {
        engine::GameObject& p = scene.CreateObject("Player");
        p.SetTag("Player");
        p.SetLayer(engine::Layers::NameToLayer("Player"));
        p.transform().SetPosition({at.x, at.y, 0});
        auto& rig = p.AddComponent<engine::Rigidbody>();
        rig.SetGravityScale(0);
        rig.SetMass(0.1f);
        p.AddComponent<engine::CircleCollider>().SetRadius(0.3f);
        return p;
    }

    // The three active challenges, each of these kinds, fresh, with a value already counted.
    void Challenges(ChallengeType a, ChallengeType b, ChallengeType c, int startValue = 0) {
        cm->activeChallenges.clear();
        for (ChallengeType t : {a, b, c}) {
            bool oneRun = false;
            for (const ChallengeCatalogue::Template& tp : ChallengeCatalogue::Templates())
                if (tp.type == t) oneRun = tp.isOneRun;
            Challenge ch{t, "", 0, 0, oneRun, false};
            cm->SetChallengeDescriptionAndRequiredValue(ch);
            ch.RequiredValue = 1000;  // never completes in a test
            ch.CurrentValue = startValue;
            cm->activeChallenges.push_back(ch);
        }
    }
    int Progress(ChallengeType t) {
        Challenge* c = cm->FirstActive(t);
        return c ? c->CurrentValue : -1;
    }
    Badge* FindBadge(BadgeType t) {
        for (Badge& b : gm->Badges)
            if (b.Type == t) return &b;
        return nullptr;
    }

    // The looks the scene reads in place (one entry of each; tests may change them).
    CustomizationCatalogue looks = CustomizationCatalogue::Fallback();
    engine::Scene scene;
    std::string dir;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    ChallengeManager* cm = nullptr;
    BadgesManager* bm = nullptr;
    AudioManager* audio = nullptr;
    CustomizationManager* custom = nullptr;

private:
    // Registered (Awake ran) but never started.
    template <class T>
    static T& Quiet(T& c) {
        c.SetEnabled(false);
        return c;
    }
};

}  // namespace world_test
