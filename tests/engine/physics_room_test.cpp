// Room made ahead in the physics world: a world given room plays exactly as one without it (the
// bodies and fixtures made for the room never reach the broad phase), and what the room was
// counted from is what a copy of a tree takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%a", static_cast<double>(v));  // every bit of it
    return b;
}

// Balls and a box dropped onto a concave floor and a ramp of edges, a trigger they fall
// through; each step's places and every callback are written down.
struct Drop {
    Journal journal;  // outlives the scene: its probes write to it as it goes
    std::string places;
    Scene scene;

    explicit Drop(const PhysicsRoom* room) {
        if (room) scene.physics().MakeRoom(*room);
        scene.clock().fixedDeltaTime = 0.02f;
        scene.CreateObject("Floor").AddComponent<PolygonCollider>().SetPoints(
            {{-10, -2}, {-1, -2}, {0, -1}, {1, -2}, {10, -2}, {10, 0}, {-10, 0}});
        scene.CreateObject("Ramp").AddComponent<EdgeCollider>().SetPoints(
            {{-6, 6}, {-2, 3}, {2, 3.5f}});
        GameObject& zone = scene.CreateObject("Zone");
        zone.transform().SetLocalPosition({0, 2, 0});
        auto& trigger = zone.AddComponent<BoxCollider>();
        trigger.SetSize({12, 1});
        trigger.SetTrigger(true);
        for (int i = 0; i < 6; ++i) {
            GameObject& o = scene.CreateObject("Body" + std::to_string(i));
            o.transform().SetLocalPosition({-5.f + 1.7f * static_cast<float>(i), 8.f + i, 0});
            o.AddComponent<Rigidbody>().SetVelocity({1, 0});
            if (i % 2 == 0)
                o.AddComponent<CircleCollider>().SetRadius(0.4f);
            else
                o.AddComponent<BoxCollider>().SetSize({0.8f, 0.6f});
            o.GetComponent<Collider>()->bounciness = 0.3f;
            o.AddComponent<Probe>(&journal, o.Name());
        }
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(0.02f);
            for (int k = 0; k < 6; ++k) {
                const Rigidbody& rb =
                    *scene.Find("Body" + std::to_string(k))->GetComponent<Rigidbody>();
                places += Num(rb.Position().x) + "," + Num(rb.Position().y) + "," +
                          Num(rb.AngularVelocity()) + ";";
            }
            places += "\n";
        }
    }
};

TEST(PhysicsRoom, AWorldGivenRoomPlaysAsOneWithout) {
    const PhysicsRoom room{40, 30, 60, 10};
    Drop plain(nullptr), roomy(&room);
    plain.Steps(300);
    roomy.Steps(300);
    EXPECT_EQ(roomy.places, plain.places);
    EXPECT_EQ(roomy.journal, plain.journal);
    EXPECT_EQ(roomy.scene.physics().BodyCount(), plain.scene.physics().BodyCount());
    // Something happened to compare: the bodies touched the floor and crossed the trigger.
    bool touched = false, crossed = false;
    for (const std::string& line : plain.journal) {
        touched = touched || line.find("CollisionEnter(Floor)") != std::string::npos;
        crossed = crossed || line.find("TriggerEnter(Zone)") != std::string::npos;
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(crossed);
}

TEST(PhysicsRoom, ATreeTakesABodyPerRigidbodyAndFreeColliderAndAFixturePerShape) {
    Scene scene;
    GameObject& root = scene.CreateTemplate("Block");
    root.AddComponent<BoxCollider>();  // its own static body
    GameObject& rock = scene.CreateObject("Rock", &root);
    rock.AddComponent<Rigidbody>();
    rock.AddComponent<CircleCollider>();
    // Concave: at most three triangles, on the rock's body.
    rock.AddComponent<PolygonCollider>().SetPoints({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}});
    GameObject& ledge = scene.CreateObject("Ledge", &rock);
    ledge.SetActive(false);  // counted too: a set shown later wakes it
    ledge.AddComponent<EdgeCollider>().SetPoints({{0, 0}, {1, 0}, {2, 1}});
    const PhysicsRoom r = PhysicsWorld::RoomOf(root);
    EXPECT_EQ(r.bodies, 2);
    EXPECT_EQ(r.circles, 1);
    EXPECT_EQ(r.polygons, 1 + 3);
    EXPECT_EQ(r.edges, 2);
}

TEST(PhysicsRoom, TheMostOfSomeRoomsTakesTheLargestOfEachFigure) {
    const PhysicsRoom most =
        PhysicsRoom::MostOf({{5, 0, 1, 0}, {1, 4, 0, 0}, {2, 2, 9, 1}, {0, 0, 0, 7}}, 2);
    EXPECT_EQ(most.bodies, 5 + 2);
    EXPECT_EQ(most.circles, 4 + 2);
    EXPECT_EQ(most.polygons, 9 + 1);
    EXPECT_EQ(most.edges, 7 + 1);
    const PhysicsRoom all = PhysicsRoom::MostOf({{1, 1, 1, 1}}, 5);  // fewer than asked
    EXPECT_EQ(all.bodies, 1);
    const PhysicsRoom beyond = PhysicsRoom{3, 1, 5, 0}.Beyond({1, 2, 5, 0});
    EXPECT_EQ(beyond.bodies, 2);
    EXPECT_EQ(beyond.circles, 0);
    EXPECT_EQ(beyond.polygons, 0);
}

}  // namespace
