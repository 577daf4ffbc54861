/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle. Changes from
 * code, a new range or the pointer all end in Set, which clamps, rounds, moves the visuals and
 * then notifies. Pointer positions first become a 0 to 1 fraction of the slider's own width.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::Start() {
    UpdateVisuals();
}  // fill and handle set after Awake

float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) {
        float lo = std::ceil(min_), hi = std::floor(max_);
        // For the range 0.4 to 2.6, 2.6 rounds to 3 and is clamped to 2; 0.2 to 0.8 gives lo 1 and
        // hi 0, so the result is 0.2.
        v = lo <= hi ? std::clamp(std::round(v), lo, hi) : min_;  // no whole number inside: min
    }
    if (v == value_) {
        // The range may have moved under an unchanged value, which shifts the handle.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Runs last, so callbacks already read the new value.
    if (notify) CallAll(onValueChanged, value_);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0;
        fillRect->anchorMax.x = n;
    }
    if (handleRect) {
        handleRect->anchorMin.x = n;
        handleRect->anchorMax.x = n;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return;
    Rect r = rt->LocalRect();
    float w = r.Size().x;
    if (!(w > 0)) return;
    SetNormalizedValue(std::clamp((local.x - r.min.x) / w, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::ui
