/*
 * Grows the object evenly on three axes each physics step, testing x alone for the end.
 */
#include "world/Shockwave.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void Shockwave::FixedUpdate() {
    engine::Vec3 s = transform().LocalScale();
    s = {s.x + kGrowth, s.y + kGrowth, s.z + kGrowth};
    transform().SetLocalScale(s);
    if (s.x > kMaxScale) scene().Remove(gameObject());
}
