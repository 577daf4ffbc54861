/*
 * Chooses, on waking and at every update, whether the canvas matches the screen's width or height.
 */
#include "ui/CanvasFit.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

float CanvasFit::MatchFor(float sw, float sh, float rw, float rh) {
    // Written as negations so that a NaN size also gives 0.
    if (!(sw > 0) || !(sh > 0) || !(rw > 0) || !(rh > 0)) return 0;
    return sw / sh > rw / rh ? 1.f : 0.f;
}

void CanvasFit::Fit() {
    if (!canvas) return;
    engine::Vec2 s = scene().ScreenSize();
    engine::Vec2 r = canvas->referenceResolution;
    canvas->matchWidthOrHeight = MatchFor(s.x, s.y, r.x, r.y);
}
