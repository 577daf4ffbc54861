#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class GameObject;
class Component;
class Camera;
class CameraView;
class Renderer;
class PhysicsWorld;
class Input;
class CloneMap;

// Where an engine subsystem (animation, UI, rendering, audio) hooks into the frame.
enum class FramePhase {
    BeginFrame,       // after input and application events, before Start and physics
    AfterUpdate,      // after delayed calls and routines, before LateUpdate (animation runs here)
    AfterLateUpdate,  // after visibility, before rendering
    Render,           // drawing; not called when no renderer is attached
    EndOfFrame,       // after end-of-frame routines, before removals
};

// The scene: every object of the game, the clock, deferred work, physics, input, cameras.
// Frame() runs one frame in the documented order (docs/architecture.md).
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new object (active) under parent, or at the root. A child of a template is part of it.
    GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
    // The root of a new template: an object tree that never wakes and is copied by Spawn.
    GameObject& CreateTemplate(std::string_view name);
    // An independent copy of an object tree (usually a template) under parent, at the
    // template's local position relative to that parent.
    GameObject& Spawn(const GameObject& source, GameObject* parent = nullptr);
    // The same, placed at a world position.
    GameObject& Spawn(const GameObject& source, GameObject* parent, Vec3 worldPosition);
    // Scene assembly. Between BeginBuild and EndBuild new components do not wake; EndBuild
    // wakes every object in creation order, as a loaded scene does, so each Awake sees the
    // settings its builder gave the component after adding it.
    void BeginBuild();
    void EndBuild();
    // Removes an object and its children at the end of this frame, or after delay game seconds.
    void Remove(GameObject& object, float delay = 0);
    // Keeps the removed copies of this template's objects (once their removal is done: out of
    // the scene, inactive) and has a later Spawn of the template take them instead of making
    // new ones: the same objects and components, brought back to the template's values as a
    // new copy would have them, then woken as a new copy is. A component class that does not
    // declare NERIVO_REUSABLE is made anew, and an object that no longer matches its template
    // object (a component added to it) is freed. Only templates; repeating it changes nothing.
    void ReuseRemovedCopies(GameObject& templateRoot);
    // Keeps `copies` copies of the template in being, live or kept, from the second frame on:
    // the missing ones are made ahead, a few objects a frame, and kept as removed copies are,
    // so that spawns with up to that many alive at once allocate nothing. A copy made ahead is
    // not listed (a spawn lists what it takes as it lists a new copy) and draws no random
    // numbers. Reuses the template's removed copies too; a larger count than before replaces
    // the last, a smaller one changes nothing.
    void KeepCopiesAhead(GameObject& templateRoot, int copies);
    // Whether every copy asked for ahead is made.
    bool CopiesAheadMade() const { return !aheadPending_; }
    // Whether removed copies are kept for reuse at all (on by default); off, every kept one is
    // freed and removed copies are freed as they go.
    void SetCopyReuse(bool on);
    // The removed copies kept for reuse, and how many objects spawns have taken from them.
    int SpareCount() const;
    long long ReusedCount() const { return reusedCount_; }

    // The first active root-level object whose name path matches ("Canvas/Title"), or nullptr.
    GameObject* Find(std::string_view path) const;
    // The first active object with that tag, or nullptr.
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent() const {
        for (Component* c : live_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsActiveAndEnabled()) return t;
        return nullptr;
    }
    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    // The root of every template not being removed, in creation order.
    std::vector<GameObject*> Templates() const;
    // Every root-level object not being removed (templates too, inactive ones too).
    std::vector<GameObject*> Roots() const;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return *input_; }

    // Screen size in pixels (the window's drawable size, or the simulator's setting).
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(int width, int height);

    // Enabled cameras sorted by depth (drawing order), also after a depth changed.
    const std::vector<Camera*>& Cameras() const;
    Camera* MainCamera() const;
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    const std::vector<Renderer*>& Renderers() const { return renderers_; }
    void RegisterRenderer(Renderer* r);
    void UnregisterRenderer(Renderer* r);

    using Hook = std::function<void(Scene&)>;
    // Adds an engine subsystem's work at a phase of every frame; returns an id.
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // Application events, delivered to every component at the start of the next frame.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);

    // Runs one frame of the given real length in seconds.
    void Frame(float realDelta);
    // Removes every object now (calls OnDisable and OnDestroy); used before the scene dies.
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    static bool Live(const Component& c);
    void Wake(Component& c);
    void OnActivated(GameObject& o);
    void OnDeactivated(GameObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunStarts();
    void RunHooks(FramePhase phase);
    void UpdateVisibility();
    void ProcessRemovals();
    void DestroyTree(GameObject& o);
    GameObject& SpawnAt(const GameObject& source, GameObject* parent, const Vec3* worldPosition);
    GameObject& CopyTree(const GameObject& src, GameObject* parent, CloneMap& map,
                         std::vector<GameObject*>& made);
    struct SparePool;
    SparePool* PoolOf(std::uint64_t id);
    // A kept copy of src brought back to a new copy's state, or nullptr.
    GameObject* TakeSpare(const GameObject& src);
    static bool Revive(GameObject& spare, const GameObject& src);
    // A kept copy of src made ahead: its components cloned with their room made, out of the
    // scene like a removed copy.
    std::unique_ptr<GameObject> MakeSpare(const GameObject& src);
    // Makes up to a frame's share of the copies asked for ahead.
    void MakeCopiesAhead();
    // A copy of a pool's template object went for good.
    void CopyFreed(std::uint64_t pool);
    static bool Matches(const GameObject& spare, const GameObject& src);
    // Keeps a dead object for reuse; false when it is to be freed.
    bool Park(std::unique_ptr<GameObject>& o);
    void DropPool(std::uint64_t id);
    void DeliverAppEvents();

    Clock clock_;
    Scheduler scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Input> input_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> live_;  // awake components of live objects, in creation order
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> removals_;
    std::vector<GameObject*> removalBatch_, removeStack_;  // ProcessRemovals' and Remove's
    struct SpawnScratch;
    std::vector<std::unique_ptr<SpawnScratch>> spawnScratch_;  // one per depth of spawning
    // The removed copies of each template object that reuses them, in the order of their ids.
    struct SparePool {
        std::uint64_t id;
        const GameObject* original;
        std::vector<std::unique_ptr<GameObject>> spares;
        int copies = 0;  // made from the template object and not freed: kept or live
        int wanted = 0;  // to keep in being (KeepCopiesAhead)
    };
    std::vector<SparePool> pools_;
    std::uint64_t nextPoolId_ = 1;
    bool copyReuse_ = true;
    bool aheadPending_ = false;  // some pool has fewer copies than wanted
    long long frames_ = 0;       // frames run
    long long reusedCount_ = 0;
    size_t spawnDepth_ = 0;
    struct DelayedRemoval {
        GameObject* object;
        double due;
    };
    std::vector<DelayedRemoval> delayedRemovals_;
    mutable std::vector<Camera*> cameras_;  // re-sorted on reading: depth is a public field
    std::vector<CameraView> cameraViews_;   // the visibility pass's, kept from frame to frame
    std::vector<Renderer*> renderers_;
    struct HookEntry {
        int id;
        FramePhase phase;
        Hook fn;
    };
    // Entries live on the heap: a hook may add or remove hooks while it runs.
    std::vector<std::unique_ptr<HookEntry>> hooks_;
    int hookDepth_ = 0;
    int nextHookId_ = 1;
    Vec2 screenSize_{540, 960};
    bool spawning_ = false;
    int pauseEvent_ = -1, focusEvent_ = -1;  // -1 none, 0 false, 1 true
};

}  // namespace engine
