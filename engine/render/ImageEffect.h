#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Material;

// An image effect on a camera's object: while it is enabled (and its material's shader is
// supported), the camera draws into an offscreen picture that is then copied to the screen
// through EffectMaterial().
class ImageEffect : public Component {
public:
    // The material the camera's finished picture passes through; nullptr: no effect.
    virtual const Material* EffectMaterial() const = 0;
    // Whether the camera draws through the effect this frame: while it is enabled, and for
    // an effect that fades, also while it fades out.
    virtual bool IsShown() const { return IsActiveAndEnabled(); }

protected:
    ImageEffect() = default;
    ImageEffect(const ImageEffect& o) : Component(o) {}
};

}  // namespace engine
