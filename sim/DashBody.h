#pragma once
#include "core/GameClock.h"
#include "engine/math/Vec2.h"

namespace engine {
class Scene;
}

namespace nerivo {

// How the plankton flies between dashes, as the bots foresee it: followed at the physics
// step, so far ahead, with its size, its bounce off the screen's sides and its gravity scale.
namespace flight {
inline constexpr float kStep = GameClock::kStep;  // the physics step paths are followed in
inline constexpr float kHorizon = 2.4f;           // seconds of path looked at
inline constexpr float kPlankton = 0.3f;          // the plankton's radius
inline constexpr float kBounce = 0.6f;            // its restitution off the screen's sides
inline constexpr float kDashGravity = 0.2f;       // its gravity scale between dashes
}  // namespace flight

// The view the plankton must stay in and its mass, drag and dash power, read afresh before
// each plan.
struct DashBody {
    float halfWidth = 5, viewBottom = 0, mass = 0.1f, drag = 2.5f, power = 100;

    // Reads the view and the plankton of the running game (the game manager's player).
    void Read(engine::Scene& scene);
    // One physics step of flight from p: gravity and drag on v, the move, and a bounce off
    // the screen's sides. Returns where the plankton gets to.
    engine::Vec2 Fly(engine::Vec2 p, engine::Vec2& v) const;
};

}  // namespace nerivo
