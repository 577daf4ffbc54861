// The game's synthesized sounds: effects start and end in silence and stay under full scale,
// loops meet their beginning without a click, tunes wait until they are first needed, and
// the same bank is made the same way every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "services/SoundBank.h"
#include "tests/engine/audio_test_util.h"

using namespace audiotest;
using Clip = SoundBank::Clip;

namespace {

struct Named {
    const char* name;
    Clip SoundBank::*clip;
};
const Named kEffects[] = {
    {"bump", &SoundBank::bump},
    {"extraLife", &SoundBank::extraLife},
    {"startGame", &SoundBank::startGame},
    {"uiButton", &SoundBank::uiButton},
    {"uiCancel", &SoundBank::uiCancel},
    {"death", &SoundBank::death},
    {"dash", &SoundBank::dash},
    {"predator", &SoundBank::predator},
    {"badgeNotification", &SoundBank::badgeNotification},
    {"rockBreak", &SoundBank::rockBreak},
    {"gateExplosion", &SoundBank::gateExplosion},
    {"levelUp", &SoundBank::levelUp},
    {"challengeNotification", &SoundBank::challengeNotification},
    {"uiSelect", &SoundBank::uiSelect},
};
const Named kLoops[] = {
    {"menuMusic", &SoundBank::menuMusic},
    {"gameplayMusic", &SoundBank::gameplayMusic},
    {"bubbles", &SoundBank::bubbles},
    {"charging", &SoundBank::charging},
};

TEST(SoundBank, EffectsBeginAndEndInSilenceBelowFullScale) {
    const SoundBank& bank = SoundBank::Shared();
    for (const Named& n : kEffects) {
        const Clip& c = bank.*n.clip;
        ASSERT_TRUE(c) << n.name;
        const std::vector<float> s = c->FloatSamples();
        ASSERT_GT(s.size(), 1000u) << n.name;
        EXPECT_EQ(c->SampleRate(), kRate) << n.name;
        EXPECT_LT(std::abs(s.front()), 0.02f) << n.name;
        EXPECT_LT(Peak(s, s.size() - kRate / 100, s.size()), 0.01f)
            << n.name;  // no click at the end
        const float peak = Peak(s, 0, s.size());
        EXPECT_GT(peak, 0.5f) << n.name;
        EXPECT_LE(peak, 0.9f) << n.name;  // headroom for sounds that overlap
        EXPECT_LT(c->Length(), 2.f) << n.name;
    }
}

// The dash's timbres take turns every second or so: each is an effect in its own right, at the
// plain one's level (the mix stays as balanced with any of them), and each sounds its own.
TEST(SoundBank, DashTimbresDifferALittleAtOneLevel) {
    const SoundBank& bank = SoundBank::Shared();
    EXPECT_EQ(bank.dash, bank.dashTimbres[0]);
    const std::vector<float> plain = bank.dash->FloatSamples();
    const double plainRms = Rms(plain, 0, plain.size());
    // Brightness: how much the wave moves from sample to sample, against its level.
    auto brightness = [](const std::vector<float>& s) {
        std::vector<float> d(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) d[i] = s[i + 1] - s[i];
        return Rms(d, 0, d.size()) / Rms(s, 0, s.size());
    };
    std::vector<double> bright;
    for (int t = 0; t < SoundBank::kDashTimbres; ++t) {
        const Clip& c = bank.dashTimbres[static_cast<size_t>(t)];
        ASSERT_TRUE(c) << t;
        const std::vector<float> s = c->FloatSamples();
        EXPECT_LT(std::abs(s.front()), 0.02f) << t;
        EXPECT_LT(Peak(s, s.size() - kRate / 100, s.size()), 0.01f) << t;
        EXPECT_LE(Peak(s, 0, s.size()), 0.9f) << t;
        EXPECT_NEAR(20 * std::log10(Rms(s, 0, s.size()) / plainRms), 0.0, 1.0) << t;
        for (int u = 0; u < t; ++u)
            EXPECT_NE(*c->Pcm(), *bank.dashTimbres[static_cast<size_t>(u)]->Pcm()) << t << u;
        bright.push_back(brightness(s));
    }
    const auto [dull, keen] = std::minmax_element(bright.begin(), bright.end());
    EXPECT_GT(*keen / *dull, 1.05);  // audibly apart
    EXPECT_LT(*keen / *dull, 1.6);   // and still the same sound
}

TEST(SoundBank, LoopsMeetTheirBeginningWithoutAClick) {
    const SoundBank& bank = SoundBank::Shared();
    for (const Named& n : kLoops) {
        const std::vector<float> s = (bank.*n.clip)->FloatSamples();
        ASSERT_GT(s.size(), 1000u) << n.name;
        // The jump from the last sample to the first against the steps around it.
        double around = 0;
        for (size_t i = s.size() - 64; i < s.size(); ++i) around += std::abs(s[i] - s[i - 1]);
        for (size_t i = 1; i < 64; ++i) around += std::abs(s[i] - s[i - 1]);
        around /= 127;
        EXPECT_LT(std::abs(s.front() - s.back()), 4 * around + 1e-4) << n.name;
        EXPECT_GT(Rms(s, 0, s.size()), 0.02) << n.name;
        EXPECT_LE(Peak(s, 0, s.size()), 0.6f) << n.name;  // music sits under the effects
    }
}

TEST(SoundBank, TunesAreMadeOnFirstUseAndAreTheSameEveryTime) {
    SoundBank a = SoundBank::Make();
    for (Clip SoundBank::*tune :
         {&SoundBank::menuMusic, &SoundBank::gameplayMusic, &SoundBank::bubbles})
        EXPECT_FALSE((a.*tune)->Ready()) << (a.*tune)->Name();
    for (const Named& n : kEffects) EXPECT_TRUE((a.*n.clip)->Ready()) << n.name;
    // The tunes loop for a whole number of bars: 8 bars of 4 beats at 72 and 100 beats a minute.
    EXPECT_NEAR(a.menuMusic->Length(), 32 * 60.f / 72.f, 1e-3f);
    EXPECT_NEAR(a.gameplayMusic->Length(), 32 * 0.6f, 1e-3f);
    const SoundBank& shared = SoundBank::Shared();
    EXPECT_EQ(*a.gameplayMusic->Pcm(), *shared.gameplayMusic->Pcm());
    EXPECT_EQ(*a.dash->Pcm(), *shared.dash->Pcm());
}

}  // namespace

TEST(SoundBank, EveryEffectMakesTheSameSamplesAgainOnceItGaveThemUp) {
    // The output takes each effect's copy away once it holds one: a recipe that drew from
    // shared state, or depended on the thread it ran on, would make another sound next time.
    const SoundBank bank = SoundBank::Make();
    std::vector<std::pair<std::string, Clip>> effects;
    for (const Named& n : kEffects) effects.emplace_back(n.name, bank.*n.clip);
    effects.emplace_back("charging", bank.charging);
    for (size_t t = 0; t < bank.dashTimbres.size(); ++t)
        effects.emplace_back("dash timbre " + std::to_string(t), bank.dashTimbres[t]);
    for (const auto& [name, clip] : effects) {
        const std::vector<int16_t> made = *clip->Pcm();
        EXPECT_TRUE(clip->GiveUpSamples()) << name;
        EXPECT_EQ(*clip->Pcm(), made) << name;
    }
}
