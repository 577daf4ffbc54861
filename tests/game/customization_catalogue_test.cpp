// The catalogues of looks: the data file's reader and checks, the game's own catalogues (sizes,
// pictures, readable hazards), the unlock levels and the Change operations on the plankton.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameContent.h"
#include "engine/platform/Paths.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "player/TrailPictures.h"
#include "progression/CustomizationManager.h"
#include "progression/CustomizationReader.h"
#include "sim/Simulator.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// Parse is given the text itself, so no file of this name is opened. The name serves only as the
// start of the error messages.
const std::string kFile = "looks.txt";

// One entry of each kind, right in every way; the cases below break one thing each.
const std::string kGood = R"(colour "A"
  glow ffffff@0 00ff0000@1
  aim ffffff@0 ffffff00@1
  bounce ff0000@0 0000ff@1
  bounceTrail ffffff@0 ffffff00@1
trail "T"
  preview trail.preview.drift
  alpha sprite=particle blend=alpha rate=10 size=0.2..0.3 life=0.5
  additive sprite=glow blend=additive rate=20 size=0.4 life=0.3 ribbon=1
scheme "S"
  gradient 000000@0 ffffff@1
  main 112233
  layer2 112233
  layer3 112233
  layer4 112233
  fish aabbccdd
  turtle 112233
  starfish 112233
)";

std::string Edit(const std::string& from, const std::string& to) {
    std::string s = kGood;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

TEST(CustomizationReader, ReadsEveryFieldOfEachKind) {
    CustomizationCatalogue c;
    std::string error;
    ASSERT_TRUE(CustomizationReader::Parse(kGood, kFile, c, error)) << error;
    ASSERT_EQ(c.bounceGradients.size(), 1u);
    // The bounce gradient starts at ff0000, which is opaque red because six digits give no alpha.
    // The glow gradient ends at 00ff0000, whose last two digits make its alpha 0.
    EXPECT_EQ(c.bounceGradients[0].Evaluate(0.f), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(c.gradients[0].Evaluate(1.f).a, 0.f);
    ASSERT_EQ(c.trailAddMaterials.size(), 1u);
    EXPECT_EQ(c.trailSprites[0], "trail.preview.drift");
    EXPECT_EQ(c.trailAlphaMaterials[0].blend, engine::BlendMode::Alpha);
    EXPECT_FLOAT_EQ(c.trailAlphaMaterials[0].startSize.max, 0.3f);
    EXPECT_FLOAT_EQ(c.trailAddMaterials[0].ribbonWidth, 1.f);
    // The last pair of aabbccdd is the alpha: 0xdd is 221, so 221 / 255 gives about 0.87.
    EXPECT_FLOAT_EQ(c.fishColors[0].a, 0xdd / 255.f);
    EXPECT_EQ(c.schemeNames[0], "S");
}

TEST(CustomizationReader, NamesTheFileLineAndFieldOfEveryError) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {Edit("  aim ffffff@0 ffffff00@1\n", ""), "looks.txt:1: aim: missing from \"A\""},
        {Edit("  layer4 112233\n", ""), "looks.txt:10: layer4: missing from \"S\""},
        {Edit("  main 112233", "  main 112233\n  main 112233"),
         "looks.txt:13: main: given twice in \"S\""},
        {Edit("main 112233", "main 11223"),
         "looks.txt:12: main: is not one colour RRGGBB or RRGGBBAA"},
        {Edit("main 112233", "main #112233"), "looks.txt:12: main: has no value"},
        {Edit("fish aabbccdd", "fish aabbccdg"),
         "looks.txt:16: fish: is not one colour RRGGBB or RRGGBBAA"},
        {Edit("gradient 000000@0", "gradient 000000"),
         "looks.txt:11: gradient: key \"000000\" is not COLOUR@POSITION"},
        {Edit("gradient 000000@0 ffffff@1", "gradient 000000@0.5 ffffff@0.2"),
         "looks.txt:11: gradient: key positions run from 0 to 1 in order"},
        {Edit("gradient 000000@0 ffffff@1", "gradient 000000@0 ffffff@1.5"),
         "looks.txt:11: gradient: key positions run from 0 to 1 in order"},
        {Edit("glow ffffff@0", "glow 0@0 0@0 0@0 0@0 0@0 0@0 0@0 0@0 ffffff@0"),
         "looks.txt:2: glow: more than 8 keys"},
        {Edit("rate=10", "rate=ten"), "looks.txt:8: alpha.rate: must be a number from 0 to 200"},
        {Edit("size=0.2..0.3", "size=0.3..0.2"),
         "looks.txt:8: alpha.size: must be a range A..B within 0..5"},
        {Edit("blend=alpha", "blend=multiply"), "looks.txt:8: alpha.blend: is alpha or additive"},
        {Edit("life=0.5", "glitter=1"),
         "looks.txt:8: alpha.glitter: not a key of a trail material"},
        {Edit("rate=20", "rate"), "looks.txt:9: additive: \"rate\" is not key=value"},
        {Edit("ribbon=1", "ribbon=4"),
         "looks.txt:9: additive.ribbon: must be a number from 0 to 3"},
        {Edit("ribbon=1", "ribbon=1 ribbonSprite="),
         "looks.txt:9: additive.ribbonSprite: names no picture"},
        {Edit("  preview trail.preview.drift", "  preview a b"),
         "looks.txt:7: preview: names one picture"},
        {Edit("  turtle 112233", "  shell 112233"),
         "looks.txt:17: shell: not a field of this entry"},
        {"glow ffffff@0\n" + kGood,
         "looks.txt:1: glow: a field before the first entry (colour, trail or scheme)"},
        {Edit("trail \"T\"", "trail"), "looks.txt:6: trail: takes one name in double quotes"},
        {Edit("trail \"T\"", "trail \"T"), "looks.txt:6: unterminated quote"},
    };
    // The game reads its loaded catalogues in place: a failed read leaves them as they were.
    CustomizationCatalogue loaded;
    std::string loadError;
    ASSERT_TRUE(CustomizationReader::Parse(kGood, kFile, loaded, loadError)) << loadError;
    for (const Case& c : cases) {
        // Starts as a copy of a good catalogue, so that anything a failed Parse wrote before it
        // met the error shows up as a difference below.
        CustomizationCatalogue out = loaded;
        std::string error;
        EXPECT_FALSE(CustomizationReader::Parse(c.text, kFile, out, error)) << c.message;
        EXPECT_EQ(error, c.message);
        // The four arrays compared take in all three kinds of entry: colours, trails and schemes.
        EXPECT_EQ(out.colourNames, loaded.colourNames) << c.message;
        EXPECT_EQ(out.trailSprites, loaded.trailSprites) << c.message;
        EXPECT_EQ(out.fishColors, loaded.fishColors) << c.message;
        EXPECT_EQ(out.backGradients, loaded.backGradients) << c.message;
    }
}

