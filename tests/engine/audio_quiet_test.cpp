// A machine without a sound card: the game says once, calmly, that it runs silent, and the
// sound libraries' own probing errors (ALSA's, OpenAL Soft's) stay off the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace {

// In a fresh process (the libraries read their settings once): ALSA alone, aimed at a card
// that does not exist, with stderr caught in a file. Exits 0 when stderr held exactly the
// game's line, or when a device opened after all (nothing to check on this machine).
void OpenWithoutACardAndCheckStderr() {
    unsetenv("ALSOFT_LOGLEVEL");
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CARD", "NerivoNoSuchCard", 1);
    std::FILE* caught = std::tmpfile();
    if (!caught) std::exit(3);
    const int terminal = dup(2);
    dup2(fileno(caught), 2);
    auto out = engine::AudioOutput::Open(engine::AudioOutputKind::Device, 44100);
    const bool device = out->Kind() == engine::AudioOutputKind::Device;
    out.reset();
    std::fflush(stderr);
    dup2(terminal, 2);
    std::string text;
    std::rewind(caught);
    for (int c; (c = std::fgetc(caught)) != EOF;) text += static_cast<char>(c);
    if (device) std::exit(0);
    if (text == "[Audio] The game runs silent: no sound device.\n") std::exit(0);
    std::fprintf(stderr, "stderr held:\n%s", text.c_str());
    std::exit(1);
}

TEST(AudioWithoutACard, OneCalmLineAndNoLibraryErrors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWithoutACardAndCheckStderr(), testing::ExitedWithCode(0), "");
}

}  // namespace
