#pragma once
#include <array>

#include "engine/scene/Component.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

// The viewer of the desktop's house videos: while the house ad service plays one, a
// five-second film drawn by the game covers the whole screen (a glimpse of the water with
// the plankton climbing, or of a gate run, and the title), with a progress bar, the time to
// the reward and a close button. The game's sound ducks while it plays. Without the house
// service (the simulator, a phone's SDK) it stays hidden.
class HouseVideoScreen : public engine::Component {
public:
    NERIVO_COMPONENT(HouseVideoScreen)

    static constexpr int kBands = 32;            // colour bands of the water
    static constexpr int kBubbles = 14;          // bubbles drifting past
    static constexpr int kGates = 3;             // gates of the gate-run film
    static constexpr float kDuckGain = 0.2f;     // the sound while a video plays
    static constexpr float kDuckSeconds = 0.3f;  // to duck and to come back

    // Builds the viewer on top of everything in the canvas.
    static HouseVideoScreen& Build(engine::Scene& scene, engine::GameObject& canvas);

    // The close button: the video closes (without its reward before the end).
    void Close();
    // The back button (Esc): closes a playing video like the close button; false when none
    // plays, so the back goes to what lies below.
    bool HandleBack();

    engine::GameObject* film = nullptr;  // shown while a video plays
    std::array<engine::ui::Image*, kBands> bands{};
    std::array<engine::ui::RectTransform*, kBubbles> bubbles{};
    std::array<engine::ui::RectTransform*, kGates * 2> gatePosts{};
    engine::ui::RectTransform* plankton = nullptr;
    engine::ui::Image* planktonGlow = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* tagline = nullptr;
    engine::ui::Text* rewardHint = nullptr;
    engine::ui::Text* timeLeft = nullptr;
    engine::ui::RectTransform* progressFill = nullptr;

    void Update() override;
    void OnDisable() override;
    NERIVO_REFERENCES(film, plankton, planktonGlow, title, tagline, rewardHint, timeLeft,
                      progressFill, bands, bubbles, gatePosts)

private:
    void Begin(int filmIndex, bool revive);
    void Draw(float t);
    void DuckToward(float target);

    bool shown_ = false;
    int film_ = -1;
    int secondsShown_ = -1;
    float duck_ = 1.f;
};
