#pragma once
#include <functional>

#include "engine/math/Vec2.h"

namespace engine {

class DrawList;
class Scene;

// The screen-space pass drawn after every camera: the UI. A layer of the UI registers a
// submitter for its scene; each frame the renderer calls the submitters in ascending
// `order` (then registration order) with a DrawList in a screen pass (pixels, origin at
// the bottom left). Headless, nothing calls them, so UI logic never depends on drawing.
class ScreenOverlay {
public:
    using Submitter = std::function<void(DrawList& list, Vec2 screenSize)>;
    // Registers a submitter for a scene; returns an id for Remove.
    static int Add(const Scene& scene, int order, Submitter submitter);
    // Unregisters; unknown ids are ignored.
    static void Remove(int id);
    // Calls the scene's submitters in order (the renderer does this).
    static void SubmitAll(const Scene& scene, DrawList& list, Vec2 screenSize);
    // Number of submitters registered for a scene.
    static int Count(const Scene& scene);
};

}  // namespace engine
