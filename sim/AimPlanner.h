#pragma once
#include <vector>
#include "sim/DashBody.h"

#include "engine/math/Vec2.h"

class FloatingToxicWaste;
class PredatorHandler;
class TurtleHandler;
namespace engine {
class Collider;
class Scene;
}  // namespace engine

namespace nerivo {

// The bot's eyes: before each dash it tries a fan of aims, follows each one's path through the
// water (drag, weak gravity, bounces off walls and rocks found by raycasts), and scores it:
// height gained and turtles met, against the closest pass by toxic waste, predators and
// falling rocks (where they will be by then) and the bottom of the view. It may also decide to
// wait, while a predator is about to charge or when every aim is too dangerous.
class AimPlanner {
public:
    struct Aim {
        bool dash = false;       // false: wait and look again shortly
        engine::Vec2 direction;  // unit
        float length = 0;        // of the aim vector, 0.5 to 4
    };

    // Picks the next dash from the world as it is now; jitter (0..1) varies close choices.
    Aim Choose(engine::Scene& scene, float jitter);

private:
    // Something deadly, where it is now and how it moves.
    struct Hazard {
        engine::Vec2 position, velocity;
        float gravity = 0;  // downward acceleration (falling rocks)
        float radius = 0;
        // A patrol: it turns at lo and hi on one axis (0 x, 1 y; -1 none).
        int axis = -1;
        float lo = 0, hi = 0;
    };
    // Where a hazard will be after t seconds.
    static engine::Vec2 Predict(const Hazard& h, float t);
    // A band of height a predator is about to charge through, and until when.
    struct Charge {
        float y;
        float until;
    };
    // A mushroom's cap: where it throws the plankton, which way, from how close.
    struct Mushroom {
        engine::Vec2 cap, up;
        float reach;
    };
    struct Path {
        float score;
        bool deadly;
    };

    void Look(engine::Scene& scene);
    void Patrol(const FloatingToxicWaste& f, Hazard& h) const;
    Path Follow(engine::Scene& scene, engine::Vec2 start, engine::Vec2 velocity) const;

    // Scratch lists kept from look to look.
    std::vector<engine::Collider*> colliders_;
    std::vector<PredatorHandler*> predators_;
    std::vector<TurtleHandler*> turtlesFound_;
    std::vector<Hazard> hazards_;
    std::vector<Charge> charges_;
    std::vector<engine::Vec2> turtles_;
    std::vector<Mushroom> mushrooms_;
    float bestY_ = -1e9f;
    double stuckSince_ = 0;
    DashBody body_;
};

}  // namespace nerivo
