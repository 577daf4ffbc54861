#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Messages.h"
#include "engine/scene/References.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Clock;
class Collider;
class CloneMap;
struct Collision;

// The base of every behaviour attached to a scene object.
//
// Lifecycle, for a component of an object that is active in the hierarchy:
//   Awake (once, when created or when its object first becomes active)
//   OnEnable (each time it becomes enabled and active)
//   Start (once, at the next frame's start phase, before its first FixedUpdate/Update)
//   FixedUpdate (every physics step) -> physics -> contact and trigger callbacks
//   Update (every frame) -> delayed calls and routines -> animation -> LateUpdate
//   OnBecameVisible / OnBecameInvisible (after LateUpdate)
//   OnDisable (each time it stops being enabled and active)
//   OnDestroy (once, when its removal takes effect at the end of the frame)
// Application events (OnApplicationPause, OnApplicationFocus) arrive at the start of a frame.
// docs/architecture.md has the whole order of one frame.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const Clock& clock() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    // The stays come every physics step for every touching pair. These defaults note that the
    // component's class has no handler, so the physics stops calling it (an override need not
    // and should not call them).
    virtual void OnCollisionStay(const Collision&) { noCollisionStay_ = true; }
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) { noTriggerStay_ = true; }
    virtual void OnTriggerExit(Collider&) {}
    // The object came into the view of a camera / left the view of every camera.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Calls the operation of that name (delayed calls, animation events, SendMessage);
    // returns true when this component declared one (NERIVO_MESSAGES).
    bool OnMessage(std::string_view name);
    bool AnswersMessage(std::string_view name) const;
    // The operations this component answers by name (NERIVO_MESSAGES writes it).
    virtual MessageTable Messages() const { return {}; }
    // What the component is to the UI's drawing, told without a cast: the UI asks it of every
    // component of every object it draws, every frame.
    enum class UiRole : std::uint8_t { None, Graphic, CanvasGroup, Mask };
    virtual UiRole Role() const { return UiRole::None; }

    // A copy with the same settings, for spawning templates (NERIVO_COMPONENT writes it).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Takes the settings of o, a component of the same class, as a copy made by Clone would
    // have them: a spawn that reuses a removed copy brings its components back this way, and
    // the lists and texts they hold keep their room. False, and nothing changed, unless the
    // class declared NERIVO_REUSABLE (then the spawn makes a new copy of it).
    virtual bool AssignFrom(const Component& /*o*/) { return false; }
    // Grows the lists and texts this copy of source (its template's component) fills when it
    // wakes and plays, so that waking it allocates nothing: the scene calls it when it makes a
    // copy, at a spawn or ahead of one. A reused copy keeps the room it was given.
    virtual void MakeRoom(const Component& /*source*/) {}
    // The size of the whole component, for tests that look through a copy's memory for
    // references left pointing into its template (NERIVO_COMPONENT writes it).
    virtual std::size_t Footprint() const { return sizeof(Component); }
    // Walks the references to objects, transforms and components (NERIVO_REFERENCES writes
    // it); after a spawn the scene points those of the copy at the copies of their targets.
    virtual void VisitReferences(ReferenceVisitor&) {}

    // Calls OnMessage(name) after a delay in game seconds. A name this component does not
    // declare is a wiring fault at once.
    void Invoke(std::string_view name, float delay);
    // Calls fn after a delay in game seconds; the name identifies it for the log and cancelling.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    // Calls OnMessage(name) after delay, then every interval game seconds.
    void InvokeRepeating(std::string_view name, float delay, float interval);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Starts a resumable routine owned by this component; it runs to its first wait at once.
    // On an inactive object nothing starts (a log line says so) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component(const Component& o) : enabled_(o.enabled_) {}
    // As the copy: only the enabled flag; the rest is the scene's bookkeeping.
    Component& operator=(const Component& o) {
        enabled_ = o.enabled_;
        return *this;
    }

private:
    void ReportUndeclared(std::string_view name) const;

    friend class GameObject;
    friend class Scene;
    friend class PhysicsWorld;  // its contact delivery checks receivers without a call each
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    bool noCollisionStay_ = false;  // OnCollisionStay is the default one
    bool noTriggerStay_ = false;    // OnTriggerStay is the default one
};

}  // namespace engine

// Declares the copy used to spawn templates. Put it in the public part of a component class
// whose members can all be copied as they are.
#define NERIVO_COMPONENT(Type)                                    \
    std::unique_ptr<::engine::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                     \
    }                                                             \
    std::size_t Footprint() const override {                      \
        return sizeof(Type);                                      \
    }

// Lets a spawn reuse a removed copy of a template by assigning this class's members from the
// template's component (copy assignment: lists and texts keep their room). Declare it in a
// component class whose copy assignment makes what its copy constructor makes, and whose
// removal (OnDisable, OnDestroy) lets go of everything it took from outside (bodies,
// registrations). A derived class that does not declare it is not reused.
#define NERIVO_REUSABLE(Type)                                                         \
    bool AssignFrom(const ::engine::Component& o) override {                          \
        static_assert(std::is_copy_assignable_v<Type>);                               \
        if (typeid(*this) != typeid(Type) || typeid(o) != typeid(Type)) return false; \
        *this = static_cast<const Type&>(o);                                          \
        return true;                                                                  \
    }
