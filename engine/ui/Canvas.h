#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// The root of a UI: a screen-filling rectangle in canvas units that scales with the screen.
// Its layout is designed at referenceResolution; on another screen the canvas is scaled so
// that its width (matchWidthOrHeight 0), its height (1), or a blend of the two (a value in
// between, averaged in log space) match the reference. Put it on a root object; the canvas
// places that object on the screen (pixels) and lays out every RectTransform below it.
// Canvases draw in ascending sortingOrder (then the order they were enabled); the objects of
// one canvas in hierarchy order, so later siblings draw over earlier ones.
class Canvas : public Component {
public:
    NERIVO_COMPONENT(Canvas)

    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // Canvas units to pixels, from the last layout.
    float ScaleFactor() const { return scale_; }
    // The canvas's size in canvas units (the screen's size divided by the scale factor).
    Vec2 Size() const { return size_; }
    // The canvas's rectangle around its centre, canvas units.
    Rect LocalRect() const { return {size_ * -0.5f, size_ * 0.5f}; }

    // Lays out the canvas and every active RectTransform below it for the scene's screen.
    void UpdateLayout();
    // The scale factor for a screen and a reference resolution (both pixels).
    static float ScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

    void OnEnable() override;
    void OnDisable() override;

private:
    float scale_ = 1;
    Vec2 size_{};
};

}  // namespace engine::ui
