/*
 * Holds notifications in a list with one entry per id until they are cancelled or delivered. Time
 * plays no part: Deliver names an id, and the next Update moves that entry to last_ and raises
 * NotificationReceived with it.
 */
#include "services/ScriptedNotifications.h"

#include <algorithm>

void ScriptedNotifications::RegisterChannel(const NotificationChannel& channel) {
    channels.push_back(channel);
}

void ScriptedNotifications::SetDefaultChannel(const std::string& channelId) {
    defaultChannel = channelId;
}

LocalNotification ScriptedNotifications::CreateNotification() {
    LocalNotification n;
    n.id = nextId_++;
    n.channelId = defaultChannel;
    return n;
}

void ScriptedNotifications::ScheduleNotification(const LocalNotification& n) {
    // A notification scheduled again replaces its earlier schedule.
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.id == n.id; });
    scheduled_.push_back(n);
}

void ScriptedNotifications::CancelNotification(int id) {
    calls.push_back("cancel " + std::to_string(id));
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.id == id; });
}

void ScriptedNotifications::CancelAllNotifications() {
    calls.push_back("cancelAll");
    scheduled_.clear();
}

void ScriptedNotifications::OnForegrounding() {
    calls.push_back("foreground");
}

void ScriptedNotifications::OnBackgrounding() {
    calls.push_back("background");
}

const LocalNotification* ScriptedNotifications::LastNotification() const {
    // Points into last_, so the next delivery changes what the caller sees through it.
    return last_ ? &*last_ : nullptr;
}

void ScriptedNotifications::Deliver(int id) {
    toDeliver_.push_back(id);
}

void ScriptedNotifications::Update() {
    std::vector<int> ids;
    // Ids that a listener passes to Deliver wait for the next Update, and this loop's list stays
    // fixed.
    ids.swap(toDeliver_);
    for (int id : ids) {
        auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                               [&](const LocalNotification& s) { return s.id == id; });
        // Cancelled meanwhile, or listed twice: skipped.
        if (it == scheduled_.end()) continue;
        last_ = *it;
        // Removed before the event, so a listener can schedule the same id again and keep it.
        scheduled_.erase(it);
        NotificationReceived.Raise(*last_);
    }
}
