#include "engine/scene/Scene.h"

#include <algorithm>
#include <typeinfo>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Component::IsActiveAndEnabled without a call: the frame's loops ask it of every component.
bool Scene::Live(const Component& c) {
    const GameObject* o = c.owner_;
    return c.enabled_ && !c.destroyed_ && o && o->activeInHierarchy_ && !o->template_;
}

struct Scene::SpawnScratch {
    CloneMap map;
    std::vector<GameObject*> made;
};

Scene::Scene()
    : scheduler_(clock_),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      input_(std::make_unique<Input>()) {
    objects_.reserve(256);
    live_.reserve(1024);
    pendingStart_.reserve(256);
    removals_.reserve(64);
    removalBatch_.reserve(64);
    removeStack_.reserve(64);
}

Scene::~Scene() {
    Clear();
}

void Scene::Clear() {
    for (auto& o : objects_)
        if (!o->Parent() && !o->pendingRemoval_) Remove(*o);
    ProcessRemovals();
    objects_.clear();
    pools_.clear();
}

GameObject& Scene::CreateObject(std::string_view name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::string(name)));
    GameObject& o = *objects_.back();
    if (parent) {
        o.template_ = parent->template_;
        o.transform_.SetParent(&parent->transform_, false);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return o;
}

GameObject& Scene::CreateTemplate(std::string_view name) {
    GameObject& o = CreateObject(name, nullptr);
    o.template_ = true;
    o.activeInHierarchy_ = false;
    return o;
}

std::vector<GameObject*> Scene::Templates() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o->template_ && !o->Parent() && !o->pendingRemoval_) roots.push_back(o.get());
    return roots;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->Parent() && !o->pendingRemoval_) roots.push_back(o.get());
    return roots;
}

GameObject& Scene::CopyTree(const GameObject& src, GameObject* parent, CloneMap& map,
                            std::vector<GameObject*>& made) {
    GameObject* reused = TakeSpare(src);
    GameObject& o = reused ? *reused : CreateObject(src.name_, nullptr);
    o.sourcePool_ = src.template_ ? src.poolId_ : 0;
    o.tag_ = src.tag_;
    o.layer_ = src.layer_;
    o.activeSelf_ = src.activeSelf_;
    o.transform_.localPosition_ = src.transform_.localPosition_;
    o.transform_.localEuler_ = src.transform_.localEuler_;
    o.transform_.localScale_ = src.transform_.localScale_;
    if (parent) o.transform_.SetParent(&parent->transform_, false);
    o.transform_.MarkDirty();
    map.Add(&src, &o);
    map.Add(&src.transform_, &o.transform_);
    made.push_back(&o);
    o.transform_.children_.reserve(src.transform_.children_.size());
    if (reused) {
        // Revive matched the components one for one with the template object's live ones.
        size_t k = 0;
        for (auto& c : src.components_)
            if (!c->destroyed_) map.Add(c.get(), o.components_[k++].get());
    } else {
        if (o.sourcePool_ != 0)
            if (SparePool* pool = PoolOf(o.sourcePool_)) ++pool->copies;
        o.components_.reserve(src.components_.size());
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> copy = c->Clone();
            copy->owner_ = &o;
            copy->MakeRoom(*c);
            map.Add(c.get(), copy.get());
            o.Attach(std::move(copy));
        }
    }
    for (int i = 0; i < src.ChildCount(); ++i) CopyTree(*src.Child(i), &o, map, made);
    return o;
}

namespace {
constexpr size_t kSparesAhead = 2;
// Objects made ahead in a frame: a block of some sixty objects takes a few frames.
constexpr int kObjectsAheadPerFrame = 24;
}  // namespace

void Scene::ReuseRemovedCopies(GameObject& templateRoot) {
    if (!templateRoot.template_) return;
    std::vector<GameObject*> stack{&templateRoot};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->poolId_ == 0) {
            o->poolId_ = nextPoolId_++;
            pools_.push_back({o->poolId_, o, {}});
            // Room for the usual copies at once, so that keeping the first ones allocates
            // nothing in play.
            pools_.back().spares.reserve(kSparesAhead);
        }
        for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
}

void Scene::KeepCopiesAhead(GameObject& templateRoot, int copies) {
    if (!templateRoot.template_ || copies <= 0) return;
    ReuseRemovedCopies(templateRoot);
    std::vector<GameObject*> stack{&templateRoot};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (SparePool* p = PoolOf(o->poolId_); p && copies > p->wanted) {
            p->wanted = copies;
            // Room to keep every one of them at once.
            p->spares.reserve(static_cast<size_t>(copies));
            aheadPending_ = true;
        }
        for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
}

