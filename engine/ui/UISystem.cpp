#include "engine/ui/UISystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// One system per live scene; the scene's hook holds the only strong reference.
std::vector<std::pair<const Scene*, std::weak_ptr<UISystem>>>& Registry() {
    static std::vector<std::pair<const Scene*, std::weak_ptr<UISystem>>> r;
    return r;
}

enum Which { kOnDown, kOnUp, kOnClick, kOnInitializeDrag, kOnBeginDrag, kOnDrag, kOnEndDrag };

// The object's canvas group and mask, found by role (as GetComponent would, without a cast).
const CanvasGroup* GroupOf(const GameObject& o) {
    return static_cast<const CanvasGroup*>(o.FirstOfRole(Component::UiRole::CanvasGroup));
}

bool BlocksNothing(const GameObject& o) {
    const CanvasGroup* g = GroupOf(o);
    return g && g->Enabled() && !g->blocksRaycasts;
}

const RectMask* MaskOf(const GameObject& o) {
    const auto* m = static_cast<const RectMask*>(o.FirstOfRole(Component::UiRole::Mask));
    return m && m->Enabled() ? m : nullptr;
}

const Graphic* AsGraphic(const Component& c) {
    return c.Role() == Component::UiRole::Graphic ? static_cast<const Graphic*>(&c) : nullptr;
}

// Visits the subtree in drawing order; the last graphic containing p wins (it is on top).
void RaycastTree(GameObject& o, Vec2 p, Graphic*& best) {
    if (!o.ActiveInHierarchy() || BlocksNothing(o)) return;
    for (int i = 0; i < o.ComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(&o.ComponentAt(i));
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        const RectTransform* rt = g->Rectangle();
        if (rt && rt->ContainsScreenPoint(p)) best = g;
        break;  // the first graphic of an object speaks for it
    }
    if (MaskOf(o)) {
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt || !rt->ContainsScreenPoint(p)) return;
    }
    for (int i = 0; i < o.ChildCount(); ++i) RaycastTree(*o.Child(i), p, best);
}

void DrawTree(const GameObject& o, DrawList& list, float alpha, float scale) {
    if (!o.ActiveInHierarchy()) return;
    if (const CanvasGroup* g = GroupOf(o); g && g->Enabled()) alpha *= g->alpha;
    if (!(alpha > 0)) return;  // alpha multiplies down: nothing below can show
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (const Graphic* g = AsGraphic(o.ComponentAt(i)); g && g->IsActiveAndEnabled())
            g->Draw(list, alpha, scale);
    const RectTransform* mask = MaskOf(o) ? o.GetComponent<RectTransform>() : nullptr;
    if (mask) list.PushClip(mask->ScreenBounds());
    for (int i = 0; i < o.ChildCount(); ++i) DrawTree(*o.Child(i), list, alpha, scale);
    if (mask) list.PopClip();
}

// Whether an object's name (or its path's end, for "A/B") is the given name.
bool NameMatches(const GameObject& o, std::string_view name) {
    const GameObject* cur = &o;
    while (!name.empty()) {
        if (!cur) return false;
        size_t slash = name.rfind('/');
        std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
        if (cur->Name() != last) return false;
        if (slash == std::string_view::npos) return true;
        name = name.substr(0, slash);
        cur = cur->Parent();
    }
    return false;
}

// Topmost first: children from the last (drawn last, on top), then the object itself. The
// first control of the name that takes input; a name on an object that takes none now (a
// locked button) is passed over for one further down.
GameObject* FindControl(GameObject& o, std::string_view name) {
    if (!o.ActiveInHierarchy() || BlocksNothing(o)) return nullptr;
    for (int i = o.ChildCount() - 1; i >= 0; --i)
        if (GameObject* found = FindControl(*o.Child(i), name)) return found;
    if (!NameMatches(o, name)) return nullptr;
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (auto* p = dynamic_cast<const Pressable*>(&o.ComponentAt(i)); p && p->TakesInput())
            return &o;
    return nullptr;
}

