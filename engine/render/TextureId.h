#pragma once
#include <cstdint>

namespace engine {

// Names a texture of the TextureStore; 0 is "no texture" (the backend's white texel).
using TextureId = uint32_t;

}  // namespace engine
