// The options menu in the whole game: the frame-rate choices the display allows and the mark's
// place, the two switches, the volume, the social link (logged by the simulator, never opened)
// and the options file written at every close.
#include <string>
#include <vector>

#include "core/SaveFiles.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Log.h"
#include "services/AudioManager.h"
#include "ui/MenuOptions.h"
#include "ui/OptionsSettings.h"
#include "ui_fixture.h"

namespace {

// Drives the options menu by clicks and direct calls, and compares what the player sees with the
// game manager's values, the display and audio settings, and the options file read back from disk.
// The fixture opens the menu through the fold-out group and offers probes for the saved file, the
// select sound and the mark's position. Two plain tests at the end need no booted game: one parses
// settings text, the other sends addresses to a recording opener in place of a browser.
class OptionsMenuFixture : public UiFixture {
protected:
    MenuOptions& menu() { return *ui()->_menuOptions; }
    // The assertions here end only this helper, not the test that called it. The waits let the
    // fold-out and then the menu finish appearing before the next step relies on them.
    void OpenFromMainMenu() {
        ToMainMenu();
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.3);
        ASSERT_TRUE(Click("OptionsButton"));
        Seconds(0.5);
        ASSERT_TRUE(Shown("MenuOptions"));
        ASSERT_FALSE(Shown("MainMenu"));
    }
    // Reads the file afresh on each call, so a test sees what is on disk and not what the game
    // holds in memory. Any status other than Loaded gives nullopt.
    std::optional<GameOptions> SavedOptions() {
        auto l = SaveFiles(engine::Paths::PersistentDataPath()).LoadGameOptions();
        if (l.status != SaveFiles::Status::Loaded) return std::nullopt;
        return l.record;
    }
    engine::AudioSource& SelectSound() { return *AudioManager::Instance()->_uiSelectAudio; }
    // The select sound started in this frame.
    bool SelectSoundJustPlayed() {
        // IsPlaying alone would also accept a sound still running from an earlier click, so the
        // playback position must be under 0.05 s as well.
        return SelectSound().IsPlaying() && SelectSound().Time() < 0.05f;
    }
    float MarkX() { return menu()._fpsCheckBoxInner->anchoredPosition.x; }
    // The refresh rate is set outside the booted game, so it is put back here; googletest runs
    // TearDown even when an assertion has ended the test early.
    void TearDown() override { engine::Display::SetRefreshRate(60); }
};

TEST_F(OptionsMenuFixture, InvertedDragSwitchedOffReachesTheFileWhenTheMenuCloses) {
    OpenFromMainMenu();
    EXPECT_FALSE(SavedOptions());  // a first start writes no options file
    ASSERT_TRUE(Shown("MenuOptions/Panel/InvertDragToggle/Box/Check"));  // on for a new player
    ASSERT_TRUE(Click("InvertDragToggle"));
    EXPECT_FALSE(gm()->isDragInverted);  // at once
    EXPECT_FALSE(Shown("MenuOptions/Panel/InvertDragToggle/Box/Check"));
    EXPECT_TRUE(SelectSoundJustPlayed());
    EXPECT_FALSE(SavedOptions());  // only the close writes
    ASSERT_TRUE(Click("OptionsBackButton"));
    // Read straight after the click, before the half second of closing, so the write must happen
    // when the close begins and not when the menu has gone.
    std::optional<GameOptions> saved = SavedOptions();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->DragInverted);
    EXPECT_TRUE(saved->ShowTouchPoint);
    EXPECT_EQ(saved->FrameRate, 60);
    Seconds(0.5);
    EXPECT_FALSE(Shown("MenuOptions"));
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(OptionsMenuFixture, TheChoicesShownFollowTheDisplaysRefreshRate) {
    struct Case {
        int hz;
        bool fps60, fps90, fps120;
    };
    // A choice is shown when the display reaches its rate, and 30 is shown on all of them. The
    // edges are 50, which leaves out 60, and 119, which leaves out 120. The order matters too: 144
    // follows 90 and 119 follows 50, so hidden choices must come back as well as go away.
    const Case cases[] = {{60, true, false, false},  {90, true, true, false},
                          {144, true, true, true},   {120, true, true, true},
                          {50, false, false, false}, {119, true, true, false}};
    ToMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        // The rate is changed while the menu is closed, so each opening has to work out the
        // choices again.
        engine::Display::SetRefreshRate(c.hz);
        ui()->ShowMenuOptions();
        EXPECT_TRUE(Shown("MenuOptions/Panel/FrameRates/Fps30"));
        EXPECT_EQ(Shown("MenuOptions/Panel/FrameRates/Fps60"), c.fps60);
        EXPECT_EQ(Shown("MenuOptions/Panel/FrameRates/Fps90"), c.fps90);
        EXPECT_EQ(Shown("MenuOptions/Panel/FrameRates/Fps120"), c.fps120);
        ui()->HideMenuOptions();
        Seconds(0.5);
    }
}

