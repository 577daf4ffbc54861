// Clip files: what a well-formed file turns into, and the error a malformed one gives
// (always naming the file, the line and the field).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anim_fixture.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipReader.h"
#include "engine/platform/Paths.h"

namespace {

using namespace engine;

// Checks the clip text format from both ends. Good text goes through animtest::ClipFrom and the
// resulting clip is inspected value by value, while bad text goes straight to ClipReader::Parse so
// that its error string can be compared whole. The ClipFolder tests then repeat this on disk,
// where ClipReader::Load reads one file and AnimationLibrary::LoadFolder gathers the errors of a
// whole folder. Failure has the same shape throughout: a null clip or false, with the reason in an
// output argument.
TEST(ClipReader, ReadsHeaderTracksKeysAndEvents) {
    auto clip = animtest::ClipFrom(R"(# the title fades in, then the start button slides up
length 1.5
time real
track Title alpha smooth
    0    0
    1.0  1
track "Start Button" anchoredPosition
    0.5  0 -300
    1.5  0 0     # rests
track . color
    0  0xFF800040
    1  0.5 0.25 1 1
track Badge active
    0 false
    1 1
track Icon scale
    0 0.5
event 1.5 GameTitleFadeInCompleted
event 0.2 Early
)",
                                   "GameTitleFadeIn");
    // ClipFrom reports a parse error with EXPECT and still returns the null pointer, so the test
    // has to stop here before the clip is dereferenced.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "GameTitleFadeIn");
    EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
    EXPECT_TRUE(clip->realTime);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->Tracks().size(), 5u);
    const auto& title = clip->Tracks()[0];
    EXPECT_EQ(title.Path(), "Title");
    EXPECT_EQ(title.Property(), TrackProperty::Alpha);
    EXPECT_EQ(title.GetInterpolation(), Interpolation::Smooth);
    EXPECT_EQ(clip->Tracks()[1].Path(), "Start Button");
    // The first number of a key is its time and is not among the values: "0.5 0 -300" gives
    // value[0] = 0 and value[1] = -300.
    EXPECT_FLOAT_EQ(clip->Tracks()[1].Keys()[0].value[1], -300.f);
    // Hex digits are read as RRGGBBAA, each pair divided by 255: 0xFF800040 gives FF = 255 -> 1,
    // 80 = 128 -> about 0.502, 00 -> 0 and 40 = 64 -> about 0.251 for alpha.
    const auto& color = clip->Tracks()[2].Keys()[0];
    EXPECT_FLOAT_EQ(color.value[0], 1.f);
    EXPECT_NEAR(color.value[1], 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(color.value[2], 0.f);
    EXPECT_NEAR(color.value[3], 64 / 255.f, 1e-6);
    // An active track stores its switch as a number, and the words and digits mix freely: "false"
    // becomes 0 and "1" becomes 1.
    EXPECT_EQ(clip->Tracks()[3].Keys()[0].value[0], 0.f);
    EXPECT_EQ(clip->Tracks()[3].Keys()[1].value[0], 1.f);
    EXPECT_FLOAT_EQ(clip->Tracks()[4].Keys()[0].value[1], 0.5f);  // one scale value: both axes
    // Events are kept in time order whatever the order of the lines.
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].function, "Early");
    EXPECT_EQ(clip->Events()[1].function, "GameTitleFadeInCompleted");
}

