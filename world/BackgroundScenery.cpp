/*
 * Keeps a layer's pieces around the view's height by moving each in whole periods.
 */
#include "world/BackgroundScenery.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

float BackgroundScenery::Wrap(float height, float viewY, float band) {
    if (band <= 0.f) return height;
    // Lands within half a band of viewY, upper end excluded: height 2, band 10 and viewY 23 give
    // 22.
    return height + band * std::ceil((viewY - band * 0.5f - height) / band);
}

void BackgroundScenery::LateUpdate() {
    if (!view) return;
    const float viewY = view->transform().Position().y;
    for (size_t i = 0; i < pieces.size() && i < heights.size(); ++i) {
        if (!pieces[i]) continue;
        engine::Transform& t = pieces[i]->transform();
        const engine::Vec3 p = t.Position();
        const float y = Wrap(heights[i], viewY, period);
        if (p.y != y) t.SetPosition({p.x, y, p.z});
    }
}
