#include "services/RewardedAdsHandler.h"

#include <string>

#include "core/GameManager.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "services/AdSdk.h"
#include "services/AdSettings.h"
#include "ui/ReviveMenu.h"
#include "ui/UIManager.h"

namespace {

void Debug(std::string_view event, std::string_view detail) {
    engine::Log::Write("[RewardedAdsHandler] " + std::string(event) + ": " + std::string(detail));
}

}  // namespace

RewardedAdsHandler::RewardedAdsHandler(const RewardedAdsHandler& o)
    : engine::Component(o), videoSource(o.videoSource) {}

RewardedAdsHandler::~RewardedAdsHandler() {
    Unsubscribe();
}

bool RewardedAdsHandler::IsRewardedVideoAvailable() const {
    AdSdk* sdk = AdSdk::Current();
    return sdk && sdk->IsRewardedVideoAvailable();
}

void RewardedAdsHandler::ShowRewardedVideo(std::string_view placement) const {
    AdSdk* sdk = AdSdk::Current();
    if (!sdk) throw AdSdkError(kNoService);
    sdk->ShowRewardedVideo(placement);
}

// --- Start and subscriptions -------------------------------------------------------------

void RewardedAdsHandler::Awake() {
    // The service starts once, with the application key of the settings. A missing or
    // malformed key leaves it unstarted: later requests simply find no video.
    AdSdk* sdk = AdSdk::Current();
    if (!sdk) return;
    std::string key, error;
    if (!AdSettings::Load(key, error)) {
        engine::Log::Write("[RewardedAdsHandler] " + error + "; rewarded videos are off.");
        return;
    }
    sdk->Init(key);
}

void RewardedAdsHandler::OnEnable() {
    // Subscribed when first enabled and kept for the life of the handler.
    if (subscribedTo_ == nullptr)
        if (AdSdk* sdk = AdSdk::Current()) Subscribe(*sdk);
}

void RewardedAdsHandler::Update() {
    // The service's events are raised here, on the main loop, in real time: a video plays
    // on whatever the game's clock does.
    if (AdSdk* sdk = AdSdk::Current()) sdk->Update(clock().UnscaledDeltaTime());
}

void RewardedAdsHandler::OnDestroy() {
    Unsubscribe();
}

void RewardedAdsHandler::Subscribe(AdSdk& sdk) {
    subscribedTo_ = &sdk;
    handles_ = {
        sdk.SdkInitSuccessEvent.Subscribe([this] { SdkInitSuccessEvent(); }),
        sdk.SdkInitFailedEvent.Subscribe([this](std::string_view e) { SdkInitFailedEvent(e); }),
        sdk.RewardedVideoAvailabilityChangedEvent.Subscribe(
            [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); }),
        sdk.RewardedVideoAdShowedEvent.Subscribe(
            [this](std::string_view s) { RewardedVideoAdShowedEvent(s); }),
        sdk.RewardedVideoAdStartedEvent.Subscribe(
            [this](std::string_view s) { RewardedVideoAdStartedEvent(s); }),
        sdk.RewardedVideoAdEndedEvent.Subscribe(
            [this](std::string_view s) { RewardedVideoAdEndedEvent(s); }),
        sdk.RewardedVideoAdClickedEvent.Subscribe(
            [this](std::string_view s) { RewardedVideoAdClickedEvent(s); }),
        sdk.RewardedVideoAdRewardedEvent.Subscribe(
            [this](std::string_view s) { RewardedVideoAdRewardedEvent(s); }),
        sdk.RewardedVideoAdClosedEvent.Subscribe(
            [this](std::string_view s) { RewardedVideoAdClosedEvent(s); }),
        sdk.RewardedVideoAdShowFailedEvent.Subscribe(
            [this](std::string_view e) { RewardedVideoAdShowFailedEvent(e); }),
    };
}

