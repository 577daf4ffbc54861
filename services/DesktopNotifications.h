#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/LocalNotifications.h"

// The desktop's notifications. Where the user's session has a systemd user manager (and
// notify-send), each reminder is a transient user timer that shows a desktop notification at
// its time, even when the game is closed: `systemd-run --user --on-calendar=...` running
// notify-send with the text the game fixed, passed as an argument vector (no shell ever reads
// it). Cancelling stops those timers by their unit names (kUnitPrefix + the id). Where there
// is no such session, the schedule is kept in the data folder (kStoreFile) and one calm log
// line says that reminders cannot be delivered on this desktop.
//
// System commands run one at a time in the background, in the order asked; Update starts the
// next when the last has ended, so the game never waits for them.
class DesktopNotifications : public LocalNotifications {
public:
    static constexpr const char* kUnitPrefix = "nerivo-reminder-";
    static constexpr const char* kStoreFile = "reminders.txt";
    static constexpr const char* kAppName = "Nerivo";

    // How the commands run (tests stand in for the system): start one and give a handle, or
    // -1 with an error; tell whether it has ended and with which code.
    struct Runner {
        std::function<int(const std::vector<std::string>& argv, std::string& error)> start;
        std::function<bool(int handle, int& exitCode)> poll;
    };
    // Where things are and what the session offers, decided by Probe for the real desktop.
    struct Setup {
        bool userManager = false;                       // a systemd user manager is reachable
        std::string systemdRun, systemctl, notifySend;  // full paths
        std::string iconFolder;                         // where the two icons are written
        std::string storeFolder;                        // the data folder
    };
    // Looks at the session: the runtime folder's user-manager socket or user bus, and the
    // three programs on PATH.
    static Setup Probe();

    DesktopNotifications();
    DesktopNotifications(Setup setup, Runner runner);
    ~DesktopNotifications() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    void SetDefaultChannel(const std::string& channelId) override;
    LocalNotification CreateNotification() override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    void OnForegrounding() override {}
    void OnBackgrounding() override;
    const LocalNotification* LastNotification() const override { return nullptr; }
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    void Update() override;

    // Whether reminders go to systemd timers (false: kept in the data folder only).
    bool Delivers() const { return delivers_; }
    // The command that schedules a notification (tests check its argument vector).
    std::vector<std::string> ScheduleCommand(const LocalNotification& n) const;
    // Commands waiting to run (the one running is not among them).
    size_t Pending() const { return queue_.size(); }

private:
    struct Command {
        std::vector<std::string> argv;
        bool schedules = false;  // a systemd-run (dropped when everything is cancelled)
    };
    void Queue(Command c);
    void Fallback(const std::string& why);
    void Store();

    Setup setup_;
    Runner runner_;
    bool delivers_ = false;
    bool probing_ = false;  // the first command checks the user manager answers
    std::string defaultChannel_;
    std::vector<LocalNotification> scheduled_;
    std::deque<Command> queue_;
    std::optional<int> running_;
    bool runningProbe_ = false;
    bool iconsWritten_ = false;
    int nextId_ = 1;
};
