#pragma once
#include <string_view>

namespace engine {
class Scene;
}

namespace nerivo {

// Known scenes for checking the renderer's pixels (`nerivo-sim --test-scene NAME`):
//   "render"            an orthographic camera (size 5 at the origin) with a vertical
//                       gradient from red (bottom) to blue (top) and a green 1x1 square
//                       centred on world (1, 2)
//   "render-inverted"   the same with the gradient's direction inverted
//   "render-underwater" the same seen through the underwater effect
//   "demo"              the engine's own demo scene
class RenderTestScene {
public:
    // Builds the named scene; false for an unknown name.
    static bool Build(engine::Scene& scene, std::string_view name);
};

}  // namespace nerivo
