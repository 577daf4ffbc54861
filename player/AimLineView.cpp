/*
 * Copies the aim's state onto renderers and keeps none itself; the fade's progress lives in the
 * vignette's own alpha. Each line is drawn twice through one helper, with only the width differing
 * between stroke and shadow.
 */
#include "player/AimLineView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr float kWeakWidth = 0.09f, kStrongWidth = 0.28f;  // world units
constexpr float kTipShare = 0.35f;                         // the tip's width over the start's
constexpr float kReflectShare = 0.5f;                      // the bent part is thinner than the aim
constexpr float kShadowMargin = 0.09f;      // the under-stroke shows this much on each side
constexpr float kVignetteOversize = 1.15f;  // covers the view while the camera moves

void Put(engine::LineRenderer* lr, const DragIndication::Line& line, float width) {
    if (!lr) return;
    if (lr->Enabled() != line.shown) lr->SetEnabled(line.shown);
    // A hidden line keeps its old points and widths; they are set again when it is next shown.
    if (!line.shown) return;
    lr->SetPosition(0, {line.points[0].x, line.points[0].y, 0});
    lr->SetPosition(1, {line.points[1].x, line.points[1].y, 0});
    lr->startWidth = width;
    lr->endWidth = width * kTipShare;
}

}  // namespace

// Out-of-range strengths are clamped; 0.5 gives 0.185.
float AimLineView::StartWidth(float strength) {
    return std::lerp(kWeakWidth, kStrongWidth, std::clamp(strength, 0.f, 1.f));
}

void AimLineView::Apply(const Renderers& r, const DragIndication::Line& aimLine,
                        const DragIndication::Line& reflectLine, float strength) {
    const float w = StartWidth(strength);
    Put(r.aim, aimLine, w);
    // The margin counts once per side, so a full-strength 0.28 becomes 0.46.
    Put(r.aimShadow, aimLine, w + 2 * kShadowMargin);
    Put(r.reflect, reflectLine, w * kReflectShare);
    Put(r.reflectShadow, reflectLine, w * kReflectShare + 2 * kShadowMargin);
}

void AimLineView::ApplyVignette(engine::SpriteRenderer* vignette, const engine::Camera* camera,
                                bool aiming, float realDelta) {
    if (!vignette) return;
    // Adds to the current alpha, so 0.03 s steps take about five calls to reach 1.
    float alpha = aiming ? std::min(vignette->color.a + realDelta / kVignetteFadeIn, 1.f) : 0.f;
    // Also guards the camera reads below, since zero alpha returns first.
    if (!camera) alpha = 0.f;
    vignette->color.a = alpha;
    const bool shown = alpha > 0.f;
    if (vignette->Enabled() != shown) vignette->SetEnabled(shown);
    if (!shown) return;
    const engine::Vec3 at = camera->transform().Position();
    engine::Transform& t = vignette->transform();
    t.SetPosition({at.x, at.y, t.Position().z});
    // The orthographic size is half the view's height: 9 gives 20.7.
    const float h = 2.f * camera->orthographicSize * kVignetteOversize;
    vignette->size = {h * camera->Aspect(), h};
}
