/*
 * Gives a button a locked look and an answer to taps while it is not interactable. LateUpdate
 * compares the button's state with the look last applied and calls Apply on a change, so no one
 * has to report it. Clicks are claimed only while locked; one starts a shake that LateUpdate plays
 * on unscaled time.
 */
#include "ui/LockedControl.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "ui/UIKit.h"
#include "ui/UIPictures.h"

LockedControl& LockedControl::Attach(engine::Scene& scene, engine::ui::Button& button,
                                     engine::GameObject* padlock) {
    engine::GameObject& o = button.gameObject();
    auto& lock = o.AddComponent<LockedControl>();
    lock.button = &button;
    if (!padlock) {
        padlock = &UIKit::Rect(scene, o, "Lock", {{1, 1}, {-26, -26}, {64, 64}});
        UIKit::AddImage(*padlock, UIPictures::kIconLock, UIKit::kAmber);
    }
    lock.padlock = padlock;
    for (const char* part : {"Icon", "Label"})
        if (engine::GameObject* p = o.Find(part))
            if (auto* g = p->GetComponent<engine::ui::Graphic>()) lock.faded.push_back(g);
    return lock;
}

bool LockedControl::IsLocked() const {
    return button && !button->interactable;
}

// Climbs from this object to the root; one enabled group that is not interactable is enough to
// refuse.
bool LockedControl::GroupsAllow() const {
    for (const engine::GameObject* o = &gameObject(); o; o = o->Parent())
        if (const auto* g = o->GetComponent<engine::ui::CanvasGroup>();
            g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

uint32_t LockedControl::HandledPointerEvents() const {
    return IsLocked() ? static_cast<uint32_t>(kClick) : 0u;
}

bool LockedControl::TakesInput() const {
    return IsLocked() && GroupsAllow() && IsActiveAndEnabled();
}

void LockedControl::OnPointerClick(const engine::ui::PointerEvent&) {
    if (!IsLocked() || !GroupsAllow()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->UICancelAudio();
    auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rt) return;
    // Stored only when no shake is running; a second tap would otherwise take a shifted place for
    // home.
    if (shakeLeft_ <= 0) home_ = rt->anchoredPosition;
    shakeLeft_ = kShakeSeconds;
}

void LockedControl::Awake() {
    // Runs parallel to faded, with 1 for a null entry so the indices still match.
    for (engine::ui::Graphic* g : faded) alphas_.push_back(g ? g->GetColor().a : 1.f);
    Apply(IsLocked());
}

void LockedControl::LateUpdate() {
    const bool locked = IsLocked();
    // applied_ forces the first pass, when shown_ may already equal the state.
    if (!applied_ || locked != shown_) Apply(locked);
    // A news mark never shows on a locked item, whoever turns it on.
    if (locked && newsMark && newsMark->ActiveSelf()) newsMark->SetActive(false);
    if (shakeLeft_ <= 0) return;
    auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    shakeLeft_ -= scene().clock().UnscaledDeltaTime();
    if (!rt) return;
    if (shakeLeft_ <= 0) {
        shakeLeft_ = 0;
        rt->SetAnchoredPosition(home_);
        return;
    }
    // A sine that dies away: quick, small and back exactly where it was.
    const float t = 1 - shakeLeft_ / kShakeSeconds;
    // With 3 turns the first peak comes at t = 1/12: 14 * 11/12, about 12.8 units.
    const float x =
        std::sin(t * kShakeTurns * 2 * std::numbers::pi_v<float>) * (1 - t) * kShakeDistance;
    rt->SetAnchoredPosition({home_.x + x, home_.y});
}

void LockedControl::Apply(bool locked) {
    applied_ = true;
    shown_ = locked;
    if (padlock) padlock->SetActive(locked);
    for (size_t i = 0; i < faded.size() && i < alphas_.size(); ++i)
        if (faded[i]) {
            engine::Color c = faded[i]->GetColor();
            // Worked out from the stored alpha, so repeated calls do not fade further: 0.5 becomes
            // 0.3 and returns to 0.5.
            c.a = alphas_[i] * (locked ? kFadedAlpha : 1.f);
            faded[i]->SetColor(c);
        }
    // Unlocking in mid-shake must restore the position here, since LateUpdate stops moving the
    // button once shakeLeft_ is 0.
    if (!locked && shakeLeft_ > 0) {
        shakeLeft_ = 0;
        if (auto* rt = gameObject().GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition(home_);
    }
}
