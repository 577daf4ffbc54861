#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {
struct SpriteFrame;
}

namespace engine::ui {

// A picture of the sprite atlas stretched over its rectangle, tinted by its colour; a plain
// coloured rectangle without a sprite name (or with one the atlas lacks, logged once).
class Image : public Graphic {
public:
    NERIVO_COMPONENT(Image)

    std::string sprite;           // the picture's name in the atlas; empty: solid colour
    bool preserveAspect = false;  // fit the picture inside the rectangle, keeping its shape

    void Draw(DrawList& list, float groupAlpha, float canvasScale) const override;

private:
    const SpriteFrame* Frame() const;
    mutable const SpriteFrame* frame_ = nullptr;
    mutable uint64_t frameGeneration_ = 0;
    mutable std::string frameName_;
    mutable bool warned_ = false;
};

}  // namespace engine::ui
