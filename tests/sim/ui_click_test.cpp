// `click NAME` in a simulator script taps the UI control of that name in the running scene as
// a finger would, at the script's time: down at its centre in that frame, up in the next; a
// name without a control that takes input stops the run with the script's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "sim/Simulator.h"

namespace {

using namespace engine;

struct Script {
    std::string path;
    explicit Script(const std::string& text) {
        path = (std::filesystem::temp_directory_path() /
                ("nerivo-ui-click-" + std::to_string(getpid()) + ".txt"))
                   .string();
        std::ofstream(path) << text;
    }
    ~Script() { std::filesystem::remove(path); }
};

// A canvas of its own over the game's screens, with a button, a toggle and a switched-off
// button, named so that nothing of the game shares the names.
struct Probe {
    explicit Probe(Scene& scene) {
        GameObject& root = scene.CreateObject("ProbeCanvas");
        root.AddComponent<ui::Canvas>().sortingOrder = 100;
        auto widget = [&](const char* name, float y) -> GameObject& {
            GameObject& o = scene.CreateObject(name, &root);
            o.AddComponent<ui::RectTransform>().anchoredPosition = {0, y};
            o.AddComponent<ui::Image>();
            return o;
        };
        auto& play = widget("ProbePlay", 0).AddComponent<ui::Button>();
        play.onPress.push_back([this, &scene] { log.push_back("press@" + Frame(scene)); });
        play.onRelease.push_back([this, &scene] { log.push_back("release@" + Frame(scene)); });
        play.onClick.push_back([this, &scene] { log.push_back("click@" + Frame(scene)); });
        toggle = &widget("ProbeSound", 200).AddComponent<ui::Toggle>();
        widget("ProbeLocked", 400).AddComponent<ui::Button>().interactable = false;
    }
    static std::string Frame(Scene& s) { return std::to_string(s.clock().FrameCount()); }
    std::vector<std::string> log;
    ui::Toggle* toggle = nullptr;
};

TEST(SimulatorClick, TapsTheNamedControlAtTheScriptsTime) {
    Script script("wait 0.1\nclick ProbePlay\nwait 0.05\nclick ProbeCanvas/ProbeSound\n");
    nerivo::SimOptions options;
    options.seconds = 0.5;
    options.script = script.path;
    nerivo::Simulator sim(options);
    std::string error;
    ASSERT_TRUE(sim.Init(error)) << error;
    Probe probe(sim.scene());
    ASSERT_TRUE(sim.Run(error)) << error;
    // At 60 frames a second, 0.1 s is reached before frame 7 runs: the finger goes down in
    // frame 7 and lifts in frame 8.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"press@7", "release@8", "click@8"}));
    EXPECT_TRUE(probe.toggle->IsOn());
}

TEST(SimulatorClick, AControlThatTakesNoInputOrIsMissingStopsTheRunAtItsLine) {
    for (const char* name : {"ProbeLocked", "ProbeNowhere", "ProbePlay/ProbeSound"}) {
        Script script(std::string("click ProbePlay\nwait 0.1\nclick ") + name + "\n");
        nerivo::SimOptions options;
        options.seconds = 1;
        options.script = script.path;
        nerivo::Simulator sim(options);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        Probe probe(sim.scene());
        EXPECT_FALSE(sim.Run(error)) << name;
        EXPECT_EQ(error, script.path + ":3: no control named " + name);
        EXPECT_EQ(probe.log.size(), 3u) << "the first click went through";
    }
}

}  // namespace
