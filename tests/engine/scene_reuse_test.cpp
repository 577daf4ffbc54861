// Spawns that reuse removed copies of a template: a reused copy is a new copy in every way (its
// objects, components, transforms, colliders, bodies, flags and the order of their updates),
// whatever its last life did to it, and a copy that no longer matches its template is not
// taken back as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../common/NonNull.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// State of every kind a copy carries (numbers, a list, a text, a reference into its own tree)
// that its life changes; each update is written into a log shared with the test.
class Keeper : public Component {
public:
    NERIVO_COMPONENT(Keeper)
    NERIVO_REUSABLE(Keeper)
    NERIVO_REFERENCES(partner)
    std::vector<std::string>* log = nullptr;  // outside the tree: stays as it is
    GameObject* partner = nullptr;
    std::vector<int> seen;
    std::string label = "new";
    float speed = 1;
    int updates = 0;
    bool awoken = false, started = false;

    void Awake() override {
        awoken = true;
        seen.push_back(-1);
    }
    void Start() override { started = true; }
    void Update() override {
        ++updates;
        seen.push_back(updates);
        label += "+";
        if (log) log->push_back(gameObject().Name());
    }
};

// A class that does not declare itself reusable: a reused object gets a new one.
class Plain : public Component {
public:
    NERIVO_COMPONENT(Plain)
    int updates = 0;
    void Update() override { ++updates; }
};

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", static_cast<double>(v));
    return b;
}

std::string Vec(Vec3 v) {
    return "(" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + ")";
}

// Everything a test can see of a tree, in order; references are told by the name of their
// target and whether it lies inside the tree described.
std::string Describe(const GameObject& o, const GameObject& root) {
    const Transform& t = o.transform();
    std::string d = o.Name() + " tag=" + o.Tag() + " layer=" + std::to_string(o.Layer()) +
                    " active=" + std::to_string(o.ActiveSelf()) +
                    std::to_string(o.ActiveInHierarchy()) + " local=" + Vec(t.LocalPosition()) +
                    Vec(t.LocalEulerAngles()) + Vec(t.LocalScale()) +
                    " world=" + Vec(t.Position()) + "\n";
    for (int i = 0; i < o.ComponentCount(); ++i) {
        const Component& c = o.ComponentAt(i);
        d += "  " + std::string(typeid(c).name()) + " enabled=" + std::to_string(c.Enabled()) +
             std::to_string(c.IsActiveAndEnabled());
        if (auto* k = dynamic_cast<const Keeper*>(&c)) {
            d += " updates=" + std::to_string(k->updates) + " speed=" + Num(k->speed) +
                 " label=" + k->label + " awake/started=" + std::to_string(k->awoken) +
                 std::to_string(k->started) + " seen=";
            for (int s : k->seen) d += std::to_string(s) + ",";
            bool inside = false;
            for (const GameObject* p = k->partner; p; p = p->Parent())
                if (p == &root) inside = true;
            d += " partner=" + (k->partner ? k->partner->Name() : "none") +
                 (inside ? "(own)" : "(outside)");
        }
        if (auto* col = dynamic_cast<const Collider*>(&c))
            d += " built=" + std::to_string(col->Built()) +
                 " trigger=" + std::to_string(col->IsTrigger()) +
                 " onBody=" + std::to_string(col->AttachedRigidbody() != nullptr) +
                 " offset=" + Num(col->Offset().x) + "," + Num(col->Offset().y);
        if (auto* rb = dynamic_cast<const Rigidbody*>(&c))
            d += " body=" + std::to_string(rb->Body() != nullptr) +
                 " gravity=" + Num(rb->GravityScale()) + " velocity=" + Num(rb->Velocity().x) +
                 "," + Num(rb->Velocity().y) + " at=" + Num(rb->Position().x) + "," +
                 Num(rb->Position().y);
        if (auto* p = dynamic_cast<const Plain*>(&c)) d += " updates=" + std::to_string(p->updates);
        d += "\n";
    }
    for (int i = 0; i < o.ChildCount(); ++i) d += Describe(*o.Child(i), root);
    return d;
}

