#pragma once
#include <unordered_map>

#include "engine/scene/References.h"

namespace engine {

class GameObject;
class Component;

// Maps the objects and components of a template to their copies while a spawn is made, so a
// copied component can point at the copies of what it pointed at inside the template.
class CloneMap {
public:
    void Add(const void* original, void* copy) { map_[original] = copy; }
    // The copy of p when p belongs to the copied tree; otherwise p itself (a reference to
    // something outside the template stays as it is).
    template <class T>
    T* Map(T* p) const {
        if (!p) return p;
        auto it = map_.find(p);
        return it == map_.end() ? p : static_cast<T*>(it->second);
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
    std::unordered_map<const void*, void*> map_;
};

}  // namespace engine
