#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {
class Canvas;
}

// Keeps the whole reference layout on screen whatever the shape of the screen: a screen
// narrower than the reference (9:20) matches the canvas to its width and gains height, a
// wider one (3:4) matches the height and gains width. Follows window resizes.
class CanvasFit : public engine::Component {
public:
    NERIVO_COMPONENT(CanvasFit)

    // The match for a screen size and a reference resolution: 0 (width) or 1 (height).
    static float MatchFor(float screenWidth, float screenHeight, float referenceWidth,
                          float referenceHeight);
    // Sets the canvas's match for the scene's screen now.
    void Fit();

    engine::ui::Canvas* canvas = nullptr;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    NERIVO_REFERENCES(canvas)
};
