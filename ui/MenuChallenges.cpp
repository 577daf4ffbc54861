/*
 * Shows the challenge level, its progress bar and the three challenge rows, and runs the
 * collecting of completed ones. CollectChallenges adds to the progress and sets updateValue, the
 * bar's target, and updateOverflow, what lies beyond a full bar. FixedUpdate then moves the bar
 * step by step to the target, levelling up when it is full, and FinishCollecting goes through the
 * same targets at once. leaving_ marks the collected rows until ReplaceRow gives them a new
 * challenge.
 */
#include "ui/MenuChallenges.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

namespace {

// Whether some entry of the customization catalogues unlocks at exactly this level.
bool UnlocksAt(int level) {
    CustomizationManager* cz = CustomizationManager::Instance();
    if (!cz) return false;
    // Only an exact match counts: with required levels 3 and 5, level 4 gives no notice.
    return std::find(cz->RequiredLevels.begin(), cz->RequiredLevels.end(), level) !=
           cz->RequiredLevels.end();
}

void SetAlpha(engine::ui::Text* t, float a) {
    if (t) t->color = t->color.WithAlpha(a);
}

}  // namespace

void MenuChallenges::SlideIn() {
    UpdateChallenges();
    // With no animator or clip the end is reported at once, or the hub would wait for an event
    // that cannot come.
    if (!_challengesAnimator) return SlideInCompleted();
    _challengesAnimator->Stop();
    if (!_challengesAnimator->Play(_slideIn)) SlideInCompleted();
}

void MenuChallenges::SlideOut() {
    if (!_challengesAnimator) return SlideOutCompleted();
    _challengesAnimator->Stop();
    if (!_challengesAnimator->Play(_slideOut)) SlideOutCompleted();
}

void MenuChallenges::SlideInCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuChallengesSlideInCompleted();
}

void MenuChallenges::SlideOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuChallengesSlideOutCompleted();
}

void MenuChallenges::ShowChallengesOnGameOver() {
    UpdateChallenges();
    SetPanelX(kGameOverShownX);
}

void MenuChallenges::HideChallengesOnGameOver() {
    SetPanelX(kGameOverHiddenX);
}

void MenuChallenges::SetPanelX(float x) {
    if (_panelRect) _panelRect->SetAnchoredPosition({x, _panelRect->anchoredPosition.y});
}

void MenuChallenges::UpdateChallenges() {
    ChallengeManager* cm = CM();
    if (_challengeLevel && cm)
        _challengeLevel->text = kLevelPrefix + std::to_string(cm->currentChallengeLevel);
    // Clears the notice that an earlier level-up may have left visible.
    SetAlpha(_newCustomizationsInfo, 0);
    for (int i = 0; i < 3; ++i) UpdateSingleChallenge(i);
}

void MenuChallenges::UpdateSingleChallenge(int i) {
    ChallengeManager* cm = CM();
    if (!cm || i < 0 || i > 2) return;
    const auto k = static_cast<size_t>(i);
    cm->UpdateChallengeUI(_challengeDescriptions[k], _challengeChecks[k], _challengeBacks[k],
                          _completedColor, _inProgressColor, i);
}

void MenuChallenges::UpdateButton() {
    ChallengeManager* cm = CM();
    if (_btnText) _btnText->text = cm && cm->AnyCompleted() ? kCollectLabel : kCloseLabel;
}

void MenuChallenges::CollectChallenges() {
    ChallengeManager* cm = CM();
    if (!cm) return;
    bool collected = false;
    for (int i = 0; i < 3 && static_cast<size_t>(i) < cm->activeChallenges.size(); ++i) {
        const auto k = static_cast<size_t>(i);
        // A second tap before the swipe has taken the row must not count it again.
        if (!cm->activeChallenges[k].Completed || leaving_[k]) continue;
        // Set before the swipe is queued: with no clip, ReplaceRow runs right below and clears the
        // mark, and setting it afterwards would leave the row marked as leaving.
        leaving_[k] = true;
        collected = true;
        if (!_challengesAnimator || !_challengesAnimator->PlayQueued(kSwipeClips[i]))
            ReplaceRow(i);  // no clip: the new challenge takes the row at once
        cm->UpdateLevelProgress();
    }
    // A tap that takes no new row leaves a running fill and its targets alone.
    if (!collected) return;
    const float p = cm->currentLevelProgress;
    const float m = BarMax();
    // The bar first fills to its maximum and the rest waits in updateOverflow. With a maximum of 1
    // and a progress of 1.3, the target is 1, the overflow 0.3, and the manager keeps 0.3 as the
    // progress into the next level.
    if (p >= m) {
        updateValue = m;
        updateOverflow = p - m;
        cm->currentLevelProgress = p - m;
    } else {
        updateValue = p;
        updateOverflow = 0;
    }
    startUpdating = true;
    if (Audio()) Audio()->PlayChargingAudio();
    if (_btnText) _btnText->text = kCloseLabel;
}

void MenuChallenges::Challenge1ReplaceData() {
    ReplaceRow(0);
}
void MenuChallenges::Challenge2ReplaceData() {
    ReplaceRow(1);
}
void MenuChallenges::Challenge3ReplaceData() {
    ReplaceRow(2);
}

