#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

class AudioManager;
class SoundBank;

// Puts the game's sound into the scene: the listener and the "AudioManager" object with one
// child audio source per sound, each with its clip, loop flag and base volume.
class GameAudio {
public:
    // Builds it under parent (or at the root) from the shared sound bank.
    static AudioManager& Build(engine::Scene& scene, engine::GameObject* parent);
    // The same with the clips of the given bank.
    static AudioManager& Build(engine::Scene& scene, engine::GameObject* parent,
                               const SoundBank& bank);
};
