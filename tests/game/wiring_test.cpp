// The game's wiring as declared by its components: a spawned copy of any template points at
// its own parts, never back into the template, and every event of every shipped clip reaches
// an operation its receiver declared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "core/GameContent.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "sim/Simulator.h"

namespace {

// The game scene as it stands once built (nothing has run yet).
class WiringFixture : public ::testing::Test {
protected:
    void SetUp() override {
        nerivo::SimOptions o;
        o.seconds = 0;
        sim = std::make_unique<nerivo::Simulator>(o);
        std::string error;
        ASSERT_TRUE(sim->Init(error)) << error;
    }
    engine::Scene& scene() { return sim->scene(); }

    std::unique_ptr<nerivo::Simulator> sim;
};

// Every address a reference into this tree can hold: objects, transforms, components.
void AddressesOf(const engine::GameObject& o, std::unordered_set<const void*>& out) {
    out.insert(&o);
    out.insert(&o.transform());
    for (int i = 0; i < o.ComponentCount(); ++i) out.insert(&o.ComponentAt(i));
    for (int i = 0; i < o.ChildCount(); ++i) AddressesOf(*o.Child(i), out);
}

void ComponentsOf(const engine::GameObject& o, std::vector<engine::Component*>& out) {
    for (int i = 0; i < o.ComponentCount(); ++i) out.push_back(&o.ComponentAt(i));
    for (int i = 0; i < o.ChildCount(); ++i) ComponentsOf(*o.Child(i), out);
}

// Collects what the declared references point at.
class Targets : public engine::ReferenceVisitor {
public:
    void* Visit(void* target) override {
        seen.push_back(target);
        return target;
    }
    std::vector<const void*> seen;
};

std::string Where(const engine::GameObject& tmpl, const engine::Component& c) {
    return "template " + tmpl.Name() + ", object " + c.gameObject().Name() + ", " +
           typeid(c).name();
}

TEST_F(WiringFixture, ASpawnedCopyOfEveryTemplatePointsAtItsOwnParts) {
    // Copies are made under a template of their own, so they are laid out but never wake.
    engine::GameObject& holder = scene().CreateTemplate("SpawnCheck");
    const std::vector<engine::GameObject*> templates = scene().Templates();
    ASSERT_GT(templates.size(), 20u);  // the level blocks, the pop-up texts...
    int components = 0, declared = 0;
    for (engine::GameObject* tmpl : templates) {
        if (tmpl == &holder) continue;
        std::unordered_set<const void*> inside;
        AddressesOf(*tmpl, inside);
        engine::GameObject& copy = scene().Spawn(*tmpl, &holder);
        std::vector<engine::Component*> parts, originals;
        ComponentsOf(copy, parts);
        ComponentsOf(*tmpl, originals);
        ASSERT_EQ(parts.size(), originals.size()) << tmpl->Name();
        for (size_t k = 0; k < parts.size(); ++k) {
            engine::Component* c = parts[k];
            ++components;
            // The declared references: the list the scene remapped from.
            Targets targets;
            c->VisitReferences(targets);
            declared += static_cast<int>(targets.seen.size());
            for (const void* t : targets.seen)
                EXPECT_FALSE(inside.count(t)) << Where(*tmpl, *c) << ": a declared reference";
            // Anything else in the component that was copied from the template and holds the
            // address of one of its parts: a reference left out of the declaration. The word
            // must match the template's at the same place, since bytes a copy never writes
            // (the unused tail of a short string) hold whatever the allocation held before.
            const auto* bytes = reinterpret_cast<const unsigned char*>(c);
            const auto* source = reinterpret_cast<const unsigned char*>(originals[k]);
            for (size_t at = 0; at + sizeof(uintptr_t) <= c->Footprint(); at += alignof(void*)) {
                uintptr_t word, original;
                std::memcpy(&word, bytes + at, sizeof word);
                std::memcpy(&original, source + at, sizeof original);
                EXPECT_FALSE(word == original && inside.count(reinterpret_cast<const void*>(word)))
                    << Where(*tmpl, *c) << ": the member at byte " << at
                    << " still points into the template (missing from NERIVO_REFERENCES?)";
            }
        }
    }
    EXPECT_GT(components, 100);
    EXPECT_GT(declared, 50);
}

TEST_F(WiringFixture, EveryEventOfEveryShippedClipReachesADeclaredOperation) {
    // An event is sent to the components of the object that plays the clip.
    auto answered = [](const engine::GameObject& receiver, const std::string& op) {
        for (int i = 0; i < receiver.ComponentCount(); ++i)
            if (receiver.ComponentAt(i).AnswersMessage(op)) return true;
        return false;
    };
    std::set<const engine::AnimationClip*> played;
    int events = 0;
    auto check = [&](const engine::GameObject& receiver, const engine::AnimationClip& clip) {
        played.insert(&clip);
        for (const engine::AnimationEvent& e : clip.Events()) {
            ++events;
            EXPECT_TRUE(answered(receiver, e.function))
                << clip.Name() << ": event " << e.function << " at " << e.time
                << " reaches no declared operation on " << receiver.Name();
        }
    };
    for (engine::GameObject* root : scene().Roots()) {
        std::vector<engine::ClipPlayer*> players;
        root->GetComponentsInChildren(players, true);
        for (engine::ClipPlayer* p : players)
            for (const engine::AnimationClip* clip : p->Clips()) check(p->gameObject(), *clip);
        std::vector<engine::Animator*> animators;
        root->GetComponentsInChildren(animators, true);
        for (engine::Animator* a : animators)
            if (a->Controller())
                for (const auto& state : a->Controller()->States())
                    if (state.clip) check(a->gameObject(), *state.clip);
    }
    EXPECT_GT(events, 20);
    // Every shipped clip is played by something, so none of its events went unchecked.
    for (const auto& clip : GameContent::Clips().Clips())
        EXPECT_TRUE(played.count(clip.get())) << clip->Name() << " is played by nothing";
}

}  // namespace
