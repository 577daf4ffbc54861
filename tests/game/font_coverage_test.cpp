#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Font.h"

namespace {

// The faces are cut down to the characters the game shows (scripts/subset_fonts.sh): a text
// in the data files that gains a character outside them would show the replacement mark.
TEST(FontCoverage, EveryCharacterOfTheDataFilesIsInBothFaces) {
    namespace fs = std::filesystem;
    engine::Font* faces[] = {engine::Font::Get(engine::FontStyle::Regular, 24),
                             engine::Font::Get(engine::FontStyle::Bold, 24)};
    ASSERT_NE(faces[0], nullptr);
    ASSERT_NE(faces[1], nullptr);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(NERIVO_ASSET_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".ttf") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        ++files;
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = engine::NextCodepoint(text, i);
            if (cp < 0x20) continue;  // line ends and tabs are not drawn
            for (engine::Font* f : faces)
                EXPECT_TRUE(f->Provides(cp)) << entry.path() << ": U+" << std::hex << cp;
        }
    }
    EXPECT_GT(files, 20);
}

}  // namespace