bool IsSelfOrAncestor(const GameObject* candidate, const GameObject& of) {
    for (const GameObject* o = &of; o; o = o->Parent())
        if (o == candidate) return true;
    return false;
}

}  // namespace

UISystem* UISystem::Find(const Scene& scene) {
    for (auto& [s, w] : Registry())
        if (s == &scene)
            if (auto p = w.lock()) return p.get();
    return nullptr;
}

UISystem& UISystem::For(Scene& scene) {
    if (UISystem* found = Find(scene)) return *found;
    auto& r = Registry();
    std::erase_if(r, [](auto& e) { return e.second.expired(); });
    auto system = std::make_shared<UISystem>(scene);
    r.emplace_back(&scene, system);
    std::weak_ptr<UISystem> weak = system;
    scene.input().SetOverControlQuery([weak](Vec2 p) {
        auto s = weak.lock();
        return s && s->IsPointerOverControl(p);
    });
    scene.AddHook(FramePhase::BeginFrame, [system](Scene&) {
        system->UpdateLayout();
        system->ProcessPointer();
    });
    return *system;
}

UISystem::TapTarget UISystem::Locate(Scene& scene, std::string_view name) {
    UISystem* s = Find(scene);
    return s ? s->LocateControl(name) : TapTarget{};
}

std::string UISystem::Refusal(const TapTarget& target, std::string_view name) {
    const std::string n(name);
    switch (target.status) {
        case TapTarget::Status::kReachable:
            return {};
        case TapTarget::Status::kOffScreen:
            return n + " is off the screen";
        case TapTarget::Status::kCovered:
            return n + " is covered by " + target.coveredBy;
        case TapTarget::Status::kMissing:
            break;
    }
    return "no control named " + n;
}

UISystem::UISystem(Scene& scene) : scene_(&scene) {
    overlayId_ = ScreenOverlay::Add(
        scene, 0, [this](DrawList& list, Vec2 screenSize) { Draw(list, screenSize); });
}

UISystem::~UISystem() {
    ScreenOverlay::Remove(overlayId_);
}

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
    canvases_.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

const std::vector<Canvas*>& UISystem::Ordered() {
    // Sorting orders may change at any time; sorting a few canvases each time is cheap. An
    // insertion sort is stable and, unlike std::stable_sort, needs no buffer.
    ordered_.assign(canvases_.begin(), canvases_.end());
    for (size_t a = 1; a < ordered_.size(); ++a)
        for (size_t k = a; k > 0 && ordered_[k - 1]->sortingOrder > ordered_[k]->sortingOrder; --k)
            std::swap(ordered_[k - 1], ordered_[k]);
    return ordered_;
}

void UISystem::UpdateLayout() {
    for (Canvas* c : Ordered()) c->UpdateLayout();
}

Graphic* UISystem::Raycast(Vec2 screen) {
    Graphic* best = nullptr;
    const auto& order = Ordered();
    // From the top canvas down; within a canvas the last hit in drawing order is on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        RaycastTree((*it)->gameObject(), screen, best);
        if (best) return best;
    }
    return nullptr;
}

bool UISystem::IsPointerOverControl(Vec2 screen) {
    UpdateLayout();  // objects shown since the frame began are laid out too
    return Raycast(screen) != nullptr;
}

