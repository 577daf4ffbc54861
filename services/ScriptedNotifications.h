#pragma once
#include <optional>
#include <string>
#include <vector>

#include "services/LocalNotifications.h"

// The notifications service of the simulator and the tests: it keeps the schedule in memory,
// touches nothing of the system, and records what the game asked for.
class ScriptedNotifications : public LocalNotifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void SetDefaultChannel(const std::string& channelId) override;
    LocalNotification CreateNotification() override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    void OnForegrounding() override;
    void OnBackgrounding() override;
    const LocalNotification* LastNotification() const override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    void Update() override;

    // Delivers a scheduled notification at the next Update (tests).
    void Deliver(int id);

    // What the game asked for.
    std::vector<NotificationChannel> channels;
    std::string defaultChannel;
    std::vector<std::string> calls;  // "foreground", "background", "cancelAll", "cancel N"

private:
    std::vector<LocalNotification> scheduled_;
    std::vector<int> toDeliver_;
    std::optional<LocalNotification> last_;
    int nextId_ = 1;
};