TEST(ClipReader, RejectsMalformedFilesNamingLineAndField) {
    struct Case {
        // A string_view carries its own length, which the NUL case needs: its 11 bytes run past
        // the zero that would end a C string.
        std::string_view text;
        const char* error;
    };
    const Case cases[] = {
        {"track A alpha\n0 1\n", "X.clip: length: missing (every clip needs 'length SECONDS')"},
        {"length -1\n", "X.clip:1: length: expected one number of seconds, 0 or more"},
        {"length abc\n", "X.clip:1: length: expected one number of seconds, 0 or more"},
        {"length nan\n", "X.clip:1: length: expected one number of seconds, 0 or more"},
        {"length 1\nlength 2\n", "X.clip:2: length: given twice (first on line 1)"},
        {"length 0\nloop\n", "X.clip:2: loop: a looping clip needs a length above 0"},
        {"length 1\ntime fast\n", "X.clip:2: time: expected 'game' or 'real'"},
        {"length 1\n0 1\n", "X.clip:2: key outside a track (keys follow a 'track' line)"},
        {"length 1\ntrack A wobble\n0 1\n",
         "X.clip:2: track: unknown property 'wobble' (position, anchoredPosition, scale, "
         "rotation, color, alpha, active)"},
        {"length 1\ntrack A alpha bouncy\n0 1\n",
         "X.clip:2: track: unknown curve 'bouncy' (linear, step, smooth)"},
        {"length 1\ntrack A/ alpha\n0 1\n",
         "X.clip:2: track: path 'A/' is not a path of object names"},
        {"length 1\ntrack A alpha\nevent 1 Done\n", "X.clip:2: track A alpha: no keys"},
        {"length 1\ntrack A alpha\n", "X.clip:2: track A alpha: no keys"},
        {"length 1\ntrack A alpha\n0 1 2\n",
         "X.clip:3: key of track A alpha: expected 1 value, found 2"},
        {"length 1\ntrack A position\n0 1\n",
         "X.clip:3: key of track A position: expected 2 values, found 1"},
        {"length 1\ntrack A position\n0 1 zz\n",
         "X.clip:3: key of track A position: 'zz' is not a number"},
        {"length 1\ntrack A alpha\n0 1.5\n",
         "X.clip:3: key of track A alpha: colour components go from 0 to 1, found 1.5"},
        {"length 1\ntrack A color\n0 0x12345\n",
         "X.clip:3: key of track A color: '0x12345' is not a colour (0xRRGGBB or 0xRRGGBBAA)"},
        {"length 1\ntrack A color\n0 #123456\n",  // '#' starts a comment
         "X.clip:3: key of track A color: expected r g b a or 0xRRGGBB[AA], found 0 values"},
        {"length 1\ntrack A color\n0 1 1 1\n",
         "X.clip:3: key of track A color: expected r g b a or 0xRRGGBB[AA], found 3 values"},
        {"length 1\ntrack A active\n0 yes\n",
         "X.clip:3: key of track A active: expected 0, 1, true or false"},
        {"length 1\ntrack A alpha\n2 1\n",
         "X.clip:3: key of track A alpha: time 2 is outside the clip (0 to 1)"},
        {"length 1\ntrack A alpha\n0.5 1\n0.2 0\n",
         "X.clip:4: key of track A alpha: time 0.2 comes before the previous key"},
        {"length 1\nevent 1.5 Done\n",
         "X.clip:2: event: time '1.5' is not a number from 0 to the clip's length"},
        {"length 1\nevent 1 Do-It\n", "X.clip:2: event: 'Do-It' is not an operation name"},
        {"length 1\nevent 1\n", "X.clip:2: event: expected 'event TIME Operation'"},
        {"length 1\nfade A\n",
         "X.clip:2: unknown statement 'fade' (length, time, loop, track, event, or a key)"},
        {"length 1\ntrack \"A alpha\n", "X.clip:2: unterminated quote"},
        {std::string_view("length 1\n\0\n", 11), "X.clip:2: unexpected NUL byte"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(ClipReader::Parse(c.text, "X.clip", "X", error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Gives each test a folder of its own, made before the body and deleted with its contents
// afterwards, even when an assertion ended the test early.
class ClipFolder : public ::testing::Test {
protected:
    void SetUp() override { dir_ = Paths::MakeTempDir("nerivo-clips-"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a loader reads it.
        std::ofstream(dir_ + "/" + name) << text;
    }
    std::string dir_;
};

TEST_F(ClipFolder, LoadsGoodFilesAndReportsEachBadOne) {
    Write("FadeIn.clip", "length 0.5\ntrack . alpha\n0 0\n0.5 1\n");
    Write("Broken.clip", "length 1\ntrack . alpha\n0 7\n");
    // The transition names Go before the parameter line declares it, and the state names a clip
    // kept in another file; both must still resolve.
    Write("Overlay.animator",
          "state Idle\nstate Fade clip FadeIn\ntransition any Fade on Go\n"
          "parameter trigger Go\n");
    Write("Lost.animator", "state Idle clip Missing\n");
    // Neither a clip nor an animator, so it must add nothing to the errors or to the clip count
    // below.
    Write("notes.txt", "not a clip");
    AnimationLibrary lib;
    std::vector<std::string> errors;
    // One bad file makes the result false, yet the good ones stay loaded, as the checks further
    // down show.
    EXPECT_FALSE(lib.LoadFolder(dir_, errors));
    ASSERT_EQ(errors.size(), 2u);
    // The order is part of the check: the clip's error comes before the animator's.
    EXPECT_EQ(errors[0], dir_ +
                             "/Broken.clip:3: key of track . alpha: colour components go "
                             "from 0 to 1, found 7");
    EXPECT_EQ(errors[1], dir_ + "/Lost.animator:1: state Idle: clip 'Missing' not found");
    EXPECT_EQ(lib.ClipCount(), 1);
    ASSERT_TRUE(lib.Clip("FadeIn"));
    EXPECT_EQ(lib.Controller("Overlay")->States().size(), 2u);
    EXPECT_EQ(lib.Controller("Lost"), nullptr);
}

TEST_F(ClipFolder, RefusesMissingAndOversizedFiles) {
    std::string error;
    EXPECT_EQ(ClipReader::Load(dir_ + "/None.clip", error), nullptr);
    EXPECT_EQ(error, dir_ + "/None.clip: cannot be opened");
    // One byte over the limit is the smallest size to be refused. The message below spells out
    // 1048577, so changing kMaxFileBytes from 1048576 means changing that text too.
    Write("Huge.clip", std::string(ClipReader::kMaxFileBytes + 1, '#'));
    EXPECT_EQ(ClipReader::Load(dir_ + "/Huge.clip", error), nullptr);
    // error still held the message about None.clip, so this also shows that Load replaces it.
    EXPECT_NE(error.find("Huge.clip: is 1048577 bytes, more than"), std::string::npos) << error;
    std::vector<std::string> errors;
    AnimationLibrary lib;
    EXPECT_FALSE(lib.LoadFolder(dir_ + "/nowhere", errors));
    ASSERT_EQ(errors.size(), 1u);
}

}  // namespace
