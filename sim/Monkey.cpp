/*
 * Plays the game with random input from a seeded generator and checks that it can still be played
 * afterwards. Drive is called once a frame and moves between phases: Events sends taps, drags,
 * focus changes and the like until a chunk is full, Dragging spreads one drag over several frames,
 * and GoingOn acts as a patient player until a run or the main menu is ready. Then the save files
 * are checked and the next chunk starts, or the monkey is done. Drive returns false, with an
 * error, only when GoingOn fails.
 */
#include "sim/Monkey.h"

#include <algorithm>
#include <filesystem>

#include "core/GameManager.h"
#include "core/SafeFile.h"
#include "core/SaveCodec.h"
#include "core/SaveFiles.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UISystem.h"
#include "ui/ConfirmationDialog.h"
#include "ui/UIManager.h"

namespace nerivo {

namespace {

using engine::ui::UISystem;

// The controls that lead into a run, pause it, leave it and end it.
constexpr const char* kWayThrough[] = {"StartButton",     "PauseButton",  "ContinueButton",
                                       "PauseMenuButton", "YesButton",    "NoButton",
                                       "PlayAgainButton", "MenuButton",   "WatchVideoButton",
                                       "OkButton",        "EndlessButton"};

// While going on, the player acts every this many frames (a tap, then a look at the screen).
constexpr int kGoOnStride = 17;
// The chunk's last events kept for the error, in characters.
constexpr size_t kRecentChars = 600;

bool OnTheWay(const std::string& name) {
    return std::any_of(std::begin(kWayThrough), std::end(kWayThrough),
                       [&](const char* way) { return name == way; });
}

// Without a UI manager no dialog counts as shown.
bool DialogShown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    return (ui->_confirmDialog && ui->_confirmDialog->gameObject().ActiveInHierarchy()) ||
           (ui->_notificationDialog && ui->_notificationDialog->ActiveInHierarchy());
}

bool Reachable(engine::Scene& scene, const char* name) {
    return UISystem::Locate(scene, name).Reachable();
}

// One save file: missing is fine (nothing saved yet); there, it must decode as its record.
template <class Decode>
bool FileReadsBack(const std::string& path, Decode decode, std::string& problem) {
    const SafeFile::ReadResult read = SafeFile::Read(path, SaveFiles::kMaxFileBytes);
    if (read.status == SafeFile::ReadStatus::Missing) return true;
    if (read.status != SafeFile::ReadStatus::Ok) {
        problem = path + " cannot be read" + (read.error.empty() ? "" : ": " + read.error);
        return false;
    }
    // The decoded record itself is thrown away; only whether it decodes matters here.
    const auto decoded = decode(read.bytes);
    if (!decoded.Ok()) {
        problem = path + " is not its record: " + decoded.GetError().message;
        return false;
    }
    return true;
}

}  // namespace

// The seed is multiplied and shifted so that small neighbouring seeds start from very different
// states. A state of 0 must not remain, because the xorshift steps would keep it at 0 and every
// draw would be 0. With no events to send the monkey is done at once, without checking anything.
Monkey::Monkey(uint64_t seed, long long events)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull), events_(events) {
    if (state_ == 0) state_ = 1;
    if (events_ <= 0) phase_ = Phase::Done;
}

uint64_t Monkey::Next() {
    // xorshift64*: the monkey's own sequence, the same on every machine.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
}

// The top 24 bits, as many as a float holds exactly, over 2^24 make a fraction from 0 to just
// under 1: 8388608 gives 0.5, the middle of the range.
float Monkey::Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() >> 40) / 16777216.f;
}

engine::Vec2 Monkey::RandomPoint(const engine::Scene& scene) {
    const engine::Vec2 size = scene.ScreenSize();
    // The braces fix the order of the draws, x before y, which keeps a seed's sequence the same
    // with every compiler.
    return {Uniform(0, size.x), Uniform(0, size.y)};
}

void Monkey::Note(const std::string& what) {
    recent_ += ' ';
    recent_ += what;
    // Trimmed only at twice the kept length, not at each event: at 1201 characters the first 601
    // go and the newest 600 stay. The cut may fall inside a word.
    if (recent_.size() > 2 * kRecentChars) recent_.erase(0, recent_.size() - kRecentChars);
}

// A finger still down is lifted first, so that the tap starts with a fresh press. The matching
// release comes at the start of the next Drive, which gives the game one frame with the finger
// down.
void Monkey::Tap(engine::Scene& scene, engine::Vec2 point) {
    engine::Input& in = scene.input();
    if (in.GetPointer()) in.FeedUp(in.PointerPosition());
    in.FeedDown(point);
    tapHeld_ = true;
    tapPoint_ = point;
}

