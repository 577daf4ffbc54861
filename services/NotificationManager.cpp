/*
 * Schedules reminder notifications when the app loses focus and cancels them when it comes back,
 * passing the work to one platform service. Awake builds that service through Initialize, and the
 * rest depends on it: creating, scheduling or cancelling throws without it, while Update and the
 * focus handler do nothing, since an extra instance never gets one.
 */
#include "services/NotificationManager.h"

#include <stdexcept>

#include "engine/platform/WallClock.h"

NotificationChannel NotificationManager::GameChannel() {
    NotificationChannel c;
    c.id = "channel_id";
    c.name = "Default Game Channel";
    c.description = "Generic notifications";
    c.showsBadge = true;
    c.enableLights = false;
    c.enableVibration = true;
    c.highPriority = false;
    c.style = NotificationChannel::Style::Popup;
    c.lockScreenVisibility = NotificationChannel::Visibility::Public;
    return c;
}

void NotificationManager::Awake() {
    Singleton::Awake();
    // A second instance stops here, with no service of its own, so it can't register the channel
    // or cancel reminders again.
    if (Instance() != this) return;
    Initialize({GameChannel()});
    // Reminders still pending from the last time the app was left are not needed now.
    CancelAllNotifications();
}

void NotificationManager::Initialize(const std::vector<NotificationChannel>& channels) {
    if (Initialized) throw std::logic_error(kAlreadyInitialized);
    Initialized = true;
    Platform = LocalNotifications::Create();
    for (const NotificationChannel& c : channels) Platform->RegisterChannel(c);
    if (!channels.empty()) Platform->SetDefaultChannel(channels.front().id);
    // The handler holds this object, so the handle is kept for OnDestroy to unsubscribe with.
    receivedHandle_ = Platform->NotificationReceived.Subscribe(
        [this](const LocalNotification& n) { OnNotificationReceived(n); });
}

void NotificationManager::RequireInitialized() const {
    // Both are tested because OnDestroy drops the service but leaves the flag set.
    if (!Initialized || !Platform) throw std::logic_error(kNotInitialized);
}

LocalNotification NotificationManager::CreateNotification() {
    RequireInitialized();
    return Platform->CreateNotification();
}

void NotificationManager::ScheduleNotification(const LocalNotification* notification) {
    RequireInitialized();
    if (notification) Platform->ScheduleNotification(*notification);
}

void NotificationManager::CancelNotification(int notificationId) {
    RequireInitialized();
    Platform->CancelNotification(notificationId);
}

void NotificationManager::CancelAllNotifications() {
    RequireInitialized();
    Platform->CancelAllNotifications();
}

const LocalNotification* NotificationManager::GetLastNotification() const {
    RequireInitialized();
    return Platform->LastNotification();
}

void NotificationManager::OnForegrounding() {
    if (Platform) Platform->OnForegrounding();
}

void NotificationManager::OnNotificationReceived(const LocalNotification&) {}

void NotificationManager::RescheduleDailyNotification() {}

void NotificationManager::Update() {
    if (Platform) Platform->Update();
}

void NotificationManager::OnApplicationFocus(bool focused) {
    if (!Platform || !Initialized) return;
    if (focused) {
        OnForegrounding();
        CancelAllNotifications();
        return;
    }
    ScheduleReminders();
    Platform->OnBackgrounding();
}

void NotificationManager::ScheduleReminders() {
    // From today at six in the evening, each reminder some days after the one before.
    const engine::LocalDateTime now = engine::WallClock::Now();
    // Counting in whole days lets a step cross a month end. The steps 1, 3, 5 and 7 add up to 1,
    // 4, 9 and 16 days, so leaving on 30 January gives 31 January, then 3, 8 and 15 February. The
    // current hour plays no part: the first reminder is for tomorrow.
    int64_t day = engine::WallClock::DaysFromCivil(now.year, now.month, now.day);
    for (const Reminder& r : kReminders) {
        LocalNotification n = CreateNotification();
        day += r.stepDays;
        // Starts empty, not from `now`, so the current minutes aren't carried over.
        engine::LocalDateTime at{};
        engine::WallClock::CivilFromDays(day, at.year, at.month, at.day);
        at.hour = kReminderHour;
        n.body = r.body;
        n.deliveryTime = at;
        n.smallIcon = kSmallIcon;
        n.largeIcon = kLargeIcon;
        n.badgeNumber = kBadgeNumber;
        ScheduleNotification(&n);
    }
}

void NotificationManager::OnDestroy() {
    // Unsubscribing must come before the reset, while the service's event still exists.
    if (Platform) Platform->NotificationReceived.Unsubscribe(receivedHandle_);
    Platform.reset();
    Singleton::OnDestroy();
}
