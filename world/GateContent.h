#pragma once
#include "world/GateRunDesign.h"

class PortalGenerator;
class GaterunbackGenerator;
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// Puts the gate run into the scene: its pictures, the gate template (child 0 the gate with
// its squares, beams, explosions and trigger; child 1 the "Portal" line across the screen at
// the gate's height), a template per background piece (its sprite on the root, a
// "GaterunBackStartingPoint" line across the screen at its base) and the two generators.
class GateContent {
public:
    struct Built {
        PortalGenerator* portals = nullptr;
        GaterunbackGenerator* backs = nullptr;
    };
    // The generators stand at `originY`, the plankton's start height, so heights count from
    // where each run begins (the first gate 5 above it).
    static Built Build(engine::Scene& scene, const GateRunDesign& design, float originY);
    // The gate template alone (tests build gates with it).
    static engine::GameObject& BuildGateTemplate(engine::Scene& scene, const GateRunDesign& design);

    // How far the lines that the plankton crosses reach to each side.
    static constexpr float kLineWidth = 60.f;
    // The widest gate: squares' centres this far apart.
    static constexpr float kGateWidth = 4.f;
};