TEST(CustomizationReader, ACatalogueNeedsOneEntryAndArraysOfOneLength) {
    CustomizationCatalogue c;
    std::string error;
    EXPECT_FALSE(CustomizationReader::Parse(Edit("scheme \"S\"", "colour \"B\""), kFile, c, error));
    EXPECT_EQ(error, "looks.txt:11: gradient: not a field of this entry");
    // A text of comments alone parses without a bad line but leaves every array empty. The error
    // has no line number, since no single line is at fault.
    EXPECT_FALSE(CustomizationReader::Parse("# nothing yet\n", kFile, c, error));
    EXPECT_EQ(error, "looks.txt: colours: bounceGradients is empty (a catalogue needs one entry)");
    // Filled by code, the arrays are checked as well.
    c = CustomizationCatalogue::Fallback();
    EXPECT_TRUE(c.Check(kFile, error)) << error;
    // Schemes now have two fish colours and one of everything else. The message gives
    // backGradients as the length that the other scheme arrays are measured against.
    c.fishColors.push_back(Color::White());
    EXPECT_FALSE(c.Check(kFile, error));
    EXPECT_EQ(error,
              "looks.txt: schemes: fishColors has 2 entries, backGradients 1 (the arrays of a "
              "catalogue must be the same length)");
    // Begins again from a fresh fallback, or the extra fish colour would still be there as a
    // second error. An array of length 0 also differs in length from its neighbours, but it is
    // reported as empty.
    c = CustomizationCatalogue::Fallback();
    c.trailAlphaMaterials.clear();
    EXPECT_FALSE(c.Check(kFile, error));
    EXPECT_EQ(error,
              "looks.txt: trails: trailAlphaMaterials is empty (a catalogue needs one entry)");
}

class GameCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests below never run on
        // a catalogue that did not load.
        ASSERT_TRUE(
            CustomizationReader::Load(std::string(NERIVO_ASSET_DIR) + "/looks/customizations.txt",
                                      "customizations.txt", c, error))
            << error;
    }
    CustomizationCatalogue c;
};

