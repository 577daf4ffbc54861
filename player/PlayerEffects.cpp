#include "player/PlayerEffects.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

void PlayerEffects::Play(engine::ParticleSystem* ps) {
    if (ps) ps->Play();
}

void PlayerEffects::Stop(engine::ParticleSystem* ps) {
    if (ps) ps->Stop();
}

void PlayerEffects::ShowBody(engine::SpriteRenderer* body, bool shown) {
    if (body) body->SetEnabled(shown);
}
