/*
 * Keeps a moving stack of background pieces for the gate run. CleanGeneration clears the last run
 * and lays the first pieces; after that each GenerateBack adds one on top and, later in the run,
 * drops the oldest. Both place through PlaceBack, which takes a template from SelectNewBack and
 * raises newBlockY for the next piece.
 */
#include "world/GaterunbackGenerator.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/CustomizationManager.h"
#include "world/BatchDraws.h"

int GaterunbackGenerator::MostCopiesOf(const engine::GameObject* piece) const {
    // Batch after batch of the one list, from the start of each run.
    const BatchDraws::Templates none;
    // GenerateBack places before it removes, so for a moment 5 + 1 = 6 pieces are out.
    const int inPlay = BatchDraws::InARow(piece, none, origBackgrounds, kLiveBacks + 1);
    const int lastRun = BatchDraws::InARow(piece, none, origBackgrounds, kLiveBacks);
    const int nextRun = BatchDraws::AtTheStart(piece, none, origBackgrounds, kFirstBacks);
    // At a restart the removed pieces and the new ones overlap, so their counts are added.
    return std::max(inPlay, lastRun + nextRun);
}

void GaterunbackGenerator::Awake() {
    // A removed piece is kept and brought back when its template is drawn again.
    for (engine::GameObject* t : origBackgrounds)
        if (t) scene().ReuseRemovedCopies(*t);
    // A copy, because drawing erases from currentBatch while origBackgrounds must stay whole for
    // refills.
    currentBatch = origBackgrounds;
}

void GaterunbackGenerator::KeepPiecesAhead() {
    // Once the gate run is played: the copies a run can need at once, made ahead over the next
    // frames, and Box2D's room for them (made in this frame, which makes fixtures anyway).
    aheadAsked_ = true;
    std::vector<engine::PhysicsRoom> rooms;
    for (engine::GameObject* t : origBackgrounds) {
        if (!t) continue;
        const int copies = MostCopiesOf(t);
        scene().KeepCopiesAhead(*t, copies);
        // One entry per copy, so a template that can be out twice counts twice among the
        // kMostBacksOut pieces.
        rooms.insert(rooms.end(), static_cast<size_t>(copies), engine::PhysicsWorld::RoomOf(*t));
    }
    scene().physics().MakeRoom(engine::PhysicsRoom::MostOf(std::move(rooms), kMostBacksOut));
}

void GaterunbackGenerator::CleanGeneration() {
    Clean();
    if (!aheadAsked_) KeepPiecesAhead();
    for (int i = 0; i < kFirstBacks; ++i) PlaceBack();
}

void GaterunbackGenerator::Clean() {
    for (engine::GameObject* piece : instantiatedBackgrounds)
        if (piece) scene().Remove(*piece);
    instantiatedBackgrounds.clear();
    currentBatch = origBackgrounds;
    // _lastGeneratedBlockIndex is not reset, so it still bears on the next run's first draw.
    newBlockY = firstBlockY;
    singleBlockGeneratedCount = 0;
}

void GaterunbackGenerator::GenerateBack() {
    PlaceBack();
    ++singleBlockGeneratedCount;
    // The first two additions bring the stack to 4 and 5; the third makes it 6 and removes one.
    // The list can be empty here if nothing could be placed.
    if (singleBlockGeneratedCount > kSingleBacksBeforeRemoval && !instantiatedBackgrounds.empty()) {
        if (engine::GameObject* oldest = instantiatedBackgrounds.front()) scene().Remove(*oldest);
        instantiatedBackgrounds.erase(instantiatedBackgrounds.begin());
    }
}

engine::GameObject* GaterunbackGenerator::SelectNewBack() {
    if (currentBatch.empty()) currentBatch = origBackgrounds;
    if (currentBatch.empty()) return nullptr;
    const int size = static_cast<int>(currentBatch.size());
    int position = engine::Random::Range(0, size);
    // A batch of one has only position 0; without the size test the loop would not end once that
    // was the last position.
    while (position == _lastGeneratedBlockIndex && size > 1)
        position = engine::Random::Range(0, size);
    _lastGeneratedBlockIndex = position;
    engine::GameObject* picked = currentBatch[static_cast<size_t>(position)];
    currentBatch.erase(currentBatch.begin() + position);
    if (currentBatch.empty()) currentBatch = origBackgrounds;
    return picked;
}

void GaterunbackGenerator::PlaceBack() {
    engine::GameObject* source = SelectNewBack();
    // newBlockY stays put, so a null template leaves no gap in the stack.
    if (!source) return;
    engine::GameObject& piece = scene().Spawn(*source, &gameObject());
    // Local to the generator: with the default firstBlockY the pieces stand at 26, 56, 86 and so
    // on.
    piece.transform().SetLocalPosition({0, newBlockY, kDepth});
    // Set at every placing, as a copy brought back may have been coloured for an earlier scheme.
    if (auto* sr = piece.GetComponent<engine::SpriteRenderer>())
        if (auto* custom = CustomizationManager::Instance())
            sr->color = custom->CurrentLevelMainColor;
    instantiatedBackgrounds.push_back(&piece);
    newBlockY += kPieceHeight;
}
