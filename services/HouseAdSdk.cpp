#include "services/HouseAdSdk.h"

#include <algorithm>
#include <utility>

void HouseAdSdk::Init(std::string_view) {
    // The house needs no key of an ad network; it starts once like any service.
    if (initialized_) return;
    initialized_ = true;
    sinceInit_ = 0;
}

bool HouseAdSdk::IsRewardedVideoAvailable() {
    return available_ && !playing_;
}

void HouseAdSdk::ShowRewardedVideo(std::string_view placement) {
    if (playing_) {
        answers_.push_back({Due::Failed, kBusyText});
        return;
    }
    if (!available_) {
        answers_.push_back({Due::Failed, kNotReadyText});
        return;
    }
    placement_ = placement;
    film_ = (film_ + 1) % kFilmCount;
    elapsed_ = 0;
    playing_ = true;
    closing_ = false;
    answers_.push_back({Due::Opened, nullptr});
}

void HouseAdSdk::Close() {
    // Answered at the next Update, like every call.
    if (playing_) closing_ = true;
}

void HouseAdSdk::Update(double realSeconds) {
    if (!initialized_) return;
    const double dt = std::max(0.0, realSeconds);
    if (!available_) {
        sinceInit_ += dt;
        if (sinceInit_ >= kStartupSeconds) {
            // The start-up answers first, then the first video is ready.
            SdkInitSuccessEvent.Raise();
            available_ = true;
            RewardedVideoAvailabilityChangedEvent.Raise(true);
        }
    }
    bool opened = false;
    // Taken out first: a subscriber may call again, answered at the next update.
    std::vector<Answer> answers;
    answers.swap(answers_);
    for (const Answer& a : answers) {
        if (a.due == Due::Failed) {
            RewardedVideoAdShowFailedEvent.Raise(a.failure);
        } else {
            RewardedVideoAdShowedEvent.Raise(placement_);
            RewardedVideoAdStartedEvent.Raise(placement_);
            opened = true;
        }
    }
    // The film starts with the frame it opens on; its time counts from the next.
    if (!playing_ || opened) return;
    if (closing_) {
        Finish(elapsed_ >= kFilmSeconds);
        return;
    }
    elapsed_ = std::min(kFilmSeconds, elapsed_ + dt);
    if (elapsed_ >= kFilmSeconds) Finish(true);
}

void HouseAdSdk::Finish(bool watched) {
    playing_ = false;
    closing_ = false;
    // A copy: a subscriber may start the next video from inside these events.
    const std::string placement = placement_;
    if (watched) {
        RewardedVideoAdEndedEvent.Raise(placement);
        RewardedVideoAdRewardedEvent.Raise(placement);
    }
    RewardedVideoAdClosedEvent.Raise(placement);
}
