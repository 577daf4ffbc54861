#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/Paths.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Log.h"

using namespace engine;

namespace {

TEST(RenderText, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xc3\xa9", {0xE9}},             // é
        {"\xe2\x82\xac", {0x20AC}},       // €
        {"\xf0\x9f\x90\xa0", {0x1F420}},  // a fish
        {"\xc0\xaf", {0xFFFD}},           // overlong
        {"\xed\xa0\x80", {0xFFFD}},       // a surrogate
        {"\xe2\x82", {0xFFFD, 0xFFFD}},   // cut short
        {"\xff"
         "A",
         {0xFFFD, 'A'}},
        {"\xc3"
         "A",
         {0xFFFD, 'A'}},  // continuation missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints);
    }
}

TEST(RenderText, MeasuresWithTheEngineFaces) {
    Font* regular = Font::Get(FontStyle::Regular, 32);
    Font* bold = Font::Get(FontStyle::Bold, 32);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Font::Get(FontStyle::Regular, 32), regular);  // cached
    EXPECT_GT(regular->Measure("WWW"), regular->Measure("iii"));
    EXPECT_GT(bold->Measure("N E R I V O"), regular->Measure("N E R I V O") * 0.99f);
    EXPECT_NEAR(regular->Measure("ab", 2.f), 2.f * regular->Measure("ab"), 1e-3f);
    EXPECT_EQ(regular->Measure(""), 0.f);
    EXPECT_GT(regular->LineHeight(), regular->Ascent());
    EXPECT_GT(regular->Descent(), 0.f);
}

// A prepared face answers every pair of printable ASCII characters from its own table (found
// once per face at the largest size): the same widths as asking the font renderer pair by
// pair, at small sizes (where kerning is scaled down and rounds to nothing) and large. Another
// open of the same file (a path of its own) does the asking. Characters outside ASCII still
// measure as before.
TEST(RenderText, APreparedFaceMeasuresEveryAsciiPairAsTheRendererDoes) {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::string folder = Paths::AssetPath() + "/fonts";
        for (int size : {4, 7, 11, 16, 24, 33, 48, 71, 100, 256}) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(size));
            Font* asked = Font::Load(folder + "/./" + file, size);
            Font* prepared = Font::Load(folder + "//" + file, size);
            ASSERT_NE(asked, nullptr);
            ASSERT_NE(prepared, nullptr);
            ASSERT_NE(asked, prepared);
            // In parts, one a call: the file's pairs found a few characters at a time the
            // first time (no frame pays for them all), then each size's own part; then done.
            int parts = 0;
            while (parts < 100 && prepared->PrepareAscii()) ++parts;
            if (size == 4)
                EXPECT_GT(parts, 2);
            else
                EXPECT_EQ(parts, 1);
            EXPECT_FALSE(prepared->PrepareAscii());
            int differ = 0, kerned = 0;
            for (char a = ' '; a < 0x7F; ++a)
                for (char b = ' '; b < 0x7F; ++b) {
                    const char pair[] = {a, b};
                    const std::string_view text(pair, 2);
                    const float w = asked->Measure(text);
                    differ += prepared->Measure(text) != w;
                    kerned += w != asked->Advance(a) + asked->Advance(b);
                }
            EXPECT_EQ(differ, 0);
            if (size >= 24) {
                EXPECT_GT(kerned, 50);  // the faces kern (else this proves little)
            }
            for (const char* text : {"A\xc3\xa9V", "\xc3\xa9T", "To\xe2\x82\xac"})
                EXPECT_EQ(prepared->Measure(text), asked->Measure(text)) << text;
        }
    }
}

