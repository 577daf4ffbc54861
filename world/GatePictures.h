#pragma once
#include <string>

// The pictures of the gate run, painted by code at start-up: the gate's squares, their glow
// and the light between them, and the background pieces (kelp, rock arches, coral, sunken
// ruins, drifting jellies) in light greys with soft alpha, so that the scheme's main colour
// gives them their hue and they stay behind the gates. The pieces keep the middle of the
// screen open, where the gates are.
class GatePictures {
public:
    static constexpr const char* kSquare = "gate.square";
    static constexpr const char* kGlow = "gate.glow";
    static constexpr const char* kBeam = "gate.beam";

    // Defines every picture with the PictureLibrary.
    static void Define();
    // The picture of a background piece kind ("gate.back.kelp").
    static std::string PieceName(const std::string& kind);
};
