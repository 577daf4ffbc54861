// A spawn in steady play allocates nothing: with its copies made ahead and the physics world's
// room made, spawning a block of colliders, bodies, sprites and particles, waking it, playing
// it and removing it again makes no heap allocation (malloc and operator new counted).
#include "bench/AllocationCounter.h"
// (first: it counts every allocation of this test binary)
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Wakes what a block holds: a trigger, a picture and dust on the root; a rock on a body with
// a round and a concave shape (several fixtures) and a picture; a set of obstacles shown only
// by some copies (its first wake comes in a later life of the copy).
GameObject& BuildBlock(Scene& scene) {
    GameObject& block = scene.CreateTemplate("Block with a long name");
    auto& trigger = block.AddComponent<BoxCollider>();
    trigger.SetSize({16, 30});
    trigger.SetTrigger(true);
    block.AddComponent<SpriteRenderer>().sprite = "a picture with a long name";
    auto& dust = block.AddComponent<ParticleSystem>();
    dust.maxParticles = 40;
    dust.rateOverTime = 200;
    GameObject& rock = scene.CreateObject("A rock with a long name", &block);
    rock.transform().SetLocalPosition({1, 2, 0});
    rock.AddComponent<Rigidbody>().SetGravityScale(0.5f);
    rock.AddComponent<CircleCollider>().SetRadius(0.5f);
    rock.AddComponent<PolygonCollider>().SetPoints(
        {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}, {-0.5f, 1}});
    rock.AddComponent<SpriteRenderer>().sprite = "the rock's own picture name";
    GameObject& set = scene.CreateObject("Obstacles", &block);
    set.SetActive(false);
    GameObject& wall = scene.CreateObject("Wall", &set);
    wall.AddComponent<EdgeCollider>().SetPoints({{-3, 0}, {0, 1}, {3, 0}});
    wall.AddComponent<SpriteRenderer>().sprite = "a wall picture, long named";
    return block;
}

GameObject& SetOf(GameObject& copy) {
    GameObject* set = copy.Find("Obstacles");
    EXPECT_NE(set, nullptr);
    return set ? *set : copy;
}

long AllocationsOf(const std::function<void()>& work) {
    const long before = ThisThreadAllocations();
    work();
    return ThisThreadAllocations() - before;
}

TEST(SceneSpawnAllocations, ASpawnWhoseCopyWasMadeAheadAllocatesNothing) {
    Scene scene;
    scene.clock().fixedDeltaTime = 0.02f;
    GameObject& block = BuildBlock(scene);
    constexpr int kAtOnce = 3;
    scene.KeepCopiesAhead(block, kAtOnce);
    PhysicsRoom room;
    for (int i = 0; i < kAtOnce; ++i) room += PhysicsWorld::RoomOf(block);
    scene.physics().MakeRoom(room);
    for (int i = 0; i < 10 && !scene.CopiesAheadMade(); ++i) scene.Frame(0.02f);
    ASSERT_TRUE(scene.CopiesAheadMade());
    // Warm-up, as the first minute of play is: the scene's scratch lists grow at a first
    // spawn, Box2D's broad phase to the most shapes and pairs it has met. A heap of boxes under
    // a ball does it here, so every block copy below is one made ahead, never woken before.
    GameObject& heap = scene.CreateTemplate("Heap");
    for (int i = 0; i < 40; ++i) {
        GameObject& box = scene.CreateObject("Box", &heap);
        box.transform().SetLocalPosition({static_cast<float>(i % 8), static_cast<float>(i / 8), 0});
        box.AddComponent<BoxCollider>().SetSize({3, 3});
    }
    GameObject& ball = scene.CreateObject("Ball", &heap);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>().SetRadius(6);
    GameObject& first = scene.Spawn(heap, nullptr, {0, -50, 0});
    scene.Frame(0.02f);
    scene.Remove(first);
    scene.Frame(0.02f);
    ASSERT_EQ(scene.ReusedCount(), 0);

    const long spawned = AllocationsOf([&] {
        GameObject& a = scene.Spawn(block, nullptr, {0, 40, 0});
        GameObject& b = scene.Spawn(block, nullptr, {0, 80, 0});
        for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
        // A later life shows the set this copy never showed.
        SetOf(b).SetActive(true);
        for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
        scene.Remove(a);
        scene.Remove(b);
        scene.Frame(0.02f);
        GameObject& c = scene.Spawn(block, nullptr, {0, 120, 0});
        SetOf(c).SetActive(true);
        for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
    });
    EXPECT_EQ(spawned, 0);
    EXPECT_GT(scene.ReusedCount(), 0);
}

}  // namespace
