#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "progression/BannerRing.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

// The banner that slides in from the top to announce a completed challenge or a new badge.
// One banner plays at a time; requests made meanwhile wait in order.
class TopNotification : public engine::Component {
public:
    NERIVO_COMPONENT(TopNotification)

    static constexpr const char* kTrigger = "ShowTopNotification";
    static constexpr const char* kChallengeTitle = "C H A L L E N G E  C O M P L E T E D";
    static constexpr const char* kBadgeTitle = "N E W  B A D G E";

    // Makes room in its texts and icon name for the longest they show.
    void Awake() override;
    // Plays a banner now, or queues it while another is on screen.
    void ShowNotification(NotificationType type, std::string_view description);
    // The end of a banner (an event of its clip): the next waiting one plays.
    void NotificationDisplayed();

    engine::Animator* _anim = nullptr;
    engine::ui::Text* _title = nullptr;
    engine::ui::Text* _description = nullptr;
    engine::ui::Image* _image = nullptr;
    std::string _badge = "ui_icon_badge";          // icon of a new badge
    std::string _challenge = "ui_icon_challenge";  // icon of a completed challenge
    // Waiting banners, oldest first (room for kWaiting; more drop the oldest), and a copy of
    // the one taken from them to play; both keep their storage, so a banner allocates nothing.
    static constexpr size_t kWaiting = 16;
    BannerRing notificationList{kWaiting};
    BannerRing playing{1};
    bool isPlaying = false;

    NERIVO_MESSAGES(NotificationDisplayed)
    NERIVO_REFERENCES(_anim, _title, _description, _image)
};
