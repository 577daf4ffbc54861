#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Objects are made and removed only through the Scene.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string_view n) { name_ = n; }
    const std::string& Tag() const { return tag_; }
    // Changes the tag at once (e.g. "Untagged" makes a used trigger inert).
    void SetTag(std::string_view t) { tag_ = t; }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates this object and so its subtree.
    void SetActive(bool on);
    // A template's objects are never awake; they are copied by Scene::Spawn.
    bool IsTemplate() const { return template_; }
    bool IsPendingRemoval() const { return pendingRemoval_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    GameObject* Parent() const;
    int ChildCount() const { return transform_.ChildCount(); }
    GameObject* Child(int i) const { return &transform_.Child(i)->gameObject(); }
    // A descendant by a path of names ("Panel/Title"), or nullptr.
    GameObject* Find(std::string_view path) const;

    // Adds a component; it wakes at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // The first component of a UI role that is not going away (as GetComponent of its class).
    Component* FirstOfRole(Component::UiRole role) const {
        for (auto& c : components_)
            if (!c->destroyed_ && c->Role() == role) return c.get();
        return nullptr;
    }
    // The first T on this object or a descendant (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0; i < ChildCount(); ++i)
            if (T* t = Child(i)->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (int i = 0; i < ChildCount(); ++i)
            Child(i)->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component& ComponentAt(int i) const { return *components_[static_cast<size_t>(i)]; }

    // Calls the operation of that name on every component; true when one had it.
    bool SendMessage(std::string_view name);

    // Number of this object's renderers in the view of some camera (kept by the scene).
    int visibleRenderers = 0;

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool pendingRemoval_ = false;
    // A template object whose removed copies are kept for reuse: its pool's number (0: none).
    std::uint64_t poolId_ = 0;
    // A copy of such a template object: the pool it goes back to when removed (0: freed).
    std::uint64_t sourcePool_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
