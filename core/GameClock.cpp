/*
 * Sets a scene's time scale and physics step together, as one pair per speed.
 */
#include "core/GameClock.h"

#include "engine/scene/Clock.h"
#include "engine/scene/Scene.h"

void GameClock::Normal(engine::Scene& scene) {
    Set(scene, 1.f, kStep);
}

void GameClock::Aiming(engine::Scene& scene) {
    // 0.1 * 0.02 = 0.002 game seconds, still fifty steps a real second.
    Set(scene, kAimScale, kAimScale * kStep);
}

void GameClock::Frozen(engine::Scene& scene) {
    Set(scene, 0.f, 0.f);
}

void GameClock::Set(engine::Scene& scene, float scale, float step) {
    scene.clock().timeScale = scale;
    scene.clock().fixedDeltaTime = step;
}
