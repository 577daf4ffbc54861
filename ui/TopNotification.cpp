#include "ui/TopNotification.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"

void TopNotification::ShowNotification(NotificationType type, std::string_view description) {
    if (isPlaying) {
        notificationList.emplace_back(type, std::string(description));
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
    BannerNotification next = notificationList.front();
    notificationList.pop_front();
    ShowNotification(next.Type, next.Description);
}
