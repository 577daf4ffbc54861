#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/References.h"

namespace engine {

class GameObject;
class Component;

// Maps the objects and components of a template to their copies while a spawn is made, so a
// copied component can point at the copies of what it pointed at inside the template. A flat
// list, sorted once the copy is made: a map kept by the scene and reused from spawn to spawn
// allocates nothing once it has grown to the largest tree.
class CloneMap {
public:
    void Clear() {
        entries_.clear();
        sorted_ = true;
    }
    void Add(const void* original, void* copy) {
        entries_.emplace_back(original, copy);
        sorted_ = false;
    }
    // Sorts the entries for Map; call it after the last Add.
    void Seal() {
        std::sort(entries_.begin(), entries_.end());
        sorted_ = true;
    }
    // The copy of p when p belongs to the copied tree; otherwise p itself (a reference to
    // something outside the template stays as it is).
    template <class T>
    T* Map(T* p) const {
        if (!p) return p;
        const void* key = p;
        if (!sorted_) {
            for (const auto& e : entries_)
                if (e.first == key) return static_cast<T*>(e.second);
            return p;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, const void* k) { return e.first < k; });
        return it == entries_.end() || it->first != key ? p : static_cast<T*>(it->second);
    }

    // Points the declared references of a copied component at the copies of their targets.
    class Remapper : public ReferenceVisitor {
    public:
        explicit Remapper(const CloneMap& map) : map_(map) {}
        void* Visit(void* target) override { return map_.Map(target); }

    private:
        const CloneMap& map_;
    };

private:
    using Entry = std::pair<const void*, void*>;
    std::vector<Entry> entries_;
    bool sorted_ = true;
};

}  // namespace engine
