#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/Tintable.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

struct SpriteFrame;

// Draws one picture of the atlas on its object's transform (position, rotation, scale).
// All sprites of one atlas page batch into one draw call per run of equal sorting.
class SpriteRenderer : public Renderer, public Tintable {
public:
    NERIVO_COMPONENT(SpriteRenderer)

    std::string sprite = "square";         // the picture's name in the PictureLibrary
    Color color = Color::White();          // the sprite's tint
    Color materialColor = Color::White();  // the material's tint, multiplied with color
    bool flipX = false, flipY = false;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the bottom left
    Vec2 size{0, 0};         // world units; 0 on an axis: the picture's own
    BlendMode blend = BlendMode::Alpha;

    // Colour and alpha clips drive `color`.
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    // The size drawn, in world units before the transform's scale.
    Vec2 DrawSize() const;
    // The corners in world space: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vec3 out[4]) const;
    Bounds WorldBounds() const override;
    void Submit(DrawList& list, const Camera& camera) const override;

private:
    const SpriteFrame* Frame() const;
    mutable const SpriteFrame* frame_ = nullptr;
    mutable uint64_t frameGeneration_ = 0;
    mutable std::string frameName_;
};

}  // namespace engine