// The faces carry only the characters the game shows (and names with Latin accents); any
// other character shows as the replacement mark instead of vanishing from a player's name.
TEST(RenderText, ACharacterTheFacesLackShowsAsTheReplacementMark) {
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        Font* f = Font::Get(style, 24);
        ASSERT_NE(f, nullptr);
        for (const char* kept : {"\xc3\xa9", "\xc3\xb1", "\xc3\x9f", "\xc5\x82", "\xe2\x80\x94"}) {
            SCOPED_TRACE(kept);  // é ñ ß ł and an em dash
            size_t i = 0;
            EXPECT_TRUE(f->Provides(NextCodepoint(kept, i)));
        }
        const std::string mark = "\xef\xbf\xbd";
        EXPECT_GT(f->Measure(mark), 0.f);
        EXPECT_FALSE(f->Provides(0x4E2D));
        EXPECT_EQ(f->Measure("\xe4\xb8\xad"), f->Measure(mark));  // a Chinese character
        EXPECT_EQ(f->Measure("A\xe4\xb8\xad"), f->Measure("A" + mark));
        EXPECT_EQ(f->Measure("\x01"), 0.f);  // control characters draw nothing
        EXPECT_FALSE(f->Provides(0));
    }
}

TEST(RenderText, AMissingFontFileIsALogLineNotACrash) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/no/such/font.ttf", 20), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("[Font] Cannot open font /no/such/font.ttf"), std::string::npos);
}

// A damaged font file is a log line and no face, or a face whose broken parts draw nothing:
// never a crash, whatever the text asks of it (the sanitizers watch the reads).
TEST(RenderText, ADamagedFontFileIsALogLineOrDrawsWhatItCan) {
    std::ifstream in(Paths::AssetPath() + "/fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string good = read.str();
    ASSERT_GT(good.size(), 20000u);
    std::string scrambled = good;
    for (size_t i = 2000; i < scrambled.size(); i += 97) scrambled[i] ^= 0x5A;
    std::string noTables = good;
    std::fill(noTables.begin() + 12, noTables.begin() + 400, '\xff');  // the table directory
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"text", "this is not a font\n", false},
        {"first-kilobyte", good.substr(0, 1024), false},
        {"no-table-directory", noTables, false},
        {"first-half", good.substr(0, good.size() / 2), false},
        {"scrambled", scrambled, true},
    };
    const std::string dir = Paths::MakeTempDir("nerivo-fonts-");
    ASSERT_FALSE(dir.empty());
    SpriteAtlas::Main().Reset();
    SpriteAtlas::Main().Build(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name + ".ttf";
        std::ofstream(path, std::ios::binary) << c.bytes;
        LogCapture log;
        Font* f = Font::Load(path, 24);
        if (!c.opens) {
            EXPECT_EQ(f, nullptr);
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_NE(log.Lines()[0].find("[Font] Cannot open font " + path + ": "),
                      std::string::npos);
            continue;
        }
        // Its tables hold, some of its outlines do not: it serves what it can, and says once
        // that glyphs of it do not load.
        ASSERT_NE(f, nullptr);
        while (f->PrepareAscii()) {
        }
        for (int round = 0; round < 2; ++round) {
            DrawList list;
            list.BeginScreenPass({400, 200});
            const std::string text = "Wave 12 \xc3\x89l\xc3\xa9onore \xe2\x80\x94 \xe4\xb8\xad";
            f->Draw(list, text, {10, 100}, Color::White());
            list.EndPass();
            EXPECT_GE(f->Measure(text), 0.f);
            int budget = 100;
            f->Prepare(text, budget);
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("[Font] Glyphs of " + path + " do not load"),
                  std::string::npos);
    }
    SpriteAtlas::Main().Reset();
    std::filesystem::remove_all(dir);
}

