#include "world/FishManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "core/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "progression/CustomizationManager.h"
#include "world/FishHandler.h"
#include "world/FishPool.h"

namespace {
// The layer areas' margins: layers 2 and 3 reach past both sides of the view, so fish turn
// out of sight; layer 4 keeps inside its wide view; its heights stay inside two screens.
constexpr float kSideMargin = 2.5f;
constexpr float kFarInset = 20.f;
constexpr float kFarHeightInset = 45.f;
constexpr float kLayer2Distance = 12.f, kLayer3Distance = 18.f, kLayer4Distance = 100.f;
// Fish the level start puts in each of layers 1 to 3; the scenery in layers 1 and 2.
constexpr int kLevelStartPerLayer = 3;
constexpr int kSceneryLayer1 = 4, kSceneryLayer2 = 6;
// Farther fish fade into the water (a tint of their own, under the scheme's fish colour).
constexpr float kLayerAlpha[4] = {0.9f, 0.7f, 0.5f, 0.35f};
}  // namespace

const engine::GameObject* FishManager::Kinds::Take() {
    if (count == 0) return nullptr;
    const int i = engine::LooksRandom::Range(0, count);
    const engine::GameObject* k = kinds[i];
    for (int j = i; j + 1 < count; ++j) kinds[j] = kinds[j + 1];
    --count;
    return k;
}

FishManager::Kinds FishManager::Copy(bool withNearOnlyKind) const {
    Kinds k;
    for (size_t i = 0; i < fishTemplates.size() && k.count < 16; ++i)
        if (withNearOnlyKind || static_cast<int>(i) != kNearOnlyKind)
            if (fishTemplates[i]) k.kinds[k.count++] = fishTemplates[i];
    return k;
}

engine::Vec2 FishManager::GetScreenSizeInDistance(float zDistance) const {
    const GameManager* gm = GameManager::Instance();
    const engine::Camera* cam = gm ? gm->perspectiveCamera : nullptr;
    if (!cam) return {0, 0};
    const float fov = cam->fieldOfView * std::numbers::pi_v<float> / 180.f;
    const float h = 2.f * zDistance * std::tan(fov * 0.5f);
    return {h * cam->Aspect(), h};
}

void FishManager::Awake() {
    const float w2 = GetScreenSizeInDistance(kLayer2Distance).x;
    const float w3 = GetScreenSizeInDistance(kLayer3Distance).x;
    const engine::Vec2 s4 = GetScreenSizeInDistance(kLayer4Distance);
    layer2_x_min = -kSideMargin - w2;
    layer2_x_max = w2 + kSideMargin;
    layer3_x_min = -kSideMargin - w3;
    layer3_x_max = w3 + kSideMargin;
    layer4_x_min = kFarInset - s4.x;
    layer4_x_max = s4.x - kFarInset;
    layer4Height = s4.y;
    layer4_y_min = s4.y - kFarHeightInset;
    layer4_y_max = kFarHeightInset - s4.y;
    instatiatedFish.clear();
    if (isLevelStart)
        SpawnLevelStart();
    else
        SpawnScenery();
}

void FishManager::MakeRoom(const engine::Component&) {
    const size_t kinds = fishTemplates.size();
    // The level start: three layers and two screens of the far one; scenery: its two layers.
    instatiatedFish.reserve(isLevelStart ? 3 * kLevelStartPerLayer + 2 * kinds
                                         : static_cast<size_t>(kSceneryLayer1 + kSceneryLayer2));
}

void FishManager::OnDestroy() {
    // The fish go with their piece of scenery: back to the pool, or removed with it.
    if (FishPool* pool = FishPool::Instance())
        for (FishHandler* f : instatiatedFish)
            if (f) pool->Give(f->gameObject());
    instatiatedFish.clear();
}

FishManager::Layer FishManager::LayerOf(int fishLayer) const {
    switch (fishLayer) {
        case 1:
            return {layer1_x_min, layer1_x_max,     layer1_y_min,     layer1_y_max,
                    0.f,          layer1_scale_min, layer1_scale_max, orderInLayer1};
        case 2:
            return {layer2_x_min, layer2_x_max,     layer2_y_min,     layer2_y_max,
                    layer2_z,     layer2_scale_min, layer2_scale_max, orderInLayer2};
        case 3:
            return {layer3_x_min, layer3_x_max,     layer3_y_min,     layer3_y_max,
                    layer3_z,     layer3_scale_min, layer3_scale_max, orderInLayer3};
        default:
            return {layer4_x_min, layer4_x_max,     layer4_y_min,     layer4_y_max,
                    layer4_z,     layer4_scale_min, layer4_scale_max, orderInLayer4};
    }
}

