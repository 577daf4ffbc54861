#pragma once
#include "engine/anim/Tintable.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class DrawList;
}

namespace engine::ui {

class RectTransform;

// The base of what a canvas draws (images, texts). It fills its object's RectTransform.
// Its colour is what clips and game code set; a control on it (a pressed or disabled button)
// multiplies a tint of its own on top, and the canvas groups above multiply their alpha.
// A graphic with raycastTarget catches the pointer: it counts as "a control under the
// pointer" and passes pointer events to the nearest handler on its object or above.
class Graphic : public Component, public Tintable {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    // The tint of the control that uses this graphic (white: none).
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    // The colour drawn: colour times the control's tint, alpha times groupAlpha.
    Color DrawColor(float groupAlpha) const;

    // The rectangle it fills, or nullptr when its object has none (then it draws nothing).
    RectTransform* Rectangle() const;
    // Adds its geometry to the UI pass. canvasScale converts canvas units to pixels.
    virtual void Draw(DrawList& list, float groupAlpha, float canvasScale) const = 0;
    // Loads ahead, while nothing else is due, what its first draw would load in one go (a
    // text's glyphs), spending at most `budget` units taken off it; true once ready.
    virtual bool PrepareAhead(float /*canvasScale*/, int& /*budget*/) const { return true; }

    // Final: the UI must hear of every graphic that goes away while the pointer holds it.
    void OnDisable() final;
    UiRole Role() const final { return UiRole::Graphic; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color stateTint_ = Color::White();
};

}  // namespace engine::ui
