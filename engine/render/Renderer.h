#pragma once
#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class DrawList;
class Camera;

// The base of everything that draws (sprites, lines, particles, UI graphics). The scene keeps
// every enabled renderer (registered by the scene itself, so subclasses may override any hook),
// tells its object when it enters or leaves the view of the cameras, and the render backend asks it
// to submit its geometry.
class Renderer : public Component {
public:
    // Drawing order inside a camera: by sortingLayer, then sortingOrder.
    int sortingLayer = 0;
    int sortingOrder = 0;

    // The world-space box it covers (for visibility).
    virtual Bounds WorldBounds() const = 0;
    // Adds its geometry to the frame's draw list; nothing by default (headless has no list).
    virtual void Submit(DrawList& /*list*/, const Camera& /*camera*/) const {}
    // In the view of at least one camera that draws its layer.
    bool IsVisible() const { return visible_; }

protected:
    Renderer() = default;
    Renderer(const Renderer& o)
        : Component(o), sortingLayer(o.sortingLayer), sortingOrder(o.sortingOrder) {}
    // As the copy, on a renderer the scene does not list (one that is not enabled).
    Renderer& operator=(const Renderer& o) {
        Component::operator=(o);
        sortingLayer = o.sortingLayer;
        sortingOrder = o.sortingOrder;
        visible_ = false;
        return *this;
    }

private:
    friend class Scene;
    bool visible_ = false;
};

}  // namespace engine
