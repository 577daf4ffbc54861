/*
 * Keeps one table of layer names, created with five of them on first use and shared by naming and
 * by lookup in both directions.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <string>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::Define(int layer, std::string_view name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = name;
}

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    // When two layers share a name the lowest index wins. Unnamed slots such as 3 are passed over,
    // so an empty name gives -1.
    for (int i = 0; i < kCount; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

}  // namespace engine
