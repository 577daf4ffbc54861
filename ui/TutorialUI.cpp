#include "ui/TutorialUI.h"

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Text.h"

bool TutorialUI::Inverted() {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->isDragInverted;
}

void TutorialUI::FadeIn() {
    if (_hintText) _hintText->text = Inverted() ? kInvertedHint : kForwardHint;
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

bool TutorialUI::OnMessage(std::string_view name) {
    if (name != "FadeInCompleted") return false;
    FadeInCompleted();
    return true;
}

void TutorialUI::RemapReferences(const engine::CloneMap& m) {
    _tutorialAnimator = m.Map(_tutorialAnimator);
    _hintText = m.Map(_hintText);
}
