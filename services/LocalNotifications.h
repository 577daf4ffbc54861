#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "services/AdEvent.h"

// A channel that notifications are posted on, with the settings a phone shows to the user.
struct NotificationChannel {
    enum class Style { Default, Popup };
    enum class Visibility { Private, Public, Secret };
    std::string id, name, description;
    bool showsBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    bool highPriority = false;
    Style style = Style::Popup;
    Visibility lockScreenVisibility = Visibility::Public;
};

// One local notification: what it says, when it comes and how it looks.
struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;  // empty: the system shows the app's name
    std::string body;
    engine::LocalDateTime deliveryTime;  // local time
    std::string smallIcon, largeIcon;    // names of the icons the game provides
    int badgeNumber = 0;
};

// The operating system's local-notifications service, shaped by what the game uses: register
// channels, create and schedule notifications, cancel them, be told when the app comes to the
// foreground or goes to the background, and report a notification delivered while the app
// runs (raised from Update, on the main loop).
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The channel new notifications are created on.
    virtual void SetDefaultChannel(const std::string& channelId) = 0;
    // A new notification with a fresh id on the default channel (not scheduled yet).
    virtual LocalNotification CreateNotification() = 0;
    virtual void ScheduleNotification(const LocalNotification& notification) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void OnForegrounding() = 0;
    virtual void OnBackgrounding() = 0;
    // The notification delivered last while the app ran, or nullptr.
    virtual const LocalNotification* LastNotification() const = 0;
    // What is scheduled and not yet delivered or cancelled, in scheduling order.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // Work that answers later (delivered notifications, finished system commands).
    virtual void Update() {}

    AdEvent<const LocalNotification&> NotificationReceived;

    // How this process makes its service: the app installs the desktop form, the simulator
    // and tests the scripted form. Without a maker, Create gives the scripted form.
    using Maker = std::function<std::unique_ptr<LocalNotifications>()>;
    static void SetMaker(Maker maker);
    static std::unique_ptr<LocalNotifications> Create();
};
