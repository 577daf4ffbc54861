#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Named layers (0 to 31) and masks of them. Layer names are registered once at start-up
// by the game; "Default" is layer 0.
class Layers {
public:
    static constexpr int kCount = 32;
    // Gives a layer a name (overwrites an earlier name of that index).
    static void Define(int layer, std::string_view name);
    // The index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // A mask of the named layers; unknown names are skipped.
    template <class... Names>
    static uint32_t GetMask(Names... names) {
        uint32_t m = 0;
        ((m |= Bit(NameToLayer(names))), ...);
        return m;
    }
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
    }
    static constexpr uint32_t kAll = 0xffffffffu;
};

}  // namespace engine
