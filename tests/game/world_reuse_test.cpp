// Level blocks and the gate run's background pieces are kept when they go and brought back
// when their template is drawn again: the bot's game is the same, frame for frame, as with a
// new copy made for every spawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <typeinfo>

#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "sim/Simulator.h"
#include "world/FishPool.h"
#include "world/GaterunbackGenerator.h"
#include "world/LevelGenerator.h"

namespace {

std::string Num(float v) {
    char b[24];
    std::snprintf(b, sizeof b, "%.7g,", static_cast<double>(v));
    return b;
}

// What can be seen of an object and its subtree: activity, placement, and the state of each
// component the blocks and pieces are made of.
void Describe(const engine::GameObject& o, std::string& d) {
    const engine::Vec3 p = o.transform().Position();
    d += o.Name() + o.Tag() + std::to_string(o.Layer()) + std::to_string(o.ActiveSelf()) +
         std::to_string(o.ActiveInHierarchy()) + Num(p.x) + Num(p.y) + Num(p.z) +
         Num(o.transform().RotationZ()) + Num(o.transform().LossyScale().x);
    for (int i = 0; i < o.ComponentCount(); ++i) {
        const engine::Component& c = o.ComponentAt(i);
        d += typeid(c).name();
        d += std::to_string(c.Enabled()) + std::to_string(c.IsActiveAndEnabled());
        if (auto* rb = dynamic_cast<const engine::Rigidbody*>(&c))
            d += Num(rb->Velocity().x) + Num(rb->Velocity().y) + Num(rb->GravityScale()) +
                 std::to_string(rb->Body() != nullptr);
        if (auto* col = dynamic_cast<const engine::Collider*>(&c))
            d += std::to_string(col->Built()) + std::to_string(col->IsTrigger());
        if (auto* sr = dynamic_cast<const engine::SpriteRenderer*>(&c))
            d += sr->sprite + Num(sr->color.r) + Num(sr->color.g) + Num(sr->color.a) +
                 std::to_string(sr->sortingOrder) + std::to_string(sr->IsVisible());
        if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(&c))
            d += std::to_string(ps->ParticleCount()) + std::to_string(ps->IsPlaying()) +
                 std::to_string(ps->IsEmitting());
        if (auto* a = dynamic_cast<const engine::Animator*>(&c))
            d += std::string(a->CurrentState());
    }
    d += "{";
    for (int i = 0; i < o.ChildCount(); ++i) Describe(*o.Child(i), d);
    d += "}";
}

// After every frame's late update, folds what can be seen of the live blocks, pieces and
// fish into a running digest.
class WorldDigest : public engine::Component {
public:
    NERIVO_COMPONENT(WorldDigest)
    std::size_t* digest = nullptr;
    void LateUpdate() override {
        std::string d;
        const GameManager* gm = GameManager::Instance();
        if (gm && gm->_levelGenerator) Describe(gm->_levelGenerator->gameObject(), d);
        if (gm && gm->_gaterunBackGenerator) Describe(gm->_gaterunBackGenerator->gameObject(), d);
        if (FishPool* pool = FishPool::Instance()) Describe(pool->gameObject(), d);
        *digest = *digest * 1000003u ^ std::hash<std::string>{}(d);
    }
};

struct Played {
    std::string summary;
    std::size_t digest = 0;
    long long reused = 0;
};

Played Play(const std::string& mode, double seconds, bool reuse) {
    nerivo::SimOptions o;
    o.autoplay = true;
    o.seed = 3;
    o.seconds = seconds;
    o.mode = mode;
    nerivo::Simulator sim(o);
    std::string error;
    EXPECT_TRUE(sim.Init(error)) << error;
    Played run;
    sim.scene().SetCopyReuse(reuse);
    sim.scene().CreateObject("Digest").AddComponent<WorldDigest>().digest = &run.digest;
    EXPECT_TRUE(sim.Run(error)) << error;
    run.summary = sim.Summary();
    run.reused = sim.scene().ReusedCount();
    return run;
}

TEST(WorldReuse, EndlessPlaysTheSameWithReusedBlocks) {
    const Played reused = Play("endless", 120, true);
    const Played made = Play("endless", 120, false);
    EXPECT_GT(reused.reused, 0) << "no block came back";
    std::printf("objects reused: %lld\n", reused.reused);
    EXPECT_EQ(made.reused, 0);
    EXPECT_EQ(reused.summary, made.summary);
    EXPECT_EQ(reused.digest, made.digest);
}

TEST(WorldReuse, TheGateRunPlaysTheSameWithReusedBackgroundPieces) {
    const Played reused = Play("gaterun", 90, true);
    const Played made = Play("gaterun", 90, false);
    EXPECT_GT(reused.reused, 0);
    EXPECT_EQ(reused.summary, made.summary);
    EXPECT_EQ(reused.digest, made.digest);
}

}  // namespace
