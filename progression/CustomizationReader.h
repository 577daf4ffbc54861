#pragma once
#include <string>
#include <string_view>

#include "progression/CustomizationCatalogue.h"

// Reads the catalogues of looks (assets/looks/customizations.txt). One statement a line,
// '#' to the end of the line is a comment. An entry starts with its kind and a name and
// holds every field of its kind once, in any order:
//
//   colour "Lagoon"                 a plankton colour
//     glow GRADIENT                 glow and trail colour over their life
//     aim GRADIENT                  the aiming line, from the plankton outward
//     bounce GRADIENT               start colours of the bounce and fall bursts (the
//                                   colour at 0 is the menu's swatch)
//     bounceTrail GRADIENT          colour along the bursts' trails
//   trail "Bubbles"                 a dash trail
//     preview PICTURE               the picture shown in the menu
//     alpha MATERIAL                the soft layer
//     additive MATERIAL             the bright layer
//   scheme "Deep Blue"              a background colour scheme
//     gradient GRADIENT             the water behind everything, bottom (0) to top (1)
//     main COLOUR                   level scenery and the nearest background layer
//     layer2 COLOUR  layer3 COLOUR  layer4 COLOUR   the farther background layers
//     fish COLOUR                   ambient fish; also the scheme's swatch in the menu
//     turtle COLOUR                 baby turtles and mushrooms
//     starfish COLOUR               starfish and imprints
//
// COLOUR is hexadecimal RRGGBB or RRGGBBAA (no '#': it starts a comment); GRADIENT is up to eight
// keys COLOUR@POSITION (0..1). MATERIAL is key=value words: sprite=PICTURE blend=alpha|additive
// rate=PER_UNIT size=A..B life=A..B speed=A..B spin=A..B (degrees/s) end=SIZE_FACTOR rise=UNITS/S2
// ribbon=WIDTH (0: none) ribbonLife=SECONDS ribbonEnd=WIDTH_FACTOR ribbonAlpha=0..1
// ribbonSprite=PICTURE; a range may be one number. Messages read
// "FILE:LINE: field: what is wrong".
class CustomizationReader {
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // Parses the text and checks the catalogues (Check); fileName is used in messages only.
    // `out` changes only when the whole text is good (the live game reads the loaded
    // catalogues in place, so a failed read must not leave them half made).
    static bool Parse(std::string_view text, const std::string& fileName,
                      CustomizationCatalogue& out, std::string& error);
    // Reads and parses a file (`out` as with Parse); shownName is the name messages use.
    static bool Load(const std::string& path, const std::string& shownName,
                     CustomizationCatalogue& out, std::string& error);
};
