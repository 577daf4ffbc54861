/*
 * Creates one object that carries both the listener and the AudioManager, then gives it a child
 * object with its own AudioSource for each sound. The manager's fields receive pointers to those
 * sources, so it reaches them directly. Clip, loop flag and volume are set per source, so changing
 * one sound's settings leaves the others alone.
 */
#include "services/GameAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/AudioManager.h"
#include "services/SoundBank.h"

AudioManager& GameAudio::Build(engine::Scene& scene, engine::GameObject* parent) {
    return Build(scene, parent, SoundBank::Shared());
}

AudioManager& GameAudio::Build(engine::Scene& scene, engine::GameObject* parent,
                               const SoundBank& bank) {
    engine::GameObject& root = scene.CreateObject("AudioManager", parent);
    root.AddComponent<engine::AudioListener>();
    auto& am = root.AddComponent<AudioManager>();

    // Returns the address of the component just added to the scene, not a copy; the manager's
    // pointer is good only while that child object exists.
    auto source = [&](const char* name, const SoundBank::Clip& clip, bool loop, float volume) {
        auto& s = scene.CreateObject(name, &root).AddComponent<engine::AudioSource>();
        s.SetClip(clip);
        s.SetLoop(loop);
        s.SetVolume(volume);
        return &s;
    };
    // Base volumes balance the effects against the music (which its fades set: menu 1,
    // gameplay AudioManager::kGameplayMusicVolume).
    am._gameplayAudio =
        source("GameplayAudio", bank.gameplayMusic, true, AudioManager::kGameplayMusicVolume);
    am._bubblesAudio = source("BubblesAudio", bank.bubbles, true, 0.6f);
    am._menuAudio = source("MenuAudio", bank.menuMusic, true, 1.f);
    am._bumpAudio = source("BumpAudio", bank.bump, false, 0.55f);
    am._extraLifeAudio = source("ExtraLifeAudio", bank.extraLife, false, 0.8f);
    am._startGameButtonAudio = source("StartGameButtonAudio", bank.startGame, false, 0.75f);
    am._uiButtonAudio = source("UIButtonAudio", bank.uiButton, false, 0.5f);
    am._uiCancelButtonAudio = source("UICancelButtonAudio", bank.uiCancel, false, 0.5f);
    am._deathAudio = source("DeathAudio", bank.death, false, 0.8f);
    am._dashAudio = source("DashAudio", bank.dash, false, 0.5f);
    // The bank's timbres go to the manager as they are, with no sources of their own; the single
    // dash source above starts with bank.dash.
    am._dashTimbres = bank.dashTimbres;
    am._predatorAudio = source("PredatorAudio", bank.predator, false, 0.55f);
    am._badgeNotificationAudio =
        source("BadgeNotificationAudio", bank.badgeNotification, false, 0.65f);
    am._rockBreakAudio = source("RockBreakAudio", bank.rockBreak, false, 0.7f);
    am._gateExplosionAudio = source("GateExplosionAudio", bank.gateExplosion, false, 0.7f);
    // Loops like the music and the bubbles, so once started it sounds until something stops it;
    // the other effects end with their clip.
    am._chargingAudio = source("ChargingAudio", bank.charging, true, 0.35f);
    am._levelUpAudio = source("LevelUpAudio", bank.levelUp, false, 0.8f);
    am._challengeNotificationAudio =
        source("ChallengeNotificationAudio", bank.challengeNotification, false, 0.65f);
    am._uiSelectAudio = source("UISelectAudio", bank.uiSelect, false, 0.5f);
    return am;
}