// Capitals with accents rise above the face's ascent; they still stand on the baseline with
// their unaccented letters, at every size.
TEST(RenderText, AccentedCapitalsStandOnTheBaselineAsTheirLettersDo) {
    SpriteAtlas::Main().Reset();
    SpriteAtlas::Main().Build(true);
    int above = 0;
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold})
        for (int size : {12, 16, 24, 37, 48, 96}) {
            Font* f = Font::Get(style, size);
            ASSERT_NE(f, nullptr);
            struct Pair {
                const char* plain;
                const char* accented;
            };
            for (const Pair& p :
                 {Pair{"E", "\xc3\x89"}, Pair{"A", "\xc3\x85"}, Pair{"O", "\xc3\x94"},
                  Pair{"N", "\xc3\x91"}, Pair{"S", "\xc5\xa0"}, Pair{"U", "\xc5\xb0"}}) {
                SCOPED_TRACE(std::string(p.accented) + " at " + std::to_string(size));
                auto box = [f](const char* text) {
                    DrawList list;
                    list.BeginScreenPass({400, 400});
                    f->Draw(list, text, {10, 100}, Color::White());
                    list.EndPass();
                    float bottom = 1e9f, top = -1e9f;
                    for (const DrawVertex& v : list.Vertices()) {
                        bottom = std::min(bottom, v.y);
                        top = std::max(top, v.y);
                    }
                    return std::make_pair(bottom, top);
                };
                const auto [plainBottom, plainTop] = box(p.plain);
                const auto [bottom, top] = box(p.accented);
                EXPECT_EQ(bottom, plainBottom);
                EXPECT_GT(top, plainTop);
                above += top > 100.f + f->Ascent();
            }
        }
    EXPECT_GT(above, 5);  // the case that matters was met
    SpriteAtlas::Main().Reset();
}

// A soft hyphen only shows at a line break, and text is laid out without such breaks.
TEST(RenderText, ASoftHyphenKeepsItsAdvanceAndDrawsNothing) {
    SpriteAtlas::Main().Reset();
    SpriteAtlas::Main().Build(true);
    Font* f = Font::Get(FontStyle::Regular, 32);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Provides(0xAD));
    EXPECT_GT(f->Advance(0xAD), 0.f);
    DrawList list;
    list.BeginScreenPass({400, 200});
    EXPECT_EQ(f->Draw(list, "\xc2\xad", {10, 100}, Color::White()), f->Advance(0xAD));
    list.EndPass();
    EXPECT_TRUE(list.Vertices().empty());
    SpriteAtlas::Main().Reset();
}

TEST(RenderText, GlyphsLandInTheAtlasBandAndDrawOnTheBaseline) {
    SpriteAtlas::Main().Reset();
    SpriteAtlas::Main().Build(true);
    Font* f = Font::Get(FontStyle::Regular, 40);
    ASSERT_NE(f, nullptr);
    DrawList list;
    list.BeginScreenPass({400, 200});
    float w = f->Draw(list, "Hg y", {10, 100}, Color::White());
    list.EndPass();
    EXPECT_NEAR(w, f->Measure("Hg y"), 1e-3f);
    // Three glyphs with ink (the blank has none), each a quad from the glyph texture.
    ASSERT_EQ(list.Vertices().size(), 12u);
    EXPECT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, SpriteAtlas::Main().GlyphTexture());
    const auto& v = list.Vertices();
    EXPECT_NEAR(v[0].y, 100.f, 1.5f);  // H sits on the baseline
    EXPECT_LT(v[4].y, 95.f);           // g goes below it
    EXPECT_GT(v[2].y, 125.f);          // H rises about its cap height
    const float band = static_cast<float>(SpriteAtlas::kGlyphBandHeight) / SpriteAtlas::kPageSize;
    for (const DrawVertex& q : v) EXPECT_LE(q.v, band);
    // The glyph's ink was copied: the atlas has opaque pixels under its middle.
    const Image& img = TextureStore::Pixels(SpriteAtlas::Main().GlyphTexture());
    int x = static_cast<int>((v[0].u + v[1].u) * 0.5f * static_cast<float>(img.width));
    int lit = 0;
    for (int y = 0; y < SpriteAtlas::kGlyphBandHeight; ++y) lit += img.At(x, y)[3] > 128;
    EXPECT_GT(lit, 10);
    SpriteAtlas::Main().Reset();
}

}  // namespace
