#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Builds the Endless world: a stack of level blocks copied from three template lists and
// placed 30 units apart from height 23 up, five live at most. A normal run draws first from
// the easy list and then from the full list, batch after batch and without repeats within a
// batch; a super-easy run draws from the super-easy list first and then from the easy list.
// The tutorial takes the first two templates in list order and tags the second's root
// "ToxicTutorial". A removed block is kept by the scene and brought back as a new copy when its
// template is drawn again, so steady play makes and frees no blocks.
class LevelGenerator : public engine::Component {
public:
    NERIVO_COMPONENT(LevelGenerator)

    // Distance between two blocks.
    static constexpr float kBlockHeight = 30.f;
    // Blocks added one at a time before each addition removes the oldest.
    static constexpr int kSingleBlocksBeforeRemoval = 2;
    // Blocks a run starts with, and blocks live once it removes as it adds.
    static constexpr int kFirstBlocks = 3;
    static constexpr int kLiveBlocks = kFirstBlocks + kSingleBlocksBeforeRemoval;
    // The most blocks out at once: at a restart the last run's, going at the frame's end,
    // beside the new run's first ones (in play, the live ones and the one just placed).
    static constexpr int kMostBlocksOut = kLiveBlocks + kFirstBlocks;

    // The most copies of a template out at once, drawn as the generator draws from the lists
    // in normal or super-easy play (a first batch of one list, then batches of the other, each
    // without repeats): the live blocks and the one just placed, or at a restart the last
    // run's last blocks beside the new run's first.
    int MostCopiesOf(const engine::GameObject* blockTemplate, bool superEasy) const;

    // Clean(), then the first three blocks (in tutorial order when the tutorial is active). The
    // first time (and when super-easy play ends), it has the copies a run can need made ahead.
    void CleanGeneration();
    // Removes every live block and starts the first batch again from height 23.
    void Clean();
    // Places three blocks; the tutorial's are the first two of the batch in list order.
    void GenerateThreeBlocks(bool isTutorialActive);
    // Places one more block on top; removes the oldest from the third single addition on.
    void GenerateBlock();

    std::vector<engine::GameObject*> levelBlockTemplates;
    std::vector<engine::GameObject*> easyLevelBlockTemplates;
    std::vector<engine::GameObject*> superEasyLevelBlockTemplates;
    std::vector<engine::GameObject*> InstantiatedLevelBlocks;
    std::vector<engine::GameObject*> currentBatch;
    std::int32_t _lastGeneratedBlockIndex = 0;
    float firstBlockY = 23.f;
    float newBlockY = 23.f;
    std::int32_t singleBlockGeneratedCount = 0;

    // Fills the first batch.
    void Awake() override;
    NERIVO_REFERENCES(levelBlockTemplates, easyLevelBlockTemplates, superEasyLevelBlockTemplates,
                      InstantiatedLevelBlocks, currentBatch)

private:
    // Draws the next template from the batch (refilling it when it runs out), or nullptr
    // when every list is empty.
    engine::GameObject* SelectNewBlock();
    // Takes the first template of the batch, in list order.
    engine::GameObject* TakeFirst();
    engine::GameObject* PlaceBlock(engine::GameObject* blockTemplate);
    void KeepBlocksAhead();
    int aheadFor_ = -1;  // the play the copies ahead were asked for: 1 super-easy, 0 normal
    engine::PhysicsRoom primed_;
    void RefillFirstBatch();
    void RefillBatch();
};
