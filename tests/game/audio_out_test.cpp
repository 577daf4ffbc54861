// nerivo-sim --audio-out: the game's mix, rendered frame by frame with the simulation, lands
// in a WAV file where a sound can be found at the time it was played. Each check compares
// two runs that differ only in the sound looked for: whatever else the game plays cancels
// out, and before the sound the two files must be identical to the sample.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Paths.h"
#include "player/PlayerHandler.h"
#include "services/AudioManager.h"
#include "sim/SimOptions.h"
#include "sim/Simulator.h"
#include "tests/engine/audio_test_util.h"

using namespace audiotest;

namespace {

class AudioOutTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = engine::Paths::MakeTempDir("nerivo-audio-out-"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs nerivo-sim with these arguments (and --audio-out FILE); `before` is called ahead
    // of each frame with the frame's number. Returns the file read back.
    Wav Run(const std::string& file, std::vector<std::string> args,
            const std::function<void(long frame)>& before = {}) {
        args.insert(args.begin(), "nerivo-sim");
        args.push_back("--audio-out");
        args.push_back(dir_ + "/" + file);
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        nerivo::SimOptions options;
        std::string error;
        EXPECT_TRUE(
            nerivo::SimOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error))
            << error;
        {
            nerivo::Simulator sim(options);
            EXPECT_TRUE(sim.Init(error)) << error;
            const long frames = static_cast<long>(options.seconds * options.fps + 1e-9);
            for (long f = 0; f < frames; ++f) {
                if (before) before(f);
                EXPECT_TRUE(sim.Step(error)) << error;
            }
        }  // the file is finished when the game's scene goes
        return ReadWav(dir_ + "/" + file);
    }

    std::string dir_;
};

// The sample where frame f began, at 60 frames a second.
size_t At(long frame) {
    return static_cast<size_t>(frame) * kRate / 60;
}

// Where two recordings first differ (their length if nowhere).
size_t FirstDifference(const Wav& a, const Wav& b) {
    size_t n = std::min(a.samples.size(), b.samples.size());
    for (size_t i = 0; i < n; ++i)
        if (a.samples[i] != b.samples[i]) return i;
    return n;
}

std::vector<float> Difference(const Wav& a, const Wav& b) {
    std::vector<float> d(std::min(a.samples.size(), b.samples.size()));
    for (size_t i = 0; i < d.size(); ++i) d[i] = a.samples[i] - b.samples[i];
    return d;
}

TEST_F(AudioOutTest, TheDashSoundIsInTheFileAtTheFrameItWasPlayed) {
    const long dashFrame =
        30;  // 0.5 s, before the intro music starts at the end of the fade from black
    auto dash = [&](long f) {
        if (f == dashFrame) AudioManager::Instance()->PlayDashAudio();
    };
    Wav with = Run("dash.wav", {"--seconds", "2"}, dash);
    Wav without = Run("quiet.wav", {"--seconds", "2"});
    ASSERT_TRUE(with.ok);
    ASSERT_TRUE(without.ok);
    EXPECT_EQ(with.rate, kRate);
    EXPECT_EQ(with.channels, 1);
    EXPECT_EQ(with.samples.size(), static_cast<size_t>(2 * kRate));

    // Identical up to the dash's frame, to the sample; then the dash.
    EXPECT_GE(FirstDifference(with, without), At(dashFrame));
    EXPECT_LT(FirstDifference(with, without), At(dashFrame) + kRate / 100);  // within 10 ms
    const std::vector<float> d = Difference(with, without);
    EXPECT_EQ(Peak(d, 0, At(dashFrame)), 0.f);
    EXPECT_GT(Rms(d, At(dashFrame), At(dashFrame) + kRate / 10), 0.05);  // the whoosh
    // It is over half a second later.
    EXPECT_LT(Peak(d, At(dashFrame) + kRate / 2, d.size()), 1e-3f);
    // In the recording itself: silence before the dash (nothing else sounds yet), the dash
    // well above it.
    EXPECT_LT(Rms(with.samples, 0, At(dashFrame)), 1e-3);
    EXPECT_GT(Rms(with.samples, At(dashFrame), At(dashFrame) + kRate / 10), 0.05);
}

TEST_F(AudioOutTest, ThePlanktonsFirstDashSoundsWhenItDashes) {
    // The bot plays the game; the second run is the same run with the dash sound muted.
    long firstDash = -1;
    auto watch = [&](long f) {
        GameManager* gm = GameManager::Instance();
        if (firstDash < 0 && gm && gm->_player &&
            gm->_player->CurrentPlayerState() == PlayerState::DASHING)
            firstDash = f - 1;  // it changed during the frame before
    };
    // The bot starts a run from the main menu, which the intro reaches after some 6 s.
    Wav heard = Run("heard.wav", {"--seconds", "10", "--autoplay", "--seed", "3"}, watch);
    ASSERT_GE(firstDash, 0) << "the plankton never dashed";
    auto mute = [&](long f) {
        if (f == 0) AudioManager::Instance()->_dashAudio->SetVolume(0);
    };
    Wav muted = Run("muted.wav", {"--seconds", "10", "--autoplay", "--seed", "3"}, mute);
    ASSERT_TRUE(heard.ok);
    ASSERT_TRUE(muted.ok);
    const std::vector<float> d = Difference(heard, muted);
    EXPECT_EQ(Peak(d, 0, At(firstDash)), 0.f) << "a dash sound before the first dash";
    EXPECT_GT(Rms(d, At(firstDash), At(firstDash) + kRate / 10), 0.05)
        << "no dash sound at frame " << firstDash;
}

