#include "ui/TopNotification.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"

void TopNotification::Awake() {
    // The texts and the icon's name change from banner to banner: room for the longest now.
    auto roomFor = [](std::string& s, size_t n) {
        if (s.capacity() < n) s.reserve(n);
    };
    if (_description) roomFor(_description->text, BannerRing::kSentenceRoom);
    if (_title) roomFor(_title->text, std::string_view(kChallengeTitle).size());
    if (_image) roomFor(_image->sprite, std::max(_challenge.size(), _badge.size()));
}

void TopNotification::ShowNotification(NotificationType type, std::string_view description) {
    if (isPlaying) {
        notificationList.push_back(type, description);
        return;
    }
    isPlaying = true;
    const bool challenge = type == NotificationType::CHALLENGE;
    if (_title) _title->text = challenge ? kChallengeTitle : kBadgeTitle;
    if (_description) _description->text = description;
    if (_image) _image->sprite = challenge ? _challenge : _badge;
    if (AudioManager* audio = AudioManager::Instance()) {
        if (challenge)
            audio->PlayChallengeNotificationAudio();
        else
            audio->PlayBadgeNotificationAudio();
    }
    if (_anim && _anim->Controller()) {
        _anim->SetTrigger(kTrigger);
        return;
    }
    // Nothing can play the banner: it is over at once (and so is the queue behind it).
    NotificationDisplayed();
}

void TopNotification::NotificationDisplayed() {
    isPlaying = false;
    if (_anim && _anim->Controller()) _anim->ResetTrigger(kTrigger);
    if (notificationList.empty()) return;
    // Copied aside first: playing it may add to the list or take from it again.
    playing.clear();
    playing.push_back(notificationList.front().Type, notificationList.front().Description);
    notificationList.pop_front();
    ShowNotification(playing.front().Type, playing.front().Description);
}
