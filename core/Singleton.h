#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Log.h"

namespace nerivo {

// The base of every manager component: one registered instance per type T, reached
// through Instance(). A second instance logs an error line and stays unregistered.
// A derived class that overrides Awake or OnDestroy calls the base step first.
template <class T>
class Singleton : public engine::Component {
public:
    // The registered live instance, or nullptr.
    static T* Instance() { return instance_; }

    void Awake() override {
        if (instance_ == nullptr) {
            instance_ = static_cast<T*>(this);
            registered_ = this;
        } else {
            engine::Log::Write(
                "[Singleton] Trying to instantiate a second instance of a singleton class.");
        }
    }

    void OnDestroy() override {
        if (registered_ == this) Unregister();
    }

protected:
    Singleton() = default;
    Singleton(const Singleton& o) : engine::Component(o) {}
    ~Singleton() override {
        // A component torn down without its removal step must not stay registered.
        if (registered_ == this) Unregister();
    }

private:
    static void Unregister() {
        instance_ = nullptr;
        registered_ = nullptr;
    }
    static inline T* instance_ = nullptr;
    // The same object seen as this base, compared without casting (safe mid-destruction).
    static inline const Singleton* registered_ = nullptr;
};

}  // namespace nerivo
