#pragma once
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace engine {

// The underwater look: a gentle wave distortion, moving caustic light and a blue tint over
// the camera's picture. Switch it with SetEnabled; IsSupported tells whether the device
// runs its shader ("underwater"). Its material's parameters can be tuned in the scene:
// waveStrength, waveFrequency, waveSpeed, causticStrength, causticScale, causticSpeed,
// tintStrength (floats) and tint (colour).
class UnderwaterEffect : public ImageEffect {
public:
    NERIVO_COMPONENT(UnderwaterEffect)
    UnderwaterEffect();

    Material _mat;

    // Whether the material's shader runs here.
    bool IsSupported() const { return _mat.IsSupported(); }
    const Material* EffectMaterial() const override { return &_mat; }
};

}  // namespace engine
