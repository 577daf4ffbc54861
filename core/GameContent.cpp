#include "core/GameContent.h"

#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/platform/Paths.h"

engine::AnimationLibrary& GameContent::Clips() {
    static engine::AnimationLibrary library;
    return library;
}

bool GameContent::Load(std::string& error) {
    std::vector<std::string> errors;
    bool ok = Clips().LoadFolder(engine::Paths::AssetPath() + "/clips", errors);
    for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    return ok;
}
