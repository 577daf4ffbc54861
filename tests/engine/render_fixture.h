// Test helpers for the renderer: a scene drawn by the null backend, with one camera.
#pragma once
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace enginetest {

// A 540x960 scene with an orthographic camera (half height 5) at the origin looking along
// +z, drawn by the null backend every frame.
struct RenderFixture {
    engine::Scene scene;
    engine::Camera* camera = nullptr;
    std::unique_ptr<engine::Graphics> graphics;

    RenderFixture() {
        scene.SetScreenSize(540, 960);
        graphics =
            std::make_unique<engine::Graphics>(scene, std::make_unique<engine::NullBackend>());
        engine::GameObject& cam = scene.CreateObject("Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
    }
    ~RenderFixture() {
        graphics.reset();
        scene.Clear();
    }
    void Frame() { scene.Frame(1.f / 60.f); }
    const engine::DrawList& List() const { return graphics->LastDrawList(); }
};

}  // namespace enginetest
