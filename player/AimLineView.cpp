#include "player/AimLineView.h"

// The line renderers arrive with the drawing layer.
void AimLineView::Apply(engine::LineRenderer*, engine::LineRenderer*, const DragIndication::Line&,
                        const DragIndication::Line&) {}
