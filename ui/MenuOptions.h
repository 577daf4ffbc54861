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
class RectTransform;
class Slider;
}  // namespace engine::ui

// The options menu: the overall volume (never stored), inverted drag, the touch markers, the
// frame-rate choice among those the display can show, and two links (the leaderboards and
// the studio's social-media page). It keeps no state of its own: each opening shows the
// settings as GameManager holds them, changes apply at once, and the hub writes the options
// file when the menu closes.
class MenuOptions : public engine::Component {
public:
    NERIVO_COMPONENT(MenuOptions)

    static constexpr const char* kSlideInClip = "MenuPanelSlideIn";
    static constexpr const char* kSlideOutClip = "MenuPanelSlideOut";
    // The frame-rate choices and where the mark sits on each (layout units of the row).
    static constexpr std::array<int, 4> kFrameRates = {30, 60, 90, 120};
    static constexpr std::array<float, 4> kMarkX = {-60, 30, 120, 225};
    // Any other stored rate puts the mark on the 60 choice.
    static constexpr float kOtherRateMarkX = 30;

    // Shows the current settings and the choices the display can use, then slides in.
    void OptionsSlideIn();
    // Places the frame-rate mark for GameManager's frame rate.
    void CheckCurrentFPSBox();
    void OptionsSlideOut();
    // Ends of the slide clips (events): relayed to the hub.
    void SlideInCompleted();
    void SlideOutCompleted();
    // The volume slider: the global output volume, 0 to 1.
    void VolumeOnChange(float newVolume);
    // Flip inverted drag / the touch markers (with the select sound).
    void InvertDragToggle();
    void ShowTouchToggle();
    // A frame-rate choice: 30, 60, 90 or 120 sets it; the rate already set does nothing.
    void SelectFPSOption(int i);
    // Opens the studio's social-media page in the system's browser.
    void OpenTwitter();

    // The mark's x for a frame rate.
    static float MarkXFor(int fps);

    // Scene references.
    engine::ClipPlayer* _optionsAnimator = nullptr;
    std::string _slideIn = kSlideInClip;
    std::string _slideOut = kSlideOutClip;
    engine::GameObject* _showLeaderboardsBtn = nullptr;
    engine::GameObject* _invertDrag = nullptr;  // the check mark: shown means on
    engine::GameObject* _showTouch = nullptr;
    engine::GameObject* _fpsCheckBox30 = nullptr;
    engine::GameObject* _fpsCheckBox60 = nullptr;
    engine::GameObject* _fpsCheckBox90 = nullptr;
    engine::GameObject* _fpsCheckBox120 = nullptr;
    engine::ui::RectTransform* _fpsCheckBoxInner = nullptr;
    engine::ui::Button* _twitterBtn = nullptr;
    engine::ui::Button* _backBtn = nullptr;
    engine::ui::Slider* _volumeSlider = nullptr;
    // The address of the studio's social-media page (from the options' settings file).
    std::string socialUrl;

    NERIVO_MESSAGES(SlideInCompleted, SlideOutCompleted, InvertDragToggle, ShowTouchToggle,
                    OpenTwitter)
    NERIVO_REFERENCES(_optionsAnimator, _showLeaderboardsBtn, _invertDrag, _showTouch,
                      _fpsCheckBox30, _fpsCheckBox60, _fpsCheckBox90, _fpsCheckBox120,
                      _fpsCheckBoxInner, _twitterBtn, _backBtn, _volumeSlider)

private:
    void SetMarkX(float x);
};
