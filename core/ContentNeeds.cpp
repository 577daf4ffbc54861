/*
 * Holds two tables of the animation content the game depends on, clips with the events they must
 * raise and animators with their parameters and states, and compares a loaded animation library
 * with them. The check walks the clip table first and the animator table second, looks each name
 * up in the library and appends one readable line to the caller's error list for each mismatch. It
 * goes on after a mismatch, so one pass reports as much as it can. The small helpers before the
 * tables answer questions about a single clip or controller, and the check turns their answers
 * into messages.
 */
#include "core/ContentNeeds.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"

namespace {

using Controller = engine::AnimatorController;

// One event with exactly this name is enough; its time within the clip and further events of the
// same name play no part.
bool Raises(const engine::AnimationClip& clip, std::string_view event) {
    const auto& events = clip.Events();
    return std::any_of(events.begin(), events.end(),
                       [&](const engine::AnimationEvent& e) { return e.function == event; });
}

// Whether some transition taken on the trigger enters the state.
bool Leads(const Controller& c, int trigger, int state) {
    // The state a transition starts from is not looked at, and neither are its other conditions: a
    // transition that needs the trigger and something else still counts.
    for (const Controller::Transition& t : c.Transitions()) {
        if (t.to != state) continue;
        for (const Controller::Condition& k : t.conditions)
            if (k.kind == Controller::Condition::Kind::Trigger && k.parameter == trigger)
                return true;
    }
    return false;
}

// Whether a condition of some transition tests the parameter. End conditions are passed over, so
// whatever their parameter field holds cannot count as a use.
bool Used(const Controller& c, int parameter) {
    for (const Controller::Transition& t : c.Transitions())
        for (const Controller::Condition& k : t.conditions)
            if (k.kind != Controller::Condition::Kind::End && k.parameter == parameter) return true;
    return false;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<ContentNeeds::Clip>& ContentNeeds::Clips() {
    // Each row gives the clip's name, the events it must raise and the reason, which is printed at
    // the end of the error. An empty event list asks only that the clip exists. Events are matched
    // per clip: FadeOutCompleted stands under both BlackScreenFadeOut and PauseMenuFadeOut, and
    // having it in one does not satisfy the other.
    static const std::vector<Clip> kClips = {
        // Start-up, title and main menu.
        {"OverlayBlackSplashFadeOut",
         {"BlackScreenSplashFadeOutCompleted"},
         "the first fade from black starts the splash"},
        {"SplashScreen", {"SplashScreenCompleted"}, "the splash's end slides the cameras down"},
        {"OrtographicCameraSlideDown",
         {"SlideDownCompleted"},
         "the camera's slide brings the title in"},
        {"ParallaxCameraSlideDown", {"SlideDownCompleted"}, "the background camera's slide ends"},
        {"GameTitleFadeIn",
         {"GameTitleFadeInCompleted"},
         "the title's fade-in opens the main menu"},
        {"GameTitleFadeOut", {"GameTitleFadeOutCompleted"}, "the title's fade-out begins the run"},
        {"MainMenuSlideIn", {"MenuSlideInCompleted"}, "the menu's return plays its particles"},
        {"MainMenuSlideOut", {}, "the menu makes way for another"},
        {"ExpandMenuExpand", {}, "the menu group folds out"},
        {"ExpandMenuCollapse", {"MenuCollapsed"}, "the folded-in group hides its buttons"},
        {"ButtonPopIn", {}, "the start button appears"},
        {"BlackScreenFadeOut", {"FadeOutCompleted"}, "the black clears and lets taps through"},
        // The challenges menu.
        {"MenuPanelSlideIn", {"SlideInCompleted"}, "the challenges menu settles over the menu"},
        {"MenuPanelSlideOut", {"SlideOutCompleted"}, "the challenges menu closes"},
        {"MenuChallenge1Swipe", {"Challenge1ReplaceData"}, "a collected challenge is replaced"},
        {"MenuChallenge2Swipe", {"Challenge2ReplaceData"}, "a collected challenge is replaced"},
        {"MenuChallenge3Swipe", {"Challenge3ReplaceData"}, "a collected challenge is replaced"},
        {"ChallengeLevelUp", {}, "the challenge level number pops"},
        // The run: hint, HUD, pop-up texts, pause, dialogs, banners.
        {"TutorialFadeIn", {"FadeInCompleted"}, "the hint starts playing its hand"},
        {"TutorialFadeOut", {}, "the hint makes way for the HUD"},
        {"TutorialPlay", {}, "the hint's hand"},
        {"TutorialPlayForward", {}, "the hint's hand"},
        {"GameMenuFadeIn", {}, "the HUD comes in"},
        {"GameMenuFadeOut", {}, "the HUD goes"},
        {"ScoreIncrement", {"ScoreIncrementCompleted"}, "the score's pop ends"},
        {"ComboText", {}, "a gate combo shows"},
        {"NoMovesText", {}, "the no-moves text shows"},
        {"ExtraLifeUsedText", {}, "the extra-life text shows"},
        {"PauseMenuFadeIn", {}, "the pause overlay comes in"},
        {"PauseMenuFadeOut", {"FadeOutCompleted"}, "the pause overlay closes and the run goes on"},
        {"PanelPopIn", {}, "dialogs and offers pop in"},
        {"TopNotificationShow", {"NotificationDisplayed"}, "a banner makes room for the next"},
        // The overlay's states.
        {"OverlayBlackScreenFadeIn",
         {"BlackScreenFadeInCompleted", "FadeOutToMenu"},
         "full black returns to the main menu"},
        {"OverlayGameRestart", {"GameRestart", "FadeOut"}, "full black begins the next run"},
        {"OverlayGameRevive", {"GameRevive", "FadeOut"}, "full black revives with the extra life"},
        {"OverlayPauseFadeIn",
         {"PauseMenuFadeInCompleted"},
         "the pause overlay takes the question's answer"},
        {"OverlayPauseFadeOut", {"PauseMenuFadeOutCompleted"}, "the run goes on after a pause"},
        {"OverlayGameOver", {}, "the game-over overlay comes in"},
        {"OverlayGameAdRevive", {}, "the video revive"},
        {"OverlayGameMenuFadeIn", {}, "the HUD's entrance"},
        // Creatures.
        {"TurtleFadeOut", {"OnFadeOutCompleted"}, "a turtle that fades out is removed"},
        {"TurtleWait", {}, "a turtle waits"},
        {"TurtleSwim", {}, "a turtle follows"},
        {"MushroomSqueeze", {"SqueezeFinished"}, "a squeezed mushroom lets go"},
        {"MushroomPulse", {}, "a mushroom pulses"},
        {"ToxicWastePulse", {}, "toxic waste pulses"},
    };
    return kClips;
}

const std::vector<ContentNeeds::Animator>& ContentNeeds::Animators() {
    // A parameter row reads name, trigger or bool, the state the trigger must enter, and the clip
    // that state must play. Bools leave the last two empty. The list after the parameters holds
    // states that are checked for their clip alone, with no trigger asked for, such as
    // BlackScreenSplashFadeOut.
    static const std::vector<Animator> kAnimators = {
        {"UIOverlay",
         {
             {"BlackScreenFadeIn", true, "BlackScreenFadeIn", "OverlayBlackScreenFadeIn"},
             {"GameOver", true, "GameOver", "OverlayGameOver"},
             {"GameRestart", true, "GameRestart", "OverlayGameRestart"},
             {"GameRevive", true, "GameRevive", "OverlayGameRevive"},
             {"GameAdRevive", true, "GameAdRevive", "OverlayGameAdRevive"},
             {"PauseGame", true, "PauseGame", "OverlayPauseFadeIn"},
             {"ContinueGame", true, "ContinueGame", "OverlayPauseFadeOut"},
             {"GameMenuFadeIn", true, "GameMenuFadeIn", "OverlayGameMenuFadeIn"},
         },
         {{"BlackScreenSplashFadeOut", "OverlayBlackSplashFadeOut"}},
         "the overlay's fades, pause, game over and revives"},
        {"TopNotification",
         {{"ShowTopNotification", true, "Show", "TopNotificationShow"}},
         {},
         "the top banners"},
        {"Turtle",
         {{"IsFollowing", false, "", ""}, {"FadeOut", true, "FadeOut", "TurtleFadeOut"}},
         {},
         "the baby turtles"},
        {"Mushroom",
         {{"Bounce", false, "", ""}, {"IsPulsating", false, "", ""}},
         {},
         "the mushrooms"},
        {"ToxicWaste", {{"IsPulsating", false, "", ""}}, {}, "the toxic waste"},
    };
    return kAnimators;
}

// The folder is where files are looked for on disk; shown is only the path printed in messages.
// True means that this call added no error, so a file that is present but was not loaded does not
// make it false.
bool ContentNeeds::Check(const engine::AnimationLibrary& library, const std::string& folder,
                         const std::string& shown, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    // A file that is there but did not load has its reader's error already.
    auto unread = [&](std::string_view name, const char* ext) {
        // With an error code the test does not throw; a path that cannot be examined counts as
        // absent and is reported as missing.
        std::error_code ec;
        return std::filesystem::exists(folder + "/" + std::string(name) + ext, ec);
    };
    for (const Clip& need : Clips()) {
        const std::string file = shown + "/" + std::string(need.name) + ".clip";
        auto clip = library.Clip(need.name);
        if (!clip) {
            if (!unread(need.name, ".clip"))
                errors.push_back(file + ": missing; the game needs it: " + std::string(need.why));
            continue;
        }
        // Each absent event gets its own line: OverlayGameRestart without GameRestart and FadeOut
        // gives two errors.
        for (std::string_view event : need.events)
            if (!Raises(*clip, event))
                errors.push_back(file + ": event " + std::string(event) +
                                 ": missing; the game goes on at it: " + std::string(need.why));
    }
    for (const Animator& need : Animators()) {
        const std::string file = shown + "/" + std::string(need.name) + ".animator";
        auto c = library.Controller(need.name);
        if (!c) {
            if (!unread(need.name, ".animator"))
                errors.push_back(file + ": missing; the game needs it: " + std::string(need.why));
            continue;
        }
        auto fail = [&](const std::string& what) { errors.push_back(file + ": " + what); };
        for (const Parameter& p : need.parameters) {
            const std::string kind = p.trigger ? "trigger" : "bool";
            const int index = c->ParameterIndex(p.name);
            // The index is tested before the cast, because a negative one would turn into a huge
            // position in the parameter list.
            const bool rightKind =
                index >= 0 && (c->Parameters()[static_cast<size_t>(index)].kind ==
                               (p.trigger ? Controller::ParameterKind::Trigger
                                          : Controller::ParameterKind::Bool));
            if (!rightKind) {
                // For example, a Turtle controller that declares IsFollowing as a trigger is told
                // to expect 'parameter bool IsFollowing'.
                fail("parameter " + std::string(p.name) + ": the game sets it as a " + kind +
                     "; expected 'parameter " + kind + " " + std::string(p.name) + "'");
                // The checks below need a valid index of the right kind, so each parameter reports
                // at most one error.
                continue;
            }
            if (!Used(*c, index)) {
                fail("parameter " + std::string(p.name) + ": no transition uses it");
                continue;
            }
            // Bools such as IsPulsating are done here: being declared and used is all that is
            // asked of them.
            if (p.state.empty()) continue;
            const int state = c->StateIndex(p.state);
            // For Turtle's FadeOut, the state FadeOut must exist and be entered by a transition on
            // that trigger; then its clip must be TurtleFadeOut.
            if (state < 0 || !Leads(*c, index, state)) {
                fail("transition: the trigger " + std::string(p.name) + " must lead to state " +
                     std::string(p.state));
                continue;
            }
            const auto& clip = c->States()[static_cast<size_t>(state)].clip;
            // The null test comes first because a state may have no clip, which is an error when
            // the row names one.
            if (!p.clip.empty() && (!clip || clip->Name() != p.clip))
                fail("state " + std::string(p.state) + ": must play clip " + std::string(p.clip));
        }
        for (const auto& [name, clipName] : need.states) {
            const int state = c->StateIndex(name);
            // Null stands for both an unknown state and a state without a clip, which is why the
            // two share one message.
            const auto* clip =
                state < 0 ? nullptr : c->States()[static_cast<size_t>(state)].clip.get();
            if (!clip || clip->Name() != clipName)
                fail("state " + std::string(name) + ": missing, or not playing clip " +
                     std::string(clipName));
        }
    }
    // Compares with the count at entry, since the list may already hold errors from earlier steps.
    return errors.size() == before;
}
