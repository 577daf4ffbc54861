#pragma once
#include <vector>

#include "engine/scene/Component.h"

// Keeps the ambient fish that no manager uses, one free list per kind, so that pieces of
// scenery coming and going reuse fish instead of making and freeing them. The fish live
// under the pool's object, inactive while they wait.
class FishPool : public engine::Component {
public:
    NERIVO_COMPONENT(FishPool)

    // The pool of the scene, or nullptr.
    static FishPool* Instance() { return instance_; }

    // A fish of that kind (a template), active, from the free list or newly made.
    engine::GameObject& Take(const engine::GameObject& kind);
    // Puts a fish back (inactive) for its kind.
    void Give(engine::GameObject& fish);
    // How many fish of all kinds wait.
    int FreeCount() const;
    // Makes room in its lists for up to perKind fish of each of these kinds, so that taking and
    // giving them back allocates nothing.
    void Expect(const std::vector<const engine::GameObject*>& kinds, int perKind);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Free {
        const engine::GameObject* kind;
        std::vector<engine::GameObject*> fish;
    };
    std::vector<Free> free_;
    // Which kind each fish this pool made belongs to.
    struct Made {
        engine::GameObject* fish;
        const engine::GameObject* kind;
    };
    std::vector<Made> made_;
    static FishPool* instance_;
};
