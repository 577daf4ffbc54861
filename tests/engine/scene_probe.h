// Test helpers: a component that writes each callback it receives into a shared journal,
// and a few lines to build and run small scenes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace enginetest {

// The callbacks seen by every Probe of a test, in order, as "name:Callback".
using Journal = std::vector<std::string>;

// Records its callbacks; optional hooks let a test act inside a callback.
class Probe : public engine::Component {
public:
    NERIVO_COMPONENT(Probe)
    Probe(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (noteEveryFrame) Note("FixedUpdate");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void Update() override {
        if (noteEveryFrame) Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (noteEveryFrame) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter(" + other.gameObject().Name() + ")");
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(engine::Collider& other) override {
        if (noteStay) Note("TriggerStay(" + other.gameObject().Name() + ")");
        if (onTriggerStay) onTriggerStay(*this, other);
    }
    void OnTriggerExit(engine::Collider& other) override {
        Note("TriggerExit(" + other.gameObject().Name() + ")");
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter(" + c.gameObject->Name() + ")");
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        if (noteStay) Note("CollisionStay(" + c.gameObject->Name() + ")");
    }
    void OnCollisionExit(const engine::Collision& c) override {
        Note("CollisionExit(" + c.gameObject->Name() + ")");
    }
    void OnBecameVisible() override { Note("Visible"); }
    void OnBecameInvisible() override { Note("Invisible"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    // The operations the scheduler tests call by name; each is journalled as "Message(NAME)".
    engine::MessageTable Messages() const override {
        static constexpr auto note = [](engine::Component& self, std::string_view name) {
            static_cast<Probe&>(self).Note("Message(" + std::string(name) + ")");
        };
        static constexpr engine::MessageEntry kMessages[] = {
            {"GetScreenSize", note}, {"ShowGameOver", note}, {"A", note}, {"B", note}, {"C", note},
            {"Later", note},         {"Now", note},
        };
        return kMessages;
    }

    void Note(const std::string& what) {
        if (journal_) journal_->push_back(name_ + ":" + what);
    }
    const std::string& Label() const { return name_; }

    // Also journal FixedUpdate, Update and LateUpdate (off: they flood the journal).
    bool noteEveryFrame = false;
    bool noteStay = false;
    std::function<void(Probe&)> onUpdate, onFixedUpdate;
    std::function<void(Probe&, engine::Collider&)> onTriggerEnter, onTriggerStay;
    std::function<void(Probe&, const engine::Collision&)> onCollisionEnter;

private:
    Journal* journal_;
    std::string name_;
};

// Entries of the journal that belong to one probe name, callback part only.
inline std::vector<std::string> Of(const Journal& j, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& e : j)
        if (e.rfind(name + ":", 0) == 0) out.push_back(e.substr(name.size() + 1));
    return out;
}

// Runs n frames of the given real length.
inline void Frames(engine::Scene& s, int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) s.Frame(dt);
}

}  // namespace enginetest
