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
    NERIVO_REUSABLE(SpriteRenderer)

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

    // Makes room for the picture's name where the renderer remembers it, so the first frame
    // that draws it (often long after it was spawned, once it comes into view) allocates nothing.
    void OnEnable() override;
    // The same room, when the copy is made.
    void MakeRoom(const Component& source) override;

private:
    const SpriteFrame* Frame() const;
    mutable const SpriteFrame* frame_ = nullptr;
    mutable uint64_t frameGeneration_ = 0;
    mutable std::string frameName_;

    // The corners and bounds as last worked out, and what they were worked out from: the
    // visibility pass, every camera's culling and the drawing ask for them in one frame, and
    // most sprites do not move from one frame to the next.
    struct Placement {
        const Transform* transform = nullptr;
        uint64_t version = 0, atlasGeneration = 0;
        const SpriteFrame* frame = nullptr;
        Vec2 size{}, pivot{};
        Vec3 corners[4]{};
        Bounds bounds{};
    };
    const Placement& Placed() const;
    mutable Placement placed_;
};

}  // namespace engine
