#pragma once
#include <array>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The shop: skipping all three active challenges at once, and the daily free skip of one
// chosen challenge after a rewarded video, with the skip screen on which it is chosen.
class MenuShop : public engine::Component {
public:
    NERIVO_COMPONENT(MenuShop)

    static constexpr const char* kSlideInClip = "MenuPanelSlideIn";
    static constexpr const char* kSlideOutClip = "MenuPanelSlideOut";
    static constexpr const char* kCollectFirst =
        "Some of your challenges are already completed. Go to Challenges Menu to collect them "
        "and then try again.";
    static constexpr const char* kWatchAd = "Watch Ad";
    static constexpr const char* kTryTomorrow = "Try again tomorrow";

    // Sets the free-skip button for today, then slides in / slides out.
    void ShopSlideIn();
    void ShopSlideOut();
    // Ends of the slide clips (events): relayed to the hub.
    void SlideInCompleted();
    void SlideOutCompleted();
    // Skip all: refused with the collect-first dialog while a challenge waits to be
    // collected; otherwise the three are completed and the sponsor badge counts one.
    void SkipAllChallenges();
    // "Watch Ad" and interactable while today's free skip is unused, else "Try again tomorrow".
    void UpdateFreeChallengeSkipItemButton();
    // A video is available: the free-skip item shows (from then on).
    void ShowFreeChallengeSkipItem();
    // The video was watched: the skip screen with the three plain descriptions.
    void ShowSkipChallengesScreen();
    // The skip screen's choice (1 to 3): that row is completed and today's skip is used.
    void SkipChallengeFree(int challengeNum);

    // Scene references.
    engine::ClipPlayer* _shopAnimator = nullptr;
    std::string _slideIn = kSlideInClip;
    std::string _slideOut = kSlideOutClip;
    engine::ui::Button* _watchAdFreeSkipBtn = nullptr;
    engine::ui::Text* _watchAdFreeSkipText = nullptr;
    engine::GameObject* _freeSkipChallengeItem = nullptr;
    engine::GameObject* _skipChallengesFreeScreen = nullptr;
    std::array<engine::ui::Text*, 3> _skipChallengeFreeText{};

    NERIVO_MESSAGES(SlideInCompleted, SlideOutCompleted, SkipAllChallenges)
    NERIVO_REFERENCES(_shopAnimator, _watchAdFreeSkipBtn, _watchAdFreeSkipText,
                      _freeSkipChallengeItem, _skipChallengesFreeScreen, _skipChallengeFreeText)
};
