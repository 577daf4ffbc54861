#pragma once
#include <array>
#include <vector>
#include "sim/DashBody.h"

#include "engine/math/Vec2.h"
#include "sim/AimPlanner.h"

class PortalHandler;
namespace engine {
class Scene;
}

namespace nerivo {

// The bot's eyes in the gate run: it predicts the gates ahead (bob, slide with its
// turn-around, turning) over the next seconds, follows a fan of aims through the water and
// picks the one that enters the next gate, soonest after the dash and with the most climb
// left beyond it, so that the same dash may go on through the gate that appears above (a
// combo; two gates that line up already are both aimed for). It never dashes while its
// momentum carries it into a gate (the dash would end the combo), waits out its climb to get
// closer first, and with the dash spent it waits.
class GatePlanner {
public:
    // Picks the next dash; jitter (0..1) varies close choices.
    AimPlanner::Aim Choose(engine::Scene& scene, float jitter);

    // A gate's place at a time ahead: its centre, its angle (degrees) and how wide the way
    // through it is.
    struct GatePose {
        engine::Vec2 centre;
        float angle = 0;
    };
    // The poses of a gate every `step` seconds for `count` steps from now, as its own motion
    // will take it (the same rules, stepped the same way).
    static void Predict(const PortalHandler& gate, double now, float halfWidth, float step,
                        int count, std::vector<GatePose>& out);
    // Whether the plankton at p is inside the gate's way through at that pose, with a margin.
    static bool Inside(engine::Vec2 p, const GatePose& pose, float halfSpan, float halfHeight);

private:
    struct Result {
        int gates = 0;         // gates entered in order, 0 to 2
        float firstAt = 1e9f;  // when the first is entered
        float apex = -1e9f;    // the highest point of the climb
        float miss = 1e9f;     // how far it passed from the first gate's middle
        bool deadly = false;   // below the view before entering any
    };
    Result Follow(engine::Vec2 p, engine::Vec2 v) const;

    std::array<std::vector<GatePose>, 2> poses_;
    int gateCount_ = 0;
    float halfSpan_ = 1.3f, halfHeight_ = 0.45f;
    DashBody body_;
};

}  // namespace nerivo
