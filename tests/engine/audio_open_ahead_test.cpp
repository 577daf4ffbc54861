// An output opened ahead on its own thread is the one the next Open of the same kind and rate
// hands out; any other Open opens what it asks for, and the one opened ahead is closed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioOutput.h"

namespace {

using engine::AudioOutput;
using engine::AudioOutputKind;

TEST(AudioOpenAhead, TheNextOpenOfTheSameKindAndRateTakesItAndOthersOpenTheirOwn) {
    struct Case {
        const char* what;
        AudioOutputKind ahead;
        int aheadRate;
        AudioOutputKind asked;
        int askedRate;
    };
    const Case cases[] = {
        {"the same", AudioOutputKind::Loopback, 22050, AudioOutputKind::Loopback, 22050},
        {"another rate", AudioOutputKind::Loopback, 22050, AudioOutputKind::Loopback, 48000},
        {"another kind", AudioOutputKind::Loopback, 22050, AudioOutputKind::Null, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioOutput::OpenAhead(c.ahead, c.aheadRate);
        auto out = AudioOutput::Open(c.asked, c.askedRate);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Kind(), c.asked);
        EXPECT_EQ(out->SampleRate(), c.askedRate);
        // Nothing is left pending: the next Open is a plain one.
        auto next = AudioOutput::Open(AudioOutputKind::Null, 8000);
        EXPECT_EQ(next->Kind(), AudioOutputKind::Null);
        EXPECT_EQ(next->SampleRate(), 8000);
    }
}

TEST(AudioOpenAhead, AnOutputNeverTakenIsClosedAtExit) {
    // In a process of its own, which ends with the output still being opened or open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AudioOutput::OpenAhead(AudioOutputKind::Loopback, 44100);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
