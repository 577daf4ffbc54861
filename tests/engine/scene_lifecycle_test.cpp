// The order in which the scene calls components: creation, one whole frame, activation of
// subtrees, components added from callbacks, and spawning copies of templates.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../common/NonNull.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Frames;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// Walks one probe through its whole life, clearing the journal after each stage so that every
// expectation covers just the callbacks of the step before it.
TEST(SceneLifecycle, CreationThenFirstFrameThenRemoval) {
    // Declared before the scene, so it is destroyed after it. Components keep a raw pointer to the
    // journal, which therefore has to outlive them.
    Journal j;
    Scene s;
    GameObject& o = s.CreateObject("A");
    Probe& p = o.AddComponent<Probe>(&j, "A");
    // Setting this after AddComponent loses nothing: Awake and OnEnable are journalled regardless,
    // and the flag governs just the three per-frame callbacks.
    p.noteEveryFrame = true;
    EXPECT_EQ(j, (Lines{"A:Awake", "A:OnEnable"}));  // at once, Start waits for the frame

    j.clear();
    s.Frame(0.02f);  // exactly one physics step
    EXPECT_EQ(j, (Lines{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));

    j.clear();
    s.Remove(o);
    EXPECT_TRUE(j.empty());  // removal waits for the end of the frame
    s.Frame(0.02f);
    // An object marked for removal still goes through the whole frame and is disabled and
    // destroyed after LateUpdate. Start is absent because it ran in the previous frame.
    EXPECT_EQ(j,
              (Lines{"A:FixedUpdate", "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
    EXPECT_EQ(s.ObjectCount(), 0);
}

// Draws nothing; only its bounds matter (visibility).
class Box : public Renderer {
public:
    NERIVO_COMPONENT(Box)
    Bounds WorldBounds() const override { return {transform().Position(), {0.5f, 0.5f, 0}}; }
};

// A component that starts a delayed call and three routines and journals them.
class Deferred : public Component {
public:
    NERIVO_COMPONENT(Deferred)
    explicit Deferred(Journal* j) : j_(j) {}
    // Queues work in the first frame's start phase, so one test can see where each kind resumes.
    // The call with delay 0 does not run inside Invoke; it comes after that frame's Update.
    void Start() override {
        Invoke("call", 0, [this] { j_->push_back("delayed call"); });
        StartRoutine(NextFrameRoutine());
        StartRoutine(EndOfFrameRoutine());
    }
    // Started in frame one, it writes its line in frame two, after Update and before the
    // AfterUpdate hook.
    Routine NextFrameRoutine() {
        co_await NextFrame{};
        j_->push_back("next-frame routine");
    }
    // Waits twice to show that a second wait made at the end of a frame resumes at the end of the
    // next one, not again in the same frame. The result is one line in each of the two frames.
    Routine EndOfFrameRoutine() {
        co_await EndOfFrame{};
        j_->push_back("end-of-frame routine");
        co_await EndOfFrame{};
        j_->push_back("end-of-frame routine");
    }

private:
    // Not owned; the test's journal must live as long as this component.
    Journal* j_;
};

// One frame with every kind of work in it, in the documented order.
TEST(SceneLifecycle, OrderOfOneFrame) {
    Journal j;
    Scene s;
    // Without gravity A stays at the origin, overlapping T, so the first physics step reports the
    // trigger and the second frame has no exit.
    s.physics().SetGravity({0, 0});
    // The journal line holds the phase's integer value, so the expected lists tie BeginFrame to 0
    // and EndOfFrame to 4. Renumbering the enum would break them. The phase is captured by value
    // because the loop variable is gone when the hook runs.
    for (FramePhase ph : {FramePhase::BeginFrame, FramePhase::AfterUpdate,
                          FramePhase::AfterLateUpdate, FramePhase::Render, FramePhase::EndOfFrame})
        s.AddHook(ph, [&j, ph](Scene&) { j.push_back("hook " + std::to_string(int(ph))); });

    GameObject& cam = s.CreateObject("Camera");
    // Moved back along z so that A's box at z = 0 comes into view; the line "A:Visible" depends on
    // it.
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();

    // T carries no probe, so the overlap shows up from A's side alone.
    GameObject& trigger = s.CreateObject("T");
    trigger.AddComponent<BoxCollider>().SetTrigger(true);
    GameObject& a = s.CreateObject("A");
    a.AddComponent<Rigidbody>();
    a.AddComponent<CircleCollider>();
    Probe& p = a.AddComponent<Probe>(&j, "A");
    p.noteEveryFrame = true;
    a.AddComponent<Box>();
    a.AddComponent<Deferred>(&j);
    // D leaves noteEveryFrame off, so its updates go unrecorded. Its lines show that an object
    // already marked for removal still gets the application events and Start before it is
    // destroyed.
    GameObject& doomed = s.CreateObject("D");
    doomed.AddComponent<Probe>(&j, "D");
    s.SetApplicationFocus(false);
    s.SetApplicationPaused(true);
    s.Remove(doomed);
    // Drops the Awake and OnEnable lines written during setup; the application events are still
    // pending and belong to the frame.
    j.clear();

    s.Frame(0.02f);
    // Points that are easy to break: application events come before the BeginFrame hook, one
    // component taking both of its events before the next; all Starts precede the physics step;
    // visibility is reported before the AfterLateUpdate hook; and removal comes last, after the
    // EndOfFrame hook.
    const Lines first = {"A:Focus(false)",
                         "A:Pause(true)",
                         "D:Focus(false)",
                         "D:Pause(true)",
                         "hook 0",
                         "A:Start",
                         "D:Start",
                         "A:FixedUpdate",
                         "A:TriggerEnter(T)",
                         "A:Update",
                         "delayed call",
                         "hook 1",
                         "A:LateUpdate",
                         "A:Visible",
                         "hook 2",
                         "hook 3",
                         "end-of-frame routine",
                         "hook 4",
                         "D:OnDisable",
                         "D:OnDestroy"};
    EXPECT_EQ(j, first);

    j.clear();
    s.Frame(0.02f);
    // One-time work is gone: no events, Start, trigger enter, delayed call or visibility change,
    // since A was already visible. The overlap goes on, but noteStay is off, so it leaves no line.
    const Lines second = {
        "hook 0",       "A:FixedUpdate", "A:Update", "next-frame routine",   "hook 1",
        "A:LateUpdate", "hook 2",        "hook 3",   "end-of-frame routine", "hook 4"};
    EXPECT_EQ(j, second);
}

// Follows a three-level chain, R over C over G, to separate an object's own switch from its
// effective state, which also depends on its ancestors.
TEST(SceneLifecycle, DeactivatingAParentDisablesItsSubtreeAndActivatingEnablesIt) {
    Journal j;
    Scene s;
    GameObject& root = s.CreateObject("R");
    GameObject& child = s.CreateObject("C", &root);
    GameObject& grand = s.CreateObject("G", &child);
    root.AddComponent<Probe>(&j, "R");
    child.AddComponent<Probe>(&j, "C");
    grand.AddComponent<Probe>(&j, "G");
    // Lets Start run before the switching begins, so that a repeated Start in the last check would
    // stand out.
    Frames(s, 1);
    j.clear();

    root.SetActive(false);
    // Callbacks come parent first, and they run inside SetActive, with no frame needed.
    EXPECT_EQ(j, (Lines{"R:OnDisable", "C:OnDisable", "G:OnDisable"}));
    EXPECT_FALSE(grand.ActiveInHierarchy());
    EXPECT_TRUE(grand.ActiveSelf());

    // A child switched off on its own stays off when its parent comes back.
    j.clear();
    // C was already inactive through R, so switching off its own flag changes nothing it can
    // notice and brings no callback.
    child.SetActive(false);
    EXPECT_TRUE(j.empty());
    root.SetActive(true);
    EXPECT_EQ(j, (Lines{"R:OnEnable"}));
    // G's own flag is still on, but C above it is off, so G stays inactive although R is back.
    EXPECT_FALSE(grand.ActiveInHierarchy());

    j.clear();
    child.SetActive(true);
    Frames(s, 1);
    EXPECT_EQ(j, (Lines{"C:OnEnable", "G:OnEnable"}));  // no second Awake or Start
}

// Under an inactive parent even Awake is held back, however many frames pass. Activating the
// parent runs Awake and OnEnable within the call, while Start still waits for the next frame.
TEST(SceneLifecycle, ObjectCreatedInactiveWakesWhenFirstActivated) {
    Journal j;
    Scene s;
    GameObject& parent = s.CreateObject("P");
    parent.SetActive(false);
    GameObject& child = s.CreateObject("C", &parent);
    child.AddComponent<Probe>(&j, "C");
    Frames(s, 3);
    EXPECT_TRUE(j.empty());

    parent.SetActive(true);
    EXPECT_EQ(j, (Lines{"C:Awake", "C:OnEnable"}));
    Frames(s, 1);
    EXPECT_EQ(j, (Lines{"C:Awake", "C:OnEnable", "C:Start"}));
}

TEST(SceneLifecycle, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    Journal j;
    Scene s;
    GameObject& o = s.CreateObject("O");
    // The object is switched off first so that the component can be disabled before it wakes. On
    // an active object AddComponent would have called OnEnable at once.
    o.SetActive(false);
    Probe& p = o.AddComponent<Probe>(&j, "P");
    p.SetEnabled(false);
    o.SetActive(true);
    Frames(s, 2);
    // Awake depends on the object being active, not on the component being enabled; OnEnable and
    // Start need both.
    EXPECT_EQ(j, (Lines{"P:Awake"}));

    p.SetEnabled(true);
    Frames(s, 1);
    // Toggling after Start gives a fresh OnDisable and OnEnable pair, but the frame that follows
    // must not bring a second Start.
    p.SetEnabled(false);
    p.SetEnabled(true);
    Frames(s, 1);
    EXPECT_EQ(j, (Lines{"P:Awake", "P:OnEnable", "P:Start", "P:OnDisable", "P:OnEnable"}));
}

TEST(SceneLifecycle, ComponentsAddedDuringCallbacks) {
    Journal j;
    Scene s;
    GameObject& o = s.CreateObject("O");
    Probe& adder = o.AddComponent<Probe>(&j, "Adder");
    adder.noteEveryFrame = true;
    Probe* added = nullptr;
    adder.onUpdate = [&](Probe& self) {
        // Update runs in both frames, so without this guard the second one would add another
        // probe.
        if (added) return;
        added = &self.gameObject().AddComponent<Probe>(&j, "New");
        added->noteEveryFrame = true;
    };
    // Uses 0.02 s instead of the helper's default, because that length gives exactly one physics
    // step and so one FixedUpdate line for each started probe.
    Frames(s, 1, 0.02f);
    // Awake and OnEnable at once; no Update or LateUpdate before its Start.
    EXPECT_EQ(j, (Lines{"Adder:Awake", "Adder:OnEnable", "Adder:Start", "Adder:FixedUpdate",
                        "Adder:Update", "New:Awake", "New:OnEnable", "Adder:LateUpdate"}));
    j.clear();
    Frames(s, 1, 0.02f);
    EXPECT_EQ(j, (Lines{"New:Start", "Adder:FixedUpdate", "New:FixedUpdate", "Adder:Update",
                        "New:Update", "Adder:LateUpdate", "New:LateUpdate"}));
}

// A component that adds another from its own Awake: both are awake before the frame.
class AddsInAwake : public Component {
public:
    NERIVO_COMPONENT(AddsInAwake)
    explicit AddsInAwake(Journal* j) : j_(j) {}
    // The nested AddComponent runs Inner's Awake and OnEnable before it returns, so both are
    // journalled while Outer is still inside its own Awake.
    void Awake() override {
        j_->push_back("Outer:Awake");
        gameObject().AddComponent<Probe>(j_, "Inner");
    }
    void Start() override { j_->push_back("Outer:Start"); }

private:
    Journal* j_;
};

TEST(SceneLifecycle, ComponentAddedInAwakeWakesAtOnceAndStartsInTheSameStartPhase) {
    Journal j;
    Scene s;
    s.CreateObject("O").AddComponent<AddsInAwake>(&j);
    EXPECT_EQ(j, (Lines{"Outer:Awake", "Inner:Awake", "Inner:OnEnable"}));
    Frames(s, 1);
    // Guards the iterator arithmetic below: three lines were written at creation, and the
    // remaining two must be the Starts.
    ASSERT_EQ(j.size(), 5u);
    const Lines starts(j.begin() + 3, j.end());
    // Either order is accepted. The rule under test is that both start in the same frame, not
    // which goes first.
    EXPECT_TRUE(starts == (Lines{"Outer:Start", "Inner:Start"}) ||
                starts == (Lines{"Inner:Start", "Outer:Start"}));
}

TEST(SceneLifecycle, ApplicationEventsArriveAtTheStartOfTheNextFrameToActiveComponentsOnly) {
    Journal j;
    Scene s;
    s.CreateObject("On").AddComponent<Probe>(&j, "On");
    GameObject& off = s.CreateObject("Off");
    off.AddComponent<Probe>(&j, "Off");
    Frames(s, 1);
    off.SetActive(false);
    j.clear();
    // Pause is set before focus here, yet focus is delivered first: delivery has a fixed order
    // that does not follow the order of the calls.
    s.SetApplicationPaused(true);
    s.SetApplicationFocus(false);
    EXPECT_TRUE(j.empty());
    Frames(s, 1);
    EXPECT_EQ(j, (Lines{"On:Focus(false)", "On:Pause(true)"}));
    j.clear();
    Frames(s, 1);
    EXPECT_TRUE(j.empty());  // delivered once
}

// --- Templates -------------------------------------------------------------------------------

// Holds references into its own tree and out of it; spawning must point the inner ones at the
// copies and leave the outer ones alone.
class Linker : public Component {
public:
    // The reference list names the three pointers that spawning must look at. The plain values
    // need no entry: the copy gets setting as it is, and positionAtAwake is filled in by its own
    // Awake.
    NERIVO_COMPONENT(Linker)
    GameObject* inner = nullptr;  // inside the template
    Probe* innerProbe = nullptr;  // inside the template
    GameObject* outer = nullptr;  // outside the template
    int setting = 0;
    // World position seen inside Awake; it lets a test prove that a copy is placed before it
    // wakes.
    Vec3 positionAtAwake{};
    void Awake() override { positionAtAwake = transform().Position(); }
    NERIVO_REFERENCES(inner, innerProbe, outer)
};

// Builds a template "Enemy" with one child "Eye", plus a live object outside it. A template does
// not wake, so the journal is still empty after SetUp and the tests can compare it without
// clearing it first.
struct TemplateFixture : ::testing::Test {
    Journal j;
    Scene s;
    GameObject* outside = nullptr;
    GameObject* tmpl = nullptr;
    GameObject* tmplChild = nullptr;
    Linker* tmplLinker = nullptr;

    void SetUp() override {
        outside = &s.CreateObject("Outside");
        tmpl = &s.CreateTemplate("Enemy");
        tmpl->SetTag("Predator");
        tmpl->SetLayer(9);
        tmpl->transform().SetLocalPosition({1, 2, 0});
        tmplChild = &s.CreateObject("Eye", tmpl);
        tmplChild->transform().SetLocalPosition({0, 1, 0});
        tmpl->AddComponent<Probe>(&j, "Root");
        tmplChild->AddComponent<Probe>(&j, "Eye");
        tmplLinker = &tmpl->AddComponent<Linker>();
        // One reference of each kind: to an object inside the tree, to a component inside it, and
        // to an object outside.
        tmplLinker->inner = tmplChild;
        tmplLinker->innerProbe = tmplChild->GetComponent<Probe>();
        tmplLinker->outer = outside;
        tmplLinker->setting = 7;
    }
};

// References held in lists, fixed arrays, member structs and through const pointers are
// remapped like single ones; null stays null.
class Collector : public Component {
public:
    NERIVO_COMPONENT(Collector)
    struct Slot {
        const Probe* probe = nullptr;
        int weight = 0;
        // A struct held in a listed container describes its own pointers this way. The weight is
        // not visited and is simply copied.
        void VisitReferences(ReferenceVisitor& v) { v.Each(probe); }
    };
    std::vector<GameObject*> list;
    std::array<Transform*, 2> pair{};
    std::vector<Slot> slots;
    Component* none = nullptr;
    NERIVO_REFERENCES(list, pair, slots, none)
};

TEST_F(TemplateFixture, ListsArraysAndMemberStructsAreRemappedToo) {
    auto& c = tmpl->AddComponent<Collector>();
    const Probe* eyeProbe = tmplChild->GetComponent<Probe>();
    // The list mixes a child, an outside object and the template's root. In the copy the first and
    // last must become the copy's child and the copy itself, while the middle one is kept.
    c.list = {tmplChild, outside, tmpl};
    c.pair = {&tmplChild->transform(), &outside->transform()};
    c.slots = {{eyeProbe, 1}, {nullptr, 2}};
    GameObject& copy = s.Spawn(*tmpl, nullptr);
    GameObject* eye = copy.Child(0);
    auto* cc = copy.GetComponent<Collector>();
    EXPECT_EQ(cc->list, (std::vector<GameObject*>{eye, outside, &copy}));
    EXPECT_EQ(cc->pair[0], &eye->transform());
    EXPECT_EQ(cc->pair[1], &outside->transform());
    EXPECT_EQ(cc->slots[0].probe, eye->GetComponent<Probe>());
    EXPECT_EQ(cc->slots[0].weight, 1);
    EXPECT_EQ(cc->slots[1].probe, nullptr);
    EXPECT_EQ(cc->none, nullptr);
    // The template keeps its own.
    EXPECT_EQ(c.list[0], tmplChild);
    EXPECT_EQ(c.slots[0].probe, eyeProbe);
}

TEST_F(TemplateFixture, TemplateNeverWakesAndIsNotFound) {
    Frames(s, 3);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(tmpl->IsTemplate());
    EXPECT_TRUE(tmplChild->IsTemplate());
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    EXPECT_EQ(s.FindWithTag("Predator"), nullptr);
    EXPECT_EQ(s.Find("Enemy"), nullptr);
    EXPECT_EQ(s.FindComponent<Linker>(), nullptr);
}

TEST_F(TemplateFixture, SpawnMakesAnIndependentCopyWithReferencesRemapped) {
    GameObject& parent = s.CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    // The copy keeps its local position (1, 2, 0) under the new parent at (10, 0, 0), which puts
    // it at (11, 2, 0) in the world and its eye, one higher, at (11, 3, 0).
    GameObject& copy = s.Spawn(*tmpl, &parent);

    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_EQ(copy.Name(), "Enemy");
    EXPECT_EQ(copy.Tag(), "Predator");
    EXPECT_EQ(copy.Layer(), 9);
    EXPECT_EQ(copy.transform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(copy.transform().Position(), (Vec3{11, 2, 0}));
    ASSERT_EQ(copy.ChildCount(), 1);
    GameObject* eye = copy.Child(0);
    EXPECT_EQ(eye->transform().Position(), (Vec3{11, 3, 0}));

    auto* link = copy.GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link, tmplLinker);
    EXPECT_EQ(link->setting, 7);
    EXPECT_EQ(link->inner, eye);
    EXPECT_EQ(link->innerProbe, eye->GetComponent<Probe>());
    EXPECT_EQ(link->outer, outside);
    // Awake ran top-down on the copy, never on the template.
    EXPECT_EQ(j, (Lines{"Root:Awake", "Root:OnEnable", "Eye:Awake", "Eye:OnEnable"}));

    // Changing the copy leaves the template and a second copy alone.
    link->setting = 99;
    copy.SetTag("Untagged");
    eye->transform().SetLocalPosition({5, 5, 0});
    // Spawned after the first copy was changed, so any state shared between copy and template
    // would show here as 99 or (5, 5, 0).
    GameObject& second = s.Spawn(*tmpl, nullptr);
    EXPECT_EQ(tmplLinker->setting, 7);
    EXPECT_EQ(tmpl->Tag(), "Predator");
    EXPECT_EQ(second.GetComponent<Linker>()->setting, 7);
    EXPECT_EQ(second.Child(0)->transform().LocalPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(second.GetComponent<Linker>()->inner, second.Child(0));

    // Removing a copy leaves the template usable.
    s.Remove(copy);
    // Removal waits for the end of a frame, so this is needed for the first copy to be really gone
    // before the third is spawned.
    Frames(s, 1);
    GameObject& third = s.Spawn(*tmpl, nullptr);
    EXPECT_EQ(third.GetComponent<Linker>()->inner, third.Child(0));
}

// The given world position replaces the template's own (1, 2, 0). Checking it from inside Awake
// matters because setup code there may read the position.
TEST_F(TemplateFixture, SpawnAtAWorldPositionIsThereBeforeItWakes) {
    GameObject& copy = s.Spawn(*tmpl, nullptr, {4, -3, 0});
    EXPECT_EQ(copy.transform().Position(), (Vec3{4, -3, 0}));
    EXPECT_EQ(copy.GetComponent<Linker>()->positionAtAwake, (Vec3{4, -3, 0}));
}

TEST_F(TemplateFixture, SpawnedBodyStartsAtTheSpawnPosition) {
    tmpl->AddComponent<Rigidbody>().SetGravityScale(0);
    tmpl->AddComponent<BoxCollider>();
    GameObject& copy = s.Spawn(*tmpl, nullptr, {20, 0, 0});
    // Before any physics step the collider is already where the object is.
    RaycastHit hit = s.physics().Raycast({20, -5}, {0, 1}, 10, Layers::kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &copy);
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-3f);
}

TEST_F(TemplateFixture, SpawnUnderAnInactiveParentWaitsForItsActivation) {
    GameObject& parent = s.CreateObject("Hidden");
    parent.SetActive(false);
    GameObject& copy = s.Spawn(*tmpl, &parent);
    EXPECT_FALSE(copy.ActiveInHierarchy());
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_EQ(j, (Lines{"Root:Awake", "Root:OnEnable", "Eye:Awake", "Eye:OnEnable"}));
}

TEST_F(TemplateFixture, InactivePartOfATemplateStaysInactiveInTheCopy) {
    tmplChild->SetActive(false);
    GameObject& copy = s.Spawn(*tmpl, nullptr);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FALSE(copy.Child(0)->ActiveSelf());
    // The root woke during the spawn, so the journal is not empty; the check has to be narrowed to
    // the eye.
    EXPECT_EQ(Of(j, "Eye"), Lines{});
    copy.Child(0)->SetActive(true);
    EXPECT_EQ(Of(j, "Eye"), (Lines{"Awake", "OnEnable"}));
}

TEST_F(TemplateFixture, SpawningALiveObjectCopiesItToo) {
    GameObject& live = s.Spawn(*tmpl, nullptr);
    // Differs from the template's 7, so a copy holding 3 must have been made from the live object.
    NonNull(live.GetComponent<Linker>()).setting = 3;
    GameObject& copy = s.Spawn(live, nullptr);
    const Linker& copied = NonNull(copy.GetComponent<Linker>());
    EXPECT_EQ(copied.setting, 3);
    EXPECT_EQ(copied.inner, copy.Child(0));
    EXPECT_NE(copied.inner, live.Child(0));
}

// Spawns another template when it wakes, as a block that brings its own creatures does.
class SpawnsOnAwake : public Component {
public:
    NERIVO_COMPONENT(SpawnsOnAwake)
    const GameObject* source = nullptr;  // outside the template
    GameObject* own = nullptr;           // inside it
    GameObject* made = nullptr;
    // Runs a whole second spawn while the first is still waking its copy. The test for null allows
    // the component to be used without a source.
    void Awake() override {
        if (source) made = &scene().Spawn(*source, &gameObject());
    }
    // The field made is left out because it is filled by the copy's own Awake; in the template,
    // which does not wake, it stays null.
    NERIVO_REFERENCES(source, own)
};

TEST_F(TemplateFixture, ASpawnInsideACopysAwakeLeavesBothCopiesRight) {
    GameObject& outerTmpl = s.CreateTemplate("Block");
    GameObject& outerChild = s.CreateObject("Rock", &outerTmpl);
    outerChild.AddComponent<Probe>(&j, "Rock");
    auto& spawner = outerTmpl.AddComponent<SpawnsOnAwake>();
    spawner.source = tmpl;
    spawner.own = &outerChild;
    GameObject& block = s.Spawn(outerTmpl, nullptr);

    const SpawnsOnAwake& copied = NonNull(block.GetComponent<SpawnsOnAwake>());
    ASSERT_NE(copied.made, nullptr);
    EXPECT_EQ(copied.own, block.Child(0));
    // The source is itself a template, but it lies outside the tree being copied, so the reference
    // is kept.
    EXPECT_EQ(copied.source, tmpl);
    const Linker& inner = NonNull(copied.made->GetComponent<Linker>());
    EXPECT_EQ(inner.inner, copied.made->Child(0));
    EXPECT_EQ(inner.outer, outside);
    // Every object of both copies woke, the outer block's rock after the inner spawn.
    EXPECT_EQ(j, (Lines{"Root:Awake", "Root:OnEnable", "Eye:Awake", "Eye:OnEnable", "Rock:Awake",
                        "Rock:OnEnable"}));
    EXPECT_TRUE(block.Child(0)->ActiveInHierarchy());
}

TEST(SceneLifecycle, FindByPathAndTagSkipInactiveAndRemovedObjects) {
    Scene s;
    GameObject& canvas = s.CreateObject("Canvas");
    GameObject& title = s.CreateObject("Title", &canvas);
    title.SetTag("Player");
    EXPECT_EQ(s.Find("Canvas/Title"), &title);
    EXPECT_EQ(s.Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(s.FindWithTag("Player"), &title);
    title.SetActive(false);
    EXPECT_EQ(s.Find("Canvas/Title"), nullptr);
    EXPECT_EQ(s.FindWithTag("Player"), nullptr);
    title.SetActive(true);
    // No frame runs after this call: a marked object disappears from searches at once, and so does
    // its child, although both are destroyed later.
    s.Remove(canvas);
    EXPECT_EQ(s.FindWithTag("Player"), nullptr);
}

}  // namespace