void RewardedAdsHandler::Unsubscribe() {
    // The service outlives the scene: a handler gone must not be called again. A service
    // replaced since (tests install a fresh one) took its subscribers with it.
    AdSdk* sdk = subscribedTo_;
    subscribedTo_ = nullptr;
    if (!sdk || sdk != AdSdk::Current() || handles_.size() != 10) {
        handles_.clear();
        return;
    }
    sdk->SdkInitSuccessEvent.Unsubscribe(handles_[0]);
    sdk->SdkInitFailedEvent.Unsubscribe(handles_[1]);
    sdk->RewardedVideoAvailabilityChangedEvent.Unsubscribe(handles_[2]);
    sdk->RewardedVideoAdShowedEvent.Unsubscribe(handles_[3]);
    sdk->RewardedVideoAdStartedEvent.Unsubscribe(handles_[4]);
    sdk->RewardedVideoAdEndedEvent.Unsubscribe(handles_[5]);
    sdk->RewardedVideoAdClickedEvent.Unsubscribe(handles_[6]);
    sdk->RewardedVideoAdRewardedEvent.Unsubscribe(handles_[7]);
    sdk->RewardedVideoAdClosedEvent.Unsubscribe(handles_[8]);
    sdk->RewardedVideoAdShowFailedEvent.Unsubscribe(handles_[9]);
    handles_.clear();
}

// --- The events ----------------------------------------------------------------------------

void RewardedAdsHandler::SdkInitSuccessEvent() {}

void RewardedAdsHandler::SdkInitFailedEvent(std::string_view) {}

void RewardedAdsHandler::RewardedVideoAvailabilityChangedEvent(bool available) {
    Debug("RewardedVideoAvailabilityChangedEvent", available ? "true" : "false");
    // Once shown, the shop's free-skip item stays: a later "no" changes nothing.
    if (available)
        if (UIManager* ui = UIManager::Instance()) ui->MenuShopShowFreeSkipItem();
}

void RewardedAdsHandler::RewardedVideoAdShowedEvent(std::string_view scene) {
    Debug("RewardedVideoAdShowedEvent", scene);
}
void RewardedAdsHandler::RewardedVideoAdStartedEvent(std::string_view scene) {
    Debug("RewardedVideoAdStartedEvent", scene);
}
void RewardedAdsHandler::RewardedVideoAdEndedEvent(std::string_view scene) {
    Debug("RewardedVideoAdEndedEvent", scene);
}
void RewardedAdsHandler::RewardedVideoAdClickedEvent(std::string_view scene) {
    Debug("RewardedVideoAdClickedEvent", scene);
}

void RewardedAdsHandler::RewardedVideoAdRewardedEvent(std::string_view scene) {
    Debug("RewardedVideoAdRewardedEvent", scene);
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (scene == UIManager::kRevivePlacement) {
        // Only a dead plankton whose run still has its video revive comes back: a reward
        // repeated by the service, or one arriving after the offer has gone, revives nothing.
        const bool offered =
            ui && ui->_reviveMenu && ui->_reviveMenu->gameObject().ActiveInHierarchy();
        if (!offered || !gm || gm->CurrentGameState() != GameState::GAMEOVER ||
            !gm->isRewardedVideoAvailable) {
            engine::Log::Write("[RewardedAdsHandler] Revive reward ignored: no revive is offered.");
            return;
        }
        ui->AdReviveFadeIn();
        gm->VideoUsed();
    } else if (scene == UIManager::kSkipChallengePlacement) {
        if (ui) ui->MenuShopShowFreeSkipScreen();
    }
}

void RewardedAdsHandler::RewardedVideoAdClosedEvent(std::string_view scene) {
    Debug("RewardedVideoAdClosedEvent", scene);
    // A paused revive countdown goes on (after a reward the offer is already gone).
    if (UIManager* ui = UIManager::Instance()) ui->ReviveResumeUpdating();
}

void RewardedAdsHandler::RewardedVideoAdShowFailedEvent(std::string_view error) {
    Debug("RewardedVideoAdShowFailedEvent", error);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowNotificationDialog(std::string(kShowFailedPrefix) + std::string(error));
    ui->ReviveResumeUpdating();
}
