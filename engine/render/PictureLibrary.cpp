/*
 * Keeps one program-wide list of named pictures; defining a known name overwrites its entry in
 * place, so names stay unique and a lookup can stop at the first match.
 */
#include "engine/render/PictureLibrary.h"

#include <string>

#include "engine/scene/Log.h"

namespace engine {

namespace {
// Built on the first call, so it is ready even for definitions made during static initialisation.
std::vector<PictureLibrary::Definition>& Defs() {
    static std::vector<PictureLibrary::Definition> defs;
    return defs;
}
}  // namespace

bool PictureLibrary::Define(std::string_view name, int width, int height, Painter painter,
                            PictureOptions options) {
    if (name.empty() || width < 1 || height < 1 || width > 1024 || height > 1024 || !painter) {
        Log::Write("[PictureLibrary] Refused picture \"" + std::string(name) + "\": size " +
                   std::to_string(width) + "x" + std::to_string(height) +
                   (painter ? "" : ", no painter") + " (sizes are 1 to 1024 pixels).");
        return false;
    }
    // The negated test also catches NaN, which `<= 0` would let through.
    if (!(options.pixelsPerUnit > 0)) options.pixelsPerUnit = 100.f;
    for (Definition& d : Defs())
        if (d.name == name) {
            d.width = width;
            d.height = height;
            d.painter = std::move(painter);
            d.options = options;
            // Counts up from 1, so a changed number reveals a redefinition.
            ++d.revision;
            return true;
        }
    Defs().push_back({std::string(name), width, height, std::move(painter), options, 1});
    return true;
}

bool PictureLibrary::Has(std::string_view name) {
    return Find(name) != nullptr;
}

// The pointer may dangle once a new name is added, since growth can move the entries.
const PictureLibrary::Definition* PictureLibrary::Find(std::string_view name) {
    for (const Definition& d : Defs())
        if (d.name == name) return &d;
    return nullptr;
}

const std::vector<PictureLibrary::Definition>& PictureLibrary::All() {
    return Defs();
}

}  // namespace engine
