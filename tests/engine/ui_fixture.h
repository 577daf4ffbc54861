// Test helpers for the UI: a scene with a canvas at a chosen screen size, widgets made in one
// line, and pointer input fed the way the platform feeds it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/NonNull.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using engine::GameObject;
using engine::Vec2;

// A scene whose screen is `screen` pixels, with a canvas designed for 1080 x 1920.
struct UiRig {
    explicit UiRig(Vec2 screen = {1080, 1920}, float match = 0) {
        scene.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        canvas.referenceResolution = {1080, 1920};
        canvas.matchWidthOrHeight = match;
    }

    // A child with a rectangle (anchors at one point unless max differs) and an image.
    GameObject& Widget(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 position, Vec2 size, bool image = true) {
        GameObject& o = scene.CreateObject(name, parent ? parent : &root);
        auto& rt = o.AddComponent<engine::ui::RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        if (image) o.AddComponent<engine::ui::Image>();
        return o;
    }
    GameObject& Widget(const std::string& name, Vec2 position, Vec2 size,
                       GameObject* parent = nullptr) {
        return Widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    static engine::ui::RectTransform& R(GameObject& o) {
        return NonNull(o.GetComponent<engine::ui::RectTransform>(), "a widget without a rectangle");
    }
    void Layout() { engine::ui::UISystem::For(scene).UpdateLayout(); }

    // Pointer input for the next frame, then the frame.
    void Down(Vec2 p) { scene.input().FeedDown(p); }
    void Move(Vec2 p) { scene.input().FeedMove(p); }
    void Up(Vec2 p) { scene.input().FeedUp(p); }
    void Frame(float dt = 1 / 60.f) { scene.Frame(dt); }
    void Tap(Vec2 p) {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }
    // A finger's tap at the centre of the control of that name; false, with nothing pressed,
    // when no tap could reach it there.
    bool TapControl(const std::string& name) {
        const auto target = engine::ui::UISystem::Locate(scene, name);
        if (!target.Reachable()) return false;
        Tap(target.point);
        return true;
    }
    // A drag in steps of one frame each.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Down(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        Up(to);
        Frame();
    }

    engine::Scene scene;
    GameObject& root = scene.CreateObject("Canvas");
    engine::ui::Canvas& canvas = root.AddComponent<engine::ui::Canvas>();
};

}  // namespace uitest
