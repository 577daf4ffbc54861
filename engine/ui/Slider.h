#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

// A value between a minimum and a maximum, always kept inside that range. Dragging on it
// (left = minimum, right = maximum, across its own rectangle) sets the value while it is
// interactable. The fill rectangle grows from the left to the value, the handle sits at it.
class Slider : public Selectable {
public:
    NERIVO_COMPONENT(Slider)

    // Fill and handle lie below the slider's object, so they live as long as it.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    bool wholeNumbers = false;  // the value is rounded to whole numbers
    std::vector<std::function<void(float)>> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    float Value() const { return value_; }
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float NormalizedValue() const;

    // Sets the range (either order: the smaller is the minimum); the value is clamped into it.
    // Values that are not finite numbers are ignored.
    void SetRange(float min, float max);
    void SetMinValue(float min) { SetRange(min, max_); }
    void SetMaxValue(float max) { SetRange(min_, max); }
    // Sets the value clamped to the range; callbacks run when it changes. NaN is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * n); }

    uint32_t HandledPointerEvents() const override { return kDown | kUp | kDrag; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    // A slider is dragged, not clicked: pressing it by name does nothing.
    bool TakesInput() const override { return false; }  // dragged, not tapped
    void Awake() override;
    void Start() override;
    NERIVO_MORE_REFERENCES(Selectable, fillRect, handleRect)

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine::ui
