// Start-up cost of the game's sounds and the per-frame cost of mixing them.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/GameMusic.h"
#include "services/SoundBank.h"

namespace {

// Everything made at start-up: every effect (the tunes are deferred).
void BM_SoundBankStartup(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank = SoundBank::Make();
        benchmark::DoNotOptimize(bank.dash);
    }
}
BENCHMARK(BM_SoundBankStartup)->Unit(benchmark::kMillisecond);

// Each deferred loop, made on its first play.
void BM_MenuTune(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameMusic::Menu(22050)->Pcm()->data());
}
BENCHMARK(BM_MenuTune)->Unit(benchmark::kMillisecond);

void BM_GameplayTune(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameMusic::Gameplay(22050)->Pcm()->data());
}
BENCHMARK(BM_GameplayTune)->Unit(benchmark::kMillisecond);

void BM_Bubbles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameMusic::Bubbles(22050)->Pcm()->data());
}
BENCHMARK(BM_Bubbles)->Unit(benchmark::kMillisecond);

// One 60 fps frame of the loopback mix with both tunes, the bubbles and N effects sounding.
void BM_LoopbackFrame(benchmark::State& state) {
    const SoundBank& bank = SoundBank::Shared();
    engine::Scene scene;
    engine::AudioListener::SetPreferredOutput(engine::AudioOutputKind::Loopback);
    scene.CreateObject("Listener").AddComponent<engine::AudioListener>();
    auto add = [&](const SoundBank::Clip& clip, bool loop) -> engine::AudioSource& {
        auto& s = scene.CreateObject("S").AddComponent<engine::AudioSource>();
        s.SetClip(clip);
        s.SetLoop(loop);
        s.Play();
        return s;
    };
    add(bank.menuMusic, true);
    add(bank.gameplayMusic, true);
    add(bank.bubbles, true);
    auto& bump = add(bank.bump, false);
    for (int i = 0; i < state.range(0); ++i) bump.PlayOneShot();
    for (auto _ : state) {
        scene.Frame(1.f / 60.f);
        if (scene.clock().FrameCount() % 12 == 0)
            for (int i = 0; i < state.range(0); ++i) bump.PlayOneShot();
    }
}
BENCHMARK(BM_LoopbackFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
