#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui
class ConfirmationDialog;

// The pause overlay: the three active challenges, continue, and the way back to the main
// menu behind a confirmation. While its fade-in has ended and its fade-out has not, a yes in
// the confirmation returns to the menu.
class PauseMenu : public engine::Component {
public:
    NERIVO_COMPONENT(PauseMenu)

    static constexpr const char* kConfirmText =
        "Are you sure you want to go to the Main Menu? All current progress will be lost.";

    // Fade the overlay in or out with its own clips.
    void FadeIn();
    void FadeOut();
    // The end of the fade-out (an event of its clip).
    void FadeOutCompleted();
    // Fills the three challenge lines from the active challenges.
    void UpdateChallenges();
    // Asks whether to leave the run for the main menu (and takes the answer).
    void ShowConfirmationDialog();
    // Starts / stops taking the confirmation's answer.
    void SubscribeToConfirmEvent();
    void UnsubscribeToConfirmEvent();
    // The confirmation's answer: yes (1) returns to the menu and drops the run's one-run
    // challenge progress; anything else only closes the dialog.
    void ConfirmBackToMenu(int32_t result);

    engine::ClipPlayer* _anim = nullptr;
    std::string _fadeIn = "PauseMenuFadeIn";
    std::string _fadeOut = "PauseMenuFadeOut";
    std::array<engine::ui::Text*, 3> _challengeDescriptions{};
    std::array<engine::ui::Image*, 3> _challengeBacks{};
    std::array<engine::GameObject*, 3> _challengeChecks{};
    engine::Color _inProgressColor = engine::Color::Hex(0x16385e);
    engine::Color _completedColor = engine::Color::Hex(0x1f8a6e);
    ConfirmationDialog* dialog = nullptr;

    void Awake() override;
    NERIVO_MESSAGES(FadeOutCompleted)
    NERIVO_REFERENCES(_anim, _challengeDescriptions, _challengeBacks, _challengeChecks, dialog)
};
