/*
 * Runs the game without a player at a fixed time step: Init prepares the data folder, random
 * streams, services and scene, then Run repeats Step until the time, the monkey or a script's quit
 * ends it. Each Step feeds input from the mode tap, the script, the bot and the monkey, in that
 * order, before the scene runs its frame. Script time, screenshots and memory samples follow
 * simulated time, not the machine's. WriteBoards is a separate path that needs only the data
 * folder.
 */
#include "sim/Simulator.h"

#include <cstdio>
#include <filesystem>

#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"
#include "engine/platform/JsonLine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Log.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "services/DesktopShareSheet.h"
#include "services/HouseAdSdk.h"
#include "services/LocalPlayer.h"
#include "services/NetworkGameService.h"
#include "services/NotificationManager.h"
#include "services/ScriptedAdSdk.h"
#include "services/ScriptedGameService.h"
#include "sim/BoardsReport.h"
#include "sim/RenderTestScene.h"
#include "ui/UIManager.h"

namespace nerivo {

Simulator::Simulator(SimOptions options) : options_(std::move(options)) {
    // The scene is looked up at each call, because it does not exist until Init; before that the
    // result is an empty target.
    locateControl = [this](std::string_view name) {
        return scene_ ? engine::ui::UISystem::Locate(*scene_, name)
                      : engine::ui::UISystem::TapTarget{};
    };
}

Simulator::~Simulator() {
    renderer_.reset();  // its hook lives in the scene
    scene_.reset();
    // The ad service goes after the scene whose handler listens to it.
    if (ads_ && AdSdk::Current() == ads_) AdSdk::Install(nullptr);
    // Set only when PrepareDataFolder made the folder itself, so a folder given with --data-dir is
    // kept. The error code form keeps a failed removal from throwing out of the destructor.
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
    // The clock is shared by the whole process, so a simulated start must not outlive this
    // simulator.
    engine::WallClock::UseSystemClock();
}

// Null when the house videos are installed instead of the scripted service, or before Init has
// installed one.
ScriptedAdSdk* Simulator::adSdk() const {
    return dynamic_cast<ScriptedAdSdk*>(ads_);
}

// The order matters. The script is loaded first, so a bad one fails before a folder is made; the
// data folder is set before the content and the game are built; and the renderer is attached
// before objects are added to the scene. On false the simulator may be half set up, and the
// destructor copes with that.
bool Simulator::Init(std::string& error) {
    if (!options_.script.empty() && !InputScript::Load(options_.script, script_, error))
        return false;
    std::string dir;
    if (!PrepareDataFolder(dir, error)) return false;
    // One seed drives both streams, so a run repeats; looks draw apart from gameplay, so a
    // change of looks alone does not change the run.
    engine::Random::Seed(options_.seed);
    engine::LooksRandom::Seed(options_.seed);
    if (!GameContent::Load(error)) return false;
    // The simulator never touches the system's notifications: the scripted form keeps them.
    LocalNotifications::SetMaker(nullptr);
    {
        std::unique_ptr<AdSdk> ads;
        if (options_.houseVideos)
            ads = std::make_unique<HouseAdSdk>();
        else
            ads = std::make_unique<ScriptedAdSdk>(options_.ads);
        // Ownership moves to AdSdk on the next line. This raw pointer stays behind so the
        // destructor can tell whether the installed service is still this one.
        ads_ = ads.get();
        AdSdk::Install(std::move(ads));
    }
    scene_ = std::make_unique<engine::Scene>();
    scene_->SetScreenSize(options_.screenWidth, options_.screenHeight);
    renderer_ = std::make_unique<SimRenderer>();
    if (!renderer_->Init(*scene_, options_, error)) return false;
    // The display the game believes it runs on (a real window of the screenshots included).
    engine::Display::SetRefreshRate(options_.refreshRate);
    // Every launch starts at full volume (the options' volume is never stored).
    engine::AudioListener::SetVolume(1);
    // A simulated player never opens a browser: the request is logged.
    engine::Device::SetUrlOpener([](const std::string& url) {
        engine::Log::Write("[Device] Browser request: " + url);
        return true;
    });
    // A test scene replaces the game altogether, so no game service is installed for it.
    if (!options_.testScene.empty()) {
        if (!RenderTestScene::Build(*scene_, options_.testScene)) {
            error = "--test-scene: no scene named " + options_.testScene;
            return false;
        }
    } else {
        GameScene::Build(*scene_);
        InstallGameService(dir);
    }
    if (!options_.audioOut.empty() &&
        !engine::AudioRecorder::Start(*scene_, options_.audioOut, error)) {
        error = "--audio-out: " + error;
        return false;
    }
    if (options_.autoplay)
        autoPlayer_ = std::make_unique<AutoPlayer>(options_.seed, options_.mode == "alternate");
    if (options_.monkeyEvents > 0)
        monkey_ = std::make_unique<Monkey>(options_.seed, options_.monkeyEvents);
    // Only gaterun asks for a tap on a mode button. With alternate, the bot is told to switch
    // modes instead.
    modePending_ = options_.mode == "gaterun";
    // The first sample falls one full interval into the run, not at its start.
    nextSample_ = options_.rssEvery;
    return true;
}

// Settles which folder the run uses and points the persistent data path at it. It also sets the
// simulated start date, so WriteBoards gets the same day as a full run.
bool Simulator::PrepareDataFolder(std::string& dir, std::string& error) {
    dir = options_.dataDir;
    if (dir.empty()) {
        tempDir_ = engine::Paths::MakeTempDir("nerivo-sim-");
        if (tempDir_.empty()) {
            error = "cannot create a temporary data folder";
            return false;
        }
        dir = tempDir_;
    } else {
        // The result of the creation is not looked at; the check below decides, so a folder that
        // already exists passes and a path that names a file is refused.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_directory(dir, ec)) {
            error = "--data-dir: not a folder that can be used: " + dir;
            return false;
        }
    }
    engine::Paths::SetPersistentDataPath(dir);
    if (options_.date) engine::WallClock::SetSimulatedStart(*options_.date);
    return true;
}

