// The animation and UI layers' cost per frame: clip players and animators moving their
// subtrees, the UI's layout, pointer handling and drawing. Allocations per frame are counted
// to show these steady paths allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorReader.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ClipReader.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// Answers the clips' events, as the game's screens do.
class Relay : public Component {
public:
    NERIVO_COMPONENT(Relay)
    void Pulse() {}
    void Shown() {}
    NERIVO_MESSAGES(Pulse, Shown)
};

std::shared_ptr<AnimationClip> Clip(const char* text, const char* name) {
    std::string error;
    return ClipReader::Parse(text, name, name, error);
}

void Count(benchmark::State& state, long before) {
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// A menu's worth of clip players: each loops a clip with five tracks on two children and an
// event on every pass.
void BM_ClipPlayersFrame(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    Scene scene;
    auto clip = Clip(R"(length 0.5
loop
track Panel anchoredPosition smooth
  0 0 0
  0.25 0 40
  0.5 0 0
track Panel alpha
  0 0
  0.5 1
track Panel/Icon scale
  0 1
  0.5 1.2
track Panel/Icon rotation
  0 0
  0.5 360
track Panel/Icon color
  0 0xFFFFFF
  0.5 0x80C0FF
event 0.25 Pulse
)",
                     "Pulse");
    for (int i = 0; i < players; ++i) {
        GameObject& o = scene.CreateObject("Item" + std::to_string(i));
        GameObject& panel = scene.CreateObject("Panel", &o);
        panel.AddComponent<ui::RectTransform>();
        panel.AddComponent<ui::Image>();
        scene.CreateObject("Icon", &panel).AddComponent<ui::Image>();
        o.AddComponent<Relay>();
        o.AddComponent<ClipPlayer>().Play(clip);
    }
    AnimationSystem& system = *AnimationSystem::Find(scene);
    system.Run(1 / 60.f, 1 / 60.f);
    const long before = g_allocations.load();
    for (auto _ : state) system.Run(1 / 60.f, 1 / 60.f);
    Count(state, before);
}
BENCHMARK(BM_ClipPlayersFrame)->Arg(10)->Arg(100);

// Overlay animators going round their states on triggers, as the pause overlay does.
void BM_AnimatorsFrame(benchmark::State& state) {
    Scene scene;
    AnimationLibrary lib;
    lib.AddClip(Clip("length 0.1\ntime real\ntrack . alpha\n0 0\n0.1 1\nevent 0.1 Shown\n", "In"));
    lib.AddClip(Clip("length 0.1\ntime real\ntrack . alpha\n0 1\n0.1 0\n", "Out"));
    std::string error;
    auto controller = AnimatorReader::Parse(
        "parameter trigger Open\nparameter trigger Close\nstate Hidden\nstate In clip In\n"
        "state Shown\nstate Out clip Out\ntransition Hidden In on Open\ntransition In Shown end\n"
        "transition Shown Out on Close\ntransition Out Hidden end\n",
        "Overlay.animator", "Overlay", lib, error);
    std::vector<Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        GameObject& o = scene.CreateObject("Overlay");
        o.AddComponent<ui::Image>();
        o.AddComponent<Relay>();
        auto& a = o.AddComponent<Animator>();
        a.SetController(controller);
        animators.push_back(&a);
    }
    AnimationSystem& system = *AnimationSystem::Find(scene);
    const long before = g_allocations.load();
    long frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0)
            for (Animator* a : animators) a->SetTrigger((frame / 30) % 2 ? "Close" : "Open");
        system.Run(1 / 60.f, 1 / 60.f);
        ++frame;
    }
    Count(state, before);
}
BENCHMARK(BM_AnimatorsFrame);

// A menu like the customizations menu: three scrolling rows of 12 entries with an image and
// a text each, a title and buttons; 1 + 3 x (2 + 12 x 2) + 8 objects.
struct Menu {
    Menu() {
        scene.SetScreenSize(1080, 1920);
        GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<ui::Canvas>();
        auto rect = [&](const char* name, GameObject& parent, Vec2 pos, Vec2 size) -> GameObject& {
            GameObject& o = scene.CreateObject(name, &parent);
            auto& rt = o.AddComponent<ui::RectTransform>();
            rt.anchoredPosition = pos;
            rt.sizeDelta = size;
            o.AddComponent<ui::Image>();
            return o;
        };
        for (int r = 0; r < 3; ++r) {
            GameObject& row =
                rect("Row", root, {0, 400.f - 300.f * static_cast<float>(r)}, {900, 200});
            GameObject& content = rect("Content", row, {0, 0}, {12 * 140, 200});
            row.AddComponent<ui::ScrollView>().content = content.GetComponent<ui::RectTransform>();
            for (int i = 0; i < 12; ++i) {
                GameObject& e =
                    rect("Entry", content, {-770.f + 140.f * static_cast<float>(i), 0}, {130, 180});
                e.AddComponent<ui::Button>();
                GameObject& label = scene.CreateObject("Label", &e);
                label.AddComponent<ui::RectTransform>().sizeDelta = {130, 40};
                label.AddComponent<ui::Text>().text = "L O C K E D";
            }
        }
        for (int i = 0; i < 8; ++i)
            rect("Button", root, {-400.f + 100.f * static_cast<float>(i), -800}, {90, 90});
        ui = &ui::UISystem::For(scene);
    }
    Scene scene;
    ui::UISystem* ui;
};

void BM_UiLayoutAndPointer(benchmark::State& state) {
    Menu m;
    Input& in = m.scene.input();
    in.FeedDown({540, 1360});
    m.ui->UpdateLayout();
    m.ui->ProcessPointer();
    const long before = g_allocations.load();
    float x = 540;
    for (auto _ : state) {
        x = x > 700 ? 400 : x + 7;  // a finger dragging a row back and forth
        in.FeedMove({x, 1360});
        m.ui->UpdateLayout();
        m.ui->ProcessPointer();
        benchmark::DoNotOptimize(in.IsPointerOverControl());
    }
    Count(state, before);
}
BENCHMARK(BM_UiLayoutAndPointer);

void BM_UiDraw(benchmark::State& state) {
    // As in the game: the engine's pictures painted, so plain images draw from the page that
    // holds the glyphs too. Glyphs are rasterised once, then reused.
    PictureLibrary::DefineBuiltins();
    SpriteAtlas::Main().Build(true);
    Menu m;
    DrawList list;
    auto frame = [&] {
        list.Clear();
        list.BeginScreenPass({1080, 1920});
        m.ui->Draw(list, {1080, 1920});
        list.EndPass();
    };
    frame();
    frame();
    const long before = g_allocations.load();
    for (auto _ : state) frame();
    Count(state, before);
    state.counters["drawCalls"] = static_cast<double>(list.DrawCallCount());
}
BENCHMARK(BM_UiDraw);

}  // namespace

BENCHMARK_MAIN();
