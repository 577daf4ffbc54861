/*
 * Passes a component's requests on through its owning object: enabling goes to the scene, delayed
 * calls and routines to the scene's scheduler, filed under this component. Operations called by
 * name are looked up in the table that Messages() returns. owner_ is null until GameObject::Attach
 * sets it, so scheduling and routines need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WiringFault.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->GetScene();
}
const Clock& Component::clock() const {
    return owner_->GetScene().clock();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored at this point, so a component that is not yet awake keeps the
    // choice, and Attach reads it after waking the component.
    if (!owner_ || owner_->IsTemplate() || !awoken_ || destroyed_) return;
    // Turning on reaches the scene only while the object is active; turning off is passed on in
    // either case.
    if (on && owner_->ActiveInHierarchy())
        scene().EnableComponent(*this);
    else if (!on)
        scene().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && !owner_->IsTemplate() &&
           !destroyed_;
}

bool Component::OnMessage(std::string_view name) {
    // The first entry with the name wins; a later duplicate in the table is not called.
    for (const MessageEntry& e : Messages())
        if (e.name == name) {
            e.call(*this, name);
            return true;
        }
    return false;
}

bool Component::AnswersMessage(std::string_view name) const {
    for (const MessageEntry& e : Messages())
        if (e.name == name) return true;
    return false;
}

void Component::Invoke(std::string_view name, float delay) {
    // Checked when the call is requested, so a misspelt name is reported here and not after the
    // delay.
    if (!AnswersMessage(name)) ReportUndeclared(name);
    scene().scheduler().Invoke(this, name, delay, 0, nullptr);
}

void Component::ReportUndeclared(std::string_view name) const {
    WiringFault::Report("no operation " + std::string(name) + " is declared on '" + owner_->Name() +
                        "'");
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    // The name needs no declared operation here, since fn is what runs; it only labels the call
    // for CancelInvoke and IsInvoking.
    scene().scheduler().Invoke(this, name, delay, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float interval) {
    if (!AnswersMessage(name)) ReportUndeclared(name);
    scene().scheduler().Invoke(this, name, delay, interval, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    scene().scheduler().Cancel(this, name);
}
void Component::CancelInvoke() {
    scene().scheduler().CancelAll(this);
}
bool Component::IsInvoking(std::string_view name) const {
    return scene().scheduler().IsInvoking(this, name);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A destroyed component gets an empty handle without a log line.
    if (destroyed_) return {};
    // Deactivation ends routines, so one started on an inactive object would never be
    // stopped by it: refuse it instead (the routine is dropped unstarted).
    if (!owner_->ActiveInHierarchy() || owner_->IsTemplate()) {
        Log::Write("[Component] Cannot start a routine: the object '" + owner_->Name() +
                   "' is inactive.");
        return {};
    }
    return scene().scheduler().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle h) {
    scene().scheduler().Stop(h);
}
void Component::StopAllRoutines() {
    scene().scheduler().StopAll(this);
}

}  // namespace engine