void MenuChallenges::ReplaceRow(int i) {
    if (ChallengeManager* cm = CM()) cm->ReplaceSingleChallenge(i);
    // Frees the row for collecting again and lets IsCollecting turn false, even without a manager.
    leaving_[static_cast<size_t>(i)] = false;
    UpdateSingleChallenge(i);
}

void MenuChallenges::SetLevelProgressToCurrentValue() {
    if (_levelProgress && CM()) _levelProgress->SetValue(CM()->currentLevelProgress);
}

void MenuChallenges::ResetChallengePositions() {
    for (engine::ui::RectTransform* rt : _challengeRects)
        if (rt) rt->SetAnchoredPosition({0, rt->anchoredPosition.y});
}

void MenuChallenges::PlayLevelUpAnimation() {
    if (_levelNumberAnimator) _levelNumberAnimator->Play(kLevelNumberClip);
    if (Audio()) Audio()->PlayLevelUpAudio();
    // Called by name, so renaming the method means changing this string too. LevelUp has raised
    // the level by then, and LevelUpShake reads it when it runs.
    Invoke("LevelUpShake", kLevelUpShakeDelay);
}

void MenuChallenges::LevelUpShake() {
    ChallengeManager* cm = CM();
    const int level = cm ? cm->currentChallengeLevel : 1;
    if (_challengeLevel) _challengeLevel->text = kLevelPrefix + std::to_string(level);
    SetAlpha(_newCustomizationsInfo, UnlocksAt(level) ? kNoticeAlpha : 0.f);
    if (_levelUpPS) _levelUpPS->Play();
    if (UIManager* ui = UIManager::Instance()) ui->CameraShake();
}

float MenuChallenges::BarMin() const {
    return _levelProgress ? _levelProgress->MinValue() : 0.f;
}
float MenuChallenges::BarMax() const {
    return _levelProgress ? _levelProgress->MaxValue() : 1.f;
}
float MenuChallenges::BarValue() const {
    // Without a bar the value counts as already at the target, so FillStep finishes each target in
    // one step.
    return _levelProgress ? _levelProgress->Value() : updateValue;
}

void MenuChallenges::FixedUpdate() {
    if (startUpdating) FillStep();
}

void MenuChallenges::FillStep() {
    const float value = BarValue();
    // The bar clamps at its maximum, so a target above it (a damaged stored progress) is
    // reached there instead of filling for ever.
    if (value < updateValue && value < BarMax()) {
        if (_levelProgress) _levelProgress->SetValue(value + kFillPerStep);
        return;
    }
    // Exact equality works because the bar clamps. On a bar from 0 to 1, 133 steps of 0.0075 reach
    // about 0.9975, and the next one lands on 1 rather than 1.005.
    if (value == BarMax()) LevelUp(true);
    ContinueOrStop();
}

void MenuChallenges::LevelUp(bool animate) {
    if (_levelProgress) _levelProgress->SetValue(BarMin());
    if (ChallengeManager* cm = CM()) {
        cm->currentChallengeLevel += 1;
        cm->UpdateChallengeCompletionValue();
    }
    if (animate) {
        PlayLevelUpAnimation();
    } else {
        // FinishCollecting comes this way: the level text, notice and shake follow at once,
        // without the number's animation, its sound or the delay.
        LevelUpShake();
    }
    if (GameManager* gm = GameManager::Instance()) gm->ReportChallengeLevelLeaderboardScore();
}

void MenuChallenges::ContinueOrStop() {
    if (updateOverflow > 0) {
        const float m = BarMax();
        // More than one bar carried (only a damaged stored progress does that): one bar at
        // a time, each with its level-up.
        if (updateOverflow >= m) {
            // With an overflow of 2.3 and a maximum of 1, the target is 1, 1.3 stays carried, and
            // the manager's progress drops by the same 1.
            updateValue = m;
            updateOverflow -= m;
            if (ChallengeManager* cm = CM()) cm->currentLevelProgress -= m;
        } else {
            // The manager's progress already equals this remainder, so it is not reduced again.
            updateValue = updateOverflow;
            updateOverflow = 0;
        }
        return;
    }
    startUpdating = false;
    updateValue = 0;
    updateOverflow = 0;
    if (Audio()) Audio()->StopChargingAudio();
}

void MenuChallenges::FinishCollecting() {
    // Jumps the bar from target to target; ContinueOrStop uses up the overflow and then clears
    // startUpdating, which ends the loop. A target of 1 with 0.3 carried gives one level-up and
    // then a bar at 0.3.
    while (startUpdating) {
        if (updateValue >= BarMax()) {
            if (_levelProgress) _levelProgress->SetValue(BarMax());
            LevelUp(false);
        } else if (_levelProgress) {
            _levelProgress->SetValue(updateValue);
        }
        ContinueOrStop();
    }
}

bool MenuChallenges::IsCollecting() const {
    return startUpdating || leaving_[0] || leaving_[1] || leaving_[2];
}
