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
#include "player/PlayerHandler.h"
#include "ui/UIManager.h"

namespace nerivo {

AutoPlayer::AutoPlayer(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

double AutoPlayer::Uniform(double lo, double hi) {
    // xorshift64*: the bot's own sequence.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 2685821657736338717ull;
    return lo + (hi - lo) * static_cast<double>(r >> 11) / 9007199254740992.0;
}

void AutoPlayer::StartDrag(engine::Scene& scene, double now) {
    GameManager* gm = GameManager::Instance();
    engine::Camera* cam = scene.MainCamera();
    PlayerHandler* player = gm ? gm->_player : nullptr;
    if (!cam || !player) return;
    engine::Vec3 p = player->transform().Position();
    // Aim upward, leaning back toward the middle when near a wall.
    double lean = std::clamp(-p.x / std::max(gm->screenSize.x, 1.f), -1.f, 1.f) * 25.0;
    double angle = (Uniform(-30, 30) + lean) * std::numbers::pi / 180.0;
    double length = Uniform(1.0, 2.0);  // world units of finger travel (the radius is 2)
    engine::Vec2 dir{static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle))};
    // With inverted drag the finger pulls back from where the plankton should go.
    float sign = gm->isDragInverted ? -1.f : 1.f;
    engine::Vec3 from{p.x, p.y - 1.5f, 0};
    engine::Vec3 to = from + engine::Vec3(dir * static_cast<float>(length) * sign);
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

void AutoPlayer::Drive(engine::Scene& scene, double now) {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!gm || !ui || !gm->_player) return;
    engine::Input& in = scene.input();
    const GameState state = gm->CurrentGameState();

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

    switch (state) {
        case GameState::MAINMENU: gm->StartGame(); break;
        case GameState::NOTIFICATION: ui->HideNotificationDialog(); break;
        case GameState::GAMEOVER:
            if (gameOverSince_ < 0) gameOverSince_ = now;
            if ((ui->gameOverShown || ui->challengesMenuShown) && now - gameOverSince_ > 1.0) {
                ui->BlackScreenRestart();
                gameOverSince_ = -1;
            }
            break;
        case GameState::PRERUN:
        case GameState::RUNNING: {
            gameOverSince_ = -1;
            if (now < nextAction_) break;
            PlayerHandler& p = *gm->_player;
            PlayerState ps = p.CurrentPlayerState();
            float vy = p._rig ? p._rig->Velocity().y : 0.f;
            if (ps == PlayerState::IDLE || (ps == PlayerState::DASHING && vy < 0.4f))
                StartDrag(scene, now);
            break;
        }
        default: break;
    }
}

}  // namespace nerivo
