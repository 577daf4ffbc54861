#pragma once
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// Walks the references a component declared with NERIVO_REFERENCES: pointers to objects,
// transforms and components, also inside std::vector and std::array, and inside member
// structs that have a `void VisitReferences(ReferenceVisitor&)` of their own. The scene
// remaps them when it spawns a copy of a template; tests use the same walk to check copies.
class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    // Sees one non-null reference (the address of the object, transform or component it
    // points at) and returns what it should point at from now on.
    virtual void* Visit(void* target) = 0;

    template <class... Refs>
    void Each(Refs&... refs) {
        (One(refs), ...);
    }

private:
    template <class T>
    void One(T*& ref) {
        if (ref) ref = static_cast<T*>(Visit(const_cast<void*>(static_cast<const void*>(ref))));
    }
    template <class T>
    void One(std::vector<T>& list) {
        for (T& item : list) One(item);
    }
    template <class T, std::size_t N>
    void One(std::array<T, N>& list) {
        for (T& item : list) One(item);
    }
    template <class T>
    requires requires(T& t, ReferenceVisitor& v) { t.VisitReferences(v); }
    void One(T& item) { item.VisitReferences(*this); }
};

}  // namespace engine

// Declares, in a component class, the members that point at objects, transforms or components
// (usually inside the same template). The scene points a spawned copy's references at the
// copies of their targets; a reference to something outside the copied tree stays as it is.
// Every such member belongs in the list; a spawn test checks the copies of the game's
// templates.
#define NERIVO_REFERENCES(...)                                                 \
    void VisitReferences(::engine::ReferenceVisitor& nerivoVisitor) override { \
        nerivoVisitor.Each(__VA_ARGS__);                                       \
    }

// The same for a component whose base class declared references of its own: the base's are
// walked first.
#define NERIVO_MORE_REFERENCES(Base, ...)                                      \
    void VisitReferences(::engine::ReferenceVisitor& nerivoVisitor) override { \
        Base::VisitReferences(nerivoVisitor);                                  \
        nerivoVisitor.Each(__VA_ARGS__);                                       \
    }
