/*
 * Turns the events of an ad service into text lines in the order they are raised, so a test can
 * compare a whole sequence with one expected vector. The log has to be attached before the calls
 * whose events matter, and tests clear the lines between steps.
 */
#pragma once
// Every event of a rewarded-video service, recorded as one line each ("opened Revive", ...).
#include <string>
#include <string_view>
#include <vector>

#include "services/AdSdk.h"

namespace ads_test {

struct EventLog {
    // The handlers hold this object's address and are not unsubscribed here, so the log must stay
    // in place for as long as the service can raise events.
    explicit EventLog(AdSdk& sdk) {
        sdk.SdkInitSuccessEvent.Subscribe([this] { lines.push_back("init"); });
        sdk.SdkInitFailedEvent.Subscribe(
            [this](std::string_view e) { lines.push_back("initFailed " + std::string(e)); });
        sdk.RewardedVideoAvailabilityChangedEvent.Subscribe(
            [this](bool a) { lines.push_back(a ? "available" : "unavailable"); });
        // Makes one handler per event. The label is kept as a bare pointer, which holds because
        // each caller passes a string literal.
        auto placed = [this](const char* what) {
            return [this, what](std::string_view p) {
                lines.push_back(std::string(what) + " " + std::string(p));
            };
        };
        sdk.RewardedVideoAdShowedEvent.Subscribe(placed("opened"));
        sdk.RewardedVideoAdStartedEvent.Subscribe(placed("started"));
        sdk.RewardedVideoAdEndedEvent.Subscribe(placed("ended"));
        sdk.RewardedVideoAdClickedEvent.Subscribe(placed("clicked"));
        sdk.RewardedVideoAdRewardedEvent.Subscribe(placed("rewarded"));
        sdk.RewardedVideoAdClosedEvent.Subscribe(placed("closed"));
        // This event carries the error text, not a placement, so its line reads "failed" and then
        // the reason.
        sdk.RewardedVideoAdShowFailedEvent.Subscribe(placed("failed"));
    }
    std::vector<std::string> lines;
};

}  // namespace ads_test
