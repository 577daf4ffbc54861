/*
 * Delivers reminders through transient systemd user timers that run notify-send, so they can
 * appear after the game has exited. Commands wait in a queue and run one at a time: Queue adds one
 * and calls Update, which polls the running child and starts the next. The first command is a
 * probe of the user manager. If the tools are missing or the probe fails, Fallback switches for
 * good to keeping the schedule in a text file, rewritten by Store on later changes.
 */
#include "services/DesktopNotifications.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Log.h"
#include "services/ReminderIcons.h"

namespace {

// A missing path or a plain file gives false; stat follows symbolic links, so a link to a socket
// counts.
bool IsSocket(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// There is no time zone in the text, and systemd reads such a calendar time as local time,
// matching the LocalDateTime.
std::string CalendarTime(const engine::LocalDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string StoreTime(const engine::LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return text;
}

void Log(const std::string& line) {
    engine::Log::Write("[NotificationManager] " + line);
}

}  // namespace

DesktopNotifications::Setup DesktopNotifications::Probe() {
    Setup s;
    s.systemdRun = engine::ChildProcess::FindOnPath("systemd-run");
    s.systemctl = engine::ChildProcess::FindOnPath("systemctl");
    s.notifySend = engine::ChildProcess::FindOnPath("notify-send");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or relative runtime folder leaves userManager false, which leads to the fallback.
    if (runtime && runtime[0] == '/') {
        const std::string dir = runtime;
        s.userManager = IsSocket(dir + "/systemd/private") || IsSocket(dir + "/bus");
    }
    s.iconFolder = engine::Paths::CachePath();
    s.storeFolder = engine::Paths::PersistentDataPath();
    return s;
}

DesktopNotifications::DesktopNotifications()
    : DesktopNotifications(Probe(),
                           Runner{engine::ChildProcess::Spawn, engine::ChildProcess::Poll}) {}

DesktopNotifications::DesktopNotifications(Setup setup, Runner runner)
    : setup_(std::move(setup)), runner_(std::move(runner)) {
    // One missing piece is enough to give up: scheduling needs systemd-run and notify-send,
    // cancelling needs systemctl.
    if (!setup_.userManager || setup_.systemdRun.empty() || setup_.systemctl.empty() ||
        setup_.notifySend.empty()) {
        Fallback(setup_.userManager ? "systemd-run, systemctl or notify-send is missing"
                                    : "no systemd user session");
        return;
    }
    delivers_ = true;
    // The manager must answer before anything is scheduled on it.
    probing_ = true;
    // Queue calls Update, so the probe starts inside the constructor. Both flags must be set
    // before this: Update starts nothing without delivers_, and probing_ marks this command as the
    // probe.
    Queue({{setup_.systemctl, "--user", "show-environment"}, false});
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::RegisterChannel(const NotificationChannel&) {
    // A desktop has no channels: every reminder is posted the same way.
}

void DesktopNotifications::SetDefaultChannel(const std::string& channelId) {
    defaultChannel_ = channelId;
}

LocalNotification DesktopNotifications::CreateNotification() {
    LocalNotification n;
    n.id = nextId_++;
    n.channelId = defaultChannel_;
    return n;
}

// Builds an argument list whose unit name comes from the id: id 7 gives the prefix followed by 7,
// and CancelNotification stops the timer of that same name. The first "--" ends systemd-run's
// options; what follows is the command the timer runs.
std::vector<std::string> DesktopNotifications::ScheduleCommand(const LocalNotification& n) const {
    const std::string unit = kUnitPrefix + std::to_string(n.id);
    std::vector<std::string> argv = {
        setup_.systemdRun,
        "--user",
        "--quiet",
        "--collect",
        "--unit=" + unit,
        "--description=Nerivo reminder",
        "--on-calendar=" + CalendarTime(n.deliveryTime),
        "--timer-property=AccuracySec=1s",
        "--",
        setup_.notifySend,
        std::string("--app-name=") + kAppName,
    };
    if (!n.smallIcon.empty())
        argv.push_back("--icon=" + ReminderIcons::FileOf(setup_.iconFolder, n.smallIcon));
    if (!n.largeIcon.empty())
        argv.push_back("--hint=string:image-path:" +
                       ReminderIcons::FileOf(setup_.iconFolder, n.largeIcon));
    // Without a title of its own a reminder shows the app's name, as a phone does; "--" ends
    // the options, so a body starting with '-' stays text.
    argv.push_back("--");
    argv.push_back(n.title.empty() ? kAppName : n.title);
    argv.push_back(n.body);
    return argv;
}

void DesktopNotifications::ScheduleNotification(const LocalNotification& n) {
    // The list holds one entry per id, so scheduling an id again replaces its record. It is kept
    // even while systemd delivers, because Fallback writes it out.
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.id == n.id; });
    scheduled_.push_back(n);
    if (delivers_ && !iconsWritten_) {
        // Drawn when first needed (as the user leaves), not during the game's start-up.
        iconsWritten_ = true;
        std::string error;
        if (!ReminderIcons::Write(setup_.iconFolder, error))
            Log("The reminders' icons could not be written: " + error);
    }
    if (delivers_)
        Queue({ScheduleCommand(n), true});
    else
        Store();
}

void DesktopNotifications::CancelNotification(int id) {
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.id == id; });
    if (delivers_)
        Queue({{setup_.systemctl, "--user", "--quiet", "stop",
                kUnitPrefix + std::to_string(id) + ".timer"},
               false});
    else
        Store();
}

