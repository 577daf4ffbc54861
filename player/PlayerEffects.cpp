#include "player/PlayerEffects.h"

// The renderers arrive with the drawing layer; until then the looks have nothing to drive.
void PlayerEffects::Play(engine::ParticleSystem*) {}
void PlayerEffects::Stop(engine::ParticleSystem*) {}
void PlayerEffects::SetGray(engine::ParticleSystem*, bool) {}
void PlayerEffects::ShowBody(engine::SpriteRenderer*, bool) {}
