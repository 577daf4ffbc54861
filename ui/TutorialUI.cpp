/*
 * Plays the cast hint as a chain of clips and reads the drag option afresh at each step that
 * depends on it.
 */
#include "ui/TutorialUI.h"

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/ui/Text.h"

bool TutorialUI::Inverted() {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->isDragInverted;
}

void TutorialUI::FadeIn() {
    if (_hintText) _hintText->text = Inverted() ? kInvertedHint : kForwardHint;
    // A clip that does not start sends no end event, so the demonstration begins at once.
    if (!_tutorialAnimator || !_tutorialAnimator->Play(_tutorialFadeIn)) FadeInCompleted();
}

void TutorialUI::FadeInCompleted() {
    Play();
}

void TutorialUI::Play() {
    if (_tutorialAnimator)
        _tutorialAnimator->Play(Inverted() ? _tutorialPlay : _tutorialPlayForward);
}

void TutorialUI::FadeOut() {
    if (_tutorialAnimator) _tutorialAnimator->Play(_tutorialFadeOut);
}