// Works without Init, as no scene is needed. Any service setting other than a server address,
// "fail" and "none" included, reads the boards in the data folder.
bool Simulator::WriteBoards(std::string& json, std::string& error) {
    std::string dir;
    if (!PrepareDataFolder(dir, error)) return false;
    if (engine::HttpClient::IsServerUrl(options_.gameService)) {
        NetworkGameService service(options_.gameService, dir, LocalPlayer::AccountName());
        return BoardsReport::Write(service, json, error);
    }
    return BoardsReport::Write(dir, ServiceDay(), json, error);
}

LocalGameService::DayClock Simulator::ServiceDay() const {
    // A pinned date is the simulated world's only clock; it knows no time zone, so the
    // service's UTC day is its date.
    if (!options_.date) return &LocalGameService::SystemUtcDay;
    // Reads the clock at each call instead of capturing a day once, so a run started shortly
    // before midnight moves to the next day as Step advances the clock.
    return [] {
        engine::LocalDateTime now = engine::WallClock::Now();
        return engine::WallClock::DaysFromCivil(now.year, now.month, now.day);
    };
}

// Called after the game scene is built, since the services are set on its GameManager. "none" ends
// in the last branch, which leaves the game without a service.
void Simulator::InstallGameService(const std::string& dir) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Shared pictures land in the data folder; the simulator opens nothing.
    engine::Paths::SetCachePath(dir + "/cache");
    gm->shareSheet = std::make_shared<DesktopShareSheet>(false);
    if (options_.gameService == "local") {
        gm->gameService = std::make_shared<LocalGameService>(dir, ServiceDay());
    } else if (engine::HttpClient::IsServerUrl(options_.gameService)) {
        gm->gameService = std::make_shared<NetworkGameService>(options_.gameService, dir,
                                                               LocalPlayer::AccountName());
    } else if (options_.gameService == "fail") {
        auto failing = std::make_shared<ScriptedGameService>();
        failing->signInSucceeds = false;
        gm->gameService = failing;
    } else {
        gm->gameService.reset();
    }
}

// Script positions are fractions of the screen: 0.5 on a screen 540 wide gives 270, so one script
// fits any size.
float Simulator::ToScreenX(float vx) const {
    return vx * static_cast<float>(options_.screenWidth);
}
float Simulator::ToScreenY(float vy) const {
    return vy * static_cast<float>(options_.screenHeight);
}