UISystem::TapTarget UISystem::LocateControl(std::string_view name) {
    TapTarget target;
    if (name.empty()) return target;
    UpdateLayout();
    GameObject* control = nullptr;
    const auto& order = Ordered();
    for (size_t k = order.size(); k-- > 0 && !control;)
        control = FindControl(order[k]->gameObject(), name);
    const RectTransform* rt = control ? control->GetComponent<RectTransform>() : nullptr;
    if (!rt) return target;
    target.point = rt->ScreenBounds().Center();
    const Vec2 screen = scene_->ScreenSize();
    if (!(target.point.x >= 0 && target.point.x < screen.x && target.point.y >= 0 &&
          target.point.y < screen.y)) {
        target.status = TapTarget::Status::kOffScreen;
        return target;
    }
    // The tap reaches the control when the handler the UI would pick for it is the control.
    Graphic* hit = Raycast(target.point);
    if (!hit) return target;  // nothing of it catches the pointer: it takes no taps
    GameObject& over = hit->gameObject();
    for (uint32_t kind : {PointerHandler::kClick, PointerHandler::kDown})
        if (HandlerObject(over, kind) == control) {
            target.status = TapTarget::Status::kReachable;
            return target;
        }
    GameObject* other = HandlerObject(over, PointerHandler::kClick);
    if (!other) other = HandlerObject(over, PointerHandler::kDown);
    if (!other) other = &over;
    // Named with its parent ("ConfirmDialog/Panel"): a bare "Panel" or "Dim" says little.
    target.status = TapTarget::Status::kCovered;
    const GameObject* parent = other->Parent();
    target.coveredBy = parent && !parent->GetComponent<Canvas>()
                           ? parent->Name() + "/" + other->Name()
                           : other->Name();
    return target;
}

void UISystem::OnGraphicDisabled(const Graphic* g) {
    if (press_.hit == g) ResetPress();
}

void UISystem::ResetPress() {
    press_ = {};
    ++pressSerial_;
}

bool UISystem::Valid(const GameObject* handler) const {
    // The pressed graphic is alive (its disabling resets the press), and a handler is only
    // touched while it is still the graphic's object or above it.
    return press_.hit && handler && IsSelfOrAncestor(handler, press_.hit->gameObject());
}

GameObject* UISystem::HandlerObject(GameObject& from, uint32_t kind) const {
    for (GameObject* o = &from; o; o = o->Parent()) {
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            auto* h = dynamic_cast<PointerHandler*>(&c);
            if (h && c.IsActiveAndEnabled() && (h->HandledPointerEvents() & kind)) return o;
        }
        if (o->GetComponent<Canvas>()) break;  // events stay inside their canvas
    }
    return nullptr;
}

bool UISystem::Send(GameObject* object, uint32_t kind, const PointerEvent& e, int which) {
    if (!Valid(object)) return press_.hit != nullptr;
    const uint32_t serial = pressSerial_;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        auto* h = dynamic_cast<PointerHandler*>(&c);
        if (!h || !c.IsActiveAndEnabled() || !(h->HandledPointerEvents() & kind)) continue;
        switch (which) {
            case kOnDown:
                h->OnPointerDown(e);
                break;
            case kOnUp:
                h->OnPointerUp(e);
                break;
            case kOnClick:
                h->OnPointerClick(e);
                break;
            case kOnInitializeDrag:
                h->OnInitializeDrag(e);
                break;
            case kOnBeginDrag:
                h->OnBeginDrag(e);
                break;
            case kOnDrag:
                h->OnDrag(e);
                break;
            case kOnEndDrag:
                h->OnEndDrag(e);
                break;
        }
        if (pressSerial_ != serial) return false;
    }
    return true;
}

void UISystem::ProcessPointer() {
    Input& in = scene_->input();
    if (in.GetPointerDown()) {
        if (press_.down) ReleaseAt(in.ReleasePosition());  // a release this frame came first
        PressAt(in.PressPosition());
    }
    if (!press_.down) return;
    MoveTo(in.PointerPosition());
    if (!in.GetPointer()) ReleaseAt(in.PointerPosition());
}

void UISystem::PressAt(Vec2 p) {
    ResetPress();
    press_.down = true;
    press_.pressPosition = press_.lastPosition = p;
    Graphic* hit = Raycast(p);
    if (!hit) return;
    press_.hit = hit;
    GameObject& o = hit->gameObject();
    press_.clickObject = HandlerObject(o, PointerHandler::kClick);
    press_.dragObject = HandlerObject(o, PointerHandler::kDrag);
    press_.pressObject = HandlerObject(o, PointerHandler::kDown);
    if (!press_.pressObject) press_.pressObject = press_.clickObject;
    if (!Send(press_.dragObject, PointerHandler::kDrag, {p, p, {}}, kOnInitializeDrag)) return;
    Send(press_.pressObject, PointerHandler::kDown, {p, p, {}}, kOnDown);
}

