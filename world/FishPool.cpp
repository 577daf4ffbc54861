/*
 * Lends out fish and takes them back, so that one which has served its turn is used again before
 * another is spawned. Take looks for a waiting fish of the kind and spawns one under the pool's
 * object if there is none, noting its kind in made_. Give reads that note to choose the free list.
 * Kinds are told apart by the template's address, not by its contents.
 */
#include "world/FishPool.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

FishPool* FishPool::instance_ = nullptr;

void FishPool::Awake() {
    if (!instance_) instance_ = this;
}

void FishPool::OnDestroy() {
    // Only the registered pool clears the pointer, so a second pool going away leaves the first
    // one reachable.
    if (instance_ == this) instance_ = nullptr;
}

engine::GameObject& FishPool::Take(const engine::GameObject& kind) {
    for (Free& f : free_)
        if (f.kind == &kind && !f.fish.empty()) {
            engine::GameObject* fish = f.fish.back();
            f.fish.pop_back();
            fish->SetActive(true);
            return *fish;
        }
    engine::GameObject& fish = scene().Spawn(kind, &gameObject());
    made_.push_back({&fish, &kind});
    return fish;
}

// Each fish must be given once per Take: the lists are not searched for duplicates, and a fish
// listed twice would be handed to two users.
void FishPool::Give(engine::GameObject& fish) {
    // The whole scene going away takes the pool's fish with it.
    if (fish.IsPendingRemoval() || gameObject().IsPendingRemoval()) return;
    fish.SetActive(false);
    const engine::GameObject* kind = nullptr;
    for (const Made& m : made_)
        if (m.fish == &fish) kind = m.kind;
    if (!kind) {
        scene().Remove(fish);  // not one of ours
        return;
    }
    for (Free& f : free_)
        if (f.kind == kind) {
            f.fish.push_back(&fish);
            return;
        }
    free_.push_back({kind, {&fish}});
}

void FishPool::Expect(const std::vector<const engine::GameObject*>& kinds, int perKind) {
    // A negative count becomes 0 here, because converted straight to size_t it would turn into a
    // huge reservation.
    const size_t n = static_cast<size_t>(std::max(perKind, 0));
    // Three kinds with four fish each add room for 12 records.
    made_.reserve(made_.size() + kinds.size() * n);
    free_.reserve(free_.size() + kinds.size());
    for (const engine::GameObject* kind : kinds) {
        Free* list = nullptr;
        for (Free& f : free_)
            if (f.kind == kind) list = &f;
        if (!list) list = &free_.emplace_back(Free{kind, {}});
        list->fish.reserve(n);
    }
}

int FishPool::FreeCount() const {
    int n = 0;
    for (const Free& f : free_) n += static_cast<int>(f.fish.size());
    return n;
}
