#pragma once
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace engine {

// The underwater look: a gentle wave distortion, moving caustic light and a blue tint over
// the camera's picture. Switch it with SetEnabled; IsSupported tells whether the device
// runs its shader ("underwater"). Its material's parameters can be tuned in the scene:
// waveStrength, waveFrequency, waveSpeed, causticStrength, causticScale, causticSpeed,
// tintStrength (floats) and tint (colour); strength (0..1) scales the whole look and is set
// by the effect itself while it fades.
//
// With fadeSeconds above 0, switching it on or off cross-fades the look over that many real
// seconds from the moment of the switch; Enabled() tells the switch at once.
class UnderwaterEffect : public ImageEffect {
public:
    NERIVO_COMPONENT(UnderwaterEffect)
    UnderwaterEffect();

    // The material; mutable because the drawn strength follows the fade.
    mutable Material _mat;
    float fadeSeconds = 0.f;

    // Whether the material's shader runs here.
    bool IsSupported() const { return _mat.IsSupported(); }
    const Material* EffectMaterial() const override;
    bool IsShown() const override;
    // How much of the look is drawn now: 1 on, 0 off, between while it fades.
    float Level() const;

    void OnEnable() override { Switched(); }
    void OnDisable() override { Switched(); }

private:
    void Switched();
    double switchedAt_ = -1e9;  // real time of the last switch
    float from_ = 0.f;          // the level at that moment
};

}  // namespace engine