void FishManager::SpawnIn(int fishLayer, Kinds& kinds, int count, float baseY) {
    using engine::LooksRandom;
    const Layer l = LayerOf(fishLayer);
    for (int i = 0; i < count; ++i)
        if (const engine::GameObject* f = kinds.Take())
            InstantiateFish(LooksRandom::Range(l.xMin, l.xMax),
                            baseY + LooksRandom::Range(l.yMin, l.yMax), l.z,
                            LooksRandom::Range(l.scaleMin, l.scaleMax), *f, l.order, fishLayer);
}

void FishManager::SpawnLevelStart() {
    using engine::LooksRandom;
    Kinds k = Copy(true);
    SpawnIn(1, k, kLevelStartPerLayer, 0.f);
    k = Copy(false);
    SpawnIn(2, k, kLevelStartPerLayer, 0.f);
    k = Copy(false);
    SpawnIn(3, k, kLevelStartPerLayer, 0.f);
    // Every kind but the near-only one, on this screen of the far layer and on the next.
    const Layer far = LayerOf(4);
    for (int screen = 0; screen < 2; ++screen) {
        if (screen == 1) ++lastLayerCurrentScreen;
        const float up = screen == 1 ? layer4Height : 0.f;
        for (size_t i = 0; i < fishTemplates.size(); ++i) {
            if (static_cast<int>(i) == kNearOnlyKind || !fishTemplates[i]) continue;
            InstantiateFish(LooksRandom::Range(far.xMin, far.xMax),
                            LooksRandom::Range(far.yMin + up, far.yMax + up), far.z,
                            LooksRandom::Range(far.scaleMin, far.scaleMax), *fishTemplates[i],
                            far.order, 4);
        }
    }
}

void FishManager::SpawnScenery() {
    // The piece's fish share one draw of kinds between its two layers.
    Kinds k = Copy(true);
    const float m = transform().Position().y;
    SpawnIn(1, k, kSceneryLayer1, m);
    SpawnIn(2, k, kSceneryLayer2, m);
}

void FishManager::InstantiateFish(float x, float y, float z, float scale,
                                  const engine::GameObject& fish, std::int32_t orderInLayer,
                                  std::int32_t fishLayer) {
    FishPool* pool = FishPool::Instance();
    engine::GameObject& o = pool ? pool->Take(fish) : scene().Spawn(fish, &gameObject());
    o.transform().SetPosition({x, y, z});
    if (std::string_view(fish.Name()) == kHalfScaleName) scale *= 0.5f;
    o.transform().SetLocalScale({scale, scale, 0});
    FishHandler* h = o.GetComponent<FishHandler>();
    if (!h) return;
    if (h->spriteRenderer) {
        h->spriteRenderer->sortingOrder = orderInLayer;
        h->spriteRenderer->materialColor =
            engine::Color(1, 1, 1, kLayerAlpha[std::clamp(fishLayer, 1, 4) - 1]);
        if (const CustomizationManager* cm = CustomizationManager::Instance())
            h->spriteRenderer->color = cm->CurrentFishColor;
    }
    // The far layer's area climbs a screen at a time; the nearer ones sit around the manager
    // (the level start's at the bottom of the world).
    const int areaLayer = fishLayer >= 1 && fishLayer <= 3 ? fishLayer : 4;
    const Layer l = LayerOf(areaLayer);
    const float up = areaLayer == 4 ? layer4Height * static_cast<float>(lastLayerCurrentScreen)
                     : isLevelStart ? 0.f
                                    : transform().Position().y;
    h->x_left_border = l.xMin;
    h->x_right_border = l.xMax;
    h->y_bot_border = l.yMin + up;
    h->y_top_border = l.yMax + up;
    h->StartSwimming();
    instatiatedFish.push_back(h);
    h->isMoving = true;
}

void FishManager::ChangeColor() {
    const CustomizationManager* cm = CustomizationManager::Instance();
    if (!cm) return;
    for (FishHandler* f : instatiatedFish)
        if (f && f->spriteRenderer) f->spriteRenderer->color = cm->CurrentFishColor;
}
