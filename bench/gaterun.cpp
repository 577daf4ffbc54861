// Ten simulated minutes of Gate run played by the bot through the simulator, drawing included
// (the null render backend): the CPU time and the main thread's allocations of each frame, and
// those of the frames in which a gate was passed (and the next one placed from the pool of
// copies). The bot lapses now and then, so runs end and restart. Last, what one pass costs,
// part by part, in the steady state the run left.
//
// The goals: every steady frame of play allocates nothing, a gate included, and no frame takes
// over 2 ms.
#include "bench/AllocationCounter.h"
// The harness after the counter, which it reads.
#include "bench/PlayHarness.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "world/PortalGenerator.h"

namespace {

int GatesPassed() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->_portalGenerator ? gm->_portalGenerator->GatesPassed() : 0;
}

void PlayGateRun(benchmark::State& state) {
    bench::PlaySettings settings;
    settings.label = "gate run";
    settings.mode = "gaterun";
    int gates = 0, lastPassed = 0;
    long gateFrames = 0, gateQuiet = 0, gateMost = 0;
    settings.afterFrame = [&](nerivo::Simulator&, const bench::FrameRecord& f) {
        const int passed = GatesPassed();
        if (passed > lastPassed && f.steady) {
            ++gateFrames;
            if (f.allocations == 0) ++gateQuiet;
            gateMost = std::max<long>(gateMost, f.allocations);
        }
        if (passed > lastPassed) gates += passed - lastPassed;
        lastPassed = passed;
    };
    settings.atEnd = [](nerivo::Simulator& sim) {
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->_portalGenerator) return;
        auto count = [](const char* what, const auto& fn) {
            const long a0 = ThisThreadAllocations();
            fn();
            std::printf("  %s: %ld allocations\n", what, ThisThreadAllocations() - a0);
        };
        std::printf("one gate pass, part by part:\n");
        count("placing the next gate", [&] { gm->_portalGenerator->GeneratePortal(); });
        count("placing the next gate again", [&] { gm->_portalGenerator->GeneratePortal(); });
        count("the score", [&] { gm->ScoreIncrement(1); });
        count("the score display", [&] { UIManager::Instance()->GameMenuIncrementScore(); });
        count("the combo text", [&] { UIManager::Instance()->ComboIncrement(2); });
        count("the camera shake", [&] { UIManager::Instance()->CameraShake(); });
        count("the plankton's colour", [&] { gm->ResetPlayerParticleColor(); });
        count("the explosion sound", [&] { AudioManager::Instance()->PlayGateExplosionAudio(); });
        count("the next frame", [&] { sim.scene().Frame(1.f / 60); });
    };
    if (!bench::PlayAndReport(state, settings)) return;
    state.counters["gates"] = gates;
    std::printf(
        "gate run: %d gates passed; of the %ld steady frames with a gate passed, %ld allocate "
        "nothing, the most allocations in one is %ld\n",
        gates, gateFrames, gateQuiet, gateMost);
}

BENCHMARK(PlayGateRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
