#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Stacks the gate run's background pieces 30 units apart from height 26 up, 20 units behind
// the gates: three at the start of a run, one more each time the plankton crosses a piece's
// starting line, the oldest removed from the third addition on (five live). Templates are
// drawn from a batch without an immediate repeat; an emptied batch is refilled with all of
// them. Each piece takes the scheme's main colour when it is placed. Removed pieces are kept
// by the scene and brought back as new copies of their template.
class GaterunbackGenerator : public engine::Component {
public:
    NERIVO_COMPONENT(GaterunbackGenerator)

    // Distance between two pieces and their depth behind the gates.
    static constexpr float kPieceHeight = 30.f;
    static constexpr float kDepth = 20.f;
    // Pieces added one at a time before each addition removes the oldest.
    static constexpr int kSingleBacksBeforeRemoval = 2;
    // Pieces a run starts with, pieces live once it removes as it adds, and the most out at
    // once (at a restart the last run's, going at the frame's end, beside the new run's).
    static constexpr int kFirstBacks = 3;
    static constexpr int kLiveBacks = kFirstBacks + kSingleBacksBeforeRemoval;
    static constexpr int kMostBacksOut = kLiveBacks + kFirstBacks;
    // The most copies of a piece out at once.
    int MostCopiesOf(const engine::GameObject* piece) const;

    // Clean(), then three pieces; the first time, it has the copies a run can need made ahead.
    void CleanGeneration();
    // Removes every live piece and starts again at firstBlockY with a full batch.
    void Clean();
    // One more piece on top; the oldest goes once more than two were added singly.
    void GenerateBack();

    std::vector<engine::GameObject*> origBackgrounds;
    std::vector<engine::GameObject*> instantiatedBackgrounds;
    std::vector<engine::GameObject*> currentBatch;
    std::int32_t _lastGeneratedBlockIndex = 0;
    float firstBlockY = 26.f;
    float newBlockY = 26.f;
    std::int32_t singleBlockGeneratedCount = 0;

    // Fills the first batch.
    void Awake() override;
    NERIVO_REFERENCES(origBackgrounds, instantiatedBackgrounds, currentBatch)

private:
    engine::GameObject* SelectNewBack();
    void PlaceBack();
    void KeepPiecesAhead();
    bool aheadAsked_ = false;
};