// A scene with an object made before the block and one made after its first copy, and a
// block template: a root with a trigger, a falling rock on a body and an object of its own.
struct World {
    Scene scene;
    std::vector<std::string> log;
    GameObject* block = nullptr;

    explicit World(bool reuse) {
        scene.SetCopyReuse(reuse);
        scene.clock().fixedDeltaTime = 0.02f;
        Keep(scene.CreateObject("Before"));
        block = &scene.CreateTemplate("Block");
        Keeper& rootKeeper = block->AddComponent<Keeper>();
        auto& trigger = block->AddComponent<BoxCollider>();
        trigger.SetSize({4, 1});
        trigger.SetTrigger(true);
        GameObject& rock = scene.CreateObject("Rock", block);
        rock.transform().SetLocalPosition({1, 2, 0});
        rock.AddComponent<Keeper>();
        rock.AddComponent<Rigidbody>().SetGravityScale(2);
        rock.AddComponent<CircleCollider>().SetRadius(0.5f);
        GameObject& plain = scene.CreateObject("Plain", block);
        plain.AddComponent<Plain>();
        rootKeeper.partner = &rock;
        scene.ReuseRemovedCopies(*block);
    }
    Keeper& Keep(GameObject& o) {
        Keeper& k = o.AddComponent<Keeper>();
        k.log = &log;
        return k;
    }
    GameObject& Spawn(float y) {
        GameObject& b = scene.Spawn(*block, nullptr, {0, y, 0});
        for (Keeper* k : Keepers(b)) k->log = &log;
        return b;
    }
    static std::vector<Keeper*> Keepers(GameObject& b) {
        std::vector<Keeper*> ks;
        b.GetComponentsInChildren<Keeper>(ks, true);
        return ks;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0.02f);
    }
    // A first copy lives a life that changes everything it can, and goes.
    void LiveAndRemove(GameObject& b) {
        b.SetTag("Used");
        b.SetLayer(3);
        b.transform().SetLocalRotationZ(30);
        if (GameObject* rock = b.Find("Rock")) {
            NonNull(rock->GetComponent<Keeper>()).speed = 9;
            NonNull(rock->GetComponent<Rigidbody>()).SetVelocity({3, 4});
            NonNull(rock->GetComponent<Rigidbody>()).SetGravityScale(0.5f);
        }
        NonNull(b.GetComponent<BoxCollider>()).SetOffset({1, 1});
        NonNull(b.GetComponent<BoxCollider>()).SetEnabled(false);
        NonNull(b.Find("Plain")).SetActive(false);
        Frames(5);
        scene.Remove(b);
        Frames(1);
    }
};

TEST(SceneReuse, AReusedCopyIsANewCopyAfterTheSameFrames) {
    World reusing(true), fresh(false);
    for (World* w : {&reusing, &fresh}) {
        GameObject& first = w->Spawn(10);
        w->Frames(3);
        w->Keep(w->scene.CreateObject("Between"));
        w->LiveAndRemove(first);
    }
    const int objects = fresh.scene.ObjectCount();
    EXPECT_EQ(reusing.scene.ObjectCount(), objects);  // kept copies are out of the scene
    EXPECT_EQ(reusing.scene.SpareCount(), 3);
    EXPECT_EQ(fresh.scene.SpareCount(), 0);

    reusing.log.clear();
    fresh.log.clear();
    GameObject& again = reusing.Spawn(40);
    GameObject& made = fresh.Spawn(40);
    EXPECT_EQ(reusing.scene.ReusedCount(), 3);
    EXPECT_EQ(fresh.scene.ReusedCount(), 0);
    EXPECT_EQ(reusing.scene.SpareCount(), 0);
    EXPECT_EQ(Describe(again, again), Describe(made, made));
    reusing.Frames(20);  // the rock falls on its body
    fresh.Frames(20);
    EXPECT_EQ(Describe(again, again), Describe(made, made));
    EXPECT_NE(NonNull(again.Find("Rock")).transform().Position().y, 42.f);
    // The copy updates after everything made before it, in its own order, as a new one does.
    EXPECT_EQ(reusing.log, fresh.log);
    ASSERT_GE(reusing.log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(reusing.log.begin(), reusing.log.begin() + 4),
              (std::vector<std::string>{"Before", "Between", "Block", "Rock"}));
}

