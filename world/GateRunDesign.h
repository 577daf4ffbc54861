#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

// The tunable content of the gate run, read from assets/gaterun/gaterun.txt: how a gate
// looks and moves, the colours it may take, and the background pieces.
struct GateRunDesign {
    // The gate: square size, the squares' spin (degrees per second), the glow around each
    // square, the light between them and the height of the trigger the plankton must enter.
    float squareSize = 0.7f;
    float squareSpin = 60.f;
    float glowSize = 2.4f;
    float beamWidth = 0.45f;
    float triggerHeight = 0.9f;
    // The gate's motion.
    float amplitude = 0.1f;
    float frequency = 1.f;
    float slideSpeed = 5.f;
    float turnSpeed = 10.f;
    // The plankton's drag in the water during a gate run: lighter than in Endless, so that one
    // dash carries it through two gates half a screen apart (a combo).
    float planktonDrag = 1.4f;
    // Bright colours a gate may take (the one farthest from the scheme's main colour).
    std::vector<engine::Color> colors;

    // A background piece: one of the painted kinds, drawn width x height world units.
    struct Piece {
        std::string kind;
        float width = 0, height = 0;
        int line = 0;
    };
    std::vector<Piece> pieces;
};
