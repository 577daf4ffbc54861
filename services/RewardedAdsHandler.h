#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

class AdSdk;

// The game's side of the rewarded-video service: it starts the service, receives its ten
// events and turns a granted reward into the revive or the shop's skip screen. The reward is
// routed by the placement name the service sends back with it.
class RewardedAdsHandler : public engine::Component {
public:
    NERIVO_COMPONENT(RewardedAdsHandler)

    // Which offer asked for the current video.
    enum class VideoSources { ENDGAME = 0, SHOP = 1 };

    // Set by the two requests of UIManager; keeps the last request's value.
    VideoSources videoSource = VideoSources::ENDGAME;

    // The text of the dialog shown when a video fails to show; the service's error follows.
    static constexpr const char* kShowFailedPrefix =
        "Video failed to load. Try it again later. Error: ";
    // What Show raises when no service is installed.
    static constexpr const char* kNoService = "no ad service";

    // Asks the service whether a video is ready (false without a service). May throw
    // AdSdkError.
    bool IsRewardedVideoAvailable() const;
    // Asks the service to show a video for the placement. Throws AdSdkError when the
    // service fails or none is installed.
    void ShowRewardedVideo(std::string_view placement) const;

    // The ten event operations.
    void SdkInitSuccessEvent();
    void SdkInitFailedEvent(std::string_view error);
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdShowedEvent(std::string_view scene);
    void RewardedVideoAdStartedEvent(std::string_view scene);
    void RewardedVideoAdEndedEvent(std::string_view scene);
    void RewardedVideoAdClickedEvent(std::string_view scene);
    void RewardedVideoAdRewardedEvent(std::string_view scene);
    void RewardedVideoAdClosedEvent(std::string_view scene);
    void RewardedVideoAdShowFailedEvent(std::string_view error);

    RewardedAdsHandler() = default;
    // A copy (a template's spawn) starts without the original's subscriptions.
    RewardedAdsHandler(const RewardedAdsHandler& o);
    RewardedAdsHandler& operator=(const RewardedAdsHandler&) = delete;
    ~RewardedAdsHandler() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(AdSdk& sdk);
    void Unsubscribe();

    // The service the events were subscribed on, and the subscription handles, in the order
    // of the ten events.
    AdSdk* subscribedTo_ = nullptr;
    std::vector<int> handles_;
};
