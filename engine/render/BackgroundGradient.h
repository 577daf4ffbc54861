#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"

namespace engine {

class DrawList;

// The shape of a background gradient.
enum class GradientShape { Vertical, Horizontal, Radial };

// A gradient filling the whole screen behind everything its camera draws (put it on the
// camera's object). Changes to the settings show once a refresh is requested: the next
// frame drawn after RequestRefresh uses the new gradient and direction. It follows changes
// of the screen size by itself.
//
// Directions: vertical runs from the bottom (0) to the top (1), horizontal from left to
// right, radial from radialOrigin outward; invertDirection runs it the other way.
class BackgroundGradient : public Component {
public:
    NERIVO_COMPONENT(BackgroundGradient)

    Gradient gradient = Gradient::Between(Color::Hex(0x041a33), Color::Hex(0x1d6f9a));
    GradientShape shape = GradientShape::Vertical;
    bool invertDirection = false;
    Vec2 radialOrigin{0.5f, 0.5f};  // viewport units (0..1, bottom-left)
    float radialRadius = 1.f;       // in units of the screen's larger side
    int radialSegments = 64;
    float fadeSeconds = 0.f;

    void SetGradient(const Gradient& g) { gradient = g; }
    void SetInvertDirection(bool on) { invertDirection = on; }
    // The next frame drawn uses the current settings.
    void RequestRefresh() { refreshRequested_ = true; }
    bool RefreshPending() const { return refreshRequested_; }

    // What is being drawn (the settings of the last refresh; the first frame drawn takes
    // the settings as they are then).
    const Gradient& DrawnGradient() const { return drawn_.gradient; }
    bool DrawnInvertDirection() const { return drawn_.invert; }
    // The colour drawn at a viewport point (0..1, bottom-left) for a screen size.
    Color ColorAt(Vec2 viewport, Vec2 screenSize) const;

    // Applies a pending refresh and adds the full-screen geometry to a screen pass.
    void Submit(DrawList& list, Vec2 screenSize);

private:
    struct Settings {
        Gradient gradient;
        GradientShape shape = GradientShape::Vertical;
        bool invert = false;
        Vec2 origin{0.5f, 0.5f};
        float radius = 1.f;
        int segments = 64;
    };
    void Apply();
    float ParamAt(Vec2 pixel, Vec2 screenSize) const;
    static void SubmitSettings(DrawList& list, Vec2 screenSize, const Settings& s, float alpha);

    Settings drawn_;
    Settings previous_;        // what a direction change fades from
    double fadeStart_ = -1e9;  // real time the fade began
    bool refreshRequested_ = false;
    bool applied_ = false;
};

}  // namespace engine
