#pragma once
#include "core/GameClock.h"

namespace engine {
class Scene;
}

namespace nerivo {

// What the bots foresee a dash with: how the plankton flies between dashes (followed at the
// physics step, so far ahead, with its size, its bounce off the screen's sides and its gravity
// scale), and the view it must stay in with its mass, drag and dash power, read afresh before
// each plan.
struct DashBody {
    static constexpr float kStep = GameClock::kStep;  // the physics step paths are followed in
    static constexpr float kHorizon = 2.4f;           // seconds of path looked at
    static constexpr float kPlankton = 0.3f;          // the plankton's radius
    static constexpr float kBounce = 0.6f;            // its restitution off the screen's sides
    static constexpr float kDashGravity = 0.2f;       // its gravity scale between dashes

    float halfWidth = 5, viewBottom = 0, mass = 0.1f, drag = 2.5f, power = 100;

    // Reads the view and the plankton of the running game (the game manager's player).
    void Read(engine::Scene& scene);
};

}  // namespace nerivo