TEST(SceneReuse, ACopyMadeAheadIsANewCopyAndIsNotListedUntilSpawned) {
    World ahead(true), fresh(false);
    ahead.scene.KeepCopiesAhead(*ahead.block, 1);
    for (World* w : {&ahead, &fresh}) {
        w->Frames(1);
        // Nothing is made in the first frame: it is shown as soon as it can be.
        EXPECT_EQ(w->scene.SpareCount(), 0);
        w->Keep(w->scene.CreateObject("Between"));
        w->Frames(2);
    }
    EXPECT_TRUE(ahead.scene.CopiesAheadMade());
    EXPECT_EQ(ahead.scene.SpareCount(), 3);
    EXPECT_EQ(ahead.scene.ObjectCount(), fresh.scene.ObjectCount());
    EXPECT_EQ(ahead.log, fresh.log);  // made ahead, it never woke nor updated

    ahead.log.clear();
    fresh.log.clear();
    GameObject& taken = ahead.Spawn(40);
    GameObject& made = fresh.Spawn(40);
    EXPECT_EQ(ahead.scene.ReusedCount(), 3);
    EXPECT_EQ(Describe(taken, taken), Describe(made, made));
    ahead.Frames(20);
    fresh.Frames(20);
    EXPECT_EQ(Describe(taken, taken), Describe(made, made));
    EXPECT_EQ(ahead.log, fresh.log);
    ASSERT_GE(ahead.log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(ahead.log.begin(), ahead.log.begin() + 4),
              (std::vector<std::string>{"Before", "Between", "Block", "Rock"}));
    // One copy is kept in being: with it live, none is made.
    ahead.Frames(2);
    EXPECT_EQ(ahead.scene.SpareCount(), 0);
    ahead.scene.Remove(taken);
    ahead.Frames(1);
    EXPECT_EQ(ahead.scene.SpareCount(), 3);
}

TEST(SceneReuse, CopiesAheadAreMadeAFewObjectsAFrameAndNotWithReuseOff) {
    Scene scene;
    GameObject& t = scene.CreateTemplate("Wide");
    for (int i = 0; i < 40; ++i) scene.CreateObject("Part", &t);  // 41 objects a copy
    scene.KeepCopiesAhead(t, 2);
    scene.KeepCopiesAhead(t, 1);  // a smaller count changes nothing
    scene.Frame(0.02f);
    EXPECT_EQ(scene.SpareCount(), 0);  // not in the first frame
    scene.Frame(0.02f);
    EXPECT_GT(scene.SpareCount(), 0);
    EXPECT_LT(scene.SpareCount(), 41) << "a frame makes a share, not a whole copy of 41";
    int frames = 2;
    while (!scene.CopiesAheadMade() && frames < 100) {
        scene.Frame(0.02f);
        ++frames;
    }
    EXPECT_EQ(scene.SpareCount(), 82);
    EXPECT_LE(frames, 10);

    Scene off;
    off.SetCopyReuse(false);
    GameObject& o = off.CreateTemplate("Wide");
    off.KeepCopiesAhead(o, 2);
    for (int i = 0; i < 5; ++i) off.Frame(0.02f);
    EXPECT_EQ(off.SpareCount(), 0);
}

