/*
 * Turns each request into events queued on a private clock, which moves only when Update is
 * called. Init and ShowRewardedVideo raise nothing themselves: they queue closures with a due
 * time, and Update raises those that have come due. The availability and playing flags, changed
 * partly inside those closures, decide whether the next show is accepted.
 */
#include "services/ScriptedAdSdk.h"

#include <algorithm>
#include <utility>

ScriptedAdSdk::ScriptedAdSdk(Behaviour b) : behaviour(b) {}

bool ScriptedAdSdk::ParseBehaviour(std::string_view text, Behaviour& out) {
    static constexpr std::pair<std::string_view, Behaviour> kNames[] = {
        {"ready", Behaviour::Ready},
        {"none", Behaviour::None},
        {"fail", Behaviour::Fail},
        {"close", Behaviour::Close},
    };
    for (const auto& [name, b] : kNames)
        if (name == text) {
            out = b;
            return true;
        }
    return false;
}

void ScriptedAdSdk::Init(std::string_view appKey) {
    initKeys.emplace_back(appKey);
    if (initFails) {
        Queue(0, [this] { SdkInitFailedEvent.Raise("scripted init failure"); });
        return;
    }
    Queue(0, [this] { SdkInitSuccessEvent.Raise(); });
    // No report is queued here, so available_ stays false and a show answers with kNoVideoText.
    if (behaviour == Behaviour::None) return;
    Queue(startupSeconds, [this] {
        available_ = true;
        RewardedVideoAvailabilityChangedEvent.Raise(true);
    });
}

bool ScriptedAdSdk::IsRewardedVideoAvailable() {
    if (throwOnCalls) throw AdSdkError("scripted service error");
    return available_ && !playing_;
}

void ScriptedAdSdk::ShowRewardedVideo(std::string_view placementView) {
    if (throwOnCalls) throw AdSdkError("scripted service error");
    std::string placement(placementView);
    shownPlacements.push_back(placement);
    if (!available_ || playing_) {
        Queue(0, [this] { RewardedVideoAdShowFailedEvent.Raise(kNoVideoText); });
        return;
    }
    if (behaviour == Behaviour::Fail) {
        Queue(0, [this] { RewardedVideoAdShowFailedEvent.Raise(kShowFailedText); });
        return;
    }
    // Set at the call rather than with the showed event, so a second show before the next Update
    // is refused.
    playing_ = true;
    Queue(0, [this, placement] {
        RewardedVideoAdShowedEvent.Raise(placement);
        RewardedVideoAdStartedEvent.Raise(placement);
    });
    const bool watched = behaviour == Behaviour::Ready;
    // With videoSeconds at 1.0, Ready finishes after 1.0 s with ended, rewarded, closed; Close
    // finishes after 0.5 s with closed alone.
    Queue(watched ? videoSeconds : videoSeconds / 2, [this, placement, watched] {
        // Cleared before the events, so a listener can already ask for the next video.
        playing_ = false;
        if (watched) {
            RewardedVideoAdEndedEvent.Raise(placement);
            RewardedVideoAdRewardedEvent.Raise(placement);
        }
        RewardedVideoAdClosedEvent.Raise(placement);
    });
}

void ScriptedAdSdk::Update(double realSeconds) {
    now_ += realSeconds;
    // Most frames nothing is due: they touch no memory.
    const auto isDue = [this](const Pending& p) { return p.dueAt <= now_; };
    if (std::none_of(pending_.begin(), pending_.end(), isDue)) return;
    // Raise in order of time, then of queueing; an event may queue more (due next frame).
    std::vector<Pending> due, later;
    for (Pending& p : pending_) (isDue(p) ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    // Due times 0.9, 0.5, 0.9 run as 0.5, then the two 0.9 in queueing order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.dueAt < b.dueAt; });
    for (Pending& p : due) p.raise();
}

void ScriptedAdSdk::Queue(double delay, std::function<void()> raise) {
    pending_.push_back({now_ + delay, std::move(raise)});
}
