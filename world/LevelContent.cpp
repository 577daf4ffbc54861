#include "world/LevelContent.h"

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "world/BlockBuilder.h"
#include "world/LevelGenerator.h"
#include "world/WorldPictures.h"

LevelGenerator& LevelContent::Build(engine::Scene& scene, const BlockLibrary& library,
                                    const engine::AnimationLibrary* clips) {
    using engine::Layers;
    // Falling rocks drop through the block's other rocks and out past the bottom edge.
    const int rockFall = Layers::NameToLayer("RockFall");
    for (const char* other : {"Obstacle", "ScreenEdge"})
        if (int layer = Layers::NameToLayer(other); layer >= 0 && rockFall >= 0)
            scene.physics().IgnoreLayerCollision(rockFall, layer);
    WorldPictures::Define();

    // A save ring lasts 0.42 s from a turtle saved, in which the plankton gets no farther than
    // the next block: so at most two blocks' turtles have rings out at once.
    int turtles = 0;
    for (const BlockDesign& d : library.designs) {
        auto count = [](const std::vector<BlockItem>& items) {
            return static_cast<int>(
                std::count_if(items.begin(), items.end(),
                              [](const BlockItem& i) { return i.kind == BlockItemKind::Turtle; }));
        };
        int shown = 0;  // one obstacle set is shown
        for (const auto& set : d.sets)
            if (set) shown = std::max(shown, count(*set));
        turtles = std::max(turtles, count(d.scenery) + count(d.rockfall) + shown);
    }
    const BlockBuilder::Shared shared = BlockBuilder::MakeShared(scene, clips, 2 * turtles);
    std::vector<std::pair<int, engine::GameObject*>> templates;
    for (const BlockDesign& d : library.designs)
        templates.emplace_back(d.number, &BlockBuilder::Build(scene, d, shared));
    auto fill = [&](const std::vector<int>& numbers, std::vector<engine::GameObject*>& out) {
        for (int n : numbers)
            for (auto& [number, t] : templates)
                if (number == n) out.push_back(t);
    };
    // Made inactive so that its first batch is filled from the finished lists when it wakes.
    engine::GameObject& o = scene.CreateObject("LevelGenerator");
    o.SetActive(false);
    auto& generator = o.AddComponent<LevelGenerator>();
    fill(library.full, generator.levelBlockTemplates);
    fill(library.easy, generator.easyLevelBlockTemplates);
    fill(library.superEasy, generator.superEasyLevelBlockTemplates);
    o.SetActive(true);
    return generator;
}

std::vector<engine::GameObject*> LevelContent::Templates(const LevelGenerator& generator) {
    std::vector<engine::GameObject*> all;
    for (const auto* list : {&generator.levelBlockTemplates, &generator.easyLevelBlockTemplates,
                             &generator.superEasyLevelBlockTemplates})
        for (engine::GameObject* t : *list)
            if (t && std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
    return all;
}