// Frames to wait before the next event: half the time none, so events crowd into one frame; four
// times in ten 1 to 3; otherwise 0 to 89, long enough for a screen to come or go.
int Monkey::Gap() {
    const uint64_t gap = Next() % 10;
    if (gap < 5) return 0;
    if (gap < 9) return 1 + static_cast<int>(Next() % 3);
    return static_cast<int>(Next() % 90);
}

void Monkey::SendEvent(engine::Scene& scene) {
    engine::Input& in = scene.input();
    // Of 20 equal chances, 12 are taps, 2 presses, 2 drags, and 1 each a move, a release, a loss
    // of focus and the back button. Adding a draw or changing the order of draws changes what
    // every seed plays.
    const uint64_t kind = Next() % 20;
    if (kind < 12) {
        // Taps on live controls most of the time, so that fast taps on screens that are
        // coming or going, the ones that used to lock the game, happen often.
        live_.clear();
        if (engine::GameObject* ui = scene.Find("UI")) LiveControls(*ui, live_);
        // Half the time the monkey keeps to the controls that lead into and out of runs, or
        // the menus' many buttons would keep it in the main menu.
        if (Next() % 2 == 0)
            std::erase_if(live_, [](const std::string& n) { return !OnTheWay(n); });
        // An event that finds nothing to tap does nothing, yet Drive still counts it, so a chunk
        // ends even on a screen without live controls.
        if (live_.empty()) return;
        const std::string& name = live_[Next() % live_.size()];
        const auto target = UISystem::Locate(scene, name);
        // LiveControls asks only whether a control takes input; this asks whether a tap would get
        // to it.
        if (!target.Reachable()) return;
        Tap(scene, target.point);
        Note(name);
    } else if (kind < 14) {
        // The finger stays down until a later event or GoOn lifts it.
        in.FeedDown(RandomPoint(scene));
        Note("press");
    } else if (kind < 16) {
        // A finger put down, moved over a few frames and lifted: a dash in play.
        dragFrom_ = RandomPoint(scene);
        dragTo_ = RandomPoint(scene);
        dragFrame_ = 0;
        // At least 1, since Drive divides by it.
        dragFrames_ = 1 + static_cast<int>(Next() % 30);
        if (in.GetPointer()) in.FeedUp(in.PointerPosition());
        in.FeedDown(dragFrom_);
        phase_ = Phase::Dragging;
        Note("drag");
    } else if (kind < 17) {
        in.FeedMove(RandomPoint(scene));
        Note("move");
    } else if (kind < 18) {
        in.FeedUp(in.PointerPosition());
        Note("release");
    } else if (kind < 19) {
        // Another window takes the focus for a while (a call, a notification pulled down).
        scene.SetApplicationFocus(false);
        // Drive counts this down and sends no further events until the focus is back.
        focusBackIn_ = 1 + static_cast<int>(Next() % 60);
        Note("unfocus");
    } else {
        in.FeedBack();
        Note("back");
    }
}

bool Monkey::Drive(engine::Scene& scene, std::string& error) {
    engine::Input& in = scene.input();
    // Comes before all else, so that a tap lasts one frame whatever the phase does next.
    if (tapHeld_) {
        in.FeedUp(tapPoint_);
        tapHeld_ = false;
    }
    if (focusBackIn_ > 0 && --focusBackIn_ == 0) scene.SetApplicationFocus(true);
    switch (phase_) {
        case Phase::Done:
            return true;
        case Phase::Dragging: {
            ++dragFrame_;
            const float k = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
            // With 4 frames the finger is at 0.25, 0.5, 0.75 and then 1 of the way, and it is
            // lifted at the end point in that same last frame.
            const engine::Vec2 p = dragFrom_ + (dragTo_ - dragFrom_) * std::min(k, 1.f);
            in.FeedMove(p);
            if (dragFrame_ >= dragFrames_) {
                in.FeedUp(p);
                phase_ = Phase::Events;
                wait_ = Gap();
            }
            return true;
        }
        case Phase::Events:
            if (wait_ > 0) {
                --wait_;
                return true;
            }
            // Events of the same frame follow one another until one needs the next frame.
            while (phase_ == Phase::Events && wait_ == 0 && !tapHeld_ && focusBackIn_ == 0) {
                // Tested before sending, so the last chunk may be shorter than the others but is
                // still followed by the check in GoOn.
                if (sentInChunk_ >= Monkey::kEventsPerChunk || sent_ >= events_) {
                    phase_ = Phase::GoingOn;
                    goOnFrame_ = 0;
                    trail_.clear();
                    break;
                }
                SendEvent(scene);
                ++sent_;
                ++sentInChunk_;
                // A drag has left the Events phase by now and draws its gap when it ends.
                if (phase_ == Phase::Events) wait_ = Gap();
            }
            return true;
        case Phase::GoingOn:
            return GoOn(scene, error);
    }
    return true;
}

