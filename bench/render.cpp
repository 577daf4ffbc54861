// The cost of drawing: one frame of 1000 sprites, 4 particle systems of 200 particles and 2
// lines (draw calls, CPU time, allocations), drawn into a real window and presented as the
// game does (run it under xvfb-run -a, or on a desktop), text from the glyph cache, and the
// start-up painting of every picture. Ends with the peak resident memory, which presenting
// keeps bounded: frames that are never presented pile up in the driver's queue.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/platform/Display.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/Window.h"
#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UnderwaterEffect.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// Above any frame the software renderer draws, so the frame limiter never waits.
constexpr int kUnpacedFrameRate = 1000;

// The scene of the benchmark on a 540x960 screen, drawn by the given backend.
struct BenchScene {
    Scene scene;
    std::unique_ptr<Graphics> graphics;

    // withWater adds the background camera: the gradient and the underwater effect.
    explicit BenchScene(std::unique_ptr<RenderBackend> backend, bool withWater = false) {
        scene.SetScreenSize(540, 960);
        graphics = std::make_unique<Graphics>(scene, std::move(backend));
        GameObject& cam = scene.CreateObject("Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        auto& main = cam.AddComponent<Camera>();
        main.orthographicSize = 9;
        main.depth = 1;
        if (withWater) {
            GameObject& back = scene.CreateObject("Background Camera");
            back.transform().SetLocalPosition({0, 0, -10});
            auto& pc = back.AddComponent<Camera>();
            pc.orthographic = false;
            pc.cullingMask = 0;
            back.AddComponent<BackgroundGradient>();
            back.AddComponent<UnderwaterEffect>();
        }
        const char* pictures[] = {"rock", "circle", "fish", "plankton", "bubble", "turtle"};
        for (int i = 0; i < 1000; ++i) {
            GameObject& o = scene.CreateObject("Sprite");
            o.transform().SetLocalPosition({static_cast<float>(i % 25) * 0.4f - 5.f,
                                            static_cast<float>(i / 25) * 0.45f - 9.f, 0});
            o.transform().SetLocalRotationZ(static_cast<float>(i * 7 % 360));
            auto& s = o.AddComponent<SpriteRenderer>();
            s.sprite = pictures[i % 6];
            s.size = {0.5f, 0};
            s.sortingOrder = i % 3;
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& o = scene.CreateObject("Particles");
            o.transform().SetLocalPosition({static_cast<float>(i) * 2.f - 3.f, 0, 0});
            auto& ps = o.AddComponent<ParticleSystem>();
            ps.maxParticles = 200;
            ps.rateOverTime = 400;
            ps.startLifetime = 100;
            ps.startSpeed = {0.05f, 0.2f};
            ps.shape.kind = ParticleShape::Kind::Circle;
            ps.colorOverLifetimeEnabled = true;
            ps.simulationSpace =
                i % 2 ? ParticleSystem::Space::World : ParticleSystem::Space::Local;
            ps.trails.enabled = i == 0;
            ps.sortingOrder = 5;
        }
        for (int i = 0; i < 2; ++i) {
            GameObject& o = scene.CreateObject("Line");
            auto& l = o.AddComponent<LineRenderer>();
            const Vec3 pts[4] = {{-4, static_cast<float>(i)}, {-1, 2}, {2, -1}, {4, 3}};
            l.SetPositions(pts);
            l.SetWidth(0.2f);
            l.numCapVertices = 6;
            l.colorGradient = Gradient::Between(Color(1, 1, 1, 1), Color(0.5f, 1, 1, 0));
            l.sortingOrder = 6;
        }
        // Warm up: fill the particle systems and let every buffer reach its size.
        for (int i = 0; i < 60; ++i) scene.Frame(1.f / 60.f);
    }
    ~BenchScene() {
        graphics.reset();
        scene.Clear();
    }
};

// `window`, when given, presents every frame (the swap waits for the driver's work).
void RunFrames(benchmark::State& state, BenchScene& b, Window* window = nullptr) {
    long allocations = 0;
    for (auto _ : state) {
        // The frame's own: the driver's threads allocate as they rasterise.
        const long before = ThisThreadAllocations();
        b.scene.Frame(1.f / 60.f);
        allocations += ThisThreadAllocations() - before;
        if (window) window->Present();
    }
    FrameStats s = b.graphics->LastFrame();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["vertices"] = s.vertices;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) /
                                         static_cast<double>(std::max<long>(state.iterations(), 1));
    if (state.iterations() > 1)
        std::printf(
            "[%s] draw calls per frame: %d (goal <= 8), vertices %d, allocations per frame %.2f\n",
            b.graphics->Backend().Name(), s.drawCalls, s.vertices,
            static_cast<double>(allocations) /
                static_cast<double>(std::max<long>(state.iterations(), 1)));
}

