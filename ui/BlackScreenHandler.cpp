#include "ui/BlackScreenHandler.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/CloneMap.h"
#include "ui/UIManager.h"

void BlackScreenHandler::FadeOut() {
    Play(1);
}
void BlackScreenHandler::FadeOutToMenu() {
    Play(2);
}

void BlackScreenHandler::Play(float speed) {
    if (_blackScreenAnimator) {
        _blackScreenAnimator->SetSpeed(kClip, speed);
        if (_blackScreenAnimator->Play(_fadeOutAnim)) return;
    }
    FadeOutCompleted();  // nothing to fade: the fade has ended
}

void BlackScreenHandler::FadeOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->BlackScreenFadeOutCompleted();
}

bool BlackScreenHandler::OnMessage(std::string_view name) {
    if (name == "FadeOut")
        FadeOut();
    else if (name == "FadeOutToMenu")
        FadeOutToMenu();
    else if (name == "FadeOutCompleted")
        FadeOutCompleted();
    else
        return false;
    return true;
}

void BlackScreenHandler::RemapReferences(const engine::CloneMap& m) {
    _blackScreenAnimator = m.Map(_blackScreenAnimator);
}
