#include "sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "player/PlayerHandler.h"
#include "ui/UIManager.h"

namespace nerivo {

AutoPlayer::AutoPlayer(uint64_t seed, bool alternateModes)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull), alternate_(alternateModes) {}

double AutoPlayer::Uniform(double lo, double hi) {
    // xorshift64*: the bot's own sequence.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 2685821657736338717ull;
    return lo + (hi - lo) * static_cast<double>(r >> 11) / 9007199254740992.0;
}

void AutoPlayer::StartDrag(engine::Scene& scene, double now, const AimPlanner::Aim& aim) {
    GameManager* gm = GameManager::Instance();
    engine::Camera* cam = scene.MainCamera();
    PlayerHandler* player = gm ? gm->_player : nullptr;
    if (!cam || !player) return;
    engine::Vec3 p = player->transform().Position();
    // The finger travels half the aim (the aim is twice the drag); with inverted drag it pulls
    // back from where the plankton should go.
    const float sign = gm->isDragInverted ? -1.f : 1.f;
    const engine::Vec2 travel = aim.direction * (aim.length * 0.5f * sign);
    // Pressed below the plankton, moved over so that the whole drag stays on the screen.
    const float sx = std::max(gm->screenSize.x, 1.f) - 0.2f;
    const float bottom = cam->transform().Position().y - gm->screenSize.y + 0.2f;
    const float lo = -sx + std::max(0.f, -travel.x), hi = sx - std::max(0.f, travel.x);
    engine::Vec3 from{std::clamp(p.x, std::min(lo, hi), std::max(lo, hi)),
                      std::max(p.y - 1.5f, bottom + std::max(0.f, -travel.y)), 0};
    engine::Vec3 to = from + engine::Vec3(travel);
    engine::Vec3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
    engine::Vec2 size = scene.ScreenSize();
    auto clampX = [&](float x) { return std::clamp(x, 1.f, size.x - 1.f); };
    auto clampY = [&](float y) { return std::clamp(y, 1.f, size.y * 0.8f); };
    fromX_ = clampX(a.x);
    fromY_ = clampY(a.y);
    toX_ = clampX(b.x);
    toY_ = clampY(b.y);
    dragLength_ = Uniform(0.08, 0.25);
    scene.input().FeedDown({fromX_, fromY_});
    phase_ = Phase::Dragging;
    phaseStart_ = now;
}

bool AutoPlayer::Tap(engine::Scene& scene, const char* name) {
    const auto target = engine::ui::UISystem::Locate(scene, name);
    if (!target.Reachable() || scene.input().GetPointer()) return false;
    fromX_ = target.point.x;
    fromY_ = target.point.y;
    scene.input().FeedDown(target.point);
    phase_ = Phase::Tapping;
    return true;
}

void AutoPlayer::Drive(engine::Scene& scene, double now) {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!gm || !ui || !gm->_player) return;
    engine::Input& in = scene.input();
    const GameState state = gm->CurrentGameState();

    if (phase_ == Phase::Tapping) {
        in.FeedUp({fromX_, fromY_});
        phase_ = Phase::Idle;
        return;
    }
    if (phase_ == Phase::Dragging) {
        double t = (now - phaseStart_) / dragLength_;
        float k = static_cast<float>(std::min(t, 1.0));
        engine::Vec2 p{fromX_ + (toX_ - fromX_) * k, fromY_ + (toY_ - fromY_) * k};
        in.FeedMove(p);
        if (t >= 1.0 || (state != GameState::RUNNING && state != GameState::PRERUN)) {
            in.FeedUp(p);
            phase_ = Phase::Idle;
            nextAction_ = now + Uniform(0.15, 0.6);
        }
        return;
    }

    // Menus and overlays are played through their controls, by name, as a script would.
    auto click = [&](const char* name) { return Tap(scene, name); };
    switch (state) {
        case GameState::MAINMENU:
            if (alternate_ && gm->isPlayingEndless != wantEndless_) {
                click(wantEndless_ ? "EndlessButton" : "GateRunButton");
                break;
            }
            click("StartButton");
            break;
        case GameState::NOTIFICATION:
            click("OkButton");
            break;
        case GameState::PAUSED:
            click("ContinueButton");
            break;
        case GameState::GAMEOVER:
            if (click("OkButton")) break;  // a message over the revive offer
            // Alternating, it plays the whole way round: the challenges completed in the run
            // are collected and closed (otherwise left to its player).
            if (alternate_ && now >= nextAction_ && click("ChallengesCollectButton")) {
                nextAction_ = now + 0.5;
                break;
            }
            if (!ui->_endMenu || !ui->_endMenu->ActiveInHierarchy()) {
                gameOverSince_ = -1;
                break;  // the revive offer counts down
            }
            if (gameOverSince_ < 0) gameOverSince_ = now;
            if (now - gameOverSince_ <= 1.0) break;
            if (alternate_) {
                // Back to the menu, where the other mode is chosen.
                if (click("MenuButton")) {
                    gameOverSince_ = -1;
                    wantEndless_ = !gm->isPlayingEndless;
                }
                break;
            }
            if (click("PlayAgainButton")) gameOverSince_ = -1;
            break;
        case GameState::PRERUN:
        case GameState::RUNNING: {
            gameOverSince_ = -1;
            if (now < nextAction_) break;
            // The gate run's help and today's scores, shown before the first cast.
            if (state == GameState::PRERUN &&
                (click("GateRunInfoCloseButton") || click("GateRunScoresCloseButton"))) {
                nextAction_ = now + 0.6;  // the hint comes back first
                break;
            }
            PlayerHandler& p = *gm->_player;
            PlayerState ps = p.CurrentPlayerState();
            float vy = p._rig ? p._rig->Velocity().y : 0.f;
            if (!gm->isPlayingEndless) {
                if (ps != PlayerState::IDLE && ps != PlayerState::DASHING) break;
                const AimPlanner::Aim aim =
                    gatePlanner_.Choose(scene, static_cast<float>(Uniform(0, 1)));
                if (aim.dash) StartDrag(scene, now, aim);
                break;
            }
            if (ps == PlayerState::IDLE || (ps == PlayerState::DASHING && vy < 0.4f)) {
                // It reads the world first; it may choose to wait a moment.
                const AimPlanner::Aim aim =
                    planner_.Choose(scene, static_cast<float>(Uniform(0, 1)));
                if (aim.dash)
                    StartDrag(scene, now, aim);
                else
                    nextAction_ = now + 0.1;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace nerivo
