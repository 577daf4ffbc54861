#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// The main menu's choice of mode: two buttons, the chosen one lit. A button tells
// GameManager the mode; the faces follow GameManager's mode whenever the menu shows.
class ModeSelect : public engine::Component {
public:
    NERIVO_COMPONENT(ModeSelect)

    // Picks a mode (the buttons call these).
    void ChooseEndless();
    void ChooseGateRun();
    // Lights the face of the mode GameManager plays.
    void Refresh();

    engine::ui::Button* _endlessButton = nullptr;
    engine::ui::Button* _gateRunButton = nullptr;
    std::string _selectedFace;
    std::string _normalFace;

    void OnEnable() override;
    NERIVO_REFERENCES(_endlessButton, _gateRunButton)
};
