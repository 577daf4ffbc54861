/*
 * Keeps the game's content in function-local statics, each built on first use, and fills them in
 * one pass. Load goes on to the next reader after a failure, so one message gathers the faults of
 * them all. Until it has run, the getters hand out default-built objects.
 */
#include "core/GameContent.h"

#include <vector>

#include "core/ContentNeeds.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/platform/Paths.h"
#include "progression/CustomizationReader.h"
#include "world/BlockReader.h"
#include "world/BlockValidator.h"
#include "world/GateRunReader.h"

engine::AnimationLibrary& GameContent::Clips() {
    static engine::AnimationLibrary library;
    return library;
}

BlockLibrary& GameContent::Blocks() {
    static BlockLibrary library;
    return library;
}

CustomizationCatalogue& GameContent::Customizations() {
    static CustomizationCatalogue catalogue;
    return catalogue;
}

GateRunDesign& GameContent::GateRun() {
    static GateRunDesign design;
    return design;
}

bool GameContent::Load(std::string& error) {
    std::vector<std::string> errors;
    bool ok = Clips().LoadFolder(engine::Paths::AssetPath() + "/clips", errors);
    // Runs even after a failed read and adds to the same list; either failure makes the result
    // false.
    if (!ContentNeeds::Check(Clips(), engine::Paths::AssetPath() + "/clips", "assets/clips",
                             errors))
        ok = false;
    std::string blocks;
    // The short circuit checks the blocks only once they were read, so one string serves both
    // steps.
    if (!BlockReader::LoadFolder(engine::Paths::AssetPath() + "/blocks", "assets/blocks", Blocks(),
                                 blocks) ||
        !BlockValidator::CheckLibrary(Blocks(), blocks)) {
        errors.push_back(blocks);
        ok = false;
    }
    std::string looks;
    if (!CustomizationReader::Load(engine::Paths::AssetPath() + "/looks/customizations.txt",
                                   "assets/looks/customizations.txt", Customizations(), looks)) {
        errors.push_back(looks);
        ok = false;
    }
    std::string gateRun;
    if (!GateRunReader::Load(engine::Paths::AssetPath() + "/gaterun/gaterun.txt",
                             "assets/gaterun/gaterun.txt", GateRun(), gateRun)) {
        errors.push_back(gateRun);
        ok = false;
    }
    // A break goes in only once there is text: "a" and "b" give "a", a line break, "b".
    for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    return ok;
}
