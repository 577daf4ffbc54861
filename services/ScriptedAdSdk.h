#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/AdSdk.h"

// The ad service of the simulator and the tests: it plays no picture, but answers like a
// real one, later and on the main loop, following one of four behaviours.
class ScriptedAdSdk : public AdSdk {
public:
    enum class Behaviour {
        Ready,  // videos are available and watched to the end (rewarded, then closed)
        None,   // no video ever becomes available; showing one fails
        Fail,   // videos look available but fail to show, with an error text
        Close,  // videos are available and closed before the reward
    };
    // The error texts this form reports.
    static constexpr const char* kShowFailedText = "scripted video failed to show";
    static constexpr const char* kNoVideoText = "no video available";

    explicit ScriptedAdSdk(Behaviour behaviour = Behaviour::Ready);

    // Reads "ready", "none", "fail" or "close"; false for anything else.
    static bool ParseBehaviour(std::string_view text, Behaviour& out);

    void Init(std::string_view appKey) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::string_view placement) override;
    void Update(double realSeconds) override;

    // Knobs for tests.
    Behaviour behaviour;
    double startupSeconds = 0.5;  // from Init to the availability report
    double videoSeconds = 1.0;    // from the show to its end (or its close)
    bool initFails = false;       // Init answers with the failure event
    bool throwOnCalls = false;    // IsRewardedVideoAvailable and ShowRewardedVideo throw

    // What the game asked for (tests read them).
    std::vector<std::string> initKeys;
    std::vector<std::string> shownPlacements;
    // True while a video is on screen.
    bool Playing() const { return playing_; }

private:
    struct Pending {
        double dueAt;
        std::function<void()> raise;
    };
    void Queue(double delay, std::function<void()> raise);

    double now_ = 0;
    bool available_ = false, playing_ = false;
    std::vector<Pending> pending_;
};
