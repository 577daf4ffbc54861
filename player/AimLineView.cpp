#include "player/AimLineView.h"

#include "engine/render/LineRenderer.h"

namespace {
void Put(engine::LineRenderer* lr, const DragIndication::Line& line) {
    if (!lr) return;
    if (lr->Enabled() != line.shown) lr->SetEnabled(line.shown);
    if (!line.shown) return;
    lr->SetPosition(0, {line.points[0].x, line.points[0].y, 0});
    lr->SetPosition(1, {line.points[1].x, line.points[1].y, 0});
}
}  // namespace

void AimLineView::Apply(engine::LineRenderer* aim, engine::LineRenderer* reflect,
                        const DragIndication::Line& aimLine, const DragIndication::Line& reflectLine) {
    Put(aim, aimLine);
    Put(reflect, reflectLine);
}
