#include "player/DragIndication.h"

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/AimLineView.h"
#include "player/PlayerHandler.h"
#include "ui/UIManager.h"

using engine::Vec2;

void DragIndication::RemapReferences(const engine::CloneMap& m) {
    lr = m.Map(lr);
    reflectLr = m.Map(reflectLr);
    player = m.Map(player);
    touchBorder = m.Map(touchBorder);
    touchCircle = m.Map(touchCircle);
}

Vec2 DragIndication::PointerWorld() const {
    engine::Camera* cam = scene().MainCamera();
    Vec2 p = scene().input().PointerPosition();
    return cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}).xy() : p;
}

void DragIndication::ShowMarker(engine::GameObject* marker, Vec2 at, bool shown) {
    if (!marker) return;
    if (shown) {
        float z = marker->transform().Position().z;
        marker->transform().SetPosition({at.x, at.y, z});
    }
    marker->SetActive(shown);
}

void DragIndication::SyncLines() { AimLineView::Apply(lr, reflectLr, line_, reflect_); }

void DragIndication::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !player) return;
    const GameState state = gm->CurrentGameState();
    if (state == GameState::GAMEOVER) {
        if (line_.shown) {
            line_.shown = false;
            SyncLines();
        }
        return;
    }
    if (state != GameState::PRERUN && state != GameState::RUNNING) return;

    engine::Input& in = scene().input();
    const Vec2 playerPos = player->transform().Position().xy();
    // 1.
    drawStartPos = playerPos;
    // 2. Input gate: nothing touches, or the touch began on a control.
    const bool touching = in.GetPointerDown() || in.GetPointer() || in.GetPointerUp();
    if (in.GetPointerDown()) touchOverControl_ = in.IsPointerOverControl();
    if (touching && !touchOverControl_) {
        // 3. Press.
        if (in.GetPointerDown()) {
            if (!gm->isPlayingEndless && gm->portalMoveUsed) {
                if (UIManager* ui = UIManager::Instance()) ui->ShowNoMovesText();
            } else {
                startPos = PointerWorld();
                if (gm->showTouch) ShowMarker(touchBorder, startPos, true);
                // A new press never reuses the aim of an earlier drag.
                drawEndPos = drawStartPos;
                engine::Camera* cam = scene().MainCamera();
                float vy = cam ? cam->WorldToViewportPoint({startPos.x, startPos.y, 0}).y : 0.f;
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
        }
        // 5. Aim while held.
        if (in.GetPointer() && isInRegion && hasStartedTouch) {
            endPos = PointerWorld();
            if (gm->showTouch) ShowMarker(touchCircle, endPos, true);
            startEndDist = Vec2::Distance(startPos, endPos);
            if (startEndDist > dragRadius) {
                endPos = startPos + (endPos - startPos).Normalized() * dragRadius;
                if (gm->showTouch) ShowMarker(touchCircle, endPos, true);
            }
            Vec2 aim = gm->isDragInverted ? (startPos - endPos) * 2.f : (endPos - startPos) * 2.f;
            drawEndPos = drawStartPos + aim;
            const float aimLen = aim.Length();
            engine::RaycastHit hit;
            if (aimLen > 0)
                hit = scene().physics().Raycast(drawStartPos, aim, aimLen, hitMask);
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
        // 6. Release.
        if (in.GetPointerUp() && isInRegion) {
            line_.shown = false;
            reflect_.shown = false;
            if (player->CurrentPlayerState() == PlayerState::CASTING) {
                if (Vec2::Distance(drawStartPos, drawEndPos) > 0.5f)
                    player->Dash(drawEndPos - drawStartPos);
                else
                    player->CancelCast();
            }
            if (gm->showTouch) {
                ShowMarker(touchBorder, {}, false);
                ShowMarker(touchCircle, {}, false);
            }
            if (hasStartedTouch && !gm->isPlayingEndless) gm->portalMoveUsed = true;
            hasStartedTouch = false;
        }
    }
    // 7. The anchor rises with the plankton while casting.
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
}
