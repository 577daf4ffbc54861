/*
 * Fills a scene with a few fixed objects whose pixels can be predicted, or hands over to the
 * engine's demo builder. The name is checked before anything is created, so an unknown one returns
 * false and leaves the scene as it was.
 */
#include "sim/RenderTestScene.h"

#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UnderwaterEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace nerivo {

using namespace engine;

bool RenderTestScene::Build(Scene& scene, std::string_view name) {
    if (name == "demo") {
        DemoScene::Build(scene);
        return true;
    }
    if (name != "render" && name != "render-inverted" && name != "render-underwater") return false;
    GameObject& cam = scene.CreateObject("Test Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    auto& c = cam.AddComponent<Camera>();
    c.orthographic = true;
    c.orthographicSize = 5;
    auto& g = cam.AddComponent<BackgroundGradient>();
    g.gradient = Gradient::Between(Color(1, 0, 0), Color(0, 0, 1));
    g.shape = GradientShape::Vertical;
    // The three variants share the camera, colours and square, so a difference between their
    // pictures comes from this flag or from the underwater effect alone.
    g.invertDirection = name == "render-inverted";
    if (name == "render-underwater") cam.AddComponent<UnderwaterEffect>();

    GameObject& square = scene.CreateObject("Test Square");
    square.transform().SetLocalPosition({1, 2, 0});
    auto& s = square.AddComponent<SpriteRenderer>();
    s.sprite = "white";
    s.size = {1, 1};
    s.color = Color(0, 1, 0);
    return true;
}

}  // namespace nerivo
