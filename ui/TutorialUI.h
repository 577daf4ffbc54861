#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}
namespace engine::ui {
class Text;
}

// The hint shown before the first cast of a run: a hand touches the water, drags and lets go,
// and an arrow shows where the plankton dashes; it loops until the run starts. The drag shown
// follows the drag option: pulling back when the aim is inverted, pushing forward otherwise.
class TutorialUI : public engine::Component {
public:
    NERIVO_COMPONENT(TutorialUI)

    // What the hint says for each drag direction.
    static constexpr const char* kInvertedHint = "Touch, pull down and let go to dash up!";
    static constexpr const char* kForwardHint = "Touch, drag up and let go to dash!";

    // Fades the hint in; its end starts the demonstration.
    void FadeIn();
    // The end of the fade-in (an event of its clip).
    void FadeInCompleted();
    // Plays the looping demonstration.
    void Play();
    // Fades the hint out.
    void FadeOut();

    engine::ClipPlayer* _tutorialAnimator = nullptr;
    std::string _tutorialFadeIn = "TutorialFadeIn";
    std::string _tutorialPlay = "TutorialPlay";                // pulling back (inverted aim)
    std::string _tutorialPlayForward = "TutorialPlayForward";  // dragging toward the aim
    std::string _tutorialFadeOut = "TutorialFadeOut";
    engine::ui::Text* _hintText = nullptr;

    NERIVO_MESSAGES(FadeInCompleted)
    NERIVO_REFERENCES(_tutorialAnimator, _hintText)

private:
    static bool Inverted();
};