// Straight-line distance over red, green and blue, with alpha left out. Black to white is the
// largest distance between colours in range, about 1.73, which gives a scale for the limits of
// 0.1, 0.15 and 0.6 used below.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}
// The Rec. 709 weights for brightness. They add up to 1, so white gives 1 and black 0, and green
// counts far more than blue.
float Luma(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

TEST_F(GameCatalogue, HasTwelveColoursEightTrailsAndEightSchemes) {
    // The limits are lower bounds, so entries can be added to the catalogue without touching this
    // test. Removing them below 12, 8 and 8 fails it.
    EXPECT_GE(c.bounceGradients.size(), 12u);
    EXPECT_GE(c.trailAlphaMaterials.size(), 8u);
    EXPECT_GE(c.backGradients.size(), 8u);
}

TEST_F(GameCatalogue, EveryPictureItNamesIsPainted) {
    // Both calls must come before the checks, which can find only pictures that are already
    // defined.
    engine::PictureLibrary::DefineBuiltins();
    TrailPictures::Define();
    for (size_t i = 0; i < c.trailSprites.size(); ++i) {
        EXPECT_TRUE(engine::PictureLibrary::Has(c.trailSprites[i])) << c.trailSprites[i];
        EXPECT_TRUE(engine::PictureLibrary::Has(c.trailAlphaMaterials[i].sprite))
            << c.trailNames[i];
        EXPECT_TRUE(engine::PictureLibrary::Has(c.trailAddMaterials[i].sprite)) << c.trailNames[i];
    }
}

TEST_F(GameCatalogue, EntriesOfACatalogueLookDifferent) {
    // The inner loop starts at i + 1, so no entry is compared with itself and each pair is checked
    // once: twelve colours make 66 pairs. Colours are compared at the middle of the gradient and
    // schemes at its end, so two entries that differ only elsewhere count as alike.
    for (size_t i = 0; i < c.bounceGradients.size(); ++i)
        for (size_t j = i + 1; j < c.bounceGradients.size(); ++j)
            EXPECT_GT(
                Distance(c.bounceGradients[i].Evaluate(0.5f), c.bounceGradients[j].Evaluate(0.5f)),
                0.1f)
                << c.colourNames[i] << " / " << c.colourNames[j];
    for (size_t i = 0; i < c.trailSprites.size(); ++i)
        for (size_t j = i + 1; j < c.trailSprites.size(); ++j)
            EXPECT_NE(c.trailSprites[i], c.trailSprites[j]);
    for (size_t i = 0; i < c.backGradients.size(); ++i)
        for (size_t j = i + 1; j < c.backGradients.size(); ++j)
            EXPECT_GT(Distance(c.backGradients[i].Evaluate(1.f), c.backGradients[j].Evaluate(1.f)),
                      0.1f)
                << c.schemeNames[i] << " / " << c.schemeNames[j];
}

// Every scheme keeps the play readable: rocks stand out from the water, and the water and
// scenery stay clear of the toxic waste's green glow and the predators' plum skin.
TEST_F(GameCatalogue, EverySchemeKeepsRocksAndHazardsReadable) {
    const Color toxicGlow(0.48f, 1.f, 0.2f);
    const Color predatorSkin = Color::Hex(0x6d2a5e);
    for (size_t i = 0; i < c.backGradients.size(); ++i) {
        SCOPED_TRACE(c.schemeNames[i]);
        const Color water = c.backGradients[i].Evaluate(0.5f);
        // The difference has a sign: rocks must be brighter than the water, not merely different.
        // With water at 0.30 the rocks need more than 0.38, and dark rocks on bright water fail
        // however strong the contrast.
        EXPECT_GT(Luma(c.levelMainColors[i]) - Luma(water), 0.08f) << "rocks fade into the water";
        EXPECT_LT(Luma(c.backLayer4Colors[i]), Luma(c.levelMainColors[i]))
            << "far layer outshines the rocks";
        // The water is a gradient and is sampled at five positions. A narrow band of colour
        // between two samples is not seen here.
        for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
            const Color w = c.backGradients[i].Evaluate(t);
            EXPECT_GT(Distance(w, toxicGlow), 0.6f) << t;
            EXPECT_GT(Distance(w, predatorSkin), 0.15f) << t;
        }
        // Rocks and scenery layers have one flat colour each, so a single comparison per hazard is
        // enough.
        for (Color layer : {c.levelMainColors[i], c.backLayer2Colors[i], c.backLayer3Colors[i],
                            c.backLayer4Colors[i]}) {
            EXPECT_GT(Distance(layer, toxicGlow), 0.6f);
            EXPECT_GT(Distance(layer, predatorSkin), 0.15f);
        }
    }
}

