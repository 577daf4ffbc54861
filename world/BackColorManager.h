#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
class BackgroundGradient;
namespace ui {
class Image;
}
}  // namespace engine

// Paints the water behind the play with the current background scheme: the full-screen
// gradient, the fish on the splash screen and the four layers of background scenery (the
// nearest, layer 1, in the scenery's main colour). Scenery made later reads the scheme
// itself when it is created.
class BackColorManager : public engine::Component {
public:
    NERIVO_COMPONENT(BackColorManager)

    // Repaints the gradient, the splash fish and the four layers, in that order, from
    // CustomizationManager's current colours.
    void ChangeBackgroundColors();

    std::vector<engine::SpriteRenderer*> _backLayer1;
    std::vector<engine::SpriteRenderer*> _backLayer2;
    std::vector<engine::SpriteRenderer*> _backLayer3;
    std::vector<engine::SpriteRenderer*> _backLayer4;
    engine::ui::Image* _splashFish = nullptr;
    engine::BackgroundGradient* _backGradient = nullptr;

    NERIVO_REFERENCES(_splashFish, _backGradient, _backLayer1, _backLayer2, _backLayer3,
                      _backLayer4)
};