// The whole frame (simulation and submission) counted by the null backend.
void BM_FrameNullBackend(benchmark::State& state) {
    BenchScene b(std::make_unique<NullBackend>());
    RunFrames(state, b);
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);

// The same frame drawn with OpenGL into a window and presented (Mesa's software renderer
// here: its rasterising runs on the CPU as well); with argument 1, behind the water gradient
// and the underwater effect. Frames are not paced: the swap interval is off.
void BM_FrameOpenGL(benchmark::State& state) {
    std::string error;
    WindowSettings ws;
    ws.width = 540;
    ws.height = 960;
    ws.title = "bench_render";
    const int paced = Display::TargetFrameRate();
    Display::SetTargetFrameRate(kUnpacedFrameRate);
    auto window = Window::Open(ws, error);
    std::unique_ptr<GlBackend> gl =
        window ? GlBackend::Create(GlBackend::Output::Window, error) : nullptr;
    if (!gl) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        Display::SetTargetFrameRate(paced);
        return;
    }
    {
        BenchScene b(std::move(gl), state.range(0) == 1);
        RunFrames(state, b, window.get());
    }
    SpriteAtlas::Main().Reset();
    Display::SetTargetFrameRate(paced);
    state.counters["peak_rss_mb"] =
        static_cast<double>(ProcessMemory::PeakResidentBytes()) / 1048576.0;
}
BENCHMARK(BM_FrameOpenGL)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Start-up: painting every picture of the library into the atlas.
void BM_PaintAllPictures(benchmark::State& state) {
    PictureLibrary::DefineBuiltins();
    for (auto _ : state) {
        SpriteAtlas::Main().Reset();
        benchmark::DoNotOptimize(SpriteAtlas::Main().Build(true));
    }
    state.counters["pictures"] = static_cast<double>(PictureLibrary::All().size());
    SpriteAtlas::Main().Reset();
}
BENCHMARK(BM_PaintAllPictures)->Unit(benchmark::kMillisecond);

// Text at the design size, glyphs already in the glyph cache: the per-frame cost of the HUD's
// and an overlay's lines (the cache's slot check and touch per glyph), and its allocations.
void BM_TextFromTheGlyphCache(benchmark::State& state) {
    PictureLibrary::DefineBuiltins();
    SpriteAtlas::Main().Reset();
    SpriteAtlas::Main().Build(true);
    const std::string line = "G A M E  O V E R  0 baby turtles saved  P L A Y  A G A I N";
    Font* faces[] = {Font::Get(FontStyle::Bold, 96), Font::Get(FontStyle::Bold, 48),
                     Font::Get(FontStyle::Regular, 40)};
    DrawList list;
    auto frame = [&] {
        GlyphCache::Main().NextFrame();
        list.Clear();
        list.BeginScreenPass({1080, 1920});
        for (Font* f : faces) f->Draw(list, line, {20, 900}, Color::White());
        list.EndPass();
    };
    frame();  // rasterises every glyph once
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load();
        frame();
        allocations += g_allocations.load() - before;
    }
    const double glyphs = 3.0 * static_cast<double>(line.size());
    state.SetItemsProcessed(
        static_cast<int64_t>(state.iterations() * static_cast<int64_t>(glyphs)));
    state.counters["glyph_pages"] = GlyphCache::Main().PageCount();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) /
                                         static_cast<double>(std::max<long>(state.iterations(), 1));
    SpriteAtlas::Main().Reset();
}
BENCHMARK(BM_TextFromTheGlyphCache)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bench_render: peak resident memory %.1f MB\n",
                static_cast<double>(ProcessMemory::PeakResidentBytes()) / 1048576.0);
    return 0;
}
