// Text lines: letter-spaced titles stay whole and keep their double blanks, ordinary
// sentences wrap at blanks, and the real face measures blanks as the game's titles need.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Lines = std::vector<std::string>;

// Ten units a byte: widths are easy to follow.
float TenPerByte(std::string_view s) {
    return 10.f * static_cast<float>(s.size());
}

Lines Break(std::string_view text, float width, bool wrap = true) {
    std::vector<TextLayout::Line> lines;
    TextLayout::Break(text, wrap, width, TenPerByte, lines);
    Lines out;
    for (const auto& l : lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(TextLayout, BreaksSentencesAtBlanksButNeverInsideALetterSpacedTitle) {
    struct Case {
        const char* text;
        float width;
        Lines want;
    };
    const Case cases[] = {
        // A title is one word however narrow the box: it overflows rather than falling apart.
        {"C O L L E C T", 50, {"C O L L E C T"}},
        // Words of a title are separated by two blanks: the only place it may break.
        {"C H A L L E N G E  C O M P L E T E D", 200, {"C H A L L E N G E", "C O M P L E T E D"}},
        {"N E W  B A D G E", 1000, {"N E W  B A D G E"}},  // the double blank stays
        {"C O M B O  12 X", 90, {"C O M B O", "12 X"}},
        // A lone letter or digit in a sentence does not glue its neighbours.
        {"Reach challenge level 5 to unlock.",
         120,
         {"Reach", "challenge", "level 5 to", "unlock."}},
        {"You have to collect", 1000, {"You have to collect"}},
        {"One\nTwo three", 1000, {"One", "Two three"}},
        {"  indented words", 1000, {"  indented words"}},
        {"", 100, {""}},
        {"   ", 100, {"   "}},
        {"ends with blanks   ", 1000, {"ends with blanks"}},
        {"\xC3\x89 T \xC3\x89", 10, {"\xC3\x89 T \xC3\x89"}},  // letters of two bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Break(c.text, c.width), c.want) << c.text;
    // Without wrapping only line feeds break.
    EXPECT_EQ(Break("Reach challenge level", 50, false), (Lines{"Reach challenge level"}));
    EXPECT_EQ(Break("A\nB", 0, false), (Lines{"A", "B"}));
}

TEST(Text, TheFaceMeasuresLetterSpacedTitlesAsWritten) {
    uitest::UiRig rig;
    GameObject& o =
        rig.Widget("Title", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, false);
    Text& t = o.AddComponent<Text>();
    t.fontSize = 40;
    rig.Layout();
    ASSERT_NE(Font::Get(FontStyle::Regular, 40), nullptr) << "assets/fonts must hold DejaVu Sans";
    float spaced = t.MeasureWidth("C O L L E C T");
    float tight = t.MeasureWidth("COLLECT");
    float blank = t.MeasureWidth(" ");
    EXPECT_GT(blank, 0);
    EXPECT_NEAR(spaced, tight + 6 * blank, 0.1f * blank);  // kerning aside, six blanks more
    EXPECT_NEAR(t.MeasureWidth("N E W  B A D G E") - t.MeasureWidth("N E W B A D G E"), blank,
                0.1f * blank);
    // Wrapped in a box narrower than the title, the title still stands on one line.
    t.wrap = true;
    t.text = "C H A L L E N G E  C O M P L E T E D";
    ASSERT_LT(200, t.MeasureWidth(t.text));
    ASSERT_EQ(t.Lines().size(), 2u);
    EXPECT_EQ(t.text.substr(t.Lines()[0].begin, t.Lines()[0].end - t.Lines()[0].begin),
              "C H A L L E N G E");
    EXPECT_NEAR(t.PreferredWidth(),
                t.MeasureWidth("C O M P L E T E D") > t.MeasureWidth("C H A L L E N G E")
                    ? t.MeasureWidth("C O M P L E T E D")
                    : t.MeasureWidth("C H A L L E N G E"),
                1e-3);
}

TEST(Text, SizeFollowsTheCanvasScaleSoGlyphsStaySharp) {
    // On a screen at half the reference size a 40-unit text uses the 20-pixel face.
    uitest::UiRig rig({540, 960});
    GameObject& o =
        rig.Widget("Score", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, false);
    Text& t = o.AddComponent<Text>();
    t.text = "128";
    t.fontSize = 40;
    rig.Layout();
    Font* half = Font::Get(FontStyle::Regular, 20);
    ASSERT_NE(half, nullptr);
    // Measured in canvas units it is the same text at every scale.
    EXPECT_NEAR(t.MeasureWidth("128"), half->Measure("128") * 2, 0.5f);
    SpriteAtlas::Main().Reset();
    SpriteAtlas::Main().Build(true);  // glyphs reach the atlas only when it paints
    DrawList list;
    list.BeginScreenPass({540, 960});
    t.Draw(list, 1, rig.canvas.ScaleFactor());
    list.EndPass();
    SpriteAtlas::Main().Reset();
    // Three glyphs drawn, centred on the screen's centre within a pixel or two.
    ASSERT_EQ(list.Vertices().size(), 12u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list.Vertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR((minX + maxX) / 2, 270, 3);
    EXPECT_LT(maxX - minX, half->Measure("128") + 2);
}

// A screen shown for the first time would open the faces of all its texts at once: the UI
// opens them ahead from its second frame (the first only has to reach the screen), a part of
// one a frame (a font file's kerning probe comes in parts), hidden texts included, and then
// stops looking.
TEST(Text, FacesAreOpenedOneAFrameBeforeTheirScreensShow) {
    uitest::UiRig rig({540, 960});
    GameObject& hidden = rig.Widget("Later", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    hidden.SetActive(false);
    std::vector<const Text*> texts;
    for (float size : {31.f, 47.f, 63.f}) {
        GameObject& o =
            rig.Widget("Line", &hidden, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, false);
        Text& t = o.AddComponent<Text>();
        t.text = "Game over";
        t.fontSize = size;
        texts.push_back(&t);
    }
    UISystem& ui = UISystem::For(rig.scene);
    DrawList list;
    for (int frame = 0; frame < 20; ++frame) {
        list.Clear();
        list.BeginScreenPass({540, 960});
        ui.Draw(list, {540, 960});
        list.EndPass();
    }
    for (const Text* t : texts) EXPECT_FALSE(t->PrepareFace(rig.canvas.ScaleFactor()));
    EXPECT_TRUE(list.Vertices().empty());  // prepared, never drawn
}

// Then the glyphs of every text, hidden ones included, and the digits a screen writes when it
// is shown, a dozen a frame so that no frame loads many; then the UI stops looking.
TEST(Text, GlyphsAreLoadedAFewAFrameAfterTheFacesBeforeTheirScreensShow) {
    uitest::UiRig rig({540, 960});
    GameObject& hidden = rig.Widget("Later", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    hidden.SetActive(false);
    struct Line {
        float size;
        const char* text;
    };
    // Opening a face measures its ASCII characters: what is left for later is the rest (and,
    // where the atlas paints, rasterising them all).
    const Line lines[] = {
        {37, "Über — très « bien »"}, {53, "Ça déjà vu"}, {71, "Résumé: 5 € ½ ¾ © ± ×"}};
    for (const Line& l : lines) {
        GameObject& o =
            rig.Widget("Line", &hidden, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, false);
        Text& t = o.AddComponent<Text>();
        t.text = l.text;
        t.fontSize = l.size;
    }
    auto ready = [&](const Line& l, std::string_view what) {
        const float scale = rig.canvas.ScaleFactor();
        Font* face = Font::Get(FontStyle::Regular, static_cast<int>(std::lround(l.size * scale)));
        int none = 0;
        return face && face->Prepare(what, none);
    };
    UISystem& ui = UISystem::For(rig.scene);
    DrawList list;
    int frames = 0;
    auto frame = [&] {
        list.Clear();
        list.BeginScreenPass({540, 960});
        ui.Draw(list, {540, 960});
        list.EndPass();
        ++frames;
    };
    frame();  // lays the canvas out and opens the first face
    for (const Line& l : lines) EXPECT_FALSE(ready(l, l.text)) << l.text;
    // Each frame loads at most a dozen glyphs: the three texts and their digits take several.
    while (frames < 40 && !ready(lines[0], lines[0].text)) frame();
    EXPECT_GT(frames, 4) << "the faces are opened first, one a frame";
    EXPECT_FALSE(ready(lines[2], lines[2].text)) << "every glyph loaded at once";
    while (frames < 40) frame();
    for (const Line& l : lines) {
        EXPECT_TRUE(ready(l, l.text)) << l.text;
        EXPECT_TRUE(ready(l, "0123456789")) << l.text;
    }
    EXPECT_TRUE(list.Vertices().empty());  // prepared, never drawn
}

}  // namespace
