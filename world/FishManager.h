#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

class FishHandler;

// Spawns ambient fish in up to four depth layers behind the play when it is created. The
// level-start manager fills all four layers (the farthest over two screen heights); a manager
// on a piece of scenery adds fish to the two nearest layers around its own height, so the
// piece brings its own fish. Every fish takes the scheme's fish colour when it is spawned;
// ChangeColor repaints them.
//
// Fish come from the scene's FishPool when there is one (and go back to it with their
// manager), otherwise they are spawned as children of the manager's object.
class FishManager : public engine::Component {
public:
    NERIVO_COMPONENT(FishManager)
    NERIVO_REUSABLE(FishManager)

    // The kind left out of layers 2 to 4, by its position in fishTemplates.
    static constexpr int kNearOnlyKind = 4;
    // A kind of this name is drawn at half the scale it is given.
    static constexpr const char* kHalfScaleName = "Fish5";

    std::vector<const engine::GameObject*> fishTemplates;
    std::vector<FishHandler*> instatiatedFish;
    float layer1_x_min = -4.5f, layer1_x_max = 4.5f, layer1_y_min = -14.f, layer1_y_max = 14.f;
    float layer1_scale_min = 0.5f, layer1_scale_max = 0.8f;
    float layer2_x_min = 0, layer2_x_max = 0;
    float layer2_y_min = -14.f, layer2_y_max = 14.f, layer2_z = 2.f;
    float layer2_scale_min = 0.6f, layer2_scale_max = 1.f;
    float layer3_x_min = 0, layer3_x_max = 0;
    float layer3_y_min = -20.f, layer3_y_max = 20.f, layer3_z = 8.f;
    float layer3_scale_min = 0.9f, layer3_scale_max = 1.4f;
    float layer4_x_min = 0, layer4_x_max = 0, layer4_y_min = 0, layer4_y_max = 0;
    float layer4_z = 90.f, layer4_scale_min = 3.f, layer4_scale_max = 5.f;
    float layer4Height = 0;
    std::int32_t orderInLayer1 = 8, orderInLayer2 = 6, orderInLayer3 = 4, orderInLayer4 = 2;
    std::int32_t lastLayerCurrentScreen = 0;
    bool isLevelStart = false;

    // Paints every fish of this manager with the scheme's current fish colour.
    void ChangeColor();
    // Width and height of the perspective camera's view at a distance from it.
    engine::Vec2 GetScreenSizeInDistance(float zDistance) const;
    // Spawns one fish of a kind at (x, y, z) in a layer (1 nearest to 4 farthest).
    void InstantiateFish(float x, float y, float z, float scale, const engine::GameObject& fish,
                         std::int32_t orderInLayer, std::int32_t fishLayer);

    void Awake() override;
    void OnDestroy() override;
    // Room in its list for the fish it spawns.
    void MakeRoom(const engine::Component& source) override;
    // The most fish of one kind a manager spawns: the level start's three near layers each take
    // a kind once and its far layer once a screen, two screens; scenery takes each kind once.
    static constexpr int kLevelStartOfAKind = 5, kSceneryOfAKind = 1;

private:
    // A working copy of the kinds to take from, each taken at most once.
    struct Kinds {
        const engine::GameObject* kinds[16]{};
        int count = 0;
        // Takes one at random (nullptr when none is left).
        const engine::GameObject* Take();
    };
    Kinds Copy(bool withNearOnlyKind) const;
    // A layer's area (before the manager's height is added), depth, scales and drawing order.
    struct Layer {
        float xMin, xMax, yMin, yMax, z, scaleMin, scaleMax;
        std::int32_t order;
    };
    Layer LayerOf(int fishLayer) const;
    // Spawns up to `count` fish of kinds taken from `kinds` at random in a layer, `baseY` up.
    void SpawnIn(int fishLayer, Kinds& kinds, int count, float baseY);
    void SpawnLevelStart();
    void SpawnScenery();
};