std::unique_ptr<GameObject> Scene::MakeSpare(const GameObject& src) {
    auto o = std::make_unique<GameObject>(*this, src.name_);
    // As a removed copy is kept: out of the scene, its components gone, its texts and lists
    // grown as a live copy's would be.
    o->tag_ = src.tag_;
    o->sourcePool_ = src.poolId_;
    o->activeInHierarchy_ = false;
    o->pendingRemoval_ = true;
    o->transform_.children_.reserve(src.transform_.children_.size());
    o->components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        copy->owner_ = o.get();
        copy->destroyed_ = true;
        copy->MakeRoom(*c);
        o->components_.push_back(std::move(copy));
    }
    return o;
}

void Scene::MakeCopiesAhead() {
    if (!copyReuse_) return;
    int budget = kObjectsAheadPerFrame;
    size_t objects = 0, components = 0, renderers = 0;
    for (SparePool& p : pools_) {
        if (p.original->pendingRemoval_) continue;
        while (p.copies < p.wanted) {
            if (budget-- == 0) return;
            p.spares.push_back(MakeSpare(*p.original));
            ++p.copies;
        }
        const auto wanted = static_cast<size_t>(p.wanted);
        objects += wanted;
        for (auto& c : p.original->components_) {
            components += wanted;
            if (dynamic_cast<const Renderer*>(c.get())) renderers += wanted;
        }
    }
    aheadPending_ = false;
    // Room in the scene's lists for every copy asked for, live at once.
    objects_.reserve(objects_.size() + objects);
    live_.reserve(live_.size() + components);
    renderers_.reserve(renderers_.size() + renderers);
}

void Scene::CopyFreed(std::uint64_t pool) {
    if (SparePool* p = PoolOf(pool)) --p->copies;
}

void Scene::SetCopyReuse(bool on) {
    copyReuse_ = on;
    if (on) aheadPending_ = true;  // whatever is wanted ahead and missing is made again
    if (!on)
        for (SparePool& p : pools_) {
            p.copies -= static_cast<int>(p.spares.size());
            p.spares.clear();
        }
}

int Scene::SpareCount() const {
    size_t n = 0;
    for (const SparePool& p : pools_) n += p.spares.size();
    return static_cast<int>(n);
}

Scene::SparePool* Scene::PoolOf(std::uint64_t id) {
    // Pools are added with rising ids and never reordered.
    auto it = std::lower_bound(pools_.begin(), pools_.end(), id,
                               [](const SparePool& p, std::uint64_t k) { return p.id < k; });
    return it == pools_.end() || it->id != id ? nullptr : &*it;
}

void Scene::DropPool(std::uint64_t id) {
    if (SparePool* p = PoolOf(id)) pools_.erase(pools_.begin() + (p - pools_.data()));
}

GameObject* Scene::TakeSpare(const GameObject& src) {
    if (!copyReuse_ || src.poolId_ == 0 || !src.template_) return nullptr;
    SparePool* pool = PoolOf(src.poolId_);
    while (pool && !pool->spares.empty()) {
        std::unique_ptr<GameObject> spare = std::move(pool->spares.back());
        pool->spares.pop_back();
        if (!Revive(*spare, src)) {  // no longer its template's shape: freed
            --pool->copies;
            continue;
        }
        objects_.push_back(std::move(spare));
        ++reusedCount_;
        return objects_.back().get();
    }
    return nullptr;
}

bool Scene::Matches(const GameObject& o, const GameObject& src) {
    // Its components must be the template object's live ones, class for class and in order.
    size_t k = 0;
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        if (k >= o.components_.size() || typeid(*o.components_[k]) != typeid(*c)) return false;
        ++k;
    }
    return k == o.components_.size() && !o.transform_.parent_ && o.transform_.children_.empty();
}

bool Scene::Revive(GameObject& o, const GameObject& src) {
    if (!Matches(o, src)) return false;
    // What the scene's removal left set goes back to a new object's values; the rest the
    // copy itself sets from its template.
    o.name_ = src.name_;
    o.activeInHierarchy_ = true;
    o.template_ = false;
    o.pendingRemoval_ = false;
    o.poolId_ = 0;
    o.visibleRenderers = 0;
    o.transform_.MarkDirty();  // its cached matrices are those of its last life
    for (size_t k = 0; auto& c : src.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component>& slot = o.components_[k++];
        if (!slot->AssignFrom(*c)) {
            slot = c->Clone();
            slot->owner_ = &o;
            slot->MakeRoom(*c);
        }
        Component& r = *slot;
        r.awoken_ = r.started_ = r.enabledCalled_ = r.destroyed_ = false;
        r.noCollisionStay_ = r.noTriggerStay_ = false;
    }
    return true;
}

