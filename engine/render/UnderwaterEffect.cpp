#include "engine/render/UnderwaterEffect.h"

namespace engine {

UnderwaterEffect::UnderwaterEffect() : _mat("underwater") {
    _mat.SetFloat("waveStrength", 0.0035f);
    _mat.SetFloat("waveFrequency", 18.f);
    _mat.SetFloat("waveSpeed", 1.4f);
    _mat.SetFloat("causticStrength", 0.22f);
    _mat.SetFloat("causticScale", 5.f);
    _mat.SetFloat("causticSpeed", 0.45f);
    _mat.SetFloat("tintStrength", 0.3f);
    _mat.SetColor("tint", Color(0.45f, 0.78f, 1.f));
}

}  // namespace engine
