/*
 * Ties one scene object to its components and its children, and tells the scene when its activity
 * changes. activeInHierarchy_ is derived from the object's own switch and its parent's state, and
 * changes are carried down the tree from parent to child. Objects of a template store their
 * settings without waking components or notifying the scene.
 */
#include "engine/scene/GameObject.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Parent() const {
    Transform* p = transform_.Parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32 || layer == layer_) return;
    layer_ = layer;
    // Box2D keeps pairs it has filtered once: have it filter this object's colliders again.
    if (!template_) scene_->physics().LayerChanged(*this);
}

// Takes one path part per pass: "a/b" looks for child "a", then for "b" under it. An empty path
// gives this object, a missing part gives nullptr, and among children of equal name only the first
// is followed.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (int i = 0; i < cur->ChildCount(); ++i)
            if (cur->Child(i)->Name() == part) {
                next = cur->Child(i);
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Set before the component is woken, because transform(), scene() and clock() all go through
    // the owner.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!template_ && activeInHierarchy_ && !scene_->spawning_) {
        scene_->Wake(ref);
        // Both flags are read after Wake, since waking may have switched off the component or its
        // object.
        if (ref.enabled_ && activeInHierarchy_) scene_->EnableComponent(ref);
    }
}

bool GameObject::SendMessage(std::string_view name) {
    bool handled = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_ && components_[i]->OnMessage(name)) handled = true;
    return handled;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (template_) return;
    GameObject* p = Parent();
    UpdateActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        // Stored before the scene is told, so code run from there already sees the new state.
        activeInHierarchy_ = now;
        if (now)
            scene_->OnActivated(*this);
        else
            scene_->OnDeactivated(*this);
    }
    // Children get the member, not the local value, so a change made during the scene call above
    // reaches them too.
    for (int i = 0; i < ChildCount(); ++i) Child(i)->UpdateActiveInHierarchy(activeInHierarchy_);
}

}  // namespace engine
