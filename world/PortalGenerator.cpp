/*
 * Runs the gates of a climb from a pool of reusable copies. GeneratePortal takes a copy, places
 * and tilts it, has its handler prepared in a contrasting colour, lists it as out and raises the
 * next height. A copy leaves that list through Recycle after its pass or through Clean at a
 * restart, and both park it before it joins the pool. A copy is thus either out or waiting, which
 * keeps it from being handed out twice.
 */
#include "world/PortalGenerator.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/CustomizationManager.h"
#include "world/PortalHandler.h"

namespace {
PortalHandler* HandlerOf(engine::GameObject& root) {
    return root.ChildCount() > 0 ? root.Child(0)->GetComponent<PortalHandler>() : nullptr;
}

float Distance2(engine::Color a, engine::Color b) {
    // Weighted as the eye weighs the channels, so "far" means "looks different".
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return 0.3f * r * r + 0.59f * g * g + 0.11f * bl * bl;
}
}  // namespace

bool PortalGenerator::TiltsAt(int difficulty, float x) {
    const bool leaning = difficulty == 2 || difficulty == 4 || difficulty >= 5;
    return leaning && (x < -1.f || x > 1.f);
}

engine::Color PortalGenerator::ColorAgainst(engine::Color schemeMain,
                                            const std::vector<engine::Color>& colors) {
    engine::Color best = engine::Color::White();
    // Starting below zero lets the first colour win even at distance 0, and a tie keeps the
    // earlier one. Against white, pure blue scores 0.3 + 0.59 = 0.89 and pure green 0.3 + 0.11 =
    // 0.41, so blue is taken.
    float bestDistance = -1;
    for (const engine::Color& c : colors)
        if (float d = Distance2(c, schemeMain); d > bestDistance) {
            bestDistance = d;
            best = c;
        }
    return best;
}

void PortalGenerator::CleanGeneration() {
    Clean();
    GeneratePortal();
}

void PortalGenerator::Clean() {
    for (engine::GameObject* gate : InstantiatedPortals) {
        if (!gate) continue;
        // Parking also drops the handler's pending RemovePortal call, which would otherwise fire
        // on a copy already waiting or placed again.
        Park(*gate);
        pool_.push_back(gate);
    }
    InstantiatedPortals.clear();
    newY = firstY;
}

engine::GameObject* PortalGenerator::Take() {
    if (!portalTemplate) return nullptr;
    if (pool_.empty()) {
        // The first placement makes a few copies ahead; later ones only when more gates are
        // out at once than ever before.
        const int count = InstantiatedPortals.empty() && pool_.capacity() == 0 ? kPoolSize : 1;
        pool_.reserve(kPoolSize * 2);
        InstantiatedPortals.reserve(kPoolSize * 2);
        for (int i = 0; i < count; ++i) {
            engine::GameObject& copy = scene().Spawn(*portalTemplate, &gameObject());
            // Without this link the handler would remove its copy from the scene instead of
            // returning it.
            if (PortalHandler* h = HandlerOf(copy)) h->_generator = this;
            Park(copy);
            pool_.push_back(&copy);
        }
    }
    engine::GameObject* gate = pool_.back();
    pool_.pop_back();
    return gate;
}

void PortalGenerator::GeneratePortal() {
    engine::GameObject* gate = Take();
    if (!gate) return;
    GameManager* gm = GameManager::Instance();
    const float sx = gm ? gm->screenSize.x : 0.f;
    const int difficulty = gm ? gm->GameDifficulty : 1;
    // With a half width of 6 and a widest gate of 4, x falls between -4 and 4.
    const float x = engine::Random::Range(maxPortalWidth / 2.f - sx, sx - maxPortalWidth / 2.f);
    int tilt = 0;
    // The upper bound is left out of the draw: 15 to 44 degrees on the left, -44 to -15 on the
    // right.
    if (TiltsAt(difficulty, x))
        tilt = x < -1.f ? engine::Random::Range(15, 45) : engine::Random::Range(-44, -14);

    gate->transform().SetLocalPosition({0, 0, 0});
    gate->transform().SetLocalRotationZ(0);
    if (gate->ChildCount() > 0) {
        engine::Transform& portal = gate->Child(0)->transform();
        portal.SetLocalPosition({x, newY, 0});
        portal.SetLocalRotationZ(static_cast<float>(tilt));
    }
    if (gate->ChildCount() > 1) {
        engine::GameObject* line = gate->Child(1);
        line->transform().SetLocalPosition({0, newY, 0});
        line->SetTag("Portal");  // the plankton untags it when it crosses
    }
    const auto* custom = CustomizationManager::Instance();
    const engine::Color scheme = custom ? custom->CurrentLevelMainColor : engine::Color::White();
    // Prepare reads the gate's position as the base of its motion, so it must follow the placement
    // above.
    if (PortalHandler* h = HandlerOf(*gate)) h->Prepare(ColorAgainst(scheme, palette));
    InstantiatedPortals.push_back(gate);
    newY += gm ? gm->screenSize.y : 0.f;
}

void PortalGenerator::NotePass(int combo) {
    ++gatesPassed_;
    bestCombo_ = std::max(bestCombo_, combo);
}

void PortalGenerator::Recycle(engine::GameObject& root) {
    auto it = std::find(InstantiatedPortals.begin(), InstantiatedPortals.end(), &root);
    if (it == InstantiatedPortals.end()) return;  // already taken back by Clean
    InstantiatedPortals.erase(it);
    Park(root);
    pool_.push_back(&root);
}

void PortalGenerator::Park(engine::GameObject& gate) {
    const engine::Vec3 away = transform().TransformPoint({0, kParkingY, 0});
    if (PortalHandler* h = HandlerOf(gate)) h->Park(away);
    // The handler moves only child 0, so the line is put away here.
    if (gate.ChildCount() > 1) gate.Child(1)->transform().SetPosition(away);
}
