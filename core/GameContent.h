#pragma once
#include <string>

struct BlockLibrary;
struct CustomizationCatalogue;
struct GateRunDesign;
namespace engine {
class AnimationLibrary;
}

// The game's data files under assets/, read once before the scene is built. Broken content
// stops the game with a message naming the file and the field.
class GameContent {
public:
    // Reads everything; false with one message (one line per failure) when any file fails.
    static bool Load(std::string& error);
    // The clips and state machines of assets/clips.
    static engine::AnimationLibrary& Clips();
    // The level block designs and the generator's lists of assets/blocks, checked.
    static BlockLibrary& Blocks();
    // The catalogues of looks of assets/looks/customizations.txt, checked.
    static CustomizationCatalogue& Customizations();
    // The gate run's look, motion and background pieces of assets/gaterun, checked.
    static GateRunDesign& GateRun();
};
