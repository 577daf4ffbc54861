#include "player/PlayerEffects.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

void PlayerEffects::Play(engine::ParticleSystem* ps) {
    if (ps) ps->Play();
}

void PlayerEffects::Stop(engine::ParticleSystem* ps) {
    if (ps) ps->Stop();
}

void PlayerEffects::ShowBody(engine::SpriteRenderer* body, bool shown) {
    if (!body) return;
    body->SetEnabled(shown);
    // The halo lives on the cell's children and goes with it.
    engine::GameObject& cell = body->gameObject();
    for (int i = 0; i < cell.ChildCount(); ++i) cell.Child(i)->SetActive(shown);
}