bool Scene::Park(std::unique_ptr<GameObject>& o) {
    if (!copyReuse_ || o->sourcePool_ == 0 || o->poolId_ != 0) return false;
    SparePool* pool = PoolOf(o->sourcePool_);
    // One that no longer matches its template object (a component added) is freed now.
    if (!pool || pool->original->pendingRemoval_ || !Matches(*o, *pool->original)) return false;
    pool->spares.push_back(std::move(o));
    return true;
}

GameObject& Scene::Spawn(const GameObject& source, GameObject* parent) {
    return SpawnAt(source, parent, nullptr);
}

GameObject& Scene::Spawn(const GameObject& source, GameObject* parent, Vec3 worldPosition) {
    return SpawnAt(source, parent, &worldPosition);
}

GameObject& Scene::SpawnAt(const GameObject& source, GameObject* parent,
                           const Vec3* worldPosition) {
    // A spawn's Awake may spawn again: each depth keeps scratch lists of its own, kept from
    // spawn to spawn so that they stop allocating once grown.
    if (spawnDepth_ == spawnScratch_.size())
        spawnScratch_.push_back(std::make_unique<SpawnScratch>());
    SpawnScratch& scratch = *spawnScratch_[spawnDepth_];
    struct Depth {
        size_t& depth;
        explicit Depth(size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(spawnDepth_);
    CloneMap& map = scratch.map;
    std::vector<GameObject*>& made = scratch.made;
    map.Clear();
    made.clear();
    bool wasSpawning = spawning_;
    spawning_ = true;
    GameObject& root = CopyTree(source, nullptr, map, made);
    map.Seal();
    CloneMap::Remapper remap(map);
    for (GameObject* o : made)
        for (auto& c : o->components_) c->VisitReferences(remap);
    if (parent) root.transform_.SetParent(&parent->transform_, false);
    // Placed before anything wakes, so Awake and the physics bodies start where it is.
    if (worldPosition) root.transform_.SetPosition(*worldPosition);
    spawning_ = wasSpawning;
    // Work out activity top-down, then wake each object's components in order.
    bool parentActive = parent ? parent->activeInHierarchy_ && !parent->template_ : true;
    for (GameObject* o : made) {
        GameObject* p = o->Parent();
        o->activeInHierarchy_ =
            o->activeSelf_ && (p == parent || !p ? parentActive : p->activeInHierarchy_);
        o->template_ = parent && parent->template_;
    }
    if (!spawning_)
        for (GameObject* o : made)
            if (o->activeInHierarchy_ && !o->template_) OnActivated(*o);
    return root;
}

void Scene::BeginBuild() {
    spawning_ = true;
}

void Scene::EndBuild() {
    if (!spawning_) return;
    spawning_ = false;
    // Index loop: an Awake may create objects (they wake at once, the build being over).
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.activeInHierarchy_ && !o.template_ && !o.pendingRemoval_) OnActivated(o);
    }
}

void Scene::Remove(GameObject& object, float delay) {
    if (object.pendingRemoval_) return;
    if (delay > 0) {
        delayedRemovals_.push_back({&object, clock_.Time() + delay});
        return;
    }
    // Mark the subtree; the removal itself happens at the end of the frame.
    std::vector<GameObject*>& stack = removeStack_;
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->pendingRemoval_ = true;
        for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
    removals_.push_back(&object);
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->Parent() || !o->activeInHierarchy_ || o->template_ || o->name_ != head) continue;
        if (slash == std::string_view::npos) return o.get();
        GameObject* f = o->Find(path.substr(slash + 1));
        if (f && f->activeInHierarchy_) return f;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->template_ && !o->pendingRemoval_ && o->tag_ == tag)
            return o.get();
    return nullptr;
}