TEST(CustomizationLevels, EntriesUnlockEverySecondLevelInterleaved) {
    struct Case {
        int id, type, level;
    };
    // Ids 0 and 1 are free. From id 2 the level is 2 + 6 * (id - 2) + 2 * type, with type 0 for
    // colours, 1 for trails and 2 for schemes. Id 6 of type 2 gives 2 + 24 + 4 = 30, and id 11 of
    // type 0 gives 2 + 54 = 56. A type outside 0 to 2 gives level 0 whatever the id.
    const Case cases[] = {{0, 0, 0},  {1, 0, 0}, {2, 0, 2},  {3, 0, 8},  {2, 1, 4},
                          {3, 1, 10}, {2, 2, 6}, {3, 2, 12}, {6, 2, 30}, {11, 0, 56},
                          {0, 2, 0},  {1, 2, 0}, {5, 7, 0},  {5, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CustomizationManager::SetRequiredLevel(c.id, c.type), c.level)
            << c.id << " " << c.type;
}

class Looks : public ::testing::Test {
protected:
    Looks() {
        engine::GameObject& o = scene.CreateObject("Looks");
        // The loop goes over the addresses of the five pointers, so each gets a particle system of
        // its own and a test can tell which of them a change reached.
        for (auto* p : {&glow, &alpha, &add, &bounce, &fall})
            *p = &o.AddComponent<engine::ParticleSystem>();
        line = &o.AddComponent<engine::LineRenderer>();
        cm = &scene.CreateObject("CustomizationManager").AddComponent<CustomizationManager>();
    }
    // A catalogue of n entries each, entry k told apart by its colours and materials.
    void Fill(int n) {
        // Has to be a reference to the member. The manager goes on reading the catalogue it is
        // handed, and a local copy would be gone when Fill returns.
        CustomizationCatalogue& c = looks;
        c = CustomizationCatalogue::Fallback();
        // Entry 0 is the fallback's own, so only n - 1 entries are added. Red is k / n: with n =
        // 4, entry 3 has 0.75, and with n = 3, entry 1 has a third. The tests work out their
        // expected tints the same way.
        for (int k = 1; k < n; ++k) {
            const Color tint(static_cast<float>(k) / static_cast<float>(n), 0.5f, 0.5f);
            c.colourNames.push_back("c");
            c.gradients.push_back(engine::Gradient::Solid(tint));
            c.dragGradients.push_back(engine::Gradient::Solid(tint));
            c.bounceGradients.push_back(engine::Gradient::Between(tint, Color::Black()));
            c.bounceTrailGradients.push_back(engine::Gradient::Solid(tint));
            c.trailNames.push_back("t");
            TrailMaterial m;
            m.sprite = "sprite" + std::to_string(k);
            c.trailAlphaMaterials.push_back(m);
            // Set after the alpha material was stored, so only the additive one carries k as its
            // rate. This lets a test tell the two layers apart although they share a sprite name.
            m.rateOverDistance = static_cast<float>(k);
            c.trailAddMaterials.push_back(m);
            c.trailSprites.push_back("preview" + std::to_string(k));
            c.schemeNames.push_back("s");
            c.backGradients.push_back(engine::Gradient::Solid(tint));
            // All seven flat colours of a scheme grow together with backGradients. If one were
            // left out, the arrays would differ in length and the catalogue would not pass its
            // check.
            for (auto* v : {&c.levelMainColors, &c.backLayer2Colors, &c.backLayer3Colors,
                            &c.backLayer4Colors, &c.fishColors, &c.turtleColors, &c.starfishColors})
                v->push_back(tint);
        }
        cm->SetCatalogue(c);
        cm->_glow = glow;
        // One particle system serves as both the trail layer and its renderer, so changes made
        // through either field end up on the same object.
        cm->_trailAlpha = cm->_trailAlphaRenderer = alpha;
        cm->_trailAdd = cm->_trailAddRenderer = add;
        cm->_bounce = bounce;
        cm->_fallDown = fall;
        cm->_dragIndication = line;
    }
    CustomizationCatalogue looks;  // read in place by the manager: it outlives the scene
    engine::Scene scene;
    engine::ParticleSystem *glow = nullptr, *alpha = nullptr, *add = nullptr, *bounce = nullptr,
                           *fall = nullptr;
    engine::LineRenderer* line = nullptr;
    CustomizationManager* cm = nullptr;
};

TEST_F(Looks, RequiredLevelsRunThroughTheColoursTrailsAndSchemes) {
    engine::Scene s;
    auto& fresh = s.CreateObject("Fresh").AddComponent<CustomizationManager>();
    // Without a catalogue of its own the manager has one built-in entry of each kind, hence three
    // zeros.
    EXPECT_EQ(fresh.RequiredLevels, (std::vector<int>{0, 0, 0}));
    s.Clear();
    // Built when the component wakes, from the catalogue it was given.
    s.BeginBuild();
    auto& five = s.CreateObject("Five").AddComponent<CustomizationManager>();
    // Fill works on cm, so it is pointed at the new component first. The catalogue must be in
    // place before EndBuild, because the list of levels is built when the component wakes.
    cm = &five;
    Fill(5);
    s.EndBuild();
    // The list holds the five colours, then the five trails, then the five schemes, so an entry is
    // at type * 5 + id. The last colour is 2 + 6 * 2 = 14, and the last trail and scheme follow at
    // 16 and 18.
    EXPECT_EQ(five.RequiredLevels,
              (std::vector<int>{0, 0, 2, 8, 14, 0, 0, 4, 10, 16, 0, 0, 6, 12, 18}));
}

TEST_F(Looks, ChangeColorPaintsTheGlowTrailsAimAndBursts) {
    Fill(4);
    cm->ChangeColor(3);
    const Color tint(0.75f, 0.5f, 0.5f);
    for (auto* ps : {glow, alpha, add}) {
        EXPECT_TRUE(ps->colorOverLifetimeEnabled);
        EXPECT_EQ(ps->colorOverLifetime, engine::Gradient::Solid(tint));
    }
    EXPECT_EQ(line->colorGradient, engine::Gradient::Solid(tint));
    for (auto* ps : {bounce, fall}) {
        EXPECT_EQ(ps->startColor.mode, engine::ParticleColor::Mode::RandomFromGradient);
        // Bursts take a random colour from a gradient that runs from the tint to black, while the
        // glow, trails and aim line have the plain tint. Getting the two gradients mixed up would
        // show here.
        EXPECT_EQ(ps->startColor.gradient, engine::Gradient::Between(tint, Color::Black()));
        EXPECT_EQ(ps->trails.colorOverTrail, engine::Gradient::Solid(tint));
    }
    EXPECT_EQ(cm->CurrentPlayerColorId, 3);
    // The swatch is the start of the bounce gradient.
    EXPECT_EQ(cm->GetPlayerColor(3), tint);
    // The same id again restores a colour a grayed-out dash replaced.
    glow->SetColorOverLifetime(engine::Gradient::Solid(Color::Black()));
    // Choosing the current id must not be skipped as no change, since the particle colours may
    // have been altered in the meantime without the id changing.
    cm->ChangeColor(3);
    EXPECT_EQ(glow->colorOverLifetime, engine::Gradient::Solid(tint));
}

TEST_F(Looks, ChangeTrailSetsBothLayersMaterials) {
    Fill(3);
    cm->ChangeTrail(2);
    EXPECT_EQ(alpha->sprite, "sprite2");
    EXPECT_EQ(add->sprite, "sprite2");
    // The rate of 2 exists only in the additive material, so this shows that the layer was given
    // its own material and not the alpha one.
    EXPECT_FLOAT_EQ(add->rateOverDistance, 2.f);
    EXPECT_EQ(cm->CurrentPlayerTrailId, 2);
    EXPECT_EQ(cm->GetPlayerTrailSprite(2), "preview2");
}

TEST_F(Looks, ChangeBackgroundColorsCopiesTheScheme) {
    Fill(3);
    cm->ChangeBackgroundColors(1);
    const Color tint(1.f / 3.f, 0.5f, 0.5f);
    for (Color c : {cm->CurrentLevelMainColor, cm->CurrentBackLayer2Color,
                    cm->CurrentBackLayer3Color, cm->CurrentBackLayer4Color, cm->CurrentFishColor,
                    cm->CurrentTurtleColor, cm->CurrentStarFishColor})
        EXPECT_EQ(c, tint);
    EXPECT_EQ(cm->CurrentBackGradient, engine::Gradient::Solid(tint));
    EXPECT_EQ(cm->CurrentBackgroundColorId, 1);
    EXPECT_EQ(cm->GetBackColor(1), tint);
}

// A scene built before any content is loaded is handed empty catalogues: it keeps the
// built-in entries, so choices never index an empty array.
TEST_F(Looks, EmptyCataloguesLeaveTheBuiltInEntries) {
    Fill(3);
    engine::LogCapture log;
    // A good catalogue of three goes in first. The counts of 1 below then show that a refused
    // catalogue brings in the built-in entries and does not leave the earlier one in use.
    cm->SetCatalogue(looks);
    const CustomizationCatalogue empty;
    cm->SetCatalogue(empty);
    EXPECT_NE(&cm->Catalogue(), &empty);
    EXPECT_EQ(cm->GetPlayerColorsCount(), 1);
    EXPECT_EQ(cm->GetPlayerTrailCount(), 1);
    EXPECT_EQ(cm->GetBackColorsCount(), 1);
    cm->ChangeColor(0);
    cm->ChangeTrail(0);
    cm->ChangeBackgroundColors(0);
    EXPECT_EQ(glow->colorOverLifetime, CustomizationCatalogue::Fallback().gradients[0]);
    EXPECT_EQ(cm->CurrentLevelMainColor, CustomizationCatalogue::Fallback().levelMainColors[0]);
    EXPECT_TRUE(log.Contains(
        "[CustomizationManager] the catalogues: colours: bounceGradients is empty (a catalogue "
        "needs one entry); using the built-in entries."))
        << (log.Lines().empty() ? "" : log.Lines().back());
}

// A damaged or older progress file may hold ids the catalogues do not have: they fall back to
// entry 0, with a log line, instead of reading past the arrays.
TEST_F(Looks, AnIdOutsideItsCatalogueFallsBackToEntryZero) {
    Fill(3);
    engine::LogCapture log;
    // The highest valid id of three entries is chosen first, then the first invalid one. Ending at
    // 0 shows a real fallback, as a refused change would have left 2. The scheme is set to 1
    // before 40 for the same reason.
    cm->ChangeColor(2);
    cm->ChangeColor(3);
    EXPECT_EQ(cm->CurrentPlayerColorId, 0);
    EXPECT_EQ(glow->colorOverLifetime, looks.gradients[0]);
    cm->ChangeTrail(-1);
    EXPECT_EQ(cm->CurrentPlayerTrailId, 0);
    cm->ChangeBackgroundColors(1);
    cm->ChangeBackgroundColors(40);
    EXPECT_EQ(cm->CurrentBackgroundColorId, 0);
    EXPECT_EQ(cm->CurrentLevelMainColor, looks.levelMainColors[0]);
    EXPECT_TRUE(
        log.Contains("[CustomizationManager] No plankton colour 3 (the catalogue has 3); using "
                     "plankton colour 0."));
    EXPECT_TRUE(
        log.Contains("[CustomizationManager] No trail -1 (the catalogue has 3); using trail 0."));
    EXPECT_TRUE(
        log.Contains("[CustomizationManager] No background scheme 40 (the catalogue has 3); using "
                     "background scheme 0."));
}

TEST(CustomizationContent, TheGameDoesNotStartWithABrokenCatalogue) {
    const std::string root = engine::Paths::MakeTempDir("nerivo-looks-");
    fs::copy(NERIVO_ASSET_DIR, root, fs::copy_options::recursive);
    // Opened for appending, so the shipped entries stay valid and only the added scheme is wrong.
    // The leading newline keeps its header off the last existing line. It lacks several fields,
    // and gradient is the one the error names.
    std::ofstream(root + "/looks/customizations.txt", std::ios::app)
        << "\nscheme \"Broken\"\n  main 123456\n";
    engine::Paths::SetAssetPath(root);
    std::string error;
    EXPECT_FALSE(GameContent::Load(error));
    // The line number is left out of the expected text because it depends on how long the shipped
    // file is.
    EXPECT_NE(error.find("assets/looks/customizations.txt:"), std::string::npos) << error;
    EXPECT_NE(error.find(": gradient: missing from \"Broken\""), std::string::npos) << error;
    nerivo::SimOptions o;
    o.seconds = 0;
    nerivo::Simulator sim(o);
    std::string simError;
    EXPECT_FALSE(sim.Init(simError));
    EXPECT_NE(simError.find("gradient: missing from \"Broken\""), std::string::npos) << simError;
    // The checks above do not end the test when they fail, so this is reached and later tests get
    // the real assets back. The path is restored before the folder it named is deleted.
    engine::Paths::SetAssetPath(NERIVO_ASSET_DIR);
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
