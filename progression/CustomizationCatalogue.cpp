/*
 * Supplies a built-in customization catalogue and checks the shape of a catalogue. Colours, trails
 * and schemes are each kept as parallel arrays of equal length, so that an index valid in one
 * array of a group is valid in the others. Fallback fills the arrays with one entry apiece, and
 * Check compares lengths group by group and describes the first mismatch in a message.
 */
#include "progression/CustomizationCatalogue.h"

using engine::Color;
using engine::Gradient;

engine::Gradient CustomizationCatalogue::DefaultWater() {
    return Gradient{
        {Color::Hex(0x020b1f), 0.f}, {Color::Hex(0x06305a), 0.55f}, {Color::Hex(0x1b7fa6), 1.f}};
}

CustomizationCatalogue CustomizationCatalogue::Fallback() {
    // Each array that Check looks at gets one entry, so the result passes with all lengths equal
    // to 1. An array added to Check needs an entry here as well.
    CustomizationCatalogue c;
    c.colourNames = {"Lagoon"};
    // Opacity rises from 0.6 to 1 at position 0.25 and falls to 0 at position 1.
    c.gradients = {Gradient{{Color(0.55f, 1.f, 1.f, 0.6f), 0.f},
                            {Color(0.35f, 0.95f, 1.f, 1.f), 0.25f},
                            {Color(0.2f, 0.7f, 0.95f, 0.f), 1.f}}};
    c.dragGradients = {
        Gradient::Between(Color(0.9f, 1.f, 1.f, 0.85f), Color(0.6f, 0.95f, 1.f, 0.25f))};
    c.bounceGradients = {
        Gradient::Between(Color(0.85f, 1.f, 1.f, 0.9f), Color(0.35f, 0.95f, 1.f, 0.9f))};
    c.bounceTrailGradients = {Gradient::Between(Color(1, 1, 1, 1), Color(0.35f, 0.95f, 1.f, 0.f))};
    c.trailNames = {"Drift"};
    // Fields not set here keep the defaults of TrailMaterial. The blend mode is set for this
    // material but left at its default for add below.
    TrailMaterial alpha;
    alpha.blend = engine::BlendMode::Alpha;
    alpha.rateOverDistance = 22;
    alpha.startSize = {0.38f, 0.5f};
    alpha.startLifetime = {0.45f, 0.6f};
    alpha.ribbonWidth = 0.5f;
    alpha.ribbonLifetime = 0.55f;
    alpha.ribbonEnd = 0.15f;
    alpha.ribbonAlpha = 0.8f;
    TrailMaterial add;
    add.sprite = "glow";
    add.rateOverDistance = 30;
    add.startSize = {0.5f, 0.6f};
    add.startLifetime = {0.25f, 0.35f};
    add.startSpeed = 0.f;
    add.endSize = 0.2f;
    add.ribbonWidth = 0.32f;
    add.ribbonEnd = 0.1f;
    c.trailAlphaMaterials = {alpha};
    c.trailAddMaterials = {add};
    c.trailSprites = {"particle"};
    c.schemeNames = {"Deep Blue"};
    c.backGradients = {DefaultWater()};
    c.levelMainColors = {Color::Hex(0x2d6f86)};
    c.backLayer2Colors = {Color::Hex(0x164a66)};
    c.backLayer3Colors = {Color::Hex(0x0f3852)};
    c.backLayer4Colors = {Color::Hex(0x0a2940)};
    c.fishColors = {Color::Hex(0x9fd8ff)};
    c.turtleColors = {Color::Hex(0x86d96b)};
    c.starfishColors = {Color::Hex(0xff8a5c)};
    return c;
}

namespace {

// Compares the length of every array of one catalogue with the first.
template <class First, class... Rest>
bool SameLengths(const std::string& where, const char* catalogue, const char* firstName,
                 const First& first, std::string& error,
                 const std::pair<const char*, const Rest*>&... rest) {
    // The first array is the yardstick, so it must hold something; otherwise a catalogue whose
    // arrays are all empty would pass as equal.
    if (first.empty()) {
        error =
            where + ": " + catalogue + ": " + firstName + " is empty (a catalogue needs one entry)";
        return false;
    }
    bool ok = true;
    // Once ok is false, further arrays are skipped, so the message names the first mismatch in
    // argument order, such as "colours: gradients has 3 entries, bounceGradients 4" after the file
    // name.
    auto one = [&](const char* name, size_t size) {
        if (!ok || size == first.size()) return;
        error = where + ": " + catalogue + ": " + name + " has " + std::to_string(size) +
                " entries, " + firstName + " " + std::to_string(first.size()) +
                " (the arrays of a catalogue must be the same length)";
        ok = false;
    };
    (one(rest.first, rest.second->size()), ...);
    return ok;
}

}  // namespace

bool CustomizationCatalogue::Check(const std::string& fileName, std::string& error) const {
    using std::pair;
    // The first group that fails ends the check, and error is left untouched on success. Lengths
    // are not compared across groups: 5 colours beside 3 trails pass.
    return SameLengths(fileName, "colours", "bounceGradients", bounceGradients, error,
                       pair{"colourNames", &colourNames}, pair{"gradients", &gradients},
                       pair{"dragGradients", &dragGradients},
                       pair{"bounceTrailGradients", &bounceTrailGradients}) &&
           SameLengths(fileName, "trails", "trailAlphaMaterials", trailAlphaMaterials, error,
                       pair{"trailNames", &trailNames},
                       pair{"trailAddMaterials", &trailAddMaterials},
                       pair{"trailSprites", &trailSprites}) &&
           SameLengths(fileName, "schemes", "backGradients", backGradients, error,
                       pair{"schemeNames", &schemeNames}, pair{"levelMainColors", &levelMainColors},
                       pair{"backLayer2Colors", &backLayer2Colors},
                       pair{"backLayer3Colors", &backLayer3Colors},
                       pair{"backLayer4Colors", &backLayer4Colors}, pair{"fishColors", &fishColors},
                       pair{"turtleColors", &turtleColors},
                       pair{"starfishColors", &starfishColors});
}
