#include "world/FishContent.h"

#include <algorithm>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "world/FishHandler.h"
#include "world/FishManager.h"
#include "world/FishPictures.h"
#include "world/FishPool.h"

namespace {
// A fish at scale 1 is this big; the manta's picture is drawn at half its scale.
constexpr engine::Vec2 kFishSize{1.f, 0.6f};
constexpr engine::Vec2 kMantaSize{2.f, 1.2f};
}  // namespace

FishContent::Built FishContent::Build(engine::Scene& scene, int sceneryAtOnce) {
    FishPictures::Define();
    const int layer = engine::Layers::NameToLayer("Background");
    Built built;
    // Fish are never freed: the pool keeps them. Each kind is out at most once per piece of
    // scenery and a few times in the level start's layers.
    const int perKind =
        FishManager::kLevelStartOfAKind + FishManager::kSceneryOfAKind * std::max(sceneryAtOnce, 0);
    for (int i = 1; i <= FishHandler::kPictures; ++i) {
        engine::GameObject& t = scene.CreateTemplate("Fish" + std::to_string(i));
        t.SetLayer(layer);
        auto& sr = t.AddComponent<engine::SpriteRenderer>();
        sr.sprite = FishHandler::kPicturePrefix + std::to_string(i);
        sr.size = t.Name() == FishManager::kHalfScaleName ? kMantaSize : kFishSize;
        auto& h = t.AddComponent<FishHandler>();
        h.spriteRenderer = &sr;
        built.kinds.push_back(&t);
        scene.KeepCopiesAhead(t, perKind);
    }
    engine::GameObject& pool = scene.CreateObject("FishPool");
    pool.SetLayer(layer);
    pool.AddComponent<FishPool>().Expect(built.kinds, perKind);

    engine::GameObject& start = scene.CreateObject("LevelStartFish");
    start.SetLayer(layer);
    auto& manager = start.AddComponent<FishManager>();
    manager.fishTemplates = built.kinds;
    manager.isLevelStart = true;
    built.levelStart = &manager;
    return built;
}

FishManager& FishContent::AddSceneryFish(engine::Scene& scene, engine::GameObject& piece,
                                         const std::vector<const engine::GameObject*>& kinds) {
    engine::GameObject& o = scene.CreateObject("SceneryFish", &piece);
    auto& manager = o.AddComponent<FishManager>();
    manager.fishTemplates = kinds;
    return manager;
}