void UISystem::MoveTo(Vec2 p) {
    if (p == press_.lastPosition || !press_.hit) return;
    PointerEvent e{p, press_.pressPosition, p - press_.lastPosition};
    press_.lastPosition = p;
    if (!Valid(press_.dragObject)) return;
    if (!press_.dragging) {
        if (Vec2::Distance(p, press_.pressPosition) < kDragThreshold) return;
        press_.dragging = true;
        if (!Send(press_.dragObject, PointerHandler::kDrag, e, kOnBeginDrag)) return;
        // A drag takes the press from a different object: it gets its release now and no click.
        if (press_.pressObject != press_.dragObject) {
            GameObject* pressed = press_.pressObject;
            press_.pressObject = nullptr;
            press_.eligibleForClick = false;
            if (!Send(pressed, PointerHandler::kUp, e, kOnUp)) return;
        }
    }
    Send(press_.dragObject, PointerHandler::kDrag, e, kOnDrag);
}

void UISystem::ReleaseAt(Vec2 p) {
    if (press_.hit) {
        PointerEvent e{p, press_.pressPosition, p - press_.lastPosition};
        Press held = press_;
        bool alive = Send(held.pressObject, PointerHandler::kUp, e, kOnUp);
        if (alive && held.eligibleForClick && held.clickObject) {
            Graphic* over = Raycast(p);
            GameObject* overClick =
                over ? HandlerObject(over->gameObject(), PointerHandler::kClick) : nullptr;
            if (overClick == held.clickObject)
                alive = Send(held.clickObject, PointerHandler::kClick, e, kOnClick);
        }
        if (alive && held.dragging) Send(held.dragObject, PointerHandler::kDrag, e, kOnEndDrag);
    }
    ResetPress();
}

void UISystem::Draw(DrawList& list, Vec2) {
    UpdateLayout();
    for (Canvas* c : Ordered()) DrawTree(c->gameObject(), list, 1, c->ScaleFactor());
    // A screen shown for the first time would open the faces of all its texts in one frame:
    // they are opened one a frame from the start instead, while the splash shows; not in the
    // first frame, which only has to reach the screen soon.
    if (!firstDrawDone_)
        firstDrawDone_ = true;
    else if (!facesPrepared_)
        facesPrepared_ = !PrepareOneFace();
    else if (!glyphsPrepared_)
        glyphsPrepared_ = !PrepareSomeGlyphs();
}

bool UISystem::PrepareOneFace() {
    struct Walk {
        static bool Tree(const GameObject& o, float scale) {
            for (int i = 0; i < o.ComponentCount(); ++i)
                if (const auto* t = dynamic_cast<const Text*>(&o.ComponentAt(i));
                    t && t->PrepareFace(scale))
                    return true;
            for (int i = 0; i < o.ChildCount(); ++i)
                if (Tree(*o.Child(i), scale)) return true;
            return false;
        }
    };
    for (Canvas* c : Ordered())
        if (Walk::Tree(c->gameObject(), c->ScaleFactor())) return true;
    return false;
}

bool UISystem::PrepareSomeGlyphs() {
    // Loading a glyph (or a kerning pair) costs some tens of microseconds: a dozen a frame
    // stays far below a frame's budget, and all the texts of the game are ready within the
    // splash's few seconds.
    constexpr int kGlyphsPerFrame = 12;
    struct Walk {
        static bool Tree(const GameObject& o, float scale, int& budget) {
            for (int i = 0; i < o.ComponentCount(); ++i)
                if (const Graphic* g = AsGraphic(o.ComponentAt(i));
                    g && !g->PrepareAhead(scale, budget))
                    return true;
            for (int i = 0; i < o.ChildCount(); ++i)
                if (Tree(*o.Child(i), scale, budget)) return true;
            return false;
        }
    };
    int budget = kGlyphsPerFrame;
    for (Canvas* c : Ordered())
        if (Walk::Tree(c->gameObject(), c->ScaleFactor(), budget)) return true;
    return false;
}

}  // namespace engine::ui
