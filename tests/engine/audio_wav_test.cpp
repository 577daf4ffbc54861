// The WAV writer: a file any player reads, with the samples as given (clipped), written as
// the frames arrive.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/WavWriter.h"
#include "engine/platform/Paths.h"
#include "tests/engine/audio_test_util.h"

using namespace audiotest;

namespace {

// Each test gets its own temporary folder, made before it runs and removed with everything in it
// afterwards, so files of the same name cannot meet between tests.
class WavWriterTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = engine::Paths::MakeTempDir("nerivo-wav-"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    std::string dir_;
};

TEST_F(WavWriterTest, WritesAReadableFileOfTheSamples) {
    struct Case {
        int rate, channels;
    } cases[] = {{44100, 1}, {22050, 2}, {48000, 6}};
    for (const Case& c : cases) {
        engine::WavWriter w;
        std::string error;
        ASSERT_TRUE(w.Open(Path("out.wav"), c.rate, c.channels, error)) << error;
        std::vector<float> in;
        // The ramp runs from -1.00 to 0.99 in steps of 0.01 over the interleaved samples, so
        // neighbouring channels hold different values and a swapped or dropped channel shows up.
        for (int i = 0; i < 5000 * c.channels; ++i)
            in.push_back(static_cast<float>((i % 200) - 100) / 100.f);
        w.Write(in.data(), 3000);  // in two pieces, bigger than the writer's own buffer
        // Write counts frames while the pointer counts samples, so with 6 channels the second
        // piece starts 18000 samples in.
        w.Write(in.data() + 3000 * c.channels, 2000);
        EXPECT_EQ(w.FramesWritten(), 5000);
        // The file is closed before it is read because ReadWav refuses one whose header sizes
        // disagree with its length.
        ASSERT_TRUE(w.Close());
        Wav back = ReadWav(Path("out.wav"));
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.format, 1);
        EXPECT_EQ(back.bits, 16);
        EXPECT_EQ(back.rate, c.rate);
        EXPECT_EQ(back.channels, c.channels);
        ASSERT_EQ(back.samples.size(), in.size());
        // The tolerance is one 16-bit step: 0.5 is 16383.5 steps, so either neighbour is accepted.
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(back.samples[i], in[i], 1.f / 32767) << i;
    }
}

TEST_F(WavWriterTest, ClipsWhatIsOutOfRange) {
    engine::WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(Path("clip.wav"), 8000, 1, error));
    const float in[] = {2.f, -3.f, 1.f, -1.f, std::numeric_limits<float>::quiet_NaN()};
    w.Write(in, 5);
    ASSERT_TRUE(w.Close());
    Wav back = ReadWav(Path("clip.wav"));
    ASSERT_TRUE(back.ok);
    // The comparison is exact, so -3 has to be stored as -32767; -32768 would read back slightly
    // below -1. NaN becomes silence.
    EXPECT_EQ(back.samples, (std::vector<float>{1.f, -1.f, 1.f, -1.f, 0.f}));
}

TEST_F(WavWriterTest, AnEmptyRecordingIsStillAValidFile) {
    {
        engine::WavWriter w;
        std::string error;
        ASSERT_TRUE(w.Open(Path("empty.wav"), 44100, 1, error));
    }  // closed by the destructor
    Wav back = ReadWav(Path("empty.wav"));
    EXPECT_TRUE(back.ok);
    EXPECT_TRUE(back.samples.empty());
}

TEST_F(WavWriterTest, RefusesWhatItCannotWrite) {
    engine::WavWriter w;
    std::string error;
    EXPECT_FALSE(w.Open(dir_ + "/no/such/folder/out.wav", 44100, 1, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_FALSE(w.Open(Path("bad.wav"), 0, 1, error));
    EXPECT_FALSE(w.Open(Path("bad.wav"), 44100, 0, error));
    EXPECT_FALSE(w.IsOpen());
    w.Write(nullptr, 10);  // nothing open: nothing happens
    // Closing with nothing open counts as success, even after the refused opens above.
    EXPECT_TRUE(w.Close());
}

}  // namespace
