#include "player/DragIndication.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/AimLineView.h"
#include "player/PlayerHandler.h"
#include "ui/UIManager.h"

using engine::Vec2;

Vec2 DragIndication::ToWorld(Vec2 screen) const {
    engine::Camera* cam = scene().MainCamera();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}

Vec2 DragIndication::PointerWorld() const {
    return ToWorld(scene().input().PointerPosition());
}

void DragIndication::ShowMarker(engine::GameObject* marker, Vec2 at, bool shown) {
    if (!marker) return;
    if (shown) {
        float z = marker->transform().Position().z;
        marker->transform().SetPosition({at.x, at.y, z});
    }
    marker->SetActive(shown);
}

void DragIndication::SyncLines() {
    const float longest = 2.f * std::max(dragRadius, 1e-3f);
    const float strength = Vec2::Distance(drawStartPos, drawEndPos) / longest;
    AimLineView::Apply({lr, reflectLr, shadowLr, reflectShadowLr}, line_, reflect_, strength);
}

void DragIndication::SyncVignette() {
    const bool aiming = player && player->CurrentPlayerState() == PlayerState::CASTING;
    AimLineView::ApplyVignette(vignette, scene().MainCamera(), aiming,
                               scene().clock().UnscaledDeltaTime());
}

void DragIndication::EndTouch() {
    line_.shown = false;
    reflect_.shown = false;
    ShowMarker(touchBorder, {}, false);
    ShowMarker(touchCircle, {}, false);
    hasStartedTouch = false;
    isInRegion = false;
    SyncLines();
}

void DragIndication::CancelTouch() {
    if (player->CurrentPlayerState() == PlayerState::CASTING) player->CancelCast();
    EndTouch();
}

void DragIndication::Press(GameManager& gm, Vec2 playerPos) {
    engine::Input& in = scene().input();
    if (!gm.isPlayingEndless && gm.portalMoveUsed) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowNoMovesText();
        return;
    }
    startPos = ToWorld(in.PressPosition());
    if (gm.showTouch) ShowMarker(touchBorder, startPos, true);
    // A new press never reuses the aim of an earlier drag.
    drawEndPos = drawStartPos;
    const float vy = in.PressPosition().y / std::max(scene().ScreenSize().y, 1.f);
    if (vy < touchRegionTop) {
        isInRegion = true;
        line_.points = {drawStartPos, drawStartPos};
        line_.shown = true;
        touchOffset = startPos.y - playerPos.y;
        player->StartCasting();
        hasStartedTouch = true;
    } else {
        isInRegion = false;
    }
}

void DragIndication::Aim(GameManager& gm) {
    endPos = PointerWorld();
    if (gm.showTouch) ShowMarker(touchCircle, endPos, true);
    startEndDist = Vec2::Distance(startPos, endPos);
    if (startEndDist > dragRadius) {
        endPos = startPos + (endPos - startPos).Normalized() * dragRadius;
        if (gm.showTouch) ShowMarker(touchCircle, endPos, true);
    }
    Vec2 aim = gm.isDragInverted ? (startPos - endPos) * 2.f : (endPos - startPos) * 2.f;
    drawEndPos = drawStartPos + aim;
    const float aimLen = aim.Length();
    engine::RaycastHit hit;
    if (aimLen > 0) hit = scene().physics().Raycast(drawStartPos, aim, aimLen, hitMask);
    if (hit) {
        line_.points[1] = hit.point;
        float d = Vec2::Distance(drawStartPos, hit.point);
        Vec2 incoming = d > 1e-6f ? (hit.point - drawStartPos) / d : aim.Normalized();
        Vec2 reflected = Vec2::Reflect(incoming, hit.normal);
        reflect_.points = {hit.point, hit.point + reflected * (aimLen - d)};
        reflect_.shown = true;
    } else {
        reflect_.shown = false;
        line_.points[1] = drawEndPos;
    }
}

void DragIndication::Release(GameManager& gm) {
    line_.shown = false;
    reflect_.shown = false;
    if (player->CurrentPlayerState() == PlayerState::CASTING) {
        if (Vec2::Distance(drawStartPos, drawEndPos) > 0.5f)
            player->Dash(drawEndPos - drawStartPos);
        else
            player->CancelCast();
    }
    if (gm.showTouch) {
        ShowMarker(touchBorder, {}, false);
        ShowMarker(touchCircle, {}, false);
    }
    if (hasStartedTouch && !gm.isPlayingEndless) gm.portalMoveUsed = true;
    hasStartedTouch = false;
}

void DragIndication::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !player) return;
    const GameState state = gm->CurrentGameState();
    if (state == GameState::PAUSED || state == GameState::NOTIFICATION) {
        // Frozen. A touch that lives through a dialog or the pause overlay never dashes: its
        // aim is from before, and the tap that closes the screen is the screen's own.
        if (hasStartedTouch || isInRegion) touchThroughFreeze_ = true;
        if (scene().input().GetPointerDown()) touchOverControl_ = true;
        return;
    }
    if (state != GameState::PRERUN && state != GameState::RUNNING) {
        // The run has stopped (a death, the way back to the menu): a touch held through it
        // ends here, so a later release can neither dash nor spend a gate-run move.
        if (line_.shown || reflect_.shown || hasStartedTouch || isInRegion) EndTouch();
        SyncVignette();
        return;
    }

    engine::Input& in = scene().input();
    const Vec2 playerPos = player->transform().Position().xy();
    drawStartPos = playerPos;
    const bool touching = in.GetPointerDown() || in.GetPointer() || in.GetPointerUp();
    const bool wasOverControl = touchOverControl_;
    // The touch that was held through a freeze ends without a dash, as soon as it ends.
    if (touchThroughFreeze_ && (in.GetPointerUp() || !touching)) {
        CancelTouch();
        touchThroughFreeze_ = false;
    }
    // A touch that ends on a UI control is the control's: no dash either.
    if (in.GetPointerUp() && isInRegion && in.IsOverControlAt(in.ReleasePosition())) CancelTouch();
    if (in.GetPointerDown()) touchOverControl_ = in.IsOverControlAt(in.PressPosition());
    // One frame may end a touch and begin the next: the earlier touch is released first,
    // with the aim it had.
    if (in.GetPointerUp() && in.ReleasedBeforePress()) {
        if (!wasOverControl && isInRegion) Release(*gm);
        if (!touchOverControl_) {
            Press(*gm, playerPos);
            if (isInRegion && hasStartedTouch) Aim(*gm);
        }
    } else if (touching && !touchOverControl_) {
        if (in.GetPointerDown()) Press(*gm, playerPos);
        if (in.GetPointer() && isInRegion && hasStartedTouch) Aim(*gm);
        if (in.GetPointerUp() && isInRegion) Release(*gm);
    }
    // The anchor rises with the plankton while casting.
    if (player->CurrentPlayerState() == PlayerState::CASTING) {
        line_.points[0] = drawStartPos;
        if (playerPos.y > -3.f && playerPos.y > player->previousPlayerY) {
            startPos.y = playerPos.y + touchOffset;
            if (gm->showTouch && touchBorder && touchBorder->ActiveSelf())
                ShowMarker(touchBorder, startPos, true);
            player->previousPlayerY = playerPos.y;
        } else {
            touchOffset = startPos.y - playerPos.y;
        }
    }
    SyncLines();
    SyncVignette();
}
