#pragma once
#include <vector>

namespace engine {
class GameObject;
}

// How often one template can come up where templates are drawn in batches without repeats: a
// first list drawn once, then another list batch after batch (the generators of both modes
// draw so). It bounds the copies of a template out at once.
class BatchDraws {
public:
    using Templates = std::vector<engine::GameObject*>;

    // Among `draws` draws in a row anywhere in the sequence: once per time t is in the first
    // list, and once per time in the other for each of its batches the draws can touch (from
    // the last draw of one batch on).
    static int InARow(const engine::GameObject* t, const Templates& first, const Templates& then,
                      int draws);
    // Among the sequence's first `draws` draws.
    static int AtTheStart(const engine::GameObject* t, const Templates& first,
                          const Templates& then, int draws);
};
