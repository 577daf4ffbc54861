#include "core/GameScene.h"

#include "engine/platform/JsonLine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace nerivo {

using namespace engine;

void GameScene::Build(Scene& scene) {
    // The playfield camera: orthographic, looking along +z from z = -10.
    GameObject& main = scene.CreateObject("Main Camera");
    main.SetTag("MainCamera");
    main.transform().SetLocalPosition({0, 0, -10});
    auto& cam = main.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 9;
    cam.depth = 1;

    // The background camera: perspective, drawn first, carries the gradient and the water.
    GameObject& parallax = scene.CreateObject("Parallax Camera");
    parallax.transform().SetLocalPosition({0, 0, -10});
    auto& pc = parallax.AddComponent<Camera>();
    pc.orthographic = false;
    pc.fieldOfView = 60;
    pc.depth = 0;
}

void GameScene::WriteSummary(const Scene&, JsonLine&) {}

}  // namespace nerivo
