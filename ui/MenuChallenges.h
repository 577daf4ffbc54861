#pragma once
#include <array>
#include <string>

#include "engine/math/Color.h"
#include "ui/ChallengesScreen.h"

namespace engine {
class ClipPlayer;
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

// The challenges menu: the challenge level, the bar towards the next level and the three
// active challenges. Collecting swipes the completed rows away (each swipe puts a new
// challenge in its row while the row is out of view) and fills the bar; a full bar raises the
// level with a sound, a burst of particles and a camera shake. The same panel is shown over a
// finished run that left completed challenges.
class MenuChallenges : public ChallengesScreen {
public:
    NERIVO_COMPONENT(MenuChallenges)

    static constexpr const char* kSlideInClip = "MenuPanelSlideIn";
    static constexpr const char* kSlideOutClip = "MenuPanelSlideOut";
    static constexpr const char* kSwipeClips[3] = {"MenuChallenge1Swipe", "MenuChallenge2Swipe",
                                                   "MenuChallenge3Swipe"};
    static constexpr const char* kLevelNumberClip = "ChallengeLevelUp";
    static constexpr const char* kLevelPrefix = "CHALLENGE LEVEL ";
    static constexpr const char* kCollectLabel = "C O L L E C T";
    static constexpr const char* kCloseLabel = "C L O S E";
    // What the bar gains each physics step while it fills (0.375 a second).
    static constexpr float kFillPerStep = 0.0075f;
    // The shake and the notice follow the level number's animation by this long.
    static constexpr float kLevelUpShakeDelay = 0.5f;
    // Alpha of the new-customizations notice when a level-up unlocks something.
    static constexpr float kNoticeAlpha = 0.78431f;
    // Where the panel sits over a finished run, and where it goes when it leaves it.
    static constexpr float kGameOverShownX = 0;
    static constexpr float kGameOverHiddenX = 800;

    // Fills the menu and slides it in / slides it out.
    void SlideIn() override;
    void SlideOut() override;
    // Ends of the slide clips (events): relayed to the hub.
    void SlideInCompleted();
    void SlideOutCompleted();
    // The panel over a finished run (x = 0) / out of view (x = 800).
    void ShowChallengesOnGameOver() override;
    void HideChallengesOnGameOver() override;
    // The level text, the notice hidden, and the three rows from the active challenges.
    void UpdateChallenges();
    void UpdateSingleChallenge(int i);
    // "C O L L E C T" when some active challenge is completed, otherwise "C L O S E".
    void UpdateButton() override;
    // Queues the swipes of the completed rows, adds their worth to the level progress and
    // starts filling the bar. A row already on its way out is not collected twice.
    void CollectChallenges() override;
    // Events of the swipe clips: a new challenge takes the row while it is away.
    void Challenge1ReplaceData();
    void Challenge2ReplaceData();
    void Challenge3ReplaceData();
    // The bar shows the current level progress.
    void SetLevelProgressToCurrentValue() override;
    // Every row back in its place.
    void ResetChallengePositions() override;
    // The level number's animation and sound; the shake follows.
    void PlayLevelUpAnimation();
    // The new level shown, the notice when something unlocks at it, particles and a shake.
    void LevelUpShake();
    // Ends a fill that is still running at once (the menu closes): pending level-ups are
    // applied, so nothing collected is lost.
    void FinishCollecting() override;
    // Whether the bar is filling or a collected row is still on its way out.
    bool IsCollecting() const;

    // Scene references.
    engine::ClipPlayer* _challengesAnimator = nullptr;
    std::string _slideIn = kSlideInClip;
    std::string _slideOut = kSlideOutClip;
    engine::ui::RectTransform* _panelRect = nullptr;
    engine::ui::Text* _challengeLevel = nullptr;
    engine::ui::Text* _newCustomizationsInfo = nullptr;
    engine::ui::Slider* _levelProgress = nullptr;
    engine::ParticleSystem* _levelUpPS = nullptr;
    engine::ui::Text* _btnText = nullptr;
    std::array<engine::ui::Text*, 3> _challengeDescriptions{};
    std::array<engine::ui::Image*, 3> _challengeBacks{};
    std::array<engine::GameObject*, 3> _challengeChecks{};
    std::array<engine::ui::RectTransform*, 3> _challengeRects{};
    engine::Color _inProgressColor = engine::Color::Hex(0x16385e);
    engine::Color _completedColor = engine::Color::Hex(0x1f8a6e);
    engine::ClipPlayer* _levelNumberAnimator = nullptr;

    float updateValue = 0;
    float updateOverflow = 0;
    bool startUpdating = false;

    void FixedUpdate() override;
    NERIVO_MESSAGES(SlideInCompleted, SlideOutCompleted, Challenge1ReplaceData,
                    Challenge2ReplaceData, Challenge3ReplaceData, LevelUpShake)
    NERIVO_REFERENCES(_challengesAnimator, _panelRect, _challengeLevel, _newCustomizationsInfo,
                      _levelProgress, _levelUpPS, _btnText, _challengeDescriptions, _challengeBacks,
                      _challengeChecks, _challengeRects, _levelNumberAnimator)

private:
    void ReplaceRow(int i);
    // One step of the filling; false when the filling has ended.
    void FillStep();
    // The bar reached its maximum: the next level.
    void LevelUp(bool animate);
    // Takes the carried progress as the next target, or ends the filling.
    void ContinueOrStop();
    void SetPanelX(float x);
    float BarMin() const;
    float BarMax() const;
    float BarValue() const;

    std::array<bool, 3> leaving_{};  // rows collected whose swipe has not replaced them yet
};
