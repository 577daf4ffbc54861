#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/Log.h"
#include "engine/scene/WiringFault.h"

namespace nerivo {

// The base of every manager component: one registered instance per type T, reached
// through Instance(). A second instance logs an error line and stays unregistered. Asking
// for a manager that is not registered (not built, not awake yet, or gone) is a wiring fault
// naming the caller: the game never carries on silently without one.
// A derived class that overrides Awake or OnDestroy calls the base step first.
template <class T>
class Singleton : public engine::Component {
public:
    // The registered live instance; none is a wiring fault (the caller is named) and nullptr.
    static T* Instance(engine::SourceLocation where = engine::SourceLocation::current()) {
        if (!instance_) ReportMissing(where);
        return instance_;
    }
    // The registered live instance or nullptr, quietly: only for code to which the manager is
    // optional by design (a scene being torn down, a check whether the game is up at all).
    static T* Find() { return instance_; }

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
    static void ReportMissing(const engine::SourceLocation& where) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        engine::WiringFault::Report(
            std::string("no ") + (status == 0 && name ? name.get() : typeid(T).name()) +
                " is registered (the scene lacks it, or it is not awake yet)",
            where);
    }
    static void Unregister() {
        instance_ = nullptr;
        registered_ = nullptr;
    }
    static inline T* instance_ = nullptr;
    // The same object seen as this base, compared without casting (safe mid-destruction).
    static inline const Singleton* registered_ = nullptr;
};

}  // namespace nerivo
