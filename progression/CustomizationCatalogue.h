#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Gradient.h"
#include "progression/TrailMaterial.h"

// The three catalogues of looks the player picks from: plankton colours, dash trails and
// background colour schemes. Each catalogue is a set of parallel arrays indexed by an
// entry's id; all arrays of one catalogue have the same length.
struct CustomizationCatalogue {
    // Plankton colours.
    std::vector<std::string> colourNames;
    std::vector<engine::Gradient> gradients;             // glow and trail over lifetime
    std::vector<engine::Gradient> dragGradients;         // the aiming line
    std::vector<engine::Gradient> bounceGradients;       // bounce and fall start colours
    std::vector<engine::Gradient> bounceTrailGradients;  // their trails
    // Trails.
    std::vector<std::string> trailNames;
    std::vector<TrailMaterial> trailAlphaMaterials;
    std::vector<TrailMaterial> trailAddMaterials;
    std::vector<std::string> trailSprites;  // preview pictures for the menu
    // Background schemes.
    std::vector<std::string> schemeNames;
    std::vector<engine::Gradient> backGradients;
    std::vector<engine::Color> levelMainColors;
    std::vector<engine::Color> backLayer2Colors;
    std::vector<engine::Color> backLayer3Colors;
    std::vector<engine::Color> backLayer4Colors;
    std::vector<engine::Color> fishColors;
    std::vector<engine::Color> turtleColors;
    std::vector<engine::Color> starfishColors;

    // One entry of each catalogue, for a scene built without the data files.
    static CustomizationCatalogue Fallback();
    // The water of the first scheme, deep at the bottom: the scene starts with it before any
    // scheme is applied.
    static engine::Gradient DefaultWater();
    // Whether every catalogue has at least one entry and all its arrays the same length;
    // the message names the catalogue and the array that differs.
    bool Check(const std::string& fileName, std::string& error) const;
};