// Runs each command that is due by now. scriptTime_ is the script's own time, moved on only by
// waits and drags, so commands with no wait between them land in the same frame. Only a click on a
// control that cannot be reached returns false.
bool Simulator::RunScript(double now, std::string& error) {
    engine::Input& in = scene_->input();
    const auto& cmds = script_.Commands();
    // Small tolerance: a wait of 0.5 s at 60 fps lands on frame 30, not 31.
    const double eps = 1e-9;
    // The lift of last frame's click comes before any new command, so the two presses cannot run
    // together.
    if (tapHeld_) {
        in.FeedUp(tapPoint_);
        tapHeld_ = false;
    }
    for (;;) {
        if (dragging_) {
            // Progress from 0 to 1: a drag of 0.5 s begun at 1.0 is half done at 1.25. A drag of
            // zero seconds counts as finished, so its press, move and lift are fed in one frame.
            double t = drag_.seconds > 0 ? (now - dragStart_) / drag_.seconds : 1.0;
            if (t + eps >= 1.0) {
                in.FeedMove({ToScreenX(drag_.x2), ToScreenY(drag_.y2)});
                in.FeedUp({ToScreenX(drag_.x2), ToScreenY(drag_.y2)});
                dragging_ = false;
            } else {
                float k = static_cast<float>(t);
                in.FeedMove({ToScreenX(drag_.x1 + (drag_.x2 - drag_.x1) * k),
                             ToScreenY(drag_.y1 + (drag_.y2 - drag_.y1) * k)});
                // Later commands wait until the finger has lifted.
                return true;
            }
        }
        if (next_ >= cmds.size() || scriptTime_ > now + eps || quit_) return true;
        const ScriptCommand& c = cmds[next_++];
        engine::Vec2 p{ToScreenX(c.x1), ToScreenY(c.y1)};
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                scriptTime_ += c.seconds;
                break;
            case ScriptCommand::Kind::Press:
                in.FeedDown(p);
                break;
            case ScriptCommand::Kind::Move:
                in.FeedMove(p);
                break;
            case ScriptCommand::Kind::Release:
                // Lifts where the pointer is now; a release uses no position of its own.
                in.FeedUp(in.PointerPosition());
                break;
            case ScriptCommand::Kind::Drag:
                in.FeedDown(p);
                drag_ = c;
                // Measured from the script's time, not the frame's, so frame rounding does not add
                // up over a series of drags. The loop then goes round and feeds the first move in
                // this same frame.
                dragStart_ = scriptTime_;
                dragging_ = true;
                scriptTime_ += c.seconds;
                break;
            case ScriptCommand::Kind::Click: {
                // A finger's tap at the control's centre as the screen shows it now: down in
                // this frame, up at the start of the next, where the script then goes on. A
                // finger still held elsewhere lifts first.
                const auto target =
                    locateControl ? locateControl(c.name) : engine::ui::UISystem::TapTarget{};
                if (!target.Reachable()) {
                    error = options_.script + ":" + std::to_string(c.line) + ": " +
                            engine::ui::UISystem::Refusal(target, c.name);
                    return false;
                }
                if (in.GetPointer()) in.FeedUp(in.PointerPosition());
                in.FeedDown(target.point);
                tapHeld_ = true;
                tapPoint_ = target.point;
                // Leaving here lets one frame run with the finger down before the lift.
                return true;
            }
            case ScriptCommand::Kind::Focus:
                scene_->SetApplicationFocus(c.focused);
                break;
            case ScriptCommand::Kind::Back:
                in.FeedBack();
                break;
            case ScriptCommand::Kind::Quit:
                quit_ = true;
                return true;
        }
    }
}

// Taps the mode's button over two calls: down in one frame, up in the next. While the button
// cannot be reached it simply returns and tries again next frame, so the choice stays pending
// until the menu is ready. Pending ends only with the lift, and the bot may play from that same
// Step on.
void Simulator::ChooseMode() {
    engine::Input& in = scene_->input();
    if (modeTapHeld_) {
        in.FeedUp(in.PointerPosition());
        modeTapHeld_ = false;
        modePending_ = false;
        return;
    }
    // Not while the script's finger is busy: the two would be one pointer.
    if (dragging_ || tapHeld_ || in.GetPointer()) return;
    const char* button = options_.mode == "gaterun" ? "GateRunButton" : "EndlessButton";
    const auto target = locateControl ? locateControl(button) : engine::ui::UISystem::TapTarget{};
    if (!target.Reachable()) return;
    in.FeedDown(target.point);
    modeTapHeld_ = true;
}