TEST_F(OptionsMenuFixture, TheMarkSitsOnTheStoredRateAndOnSixtyForAnyOther) {
    ToMainMenu();
    // Each pair is a stored rate and the mark's expected x. The places are -60 for 30, 30 for 60,
    // 120 for 90 and 225 for 120. The rates 144, 0 and 75 match no choice, so the mark falls back
    // to 30, the place of 60.
    const std::pair<int, float> cases[] = {{30, -60}, {60, 30}, {90, 120}, {120, 225},
                                           {144, 30}, {0, 30},  {75, 30}};
    for (const auto& [fps, x] : cases) {
        SCOPED_TRACE(fps);
        gm()->frameRate = fps;
        menu().CheckCurrentFPSBox();
        EXPECT_EQ(MarkX(), x);
    }
}

TEST_F(OptionsMenuFixture, ChoosingFrameRates) {
    engine::Display::SetRefreshRate(144);
    // With 144 stored, the mark already stands on 60 although 60 is not the rate in use. The click
    // below must therefore be compared with the stored rate; a comparison with the mark's place
    // would wrongly ignore it.
    gm()->frameRate = 144;  // taken from such a display on a first start
    OpenFromMainMenu();
    EXPECT_EQ(MarkX(), 30.f);
    // Choosing 60 sets it and sounds; the mark is already there.
    ASSERT_TRUE(Click("Fps60"));
    EXPECT_EQ(gm()->frameRate, 60);
    EXPECT_EQ(engine::Display::TargetFrameRate(), 60);
    EXPECT_EQ(MarkX(), 30.f);
    EXPECT_TRUE(SelectSoundJustPlayed());
    // The rate already set: nothing, not even the sound.
    SelectSound().Stop();
    ASSERT_TRUE(Click("Fps60"));
    // The sound was stopped just before the click, so silence here means that the click started
    // none.
    EXPECT_FALSE(SelectSound().IsPlaying());
    ASSERT_TRUE(Click("Fps120"));
    EXPECT_EQ(gm()->frameRate, 120);
    EXPECT_EQ(MarkX(), 225.f);
    ASSERT_TRUE(Click("Fps30"));
    EXPECT_EQ(MarkX(), -60.f);
    // A rate that is not a choice moves nothing but still sounds.
    SelectSound().Stop();
    // Called directly because no button offers 45. The stored rate stays 30, and that is also what
    // the close writes below.
    menu().SelectFPSOption(45);
    EXPECT_EQ(gm()->frameRate, 30);
    EXPECT_EQ(MarkX(), -60.f);
    EXPECT_TRUE(SelectSoundJustPlayed());
    ASSERT_TRUE(Click("OptionsBackButton"));
    EXPECT_EQ(SavedOptions()->FrameRate, 30);
}

TEST_F(OptionsMenuFixture, TogglingTwiceLeavesTheOptionAsItWasWithTwoSounds) {
    OpenFromMainMenu();
    for (const char* name : {"InvertDragToggle", "ShowTouchToggle"}) {
        SCOPED_TRACE(name);
        // The values are remembered instead of assumed, so the loop holds whatever the options
        // start as.
        const bool drag = gm()->isDragInverted, touch = gm()->showTouch;
        ASSERT_TRUE(Click(name));
        EXPECT_TRUE(SelectSoundJustPlayed());
        // Moves the first sound past the 0.05 s window, so the check after the second click can
        // only be met by a new start.
        Seconds(0.2);
        EXPECT_FALSE(SelectSoundJustPlayed());
        ASSERT_TRUE(Click(name));
        EXPECT_TRUE(SelectSoundJustPlayed());
        EXPECT_EQ(gm()->isDragInverted, drag);
        EXPECT_EQ(gm()->showTouch, touch);
    }
    // Switched off, the touch markers are off at once and come back off at the next opening.
    ASSERT_TRUE(Click("ShowTouchToggle"));
    EXPECT_FALSE(gm()->showTouch);
    ASSERT_TRUE(Click("OptionsBackButton"));
    Seconds(0.5);
    ui()->ShowMenuOptions();
    EXPECT_FALSE(Shown("MenuOptions/Panel/ShowTouchToggle/Box/Check"));
    EXPECT_TRUE(Shown("MenuOptions/Panel/InvertDragToggle/Box/Check"));
}