void DesktopNotifications::CancelAllNotifications() {
    scheduled_.clear();
    if (!delivers_) {
        Store();
        return;
    }
    // What has not started yet would only be stopped again.
    std::erase_if(queue_, [](const Command& c) { return c.schedules; });
    // Every timer of ours, also those an earlier session left.
    Queue({{setup_.systemctl, "--user", "--quiet", "stop", std::string(kUnitPrefix) + "*.timer"},
           false});
}

void DesktopNotifications::OnBackgrounding() {}

void DesktopNotifications::Queue(Command c) {
    queue_.push_back(std::move(c));
    Update();
}

// Must be called repeatedly for the queue to advance; a call starts at most one command and
// returns without waiting for it.
void DesktopNotifications::Update() {
    if (running_) {
        int code = 0;
        // Still running: the next command waits, which keeps the order of stops and schedules.
        if (!runner_.poll(*running_, code)) return;
        running_.reset();
        if (runningProbe_) {
            runningProbe_ = false;
            // Only a failed probe abandons delivery; another command's non-zero exit is logged and
            // the queue goes on.
            if (code != 0) {
                Fallback("the systemd user manager does not answer");
                return;
            }
        } else if (code != 0) {
            Log("A reminder command failed with exit code " + std::to_string(code) + ".");
        }
    }
    if (!delivers_ || queue_.empty()) return;
    Command c = std::move(queue_.front());
    queue_.pop_front();
    std::string error;
    const int handle = runner_.start(c.argv, error);
    // The command has already left the queue, so one that cannot start is dropped, not retried.
    if (handle < 0) {
        Log("A reminder command could not start: " + error);
        if (probing_) Fallback("systemctl cannot run");
        return;
    }
    running_ = handle;
    // The probe mark moves from the waiting command to the running one, so its exit code is judged
    // as the probe's when the poll reports it.
    runningProbe_ = probing_;
    probing_ = false;
}

// Nothing sets delivers_ again, so this lasts for the object's lifetime. The queued commands are
// dropped, but scheduled_ is kept, and reminders asked for while the probe ran reach the file
// through Store.
void DesktopNotifications::Fallback(const std::string& why) {
    delivers_ = false;
    probing_ = false;
    queue_.clear();
    Log("Reminders cannot be delivered on this desktop (" + why + "); the schedule is kept in " +
        std::string(kStoreFile) + " in the data folder.");
    Store();
}

void DesktopNotifications::Store() {
    if (setup_.storeFolder.empty()) return;
    // Written beside and renamed over, so a crash leaves the old schedule or the new one.
    const std::string path = setup_.storeFolder + "/" + kStoreFile;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) {
            Log("The reminders' schedule cannot be written: " + path);
            return;
        }
        out << "# Reminders scheduled when the game was left (local date-time, text).\n";
        for (const LocalNotification& n : scheduled_)
            out << StoreTime(n.deliveryTime) << '\t' << n.body << '\n';
        // Flushing brings out errors the buffer would hide, such as a full disk. Returning here
        // skips the rename and leaves the previous schedule in place.
        if (!out.flush()) {
            Log("The reminders' schedule cannot be written: " + path);
            return;
        }
    }
    std::error_code ec;
    // The inner block has closed the stream by now, so the complete file is what gets renamed; the
    // error_code form reports failure without throwing.
    std::filesystem::rename(temp, path, ec);
    if (ec) Log("The reminders' schedule cannot be written: " + path);
}
