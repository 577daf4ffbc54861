#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// An on/off switch: each click flips it; its checkmark object is shown while it is on.
class Toggle : public Selectable {
public:
    NERIVO_COMPONENT(Toggle)

    GameObject* checkmark = nullptr;  // below the toggle's object, so it lives as long
    std::vector<std::function<void(bool)>> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Sets the state; callbacks run when it changes and notify is true.
    void SetIsOn(bool on, bool notify = true);

    uint32_t HandledPointerEvents() const override { return kDown | kUp | kClick; }
    void OnPointerClick(const PointerEvent& e) override;
    bool TakesInput() const override;
    void Awake() override;
    void Start() override;
    NERIVO_MORE_REFERENCES(Selectable, checkmark)

private:
    void ShowCheckmark();
    bool isOn_ = false;
};

}  // namespace engine::ui
