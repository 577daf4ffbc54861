#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "services/LocalNotifications.h"

// Reminds the user to come back: when the app loses the focus, four local notifications are
// scheduled over the next sixteen days at six in the evening; when it gains the focus again,
// every scheduled reminder is cancelled. Every call goes through the platform's service.
class NotificationManager : public nerivo::Singleton<NotificationManager> {
public:
    NERIVO_COMPONENT(NotificationManager)

    // The errors of calls out of order (std::logic_error, the invalid-operation error).
    static constexpr const char* kAlreadyInitialized = "NotificationsManager already initialized.";
    static constexpr const char* kNotInitialized = "Must call Initialize() first.";

    // The game's one channel.
    static NotificationChannel GameChannel();

    // One reminder: its body and how many days after the previous one it comes.
    struct Reminder {
        const char* body;
        int stepDays;
    };
    static constexpr std::array<Reminder, 4> kReminders = {{
        {"You haven't played today, time to change it!", 1},
        {"Baby turtles need your help!", 3},
        {"Your current challenges are catching dust!", 5},
        {"It's getting lonely down here, time to Nerivo!", 7},
    }};
    static constexpr int kReminderHour = 18;
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kLargeIcon = "icon_1";
    static constexpr int kBadgeNumber = 1;

    // Creates the platform's service and registers the channels; the first is the default.
    void Initialize(const std::vector<NotificationChannel>& channels);
    LocalNotification CreateNotification();
    // Schedules it (an absent notification does nothing).
    void ScheduleNotification(const LocalNotification* notification);
    void CancelNotification(int notificationId);
    void CancelAllNotifications();
    const LocalNotification* GetLastNotification() const;
    void OnForegrounding();
    void OnNotificationReceived(const LocalNotification& delivered);
    void RescheduleDailyNotification();

    // The service (created by Initialize) and whether Initialize has run.
    std::unique_ptr<LocalNotifications> Platform;
    bool Initialized = false;

    NotificationManager() = default;
    // A copy (a template's spawn) shares nothing of the original's service.
    NotificationManager(const NotificationManager& o) : nerivo::Singleton<NotificationManager>(o) {}
    NotificationManager& operator=(const NotificationManager&) = delete;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void RequireInitialized() const;
    void ScheduleReminders();
    int receivedHandle_ = 0;
};
