/*
 * Writes the combo text, then starts its clip; either works without the other being set.
 */
#include "ui/ComboText.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/ui/Text.h"

std::string ComboText::TextFor(int combo) {
    return "C O M B O  " + std::to_string(combo) + " X";
}

void ComboText::SetTextAndPlay(int combo) {
    if (comboText) comboText->text = TextFor(combo);
    if (_anim) _anim->Play(_clip);
}
