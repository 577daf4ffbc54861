#include "engine/render/ScreenOverlay.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    const Scene* scene;  // nullptr once removed
    int order;
    ScreenOverlay::Submitter fn;
};
// Entries live behind pointers so a submitter may add or remove others while it runs.
std::vector<std::unique_ptr<Entry>>& Entries() {
    static std::vector<std::unique_ptr<Entry>> entries;
    return entries;
}
int nextId = 1;
int submitting = 0;

void Purge() {
    auto& e = Entries();
    std::erase_if(e, [](const std::unique_ptr<Entry>& x) { return x->scene == nullptr; });
}
}  // namespace

int ScreenOverlay::Add(const Scene& scene, int order, Submitter submitter) {
    auto& e = Entries();
    int id = nextId++;
    auto entry = std::make_unique<Entry>(Entry{id, &scene, order, std::move(submitter)});
    // Kept in order, after every entry of lower or equal order, so drawing needs no sort.
    auto at = std::upper_bound(e.begin(), e.end(), order,
                               [](int o, const std::unique_ptr<Entry>& x) { return o < x->order; });
    e.insert(at, std::move(entry));
    return id;
}

void ScreenOverlay::Remove(int id) {
    for (auto& x : Entries())
        if (x->id == id) x->scene = nullptr;
    if (submitting == 0) Purge();
}

void ScreenOverlay::SubmitAll(const Scene& scene, DrawList& list, Vec2 screenSize) {
    auto& e = Entries();
    ++submitting;
    // Index loop over a snapshot of the size: entries added meanwhile draw from next frame.
    for (size_t i = 0, n = e.size(); i < n && i < e.size(); ++i) {
        Entry* x = e[i].get();
        if (x->scene == &scene && x->fn) x->fn(list, screenSize);
    }
    if (--submitting == 0) Purge();
}

int ScreenOverlay::Count(const Scene& scene) {
    int n = 0;
    for (const auto& x : Entries())
        if (x->scene == &scene) ++n;
    return n;
}

}  // namespace engine
