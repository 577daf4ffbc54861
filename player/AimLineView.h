#pragma once
#include "player/DragIndication.h"

// Puts the aim lines' points and visibility onto their line renderers.
class AimLineView {
public:
    static void Apply(engine::LineRenderer* aim, engine::LineRenderer* reflect,
                      const DragIndication::Line& aimLine, const DragIndication::Line& reflectLine);
};
