#pragma once
#include "engine/math/Color.h"

namespace engine {

// A graphic whose colour and alpha animation clips can drive: sprites, UI images and texts,
// UI groups. A graphic component inherits it next to Component; clips find it on the animated
// object with GetComponent<Tintable>(), so animation never needs the concrete classes.
class Tintable {
public:
    virtual ~Tintable() = default;

    // The colour the graphic is tinted with (straight alpha, components 0..1).
    virtual Color GetColor() const = 0;
    // Sets the tint; takes effect from the next drawn frame.
    virtual void SetColor(Color color) = 0;

protected:
    Tintable() = default;
    Tintable(const Tintable&) = default;
    Tintable& operator=(const Tintable&) = default;
};

}  // namespace engine