TEST(SceneReuse, ACopyThatLostAnObjectOrGainedAComponentComesBackWhole) {
    World reusing(true), fresh(false);
    for (World* w : {&reusing, &fresh}) {
        GameObject& first = w->Spawn(10);
        w->Frames(2);
        w->scene.Remove(NonNull(first.Find("Rock")));  // a rock goes before its block
        NonNull(first.Find("Plain")).AddComponent<Keeper>();
        w->Frames(2);
        w->LiveAndRemove(first);
        // The rock was kept on its own; the changed object was freed.
        EXPECT_EQ(w->scene.SpareCount(), w == &reusing ? 2 : 0);
    }
    GameObject& again = reusing.Spawn(40);
    GameObject& made = fresh.Spawn(40);
    EXPECT_EQ(reusing.scene.ReusedCount(), 2);
    reusing.Frames(10);
    fresh.Frames(10);
    EXPECT_EQ(again.ChildCount(), 2);
    EXPECT_EQ(NonNull(again.Find("Plain")).ComponentCount(), 1);
    EXPECT_EQ(Describe(again, again), Describe(made, made));
}

TEST(SceneReuse, TwoLiveCopiesThenBothKeptAndBothTakenBack) {
    World w(true);
    GameObject& a = w.Spawn(10);
    GameObject& b = w.Spawn(40);
    w.Frames(2);
    w.scene.Remove(a);
    w.scene.Remove(b);
    w.Frames(1);
    EXPECT_EQ(w.scene.SpareCount(), 6);
    GameObject& c = w.Spawn(70);
    GameObject& d = w.Spawn(100);
    EXPECT_EQ(w.scene.ReusedCount(), 6);
    EXPECT_NE(&c, &d);
    w.Frames(2);
    // Each copy's reference points into its own tree.
    EXPECT_EQ(NonNull(c.GetComponent<Keeper>()).partner, c.Find("Rock"));
    EXPECT_EQ(NonNull(d.GetComponent<Keeper>()).partner, d.Find("Rock"));
    EXPECT_NE(c.Find("Rock"), d.Find("Rock"));
}

TEST(SceneReuse, KeptCopiesGoWithTheirTemplateAndWhenReuseIsTurnedOff) {
    {
        World w(true);
        GameObject& a = w.Spawn(10);
        GameObject& b = w.Spawn(40);
        w.Frames(1);
        w.scene.Remove(a);
        w.Frames(1);
        EXPECT_EQ(w.scene.SpareCount(), 3);
        // The template goes while a copy still lives: its kept copies go with it, and the
        // copy is freed when it goes (the sanitizers watch the memory).
        w.scene.Remove(*w.block);
        w.Frames(1);
        EXPECT_EQ(w.scene.SpareCount(), 0);
        w.scene.Remove(b);
        w.Frames(1);
        EXPECT_EQ(w.scene.SpareCount(), 0);
    }
    World w(true);
    GameObject& a = w.Spawn(10);
    w.Frames(1);
    w.scene.Remove(a);
    w.Frames(1);
    EXPECT_EQ(w.scene.SpareCount(), 3);
    w.scene.SetCopyReuse(false);
    EXPECT_EQ(w.scene.SpareCount(), 0);
    w.Spawn(40);
    EXPECT_EQ(w.scene.ReusedCount(), 0);
}

TEST(SceneReuse, OnlyTemplatesReuseAndACopyOfACopyIsFreed) {
    World w(true);
    GameObject& live = w.Spawn(10);
    w.scene.ReuseRemovedCopies(live);  // not a template: nothing changes
    GameObject& copyOfCopy = w.scene.Spawn(live);
    w.Frames(1);
    w.scene.Remove(copyOfCopy);
    w.Frames(1);
    EXPECT_EQ(w.scene.SpareCount(), 0);
    w.scene.Remove(live);
    w.Frames(1);
    EXPECT_EQ(w.scene.SpareCount(), 3);
}

}  // namespace