void Scene::SetScreenSize(int width, int height) {
    screenSize_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

const std::vector<Camera*>& Scene::Cameras() const {
    // Insertion sort: stable, allocation-free, and a no-op pass when nothing changed.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t k = i; k > 0 && cameras_[k]->depth < cameras_[k - 1]->depth; --k)
            std::swap(cameras_[k], cameras_[k - 1]);
    return cameras_;
}

Camera* Scene::MainCamera() const {
    const std::vector<Camera*>& cams = Cameras();
    for (Camera* c : cams)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

void Scene::RegisterCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void Scene::UnregisterCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

void Scene::RegisterRenderer(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
        renderers_.push_back(r);
}

void Scene::UnregisterRenderer(Renderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it == renderers_.end()) return;
    renderers_.erase(it);
    if (r->visible_) {
        r->visible_ = false;
        GameObject& o = r->gameObject();
        if (--o.visibleRenderers == 0 && o.activeInHierarchy_ && !o.pendingRemoval_)
            for (size_t i = 0; i < o.components_.size(); ++i)
                if (o.components_[i]->IsActiveAndEnabled()) o.components_[i]->OnBecameInvisible();
    }
}

int Scene::AddHook(FramePhase phase, Hook hook) {
    hooks_.push_back(std::make_unique<HookEntry>(HookEntry{nextHookId_, phase, std::move(hook)}));
    return nextHookId_++;
}

void Scene::RemoveHook(int id) {
    for (auto& h : hooks_)
        if (h && h->id == id) h->id = 0;  // dropped after the running pass, if one runs
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->id == 0; });
}

void Scene::RunHooks(FramePhase phase) {
    ++hookDepth_;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        HookEntry* h = hooks_[i].get();
        if (h->id != 0 && h->phase == phase) h->fn(*this);
    }
    if (--hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->id == 0; });
}

void Scene::SetApplicationPaused(bool paused) {
    pauseEvent_ = paused ? 1 : 0;
}
void Scene::SetApplicationFocus(bool focused) {
    focusEvent_ = focused ? 1 : 0;
}

void Scene::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    live_.push_back(&c);
    c.Awake();
}

void Scene::EnableComponent(Component& c) {
    if (c.enabledCalled_ || !c.awoken_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    if (auto* cam = dynamic_cast<Camera*>(&c)) RegisterCamera(cam);
    if (auto* r = dynamic_cast<Renderer*>(&c)) RegisterRenderer(r);
    c.OnEnable();
    if (!c.started_ &&
        std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end())
        pendingStart_.push_back(&c);
}

void Scene::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
    if (auto* cam = dynamic_cast<Camera*>(&c)) UnregisterCamera(cam);
    if (auto* r = dynamic_cast<Renderer*>(&c)) UnregisterRenderer(r);
}

void Scene::OnActivated(GameObject& o) {
    // While the scene is being assembled nothing wakes: EndBuild wakes every active object in
    // creation order, so an object switched on again by its builder still wakes after the
    // objects made before it.
    if (o.template_ || spawning_) return;
    // Index loops throughout: a callback may add components.
    for (size_t i = 0; i < o.components_.size(); ++i) Wake(*o.components_[i]);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabled_ && o.activeInHierarchy_) EnableComponent(c);
    }
}

void Scene::OnDeactivated(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        DisableComponent(c);
        scheduler_.StopAll(&c);  // routines end with their object's activity
    }
}

void Scene::RunStarts() {
    // Components woken by a Start are started in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->started_ || c->destroyed_; }),
                        pendingStart_.end());
}

void Scene::DeliverAppEvents() {
    if (pauseEvent_ < 0 && focusEvent_ < 0) return;
    int pause = pauseEvent_, focus = focusEvent_;
    pauseEvent_ = focusEvent_ = -1;
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->IsActiveAndEnabled()) continue;
        if (focus >= 0) c->OnApplicationFocus(focus == 1);
        if (pause >= 0) c->OnApplicationPause(pause == 1);
    }
}

void Scene::UpdateVisibility() {
    // Each camera's view is worked out once for every renderer. A callback below that adds or
    // removes a camera leaves the list apart from the views: that camera is asked directly.
    cameraViews_.clear();
    for (Camera* cam : cameras_) cameraViews_.emplace_back(*cam);
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        GameObject& o = r->gameObject();
        bool now = false;
        Bounds b = r->WorldBounds();
        for (size_t k = 0; k < cameras_.size(); ++k) {
            const Camera* cam = cameras_[k];
            if (cam->CullsLayer(o.layer_)) continue;
            const bool sees = k < cameraViews_.size() && cameraViews_[k].Of() == cam
                                  ? cameraViews_[k].Sees(b)
                                  : cam->Sees(b);
            if (sees) {
                now = true;
                break;
            }
        }
        if (now == r->visible_) continue;
        r->visible_ = now;
        int before = o.visibleRenderers;
        o.visibleRenderers += now ? 1 : -1;
        bool enter = before == 0 && o.visibleRenderers == 1;
        bool leave = before == 1 && o.visibleRenderers == 0;
        if (!enter && !leave) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (!c.IsActiveAndEnabled()) continue;
            if (enter)
                c.OnBecameVisible();
            else
                c.OnBecameInvisible();
        }
    }
}

