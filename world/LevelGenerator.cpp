#include "world/LevelGenerator.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

namespace {
bool SuperEasy() {
    return GameManager::Instance() && GameManager::Instance()->SuperEasyMode;
}

}  // namespace

void LevelGenerator::Awake() {
    // Blocks come and go all through a run: a removed block is kept and brought back when its
    // template is drawn again, so that steady play makes and frees no blocks.
    for (auto* list :
         {&superEasyLevelBlockTemplates, &easyLevelBlockTemplates, &levelBlockTemplates})
        for (engine::GameObject* t : *list)
            if (t) scene().ReuseRemovedCopies(*t);
    RefillFirstBatch();
}

void LevelGenerator::RefillFirstBatch() {
    currentBatch = SuperEasy() ? superEasyLevelBlockTemplates : easyLevelBlockTemplates;
}

void LevelGenerator::RefillBatch() {
    currentBatch = SuperEasy() ? easyLevelBlockTemplates : levelBlockTemplates;
}

void LevelGenerator::CleanGeneration() {
    Clean();
    bool tutorial = GameManager::Instance() && GameManager::Instance()->isTutorialActive;
    GenerateThreeBlocks(tutorial);
}

void LevelGenerator::Clean() {
    for (engine::GameObject* block : InstantiatedLevelBlocks)
        if (block) scene().Remove(*block);
    InstantiatedLevelBlocks.clear();
    RefillFirstBatch();
    newBlockY = firstBlockY;
    singleBlockGeneratedCount = 0;
}

engine::GameObject* LevelGenerator::SelectNewBlock() {
    if (currentBatch.empty()) RefillBatch();  // only when a list is empty (bad scene data)
    if (currentBatch.empty()) return nullptr;
    const int size = static_cast<int>(currentBatch.size());
    int position = engine::Random::Range(0, size);
    while (position == _lastGeneratedBlockIndex && size > 1)
        position = engine::Random::Range(0, size);
    _lastGeneratedBlockIndex = position;
    engine::GameObject* picked = currentBatch[static_cast<size_t>(position)];
    currentBatch.erase(currentBatch.begin() + position);
    if (currentBatch.empty()) RefillBatch();
    return picked;
}

engine::GameObject* LevelGenerator::TakeFirst() {
    if (currentBatch.empty()) RefillBatch();  // only with a list shorter than the tutorial
    if (currentBatch.empty()) return nullptr;
    engine::GameObject* first = currentBatch.front();
    currentBatch.erase(currentBatch.begin());
    return first;
}

engine::GameObject* LevelGenerator::PlaceBlock(engine::GameObject* blockTemplate) {
    if (!blockTemplate) return nullptr;
    const engine::Vec3 at = transform().TransformPoint({0, newBlockY, 0});
    engine::GameObject& block = scene().Spawn(*blockTemplate, &gameObject(), at);
    InstantiatedLevelBlocks.push_back(&block);
    newBlockY += kBlockHeight;
    return &block;
}

void LevelGenerator::GenerateThreeBlocks(bool isTutorialActive) {
    if (!isTutorialActive) {
        for (int i = 0; i < 3; ++i) PlaceBlock(SelectNewBlock());
        return;
    }
    PlaceBlock(TakeFirst());
    if (engine::GameObject* second = PlaceBlock(TakeFirst())) second->SetTag("ToxicTutorial");
    PlaceBlock(SelectNewBlock());
}

void LevelGenerator::GenerateBlock() {
    GameManager* gm = GameManager::Instance();
    if (singleBlockGeneratedCount == kSingleBlocksBeforeRemoval && gm)
        for (const Badge& b : gm->Badges)
            if (b.Type == BadgeType::GAMESPLAYED) {
                if (b.Current > 5) gm->IncreaseDifficulty();
                break;
            }
    PlaceBlock(SelectNewBlock());
    ++singleBlockGeneratedCount;
    if (singleBlockGeneratedCount > kSingleBlocksBeforeRemoval &&
        !InstantiatedLevelBlocks.empty()) {
        if (engine::GameObject* oldest = InstantiatedLevelBlocks.front()) scene().Remove(*oldest);
        InstantiatedLevelBlocks.erase(InstantiatedLevelBlocks.begin());
    }
}