// Plays one frame. Time is the frame number times the step, not a running sum, so rounding does
// not build up: at 60 fps frame 30 starts at 0.5 s. Input must be fed before the scene's frame to
// count in it, and the wall clock moves only afterwards.
bool Simulator::Step(std::string& error) {
    const double dt = 1.0 / options_.fps;
    const double now = static_cast<double>(frame_) * dt;
    if (modePending_) ChooseMode();
    if (!RunScript(now, error)) return false;
    if (quit_) return true;  // the run ends at the time of `quit`: that frame does not run
    // The bot starts playing once the mode is chosen.
    if (autoPlayer_ && !modePending_) autoPlayer_->Drive(*scene_, now);
    if (monkey_ && !monkey_->Drive(*scene_, error)) return false;
    scene_->Frame(static_cast<float>(dt));
    if (renderer_ && !renderer_->AfterFrame(error)) return false;
    engine::WallClock::Advance(dt);
    ++frame_;
    // The counter has already moved on, so the sample carries the time at the end of the frame.
    if (options_.rssEvery > 0) SampleMemory(static_cast<double>(frame_) * dt);
    return true;
}

// The next due time grows from the last due time, not from now, so the spacing does not drift: an
// interval of 10 gives lines at 10, 20 and 30. At most one line is printed per frame, even when
// the interval is shorter than a frame.
void Simulator::SampleMemory(double now) {
    if (now + 1e-9 < nextSample_) return;
    nextSample_ += options_.rssEvery;
    engine::JsonLine j;
    j.Add("realTime", now);
    j.Add("rssMb", static_cast<double>(engine::ProcessMemory::ResidentBytes()) / 1048576.0, 1);
    j.Add("peakRssMb", static_cast<double>(engine::ProcessMemory::PeakResidentBytes()) / 1048576.0,
          1);
    // A test scene builds no game, so the state and mode are added only when a manager exists.
    if (GameManager* gm = GameManager::Instance()) {
        j.Add("gameState", GameStateName(gm->CurrentGameState()));
        j.Add("mode", gm->isPlayingEndless ? "Endless" : "GateRun");
    }
    if (UIManager* ui = UIManager::Instance()) j.Add("screen", ui->TopScreenName());
    std::printf("%s\n", j.Text().c_str());
    // Flushed at once, so the lines can be followed during a long run even through a pipe.
    std::fflush(stdout);
}

bool Simulator::Run(std::string& error) {
    // The monkey runs until its events are sent and checked; everything else for --seconds.
    const long frames = static_cast<long>(options_.seconds * options_.fps + 1e-9);
    while ((monkey_ ? !monkey_->Done() : frame_ < frames) && !quit_)
        if (!Step(error)) return false;
    // Reached after a script's quit too, so a screenshot due after the quit makes the run fail.
    return !renderer_ || renderer_->Finish(error);
}

std::string Simulator::RemindersJson() {
    // The local date-times of the scheduled reminders, in scheduling order.
    std::string out = "[";
    NotificationManager* nm = NotificationManager::Instance();
    if (nm && nm->Platform) {
        char at[32];
        for (const LocalNotification& n : nm->Platform->Scheduled()) {
            const engine::LocalDateTime& t = n.deliveryTime;
            std::snprintf(at, sizeof at, "\"%04d-%02d-%02dT%02d:%02d\"", t.year, t.month, t.day,
                          t.hour, t.minute);
            // The text starts with the bracket alone, so a length above 1 means an entry is
            // already there. With no reminders the result is "[]".
            if (out.size() > 1) out += ',';
            out += at;
        }
    }
    return out + "]";
}

// Needs a scene, so call it only after a successful Init. The monkey's counts appear only in a
// monkey run.
std::string Simulator::Summary() const {
    engine::JsonLine j;
    j.Add("frames", frame_);
    j.Add("gameTime", scene_->clock().Time());
    j.Add("realTime", scene_->clock().RealTime());
    GameScene::WriteSummary(*scene_, j);
    if (monkey_) {
        j.Add("monkeyEvents", monkey_->EventsSent());
        j.Add("monkeyChunks", monkey_->ChunksChecked());
    }
    j.AddJson("reminders", RemindersJson());
    return j.Text();
}

}  // namespace nerivo
