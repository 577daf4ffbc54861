#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}
namespace engine::ui {
class Text;
}

// The gate combo shown when several gates are passed in one dash ("C O M B O  3 X").
class ComboText : public engine::Component {
public:
    NERIVO_COMPONENT(ComboText)

    // Writes the combo and plays the pop.
    void SetTextAndPlay(int combo);
    // The text for a combo.
    static std::string TextFor(int combo);

    engine::ui::Text* comboText = nullptr;
    engine::ClipPlayer* _anim = nullptr;
    std::string _clip = "ComboText";

    NERIVO_REFERENCES(comboText, _anim)
};
