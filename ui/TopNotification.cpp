#include "ui/TopNotification.h"

#include "engine/anim/Animator.h"
#include "engine/scene/CloneMap.h"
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

bool TopNotification::OnMessage(std::string_view name) {
    if (name != "NotificationDisplayed") return false;
    NotificationDisplayed();
    return true;
}

void TopNotification::RemapReferences(const engine::CloneMap& m) {
    _anim = m.Map(_anim);
    _title = m.Map(_title);
    _description = m.Map(_description);
    _image = m.Map(_image);
}
