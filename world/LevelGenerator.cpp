#include "world/LevelGenerator.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "world/BatchDraws.h"

namespace {
bool SuperEasy() {
    return GameManager::Instance() && GameManager::Instance()->SuperEasyMode;
}

}  // namespace

int LevelGenerator::MostCopiesOf(const engine::GameObject* t, bool superEasy) const {
    const BatchDraws::Templates& first =
        superEasy ? superEasyLevelBlockTemplates : easyLevelBlockTemplates;
    const BatchDraws::Templates& then = superEasy ? easyLevelBlockTemplates : levelBlockTemplates;
    const int inPlay = BatchDraws::InARow(t, first, then, kLiveBlocks + 1);
    const int lastRun = BatchDraws::InARow(t, first, then, kLiveBlocks);
    const int nextRun = BatchDraws::AtTheStart(t, first, then, kFirstBlocks);
    return std::max(inPlay, lastRun + nextRun);
}

void LevelGenerator::Awake() {
    // Blocks come and go all through a run: a removed block is kept and brought back when its
    // template is drawn again, so that steady play makes and frees no blocks.
    for (auto* list :
         {&superEasyLevelBlockTemplates, &easyLevelBlockTemplates, &levelBlockTemplates})
        for (engine::GameObject* t : *list)
            if (t) scene().ReuseRemovedCopies(*t);
    RefillFirstBatch();
}

void LevelGenerator::KeepBlocksAhead() {
    // Once Endless is played, and again when the super-easy blocks make way for the others
    // (what was kept for them stays): the copies a run can draw at once, made ahead over the
    // next frames, and Box2D's room for the largest of them out at once (made in this frame,
    // which makes blocks' fixtures anyway).
    const bool superEasy = SuperEasy();
    aheadFor_ = superEasy ? 1 : 0;
    std::vector<engine::PhysicsRoom> rooms;
    for (auto* list :
         {&superEasyLevelBlockTemplates, &easyLevelBlockTemplates, &levelBlockTemplates})
        for (engine::GameObject* t : *list) {
            const int copies = t ? MostCopiesOf(t, superEasy) : 0;
            if (copies == 0) continue;
            scene().KeepCopiesAhead(*t, copies);
            rooms.insert(rooms.end(), static_cast<size_t>(copies),
                         engine::PhysicsWorld::RoomOf(*t));
        }
    const engine::PhysicsRoom most = engine::PhysicsRoom::MostOf(std::move(rooms), kMostBlocksOut);
    scene().physics().MakeRoom(most.Beyond(primed_));
    primed_.AtLeast(most);
}

void LevelGenerator::RefillFirstBatch() {
    currentBatch = SuperEasy() ? superEasyLevelBlockTemplates : easyLevelBlockTemplates;
}

void LevelGenerator::RefillBatch() {
    currentBatch = SuperEasy() ? easyLevelBlockTemplates : levelBlockTemplates;
}

void LevelGenerator::CleanGeneration() {
    Clean();
    if (aheadFor_ != (SuperEasy() ? 1 : 0)) KeepBlocksAhead();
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
        for (int i = 0; i < kFirstBlocks; ++i) PlaceBlock(SelectNewBlock());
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
    if (aheadFor_ != (SuperEasy() ? 1 : 0)) KeepBlocksAhead();
    PlaceBlock(SelectNewBlock());
    ++singleBlockGeneratedCount;
    if (singleBlockGeneratedCount > kSingleBlocksBeforeRemoval &&
        !InstantiatedLevelBlocks.empty()) {
        if (engine::GameObject* oldest = InstantiatedLevelBlocks.front()) scene().Remove(*oldest);
        InstantiatedLevelBlocks.erase(InstantiatedLevelBlocks.begin());
    }
}
