#include "world/BackgroundContent.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "world/BackColorManager.h"
#include "world/BackgroundPictures.h"
#include "world/BackgroundScenery.h"

using engine::GameObject;
using engine::Vec2;
using P = BackgroundPictures;

namespace {

// One column of pieces along a side of the view: the pictures taken in turn, one every
// `spacing` units, starting at `first`.
struct Column {
    const char* pictures[2];
    Vec2 size[2];
    float x;
    bool flip;  // the right side: mirrored
    float first;
};

struct LayerDesign {
    float spacing;
    int perColumn;
    Column columns[2];
};

// Far to near from the last entry: layer 1 is the nearest. Each band (spacing x perColumn)
// is taller than the view at the layer's depth plus one piece, so pieces move out of sight.
constexpr LayerDesign kLayers[4] = {
    // Coral on both sides, mostly behind the walls of the play.
    {5.f,
     4,
     {{{P::kCoralFan, P::kCoralBrain}, {{1.8f, 1.8f}, {1.8f, 1.6f}}, -3.9f, false, 0.f},
      {{P::kCoralBrain, P::kCoralFan}, {{1.8f, 1.6f}, {1.8f, 1.8f}}, 3.9f, true, 2.5f}}},
    // Kelp stalks running up both sides without a break.
    {8.f,
     5,
     {{{P::kKelp, P::kKelp}, {{4.f, 8.f}, {4.f, 8.f}}, -6.f, false, 0.f},
      {{P::kKelp, P::kKelp}, {{4.f, 8.f}, {4.f, 8.f}}, 6.f, true, 3.f}}},
    // Arches and sea stacks in turn.
    {18.f,
     4,
     {{{P::kArch, P::kStack}, {{14.f, 14.f}, {8.f, 14.f}}, -9.5f, false, 0.f},
      {{P::kStack, P::kArch}, {{8.f, 14.f}, {14.f, 14.f}}, 9.5f, true, 9.f}}},
    // The reef's cliffs, one on each side.
    {48.f,
     4,
     {{{P::kCliff, P::kCliff}, {{24.f, 48.f}, {24.f, 48.f}}, -23.f, false, 0.f},
      {{P::kCliff, P::kCliff}, {{24.f, 48.f}, {24.f, 48.f}}, 23.f, true, 24.f}}},
};

}  // namespace

void BackgroundContent::Build(engine::Scene& scene, GameObject& camera, BackColorManager& painter) {
    BackgroundPictures::Define();
    const int layer = engine::Layers::NameToLayer("Background");
    GameObject& root = scene.CreateObject("BackgroundScenery");
    root.SetLayer(layer);
    std::vector<engine::SpriteRenderer*>* targets[4] = {&painter._backLayer1, &painter._backLayer2,
                                                        &painter._backLayer3, &painter._backLayer4};
    for (int l = 0; l < 4; ++l) {
        const LayerDesign& d = kLayers[l];
        GameObject& lo = scene.CreateObject("Layer" + std::to_string(l + 1), &root);
        lo.SetLayer(layer);
        auto& scenery = lo.AddComponent<BackgroundScenery>();
        scenery.view = &camera;
        scenery.period = d.spacing * static_cast<float>(d.perColumn);
        for (const Column& c : d.columns)
            for (int k = 0; k < d.perColumn; ++k) {
                GameObject& piece = scene.CreateObject(lo.Name() + "Piece", &lo);
                piece.SetLayer(layer);
                const float y = c.first + d.spacing * static_cast<float>(k);
                piece.transform().SetPosition({c.x, y, kLayerZ[l]});
                auto& sr = piece.AddComponent<engine::SpriteRenderer>();
                sr.sprite = c.pictures[k % 2];
                sr.size = c.size[k % 2];
                sr.flipX = c.flip;
                sr.sortingOrder = kLayerOrder[l];
                targets[l]->push_back(&sr);
                scenery.pieces.push_back(&piece);
                scenery.heights.push_back(y);
            }
    }
}
