#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/AdEvent.h"

// A failure of an ad-service call (raised by IsRewardedVideoAvailable or ShowRewardedVideo).
class AdSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rewarded-video ad service, shaped by what the game uses of a phone's ad-mediation
// SDK: initialise with the application key, ask whether a video is ready, show one for a
// placement name, and ten events. Events never arrive inside a call: every form queues them
// and raises them from Update, which the game calls once a frame on its main loop.
class AdSdk {
public:
    virtual ~AdSdk() = default;

    // Starts the service with the application key (a setting); answers with one of the two
    // initialisation events.
    virtual void Init(std::string_view appKey) = 0;
    // Whether a rewarded video can be shown now. May throw AdSdkError.
    virtual bool IsRewardedVideoAvailable() = 0;
    // Plays a rewarded video for the placement; the outcome comes as events. May throw
    // AdSdkError.
    virtual void ShowRewardedVideo(std::string_view placement) = 0;
    // Raises the events that are due; `realSeconds` is the real time since the last call.
    virtual void Update(double realSeconds) = 0;

    // The ten events.
    AdEvent<> SdkInitSuccessEvent;
    AdEvent<std::string_view> SdkInitFailedEvent;              // error text
    AdEvent<bool> RewardedVideoAvailabilityChangedEvent;       // available
    AdEvent<std::string_view> RewardedVideoAdShowedEvent;      // placement (opened)
    AdEvent<std::string_view> RewardedVideoAdStartedEvent;     // placement
    AdEvent<std::string_view> RewardedVideoAdEndedEvent;       // placement
    AdEvent<std::string_view> RewardedVideoAdClickedEvent;     // placement
    AdEvent<std::string_view> RewardedVideoAdRewardedEvent;    // placement
    AdEvent<std::string_view> RewardedVideoAdClosedEvent;      // placement
    AdEvent<std::string_view> RewardedVideoAdShowFailedEvent;  // error text

    // The service of this process: installed by the app (its desktop form) or by the
    // simulator and tests (the scripted form). nullptr when none is installed: then no
    // video is ever ready.
    static AdSdk* Current();
    // Replaces the installed service (nullptr removes it); returns the one it replaced.
    static std::unique_ptr<AdSdk> Install(std::unique_ptr<AdSdk> sdk);
};