TEST_F(OptionsMenuFixture, ClosingWritesTheFileEvenWhenNothingChanged) {
    OpenFromMainMenu();
    ASSERT_TRUE(Click("OptionsBackButton"));
    std::optional<GameOptions> saved = SavedOptions();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->DragInverted);
    EXPECT_TRUE(saved->ShowTouchPoint);
}

TEST_F(OptionsMenuFixture, TheVolumeSliderSetsTheOutputVolumeWhichIsNeverStored) {
    OpenFromMainMenu();
    engine::ui::Slider& slider = *menu()._volumeSlider;
    EXPECT_EQ(slider.Value(), 1.f);
    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.25f);
    ASSERT_TRUE(Click("OptionsBackButton"));
    Seconds(0.5);
    ui()->ShowMenuOptions();  // shows the volume as it is
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    // A new launch starts at full volume.
    Boot();
    // The volume was left at 0.25, so reading 1 shows that starting the game resets it even within
    // the same process.
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.f);
}

TEST_F(OptionsMenuFixture, TheSocialButtonAsksForTheStudiosPageAndTheSimulatorOnlyLogsIt) {
    std::vector<std::string> lines;
    // The sink gets a string_view, which does not own its text, so each line is copied into a
    // string. It also holds a reference to lines and is removed before that vector goes away.
    const int sink = engine::Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
    OpenFromMainMenu();
    ASSERT_TRUE(Click("SocialButton"));
    engine::Log::RemoveSink(sink);
    std::string url;
    std::string error;
    // The expected address comes from the same settings the game ships with, so changing the page
    // does not break this test.
    ASSERT_TRUE(OptionsSettings::Load(url, error)) << error;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Device] Browser request: " + url),
              lines.end());
}

TEST(OptionsSettings, TheAddressIsCheckedWithTheFileLineAndFieldNamed) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {"# page\nsocialUrl https://x.com/NerivoStudio\n", ""},
        {"socialUrl http://example.org/a?b=c\n", ""},
        {"", "options.txt: missing field 'socialUrl'"},
        {"\nsocial https://x.com\n", "options.txt:2: unknown field 'social'"},
        {"socialUrl\n", "options.txt:1: socialUrl must be"},
        {"socialUrl file:///etc/passwd\n", "options.txt:1: socialUrl must be"},
        {"socialUrl javascript:alert(1)\n", "options.txt:1: socialUrl must be"},
        {"socialUrl https://x.com a\n", "options.txt:1: socialUrl must be"},
        {"socialUrl https://\n", "options.txt:1: socialUrl must be"},
        {"socialUrl -https://x.com\n", "options.txt:1: socialUrl must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string url, error;
        const bool ok = OptionsSettings::Parse(c.text, "options.txt", url, error);
        EXPECT_EQ(ok, *c.error == '\0') << error;
        if (!ok) {
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // case fixes the file, line and field, and the rest of the message may be worded
            // freely.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(DeviceLinks, OnlyWholeWebLinksReachTheOpenerAsOneArgument) {
    std::vector<std::string> opened;
    // The opener stands in for the browser and reports success, so a false from OpenURL below
    // means that the address was refused before reaching it.
    engine::Device::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    // The length 15 counts the 14 characters of the address and the control character after them.
    // The last address is 8 characters too long, because its prefix is added to a run that already
    // fills kMaxUrlLength.
    const std::pair<std::string, bool> cases[] = {
        {"https://x.com/NerivoStudio", true},
        {"http://example.org", true},
        {"https://x.com/a;rm -rf ~", false},
        {"https://x.com/$(reboot)", true},  // no shell reads it: it stays one odd argument
        {std::string("https://x.com/\x07", 15), false},
        {"https://x.com/\n", false},
        {"ftp://x.com", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://" + std::string(engine::Device::kMaxUrlLength, 'a'), false},
    };
    for (const auto& [url, ok] : cases) {
        // Cut to 40 characters so that the over-long address does not flood the failure message.
        SCOPED_TRACE(url.substr(0, 40));
        opened.clear();
        EXPECT_EQ(engine::Device::OpenURL(url), ok);
        EXPECT_EQ(opened.size(), ok ? 1u : 0u);
        if (ok) {
            EXPECT_EQ(opened[0], url);
        }
    }
    // The opener refers to the local vector, so it is taken out before the vector is destroyed.
    engine::Device::SetUrlOpener({});
}

}  // namespace