// The whole mix of a minute of play, dashes in all their timbres, bounces, turtles, deaths and
// the music under them: every second of the run sits between -23 and -16 dB RMS, and no
// sample reaches full scale. The intro's first seconds (a fade in from silence, the start
// button's chime over the menu tune) are the splash's own and are not part of the run.
TEST_F(AudioOutTest, AMinuteOfPlayStaysInItsLoudnessBandWithoutClipping) {
    Wav mix = Run("mix.wav", {"--seconds", "60", "--autoplay", "--seed", "3"});
    ASSERT_TRUE(mix.ok);
    ASSERT_GE(mix.samples.size(), static_cast<size_t>(59 * kRate));
    EXPECT_LT(Peak(mix.samples, 0, mix.samples.size()), 32767.f / 32768.f);
    constexpr int kRunUnderWay = 7;  // seconds: the bot is in its first run
    for (size_t second = kRunUnderWay; (second + 1) * kRate <= mix.samples.size(); ++second) {
        const double db = 20 * std::log10(Rms(mix.samples, second * kRate, (second + 1) * kRate));
        EXPECT_GE(db, -23.0) << "second " << second;
        EXPECT_LE(db, -16.0) << "second " << second;
    }
}

// How well `sound` matches `reference` played `ratio` times faster (1: the same sound).
double MatchAtSpeed(const std::vector<float>& reference, const std::vector<float>& sound,
                    double ratio) {
    double dot = 0, a = 0, b = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double x = static_cast<double>(i) * ratio;
        const size_t k = static_cast<size_t>(x);
        if (k + 1 >= reference.size()) break;
        const double r =
            reference[k] + (reference[k + 1] - reference[k]) * (x - static_cast<double>(k));
        dot += sound[i] * r;
        a += static_cast<double>(sound[i]) * sound[i];
        b += r * r;
    }
    return a > 0 && b > 0 ? dot / std::sqrt(a * b) : 0;
}

// Of a few speeds, the one at which `sound` best matches `reference`.
double SpeedOf(const std::vector<float>& reference, const std::vector<float>& sound) {
    double best = 0, bestMatch = -1;
    for (double r = 0.9; r < 1.75; r += 0.05) {
        double m = MatchAtSpeed(reference, sound, r);
        if (m > bestMatch) {
            bestMatch = m;
            best = r;
        }
    }
    return best;
}

TEST_F(AudioOutTest, GateExplosionsClimbInPitchInTheFile) {
    // Four gates in one dash, half a second apart: 1.0, 1.0, 1.1, 1.2.
    const long first = 60, apart = 30;
    auto gates = [&](long f) {
        if (f >= first && (f - first) % apart == 0 && (f - first) / apart < 4) {
            GameManager::Instance()->gatesOnOneDash = static_cast<int>((f - first) / apart) + 1;
            AudioManager::Instance()->PlayGateExplosionAudio();
        }
    };
    Wav with = Run("gates.wav", {"--seconds", "3"}, gates);
    Wav without = Run("none.wav", {"--seconds", "3"});
    ASSERT_TRUE(with.ok);
    ASSERT_TRUE(without.ok);
    const std::vector<float> d = Difference(with, without);
    auto gate = [&](int i) {  // the part of the file each explosion had before the next
        size_t from = At(first + apart * i);
        return std::vector<float>(d.begin() + static_cast<long>(from),
                                  d.begin() + static_cast<long>(from + kRate / 2 - kRate / 50));
    };
    const std::vector<float> g0 = gate(0);
    EXPECT_GT(Rms(g0, 0, g0.size()), 0.02);
    const double expected[] = {1.0, 1.0, 1.1, 1.2};
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(SpeedOf(g0, gate(i)), expected[i], 0.01) << "gate " << i + 1;
}

TEST_F(AudioOutTest, AFileThatCannotBeWrittenStopsTheSimulatorWithAReason) {
    nerivo::SimOptions options;
    options.audioOut = dir_ + "/no/such/folder/out.wav";
    nerivo::Simulator sim(options);
    std::string error;
    EXPECT_FALSE(sim.Init(error));
    EXPECT_EQ(error.rfind("--audio-out: cannot write " + options.audioOut, 0), 0u) << error;
}

}  // namespace
