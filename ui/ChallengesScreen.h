#pragma once
#include "engine/scene/Component.h"

// What the hub asks of the challenges menu, which is shown from the main menu and over a
// finished run. The menu itself derives from this; until it is in the scene the hub goes
// from a finished run straight to the game-over overlay.
class ChallengesScreen : public engine::Component {
public:
    // Slides the menu in over the main menu / out again.
    virtual void SlideIn() = 0;
    virtual void SlideOut() = 0;
    // Sets the collect/close button for the current challenges.
    virtual void UpdateButton() = 0;
    // Shows / hides the menu's look over a finished run.
    virtual void ShowChallengesOnGameOver() = 0;
    virtual void HideChallengesOnGameOver() = 0;
    // Collects the completed challenges (their progress fills the level bar).
    virtual void CollectChallenges() = 0;
    // Puts the challenge cards back in their places.
    virtual void ResetChallengePositions() = 0;
    // Sets the level bar to the challenge level progress.
    virtual void SetLevelProgressToCurrentValue() = 0;
    // Ends a collect still going on at once, before the menu closes and saves.
    virtual void FinishCollecting() {}

protected:
    ChallengesScreen() = default;
    ChallengesScreen(const ChallengesScreen&) = default;
};
