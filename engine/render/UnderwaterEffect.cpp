/*
 * Works out how strongly the look shows from the time since the last switch, and writes that into
 * the material whenever the material is asked for.
 */
#include "engine/render/UnderwaterEffect.h"

#include <algorithm>

#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"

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
    _mat.SetFloat("strength", 1.f);
}

float UnderwaterEffect::Level() const {
    const float target = Enabled() ? 1.f : 0.f;
    if (fadeSeconds <= 0.f || !gameObject().ActiveInHierarchy()) return target;
    const float t = static_cast<float>((clock().RealTime() - switchedAt_) / fadeSeconds);
    return from_ + (target - from_) * std::clamp(t, 0.f, 1.f);
}

void UnderwaterEffect::Switched() {
    // Enabled() already tells the new state: the level now is the old target's way so far.
    const float target = Enabled() ? 1.f : 0.f;
    const float old = 1.f - target;
    // The initial switchedAt_ fails this test, so the first switch starts from the full old level
    // instead of a fade that never ran.
    if (fadeSeconds > 0.f && switchedAt_ > -1e8) {
        const float t = static_cast<float>((clock().RealTime() - switchedAt_) / fadeSeconds);
        // A switch in mid-fade does not jump: with fadeSeconds 2, turned on from 0 and off again
        // 0.5 s later, t is 0.25 and the fall starts at 0.25.
        from_ = from_ + (old - from_) * std::clamp(t, 0.f, 1.f);
    } else {
        from_ = old;
    }
    switchedAt_ = clock().RealTime();
}

bool UnderwaterEffect::IsShown() const {
    // Level decides rather than Enabled, so the look is still drawn while it fades out.
    return gameObject().ActiveInHierarchy() && Level() > 0.f;
}

const Material* UnderwaterEffect::EffectMaterial() const {
    _mat.SetFloat("strength", Level());
    return &_mat;
}

}  // namespace engine
