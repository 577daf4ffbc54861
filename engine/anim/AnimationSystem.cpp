#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/anim/AnimationComponent.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// One system per live scene. The scene's hook holds the only strong reference, so an entry
// expires when its scene is destroyed (a new scene at the same address gets a new system).
std::vector<std::pair<const Scene*, std::weak_ptr<AnimationSystem>>>& Registry() {
    static std::vector<std::pair<const Scene*, std::weak_ptr<AnimationSystem>>> r;
    return r;
}

}  // namespace

AnimationSystem* AnimationSystem::Find(const Scene& scene) {
    for (auto& [s, w] : Registry())
        if (s == &scene)
            if (auto p = w.lock()) return p.get();
    return nullptr;
}

AnimationSystem& AnimationSystem::For(Scene& scene) {
    if (AnimationSystem* found = Find(scene)) return *found;
    auto& r = Registry();
    std::erase_if(r, [](auto& e) { return e.second.expired(); });
    auto system = std::make_shared<AnimationSystem>();
    r.emplace_back(&scene, system);
    scene.AddHook(FramePhase::AfterUpdate, [system](Scene& s) {
        system->Run(s.clock().DeltaTime(), s.clock().UnscaledDeltaTime());
    });
    return *system;
}

void AnimationSystem::Add(AnimationComponent* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
}

void AnimationSystem::CopyMade() {
    ++copiesMade_;
    // Grown by doubling, as push_back would.
    if (items_.capacity() < copiesMade_)
        items_.reserve(std::max(copiesMade_, 2 * items_.capacity()));
}

void AnimationSystem::Remove(AnimationComponent* c) {
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it == items_.end()) return;
    if (running_) {
        *it = nullptr;  // the running loop skips it; compacted after the step
        holes_ = true;
    } else {
        items_.erase(it);
    }
}

int AnimationSystem::Count() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                          [](AnimationComponent* c) { return c != nullptr; }));
}

void AnimationSystem::Run(float gameDelta, float realDelta) {
    running_ = true;
    for (size_t i = 0, n = items_.size(); i < n; ++i)
        if (AnimationComponent* c = items_[i]) c->Tick(gameDelta, realDelta);
    running_ = false;
    if (holes_) {
        std::erase(items_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
