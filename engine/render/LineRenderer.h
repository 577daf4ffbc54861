#pragma once
#include <span>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/DrawList.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

// A line through two or more points: a width that runs from startWidth to endWidth, a colour
// gradient along its length, mitred corners and round end caps of numCapVertices extra
// vertices each (0: square ends). Points are in world space, or in the object's own space
// when useWorldSpace is false.
class LineRenderer : public Renderer {
public:
    NERIVO_COMPONENT(LineRenderer)

    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Gradient colorGradient = Gradient::Solid(Color::White());
    int numCapVertices = 0;
    BlendMode blend = BlendMode::Alpha;

    // Sets both widths.
    void SetWidth(float w) { startWidth = endWidth = w; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Resizes the point list (new points at the origin).
    void SetPositionCount(int n);
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points);
    // The colour at a fraction of the length (0: the start).
    Color ColorAt(float t) const { return colorGradient.Evaluate(t); }

    Bounds WorldBounds() const override;
    void Submit(DrawList& list, const Camera& camera) const override;

private:
    void CollectWorldPoints() const;
    std::vector<Vec3> points_;
    mutable std::vector<Vec3> world_;  // scratch, reused every frame
};

}  // namespace engine
