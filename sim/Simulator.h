#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/ui/UISystem.h"
#include "services/LocalGameService.h"
#include "sim/AutoPlayer.h"
#include "sim/InputScript.h"
#include "sim/Monkey.h"
#include "sim/SimOptions.h"
#include "sim/SimRenderer.h"

class AdSdk;
class ScriptedAdSdk;
namespace engine {
class Scene;
}

namespace nerivo {

// Runs the real game scene without a window: fixed-length frames, seeded randomness,
// scripted input, as fast as the machine allows. Same options give the same run.
class Simulator {
public:
    explicit Simulator(SimOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Loads the script, prepares the data folder and builds the game. False with a
    // one-line error when something is wrong.
    bool Init(std::string& error);
    // Runs to the end (time or `quit`); false with a one-line error when a script command
    // cannot be carried out.
    bool Run(std::string& error);
    // Runs one frame (for tests that step by hand).
    bool Step(std::string& error);
    // The summary line: {"frames":..,"gameTime":..,"realTime":.., game fields...}.
    std::string Summary() const;

    engine::Scene& scene() { return *scene_; }
    // True once --mode has been picked in the main menu (a bot of the caller's plays from then).
    bool ModeChosen() const { return !modePending_; }
    const SimOptions& options() const { return options_; }
    // The run's scripted ad service (tests adjust it before the events come); nullptr with
    // the house videos.
    ScriptedAdSdk* adSdk() const;
    // Where `click NAME` taps and whether the tap reaches the control (the UI's answer by
    // default; tests may stand in for it).
    std::function<engine::ui::UISystem::TapTarget(std::string_view)> locateControl;
    // Converts viewport units (0..1, origin bottom-left) to screen pixels.
    float ToScreenX(float vx) const;
    float ToScreenY(float vy) const;

    // The game service's day: the pinned date's when --date is given, else the system's UTC.
    LocalGameService::DayClock ServiceDay() const;
    // Prepares the data folder and the clock as Init does, then writes the folder's boards
    // (--boards) instead of running the game.
    bool WriteBoards(std::string& json, std::string& error);

private:
    bool RunScript(double now, std::string& error);
    static std::string RemindersJson();
    // Picks --mode in the main menu as a finger would: a tap on the mode's button once it
    // takes taps, down in one frame and up in the next.
    void ChooseMode();
    bool PrepareDataFolder(std::string& dir, std::string& error);
    void InstallGameService(const std::string& dir);

    SimOptions options_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<SimRenderer> renderer_;  // drawing and screenshots
    InputScript script_;
    size_t next_ = 0;
    double scriptTime_ = 0;
    bool dragging_ = false, quit_ = false;
    // A click's finger is down at this point and lifts at the start of the next frame.
    bool tapHeld_ = false;
    engine::Vec2 tapPoint_{};
    ScriptCommand drag_;
    double dragStart_ = 0;
    long frame_ = 0;
    std::string tempDir_;
    std::unique_ptr<AutoPlayer> autoPlayer_;
    std::unique_ptr<Monkey> monkey_;
    // Prints a line of resident memory at every --rss-every of simulated time.
    void SampleMemory(double now);
    double nextSample_ = 0;
    // --mode's tap: still to come, and its finger down.
    bool modePending_ = false, modeTapHeld_ = false;
    AdSdk* ads_ = nullptr;  // the ad service this run installed
};

}  // namespace nerivo
