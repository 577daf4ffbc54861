/*
 * Carries a band across a picture on unscaled time, with one wrapping timer for sweep and rest
 * from which Place derives the position.
 */
#include "ui/GlossEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

void GlossEffect::SetOn(bool on) {
    on_ = on;
    if (band) band->gameObject().SetActive(on);
    if (on) Place();
}

void GlossEffect::Play() {
    time_ = 0;
    SetOn(true);
}

void GlossEffect::Update() {
    if (!on_) return;
    time_ = std::fmod(time_ + scene().clock().UnscaledDeltaTime(), kSweepSeconds + kRestSeconds);
    Place();
}

void GlossEffect::Place() {
    if (!band) return;
    // Stays at 1 during the rest. At 0.45 s, t and eased are both 0.5, so x is 0.
    const float t = std::min(time_ / kSweepSeconds, 1.f);
    const float eased = t * t * (3 - 2 * t);
    band->SetAnchoredPosition({-width + 2 * width * eased, band->anchoredPosition.y});
}