void Scene::DestroyTree(GameObject& o) {
    // Children made or moved under o after Remove marked the subtree go with it too.
    o.pendingRemoval_ = true;
    for (int i = 0; i < o.ChildCount(); ++i) DestroyTree(*o.Child(i));
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        DisableComponent(c);
        if (c.awoken_) c.OnDestroy();
        c.destroyed_ = true;
        scheduler_.Forget(&c);
    }
}

void Scene::ProcessRemovals() {
    // Delayed removals that fell due.
    for (size_t i = 0; i < delayedRemovals_.size(); ++i)
        if (delayedRemovals_[i].due <= clock_.Time()) {
            Remove(*delayedRemovals_[i].object);
            delayedRemovals_[i].object = nullptr;
        }
    std::erase_if(delayedRemovals_, [](const DelayedRemoval& d) { return !d.object; });
    if (removals_.empty()) return;  // the usual frame: nothing to sweep

    // OnDestroy may remove more objects; a bounded number of passes takes those too.
    for (int pass = 0; pass < 16 && !removals_.empty(); ++pass) {
        // Swapped with a kept list, so neither allocates once grown.
        std::vector<GameObject*>& batch = removalBatch_;
        batch.clear();
        batch.swap(removals_);
        for (GameObject* o : batch) DestroyTree(*o);
        for (GameObject* o : batch) o->transform_.SetParent(nullptr, false);
        batch.clear();
    }
    std::erase_if(delayedRemovals_,
                  [](const DelayedRemoval& d) { return d.object->pendingRemoval_; });
    std::erase_if(live_, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    auto dead = [](const std::unique_ptr<GameObject>& o) {
        if (!o->pendingRemoval_) return false;
        for (auto& c : o->components_)
            if (!c->destroyed_) return false;  // still waiting for its pass
        return true;
    };
    // Unlink every dead object before freeing any: a child may come before its parent in
    // objects_ (it was moved under a newer object), and a freed child must not stay listed.
    for (auto& o : objects_) {
        if (!dead(o)) continue;
        o->transform_.SetParent(nullptr, false);
        while (o->transform_.ChildCount() > 0) o->transform_.Child(0)->SetParent(nullptr, false);
    }
    // The living keep their order; the dead are freed or kept for reuse, in list order.
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        std::unique_ptr<GameObject>& o = objects_[i];
        if (!dead(o)) {
            if (kept != i) objects_[kept] = std::move(o);
            ++kept;
            continue;
        }
        if (o->poolId_ != 0) DropPool(o->poolId_);  // a template object going: its copies too
        if (Park(o)) continue;
        if (o->sourcePool_ != 0) CopyFreed(o->sourcePool_);
        o.reset();
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
}

void Scene::Frame(float realDelta) {
    clock_.BeginFrame(realDelta);
    DeliverAppEvents();
    RunHooks(FramePhase::BeginFrame);
    RunStarts();

    while (clock_.StepDue()) {
        clock_.BeginFixedStep();
        for (size_t i = 0, n = live_.size(); i < n; ++i) {
            Component* c = live_[i];
            if (c->started_ && Live(*c)) c->FixedUpdate();
        }
        physics_->Step(clock_.DeltaTime());  // the length the step began with
        clock_.EndFixedStep();
    }

    RunStarts();
    for (size_t i = 0, n = live_.size(); i < n; ++i) {
        Component* c = live_[i];
        if (c->started_ && Live(*c)) c->Update();
    }
    scheduler_.RunCalls();
    scheduler_.RunRoutines();
    RunHooks(FramePhase::AfterUpdate);
    for (size_t i = 0, n = live_.size(); i < n; ++i) {
        Component* c = live_[i];
        if (c->started_ && Live(*c)) c->LateUpdate();
    }
    UpdateVisibility();
    RunHooks(FramePhase::AfterLateUpdate);
    RunHooks(FramePhase::Render);
    scheduler_.RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    ProcessRemovals();
    input_->EndFrame();
    // Never in the first frame: it is shown as soon as it can be.
    if (++frames_ > 1 && aheadPending_) MakeCopiesAhead();
}

}  // namespace engine