bool Monkey::GoOn(engine::Scene& scene, std::string& error) {
    engine::Input& in = scene.input();
    const int frame = goOnFrame_++;
    if (focusBackIn_ > 0) return true;  // the focus comes back first
    // Acts at frames 0, 17, 34 and so on; the frames between let the tap be released and the
    // screen change before the next look.
    if (frame % kGoOnStride != 0) return true;
    if (in.GetPointer()) in.FeedUp(in.PointerPosition());
    // Looked at before the time limit, so a game that gets ready just as the time runs out still
    // passes.
    if (Playable(scene)) {
        std::string problem;
        if (!SavesReadBack(engine::Paths::PersistentDataPath(), problem)) {
            error = "monkey: after event " + std::to_string(sent_) + ": " + problem;
            return false;
        }
        ++chunks_;
        sentInChunk_ = 0;
        recent_.clear();
        phase_ = sent_ >= events_ ? Phase::Done : Phase::Events;
        return true;
    }
    // The limit counts 60 frames to the second and is tested only on acting frames: a limit of 600
    // frames would be noticed at frame 612.
    if (frame >= static_cast<int>(kGoOnSeconds * 60)) {
        GameManager* gm = GameManager::Instance();
        error = "monkey: after event " + std::to_string(sent_) +
                " the game does not go on:" + trail_ + " -> " +
                (gm ? GameStateName(gm->CurrentGameState()) : "no game") +
                (DialogShown() ? " with a dialog up" : "") + "; last events:" + recent_;
        return false;
    }
    // One tap a turn, on the first control in the list that can be reached. The order matters: the
    // buttons that answer a dialog or close a panel stand before StartButton.
    for (const char* name : GoOnControls()) {
        const auto target = UISystem::Locate(scene, name);
        if (target.Reachable()) {
            trail_ += std::string(" ") + name;
            Tap(scene, target.point);
            return true;
        }
    }
    GameManager* gm = GameManager::Instance();
    const engine::Vec2 water{scene.ScreenSize().x * 0.5f, scene.ScreenSize().y * 0.4f};
    // Before a run no listed button may be in reach, and the water itself has to be tapped; not
    // where a control lies over that point, as it would take the tap.
    if (gm && gm->CurrentGameState() == GameState::PRERUN && !in.IsOverControlAt(water)) {
        trail_ += " cast";
        Tap(scene, water);
    }
    return true;
}

// Ready means in a run that can be paused or in the main menu with a start button in reach. A
// dialog on top rules out both.
bool Monkey::Playable(engine::Scene& scene) {
    GameManager* gm = GameManager::Instance();
    if (!gm || DialogShown()) return false;
    const GameState s = gm->CurrentGameState();
    return (s == GameState::RUNNING && Reachable(scene, "PauseButton")) ||
           (s == GameState::MAINMENU && Reachable(scene, "StartButton"));
}

void Monkey::LiveControls(engine::GameObject& o, std::vector<std::string>& out) {
    // An inactive object hides its whole branch, so its children are not visited.
    if (!o.ActiveInHierarchy()) return;
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (auto* p = dynamic_cast<const engine::ui::Pressable*>(&o.ComponentAt(i));
            p && p->TakesInput()) {
            out.push_back(o.Name());
            // One name for each object, even if several of its components take input.
            break;
        }
    for (int i = 0; i < o.ChildCount(); ++i) LiveControls(*o.Child(i), out);
}

const std::vector<const char*>& Monkey::GoOnControls() {
    static const std::vector<const char*> controls = {"OkButton",
                                                      "NoButton",
                                                      "LeaderboardsCloseButton",
                                                      "GateRunInfoCloseButton",
                                                      "GateRunScoresCloseButton",
                                                      "ContinueButton",
                                                      "PlayAgainButton",
                                                      "StartButton",
                                                      "ChallengesCollectButton",
                                                      "BadgesBackButton",
                                                      "OptionsBackButton",
                                                      "ShopBackButton",
                                                      "CustomizationsBackButton",
                                                      "VideoCloseButton"};
    return controls;
}

bool Monkey::SavesReadBack(const std::string& folder, std::string& problem) {
    const SaveFiles files(folder);
    if (!FileReadsBack(files.GameDataPath(), SaveCodec::DecodeGameData, problem) ||
        !FileReadsBack(files.GameOptionsPath(), SaveCodec::DecodeGameOptions, problem))
        return false;
    // Saves are whole or not at all: between frames no save is half done, and the game never
    // found one of its own files damaged.
    std::error_code ec;
    // A folder that cannot be opened gives an empty loop and sets ec, which is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp") || name.find(".damaged-") != std::string::npos) {
            problem = "a save left " + entry.path().string();
            return false;
        }
    }
    if (ec) {
        problem = folder + " cannot be listed: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace nerivo
