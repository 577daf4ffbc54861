#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Canvas.h"

// The strokes and colours every painter of the menus' pictures shares (UIPictures,
// MenuPictures, BadgePictures), so a panel or an icon looks the same whoever paints it.
namespace brushes {

// The menus' deep navy and their sea-glass cyan edge.
constexpr engine::Color kNavy = engine::Color::Hex(0x0b2545);
constexpr engine::Color kCyan = engine::Color::Hex(0x5fe3e8);

// A flat fill with an edge that fades over `softness` pixels.
using engine::Solid;
// A fill that runs from `bottom` at the box's bottom edge to `top` at its top edge.
engine::ShapeStyle Vertical(const engine::Rect& r, engine::Color bottom, engine::Color top);
// The corners of a regular star around a centre, the first outer one straight up (then
// turned by `turn` radians).
std::vector<engine::Vec2> Star(engine::Vec2 centre, float outer, float inner, int points,
                               float turn = 0);
// A ring of radius r and half-thickness t; `margin` widens the painted box beyond the ring,
// for styles whose glow or softness reaches outside it.
void Ring(engine::Canvas& c, engine::Vec2 centre, float r, float t, const engine::ShapeStyle& s,
          float margin = 0);

}  // namespace brushes
