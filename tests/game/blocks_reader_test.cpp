// Reading and checking the level block files: every kind of broken content is refused with a
// message naming the file, the design, the line and the field; the game does not start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameContent.h"
#include "engine/platform/Paths.h"
#include "sim/Simulator.h"
#include "world/BlockReader.h"
#include "world/BlockValidator.h"

namespace {

namespace fs = std::filesystem;

// A small design that is right in every way; the cases below break one thing each.
const std::string kGood = R"(design 40
title "Test"
revive y=-11
trigger y=2 h=24
[scenery]
rock x=-6 y=0 w=2 h=6
egg type=CHEST x=-5 y=4
[rockfall]
falling x=-3 y=6 w=1.5 h=1.5
dust x=-3 y=7
[set 1]
toxic name=barrel x=2 y=0
[set 2 from 1]
floating x=0 y=5 dir=left left=-3 right=3
[set 3 from 2]
drop barrel
predator y=8 zone=0..4
[set 4 from 3]
turtle x=1 y=-4
[set 5 from 4]
mushroom x=3 y=-6 rot=20
)";

// kGood with the first occurrence of `from` replaced by `to`.
std::string Edit(const std::string& from, const std::string& to) {
    // Each call edits a fresh copy, so one case's change never reaches the next case.
    std::string s = kGood;
    size_t at = s.find(from);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // replace() throws std::out_of_range when given npos. With this guard a wrong `from` leaves
    // the text as it was, and the failed check above reports it instead of an exception.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// text without its first occurrence of `part`.
std::string Without(std::string text, const std::string& part) {
    size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    // erase() would throw at npos as well. Only the first match goes; a later repeat of the same
    // text stays.
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

// Parse gets the text itself, so the path serves as the name that error messages begin with. The
// expected messages in both tables depend on this exact path.
bool Read(const std::string& text, BlockDesign& d, std::string& error) {
    return BlockReader::Parse(text, "assets/blocks/40-test.block", d, error);
}

// The checks by index rely on two orders: items keep the order of their lines in the file, and a
// set made "from" another starts with that set's items and adds its own after them.
TEST(BlockReader, ReadsEveryKindAndBuildsSetsFromEarlierOnes) {
    BlockDesign d;
    std::string error;
    // The lines below dereference optional values and index vectors, so a failed parse has to end
    // the test here.
    ASSERT_TRUE(Read(kGood, d, error)) << error;
    EXPECT_EQ(d.number, 40);
    EXPECT_EQ(d.title, "Test");
    EXPECT_FLOAT_EQ(*d.reviveY, -11);
    // The trigger's two numbers share one x/y pair: x holds the line's y=2 and y holds its h=24.
    EXPECT_FLOAT_EQ(d.trigger->x, 2);
    EXPECT_FLOAT_EQ(d.trigger->y, 24);
    EXPECT_EQ(d.scenery.size(), 2u);
    EXPECT_EQ(d.scenery[1].egg, EasterEggType::CHEST);
    // Fatal on a wrong size, since the next line reads element 0.
    ASSERT_EQ(d.rockfall.size(), 2u);
    EXPECT_EQ(d.rockfall[0].kind, BlockItemKind::Falling);
    // Flattens a set into its kind numbers, each followed by a space, so that one string
    // comparison checks the items, their order and their count. Sets are numbered from 1 as in the
    // file, hence the -1 for the index.
    auto kinds = [&](int set) {
        std::string s;
        for (const BlockItem& i : *d.sets[static_cast<size_t>(set - 1)])
            s += std::to_string(static_cast<int>(i.kind)) + " ";
        return s;
    };
    using K = BlockItemKind;
    // Writes one kind in the same form as kinds(), trailing space included, so the expected
    // strings can be put together with +.
    auto k = [](K kind) { return std::to_string(static_cast<int>(kind)) + " "; };
    EXPECT_EQ(kinds(1), k(K::Toxic));
    // Set 2 is "from 1": the inherited barrel comes first, then its own floating item.
    EXPECT_EQ(kinds(2), k(K::Toxic) + k(K::Floating));
    EXPECT_EQ(kinds(3), k(K::Floating) + k(K::Predator));  // the barrel dropped
    // Inheritance runs through the whole chain: set 5 gets floating and predator from set 3 by way
    // of set 4, then the turtle of set 4, then its own mushroom. The barrel dropped in set 3 does
    // not come back.
    EXPECT_EQ(kinds(5), k(K::Floating) + k(K::Predator) + k(K::Turtle) + k(K::Mushroom));
    // Index 1, because the barrel inherited from set 1 takes index 0.
    const BlockItem& f = (*d.sets[1])[1];
    EXPECT_FLOAT_EQ(f.direction.x, -1);
    EXPECT_FLOAT_EQ(*f.left, -3);
    // A limit that the line does not give stays empty rather than becoming 0, which would be a
    // real position.
    EXPECT_FALSE(f.top.has_value());
    // Again index 1: once the barrel is dropped, the inherited floating item is first and the
    // predator follows it.
    const BlockItem& p = (*d.sets[2])[1];
    EXPECT_FLOAT_EQ(p.zoneBottom, 0);
    EXPECT_FLOAT_EQ(p.zoneTop, 4);
    // kGood also has to pass the validator. The validator cases below rely on it: each expects one
    // message, which must come from its own edit.
    EXPECT_TRUE(BlockValidator::Check(d, error)) << error;
}

TEST(BlockReader, RefusesMalformedFilesNamingTheLineAndTheField) {
    struct Case {
        // A std::string and not a char pointer, so that the last case can hold a NUL byte. That
        // case passes the length 7 explicitly; without it the string would end before the NUL.
        std::string text;
        std::string message;  // the whole message after "FILE: design 40: "
    } cases[] = {
        {"", "assets/blocks/40-test.block: empty file: the first statement must be \"design N\""},
        {"title x\ndesign 40\n",
         "assets/blocks/40-test.block: line 1: the first statement must be \"design N\""},
        {"design forty\n",
         "assets/blocks/40-test.block: line 1: field 'design': expected a whole number 1 to 999"},
        {"design 1000\n",
         "assets/blocks/40-test.block: line 1: field 'design': expected a whole number 1 to 999"},
        {Edit("title \"Test\"", "colour blue"),
         "line 2: unknown statement 'colour' (design, title, height, revive, trigger, or a "
         "[section])"},
        {Edit("revive y=-11", "revive"), "line 3: revive: field 'y' is missing"},
        {Edit("revive y=-11", "revive y=low"), "line 3: field 'y': expected a number, got 'low'"},
        {Edit("trigger y=2 h=24", "trigger y=2 h=24\nrevive y=3\nrevive y=4"),
         "line 5: field 'revive' given twice"},
        {Edit("[scenery]", "[walls]"),
         "line 5: unknown section [walls] (scenery, rockfall, set N)"},
        {Edit("[set 1]", "[set 6]"), "line 11: [set N]: N must be 1 to 5"},
        {Edit("[set 2 from 1]", "[set 1]"), "line 13: [set 1] given twice"},
        {Edit("[set 2 from 1]", "[set 2 from 3]"),
         "line 13: [set 2 from M]: M must be an earlier set"},
        {Edit("[set 3 from 2]", "[set 3 from 2"), "line 15: a section line must end in ']'"},
        {Edit("rock x=-6", "rok x=-6"), "line 6: unknown kind 'rok'"},
        {Edit("egg type=CHEST", "toxic"), "line 7: toxic does not belong in [scenery]"},
        {Edit("turtle x=1 y=-4", "falling x=1 y=-4 w=1 h=1"),
         "line 19: falling does not belong in an obstacle set"},
        {Edit("rock x=-6 y=0 w=2 h=6", "rock x=-6 y=0 h=6"), "line 6: rock: field 'w' is missing"},
        {Edit("w=2 h=6", "w=two h=6"), "line 6: field 'w': expected a number, got 'two'"},
        {Edit("w=2 h=6", "w=2 h=6 colour=red"), "line 6: rock: unknown field 'colour'"},
        {Edit("w=2 h=6", "w=2 w=3 h=6"), "line 6: field 'w' given twice"},
        {Edit("w=2 h=6", "w=2 h=6 big"), "line 6: rock: 'big' is not a field=value pair"},
        {Edit("w=2 h=6", "w= h=6"), "line 6: field 'w' has no value"},
        {Edit("rock x=-6 y=0 w=2 h=6", "rock x=-6 y=0 w=2 h=6 shape=1.5"),
         "line 6: field 'shape': expected a whole number"},
        {Edit("type=CHEST", "type=TEAPOT"),
         "line 7: field 'type': no hidden object named 'TEAPOT' (IMPRINT, TRIDENT, CHEST, "
         "EATERISLANDHEAD, PINEAPPLE, SECRETFORMULA, SPATULA, STARFISH, KINGMUSHROOM)"},
        {Edit("dir=left", "dir=sideways"),
         "line 14: field 'dir': expected left, right, up, down, a diagonal (upleft, upright, "
         "downleft, downright) or \"dx,dy\", got 'sideways'"},
        {Edit("dir=left", "dir=0,0"),
         "line 14: field 'dir': expected left, right, up, down, a diagonal (upleft, upright, "
         "downleft, downright) or \"dx,dy\", got '0,0'"},
        {Edit("zone=0..4", "zone=0-4"),
         "line 17: field 'zone': expected \"lo..hi\" (block heights), got '0-4'"},
        {Edit("drop barrel", "drop crate"), "line 16: drop: no item named 'crate' to drop"},
        {Edit("[scenery]", "[scenery]\ndrop barrel"),
         "line 6: \"drop NAME\" belongs in an obstacle set"},
        {Edit("toxic name=barrel x=2 y=0", "toxic name=barrel x=2 y=0\nturtle name=barrel x=0 y=0"),
         "line 13: field 'name': 'barrel' is already used in this section"},
        {Edit("title \"Test\"", "title \"Test"),
         "assets/blocks/40-test.block: line 2: unterminated quote"},
        {Edit("title \"Test\"", std::string("title \0", 7)),
         "assets/blocks/40-test.block: line 2: unexpected NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new design and a new error string for each case, so nothing read by an earlier case
        // can affect this one.
        BlockDesign d;
        std::string error;
        EXPECT_FALSE(Read(c.text, d, error));
        const std::string prefix = "assets/blocks/40-test.block: design 40: ";
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with "assets/". Those cases give the whole message because it has no "design 40:
        // " part: either the design line itself is wrong, or the fault is an open quote or a NUL
        // byte, which is reported with the file and line alone.
        const std::string expected =
            c.message.rfind("assets/", 0) == 0 ? c.message : prefix + c.message;
        EXPECT_EQ(error, expected);
    }
}

TEST(BlockValidator, RefusesDesignsThatDoNotHoldTogether) {
    struct Case {
        // Some cases need a second change. Design 13 is tried with its whole rockfall section cut
        // out, while designs 15 and 18 keep kGood's section and fail on it: one falling rock where
        // 15 wants two, and a dust line without layers=2 where 18 wants it.
        std::string text;
        std::string message;
    } cases[] = {
        {Edit("title \"Test\"", "height 29"), "field 'height': blocks are 30 units tall, not 29"},
        {Edit("revive y=-11\n", ""),
         "field 'revive': missing: every block needs its \"RevivePoint\" line"},
        {Edit("revive y=-11", "revive y=15"),
         "field 'revive': must lie inside the block (-15..15)"},
        {Edit("trigger y=2 h=24\n", ""),
         "field 'trigger': missing: every block needs a trigger on its root"},
        {Edit("trigger y=2 h=24", "trigger y=2 h=0"),
         "field 'trigger': its height must be above 0"},
        {Edit("[set 4 from 3]\nturtle x=1 y=-4\n[set 5 from 4]", "[set 5 from 3]\nturtle x=1 y=-4"),
         "field 'set 4': missing: every block has five obstacle sets"},
        {Edit("rock x=-6", "rock x=-8"), "line 6: field 'x': -8 is outside the block (-7 to 7)"},
        {Edit("turtle x=1 y=-4", "turtle x=1 y=-16"),
         "line 19: field 'y' (set 4): -16 is outside the block (-15 to 15)"},
        {Edit("w=2 h=6", "w=2 h=6 shape=8"), "line 6: field 'shape': must be 0 to 7"},
        {Edit("w=2 h=6", "w=-1 h=6"), "line 6: field 'w': must be above 0 and at most 14"},
        {Edit("falling x=-3 y=6", "falling x=-3 y=-6"),
         "line 9: field 'y': a falling rock starts at y -5 or higher, so that it never leaves the "
         "view before it falls"},
        {Edit("trigger y=2 h=24", "trigger y=11 h=8"),
         "field 'trigger': must reach down below the falling rocks, so the plankton enters it "
         "before it reaches them"},
        {Edit("falling x=-3 y=6 w=1.5 h=1.5\n", ""),
         "field 'dust': dust without falling rocks never plays"},
        {Edit("dust x=-3 y=7", "dust x=-3 y=7\ndust x=3 y=7"),
         "field 'dust': a block has one dust effect at most"},
        {Edit("dust x=-3 y=7", "dust x=-3 y=7 layers=3"),
         "line 10: field 'layers': must be 1 or 2"},
        {Without(Edit("design 40", "design 13"),
                 "[rockfall]\nfalling x=-3 y=6 w=1.5 h=1.5\ndust x=-3 y=7\n"),
         "field 'rockfall': design 13 has a rock fall timing of its own and needs falling rocks"},
        {Edit("design 40", "design 15"),
         "field 'rockfall': design 15 drops one of exactly two rocks, not 1"},
        {Edit("design 40", "design 18"),
         "field 'dust': design 18 colours the two child effects of its dust: it needs one dust "
         "with layers=2"},
        {Edit("toxic name=barrel x=2 y=0", "toxic name=barrel x=0.5 y=-10.5"),
         "line 12: field 'x' (set 1): too close to the revive spot (0, -11), where a revived "
         "plankton starts"},
        {Edit("dir=left left=-3 right=3",
              "dir=left left=-3 right=3\nfloating x=2 y=-11.5 dir=right"),
         "line 15: field 'x' (set 2): too close to the revive spot (0, -11), where a revived "
         "plankton starts"},
        {Edit("left=-3 right=3", "left=3 right=-3"),
         "line 14: field 'left' (set 2): must be left of 'right'"},
        {Edit("left=-3 right=3", "left=1 right=3"),
         "line 14: field 'x' (set 2): starts left of its 'left' limit"},
        {Edit("zone=0..4", "zone=4..0"),
         "line 17: field 'zone' (set 3): its bottom must be below its top"},
        {Edit("zone=0..4", "zone=0..16"), "line 17: field 'zone' (set 3): must lie within -15..15"},
        {Edit("rot=20", "rot=20 scale=0"),
         "line 21: field 'scale' (set 5): must be above 0.05 and at most 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BlockDesign d;
        std::string error;
        // A text that does not even parse would make the validator check meaningless, so this
        // stops the test and shows the parser's message.
        ASSERT_TRUE(Read(c.text, d, error)) << error;
        EXPECT_FALSE(BlockValidator::Check(d, error));
        // The number is taken from the parsed design because some cases change it to 13, 15 or 18.
        EXPECT_EQ(error, "assets/blocks/40-test.block: design " + std::to_string(d.number) + ": " +
                             c.message);
    }
}

// A folder of block files for the library checks and the game's start.
class BlockFolder : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test gets a folder of its own.
    BlockFolder() : root(engine::Paths::MakeTempDir("nerivo-blocks-")) {}
    // Runs after a failed ASSERT too. The asset path is process-wide and one test points it into
    // root, so it is set back before root is deleted; later tests would otherwise look for assets
    // in a folder that is gone.
    ~BlockFolder() override {
        engine::Paths::SetAssetPath(NERIVO_ASSET_DIR);
        // The overload with an error code does not throw, which matters in a destructor. A folder
        // that cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Creates the folder when needed, since the list cases delete it between rounds. An existing
    // file of the same name is overwritten.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(root + "/blocks");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the reader opens the file. Binary mode keeps the size exact, which the size limit test
        // needs.
        std::ofstream(root + "/blocks/" + name, std::ios::binary) << text;
    }
    // Writes kGood once per number as "N.block", with only the design number changed, so the files
    // are valid by themselves and the lists decide the result.
    void Designs(std::initializer_list<int> numbers) {
        for (int n : numbers)
            Write(std::to_string(n) + ".block", Edit("design 40", "design " + std::to_string(n)));
    }
    // The library is checked only after the folder was read without error, so `error` holds the
    // message of the first step that failed.
    bool Load(std::string& error) {
        BlockLibrary lib;
        return BlockReader::LoadFolder(root + "/blocks", "assets/blocks", lib, error) &&
               BlockValidator::CheckLibrary(lib, error);
    }
    // Laid out like the asset folder, with the block files in "blocks" below it, so that it can
    // also serve as the game's asset path.
    std::string root;
};

TEST_F(BlockFolder, RefusesLibrariesWhoseListsDoNotHoldTogether) {
    struct Case {
        // The content of lists.txt. The smallest accepted library has three designs in superEasy,
        // three in easy and one in full, so the minimum of 3 named in the second case does not
        // apply to full.
        std::string lists;
        std::vector<int> designs;
        // Empty for the one case that must load.
        std::string message;
    } cases[] = {
        {"superEasy 1 2 3\neasy 4 5 6\nfull 7\n", {1, 2, 3, 4, 5, 6, 7}, ""},
        {"superEasy 1 2\neasy 4 5 6\nfull 7\n",
         {1, 2, 4, 5, 6, 7},
         "assets/blocks/lists.txt: list 'superEasy': needs at least 3 designs"},
        {"superEasy 1 2 3\neasy 4 5 6\nfull 7 77\n",
         {1, 2, 3, 4, 5, 6, 7},
         "assets/blocks/lists.txt: list 'full': no design 77"},
        {"superEasy 1 2 3\neasy 4 5 6 4\nfull 7\n",
         {1, 2, 3, 4, 5, 6, 7},
         "assets/blocks/lists.txt: list 'easy': design 4 is listed twice"},
        {"superEasy 1 2 3\neasy 4 5 6\nfull 7\n",
         {1, 2, 3, 4, 5, 6, 7, 8},
         "assets/blocks/8.block: design 8: field 'design': the design is in none of the lists of "
         "assets/blocks/lists.txt"},
        {"superEasy 1 2 3\neasy 4 5 6\n",
         {1, 2, 3, 4, 5, 6},
         "assets/blocks/lists.txt: list 'full' is missing"},
        {"superEasy 1 2 3\neasy 4 5 6\nfull 7\nhard 8\n",
         {1, 2, 3, 4, 5, 6, 7},
         "assets/blocks/lists.txt: line 4: unknown list 'hard' (superEasy, easy, full)"},
        {"superEasy 1 2 3\neasy 4 5 six\nfull 7\n",
         {1, 2, 3, 4, 5, 6, 7},
         "assets/blocks/lists.txt: line 2: list 'easy': 'six' is not a design number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this, files of earlier cases would stay: 8.block from the case of the unlisted
        // design would still be there in the next ones.
        fs::remove_all(root + "/blocks");
        // Designs takes an initializer_list, which cannot be made from a vector, hence one call
        // per number.
        for (int n : c.designs) Designs({n});
        Write("lists.txt", c.lists);
        std::string error;
        EXPECT_EQ(Load(error), c.message.empty());
        // Also checks that a successful load leaves the error empty.
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(BlockFolder, NamesBothFilesOfADesignNumberUsedTwiceAndEveryBrokenFile) {
    Designs({1, 2, 3, 4, 5, 6, 7});
    // A second file for design 7. The message below calls 7b.block the repeat, so 7.block must be
    // taken first; that is also name order, since '.' sorts before 'b'.
    Write("7b.block", Edit("design 40", "design 7"));
    Write("9.block", "design 9\nrock x=0\n");
    Write("lists.txt", "superEasy 1 2 3\neasy 4 5 6\nfull 7\n");
    BlockLibrary lib;
    std::string error;
    // The two steps are called one by one, because Load() would stop after the first failure. One
    // broken file does not end the reading: the other designs still reach lib, or the check below
    // could not find the repeated 7.
    EXPECT_FALSE(BlockReader::LoadFolder(root + "/blocks", "assets/blocks", lib, error));
    EXPECT_EQ(error,
              "assets/blocks/9.block: design 9: line 2: rock does not belong in the header (before "
              "any [section])");
    // Cleared so that the comparison below sees only the message of the library check.
    error.clear();
    EXPECT_FALSE(BlockValidator::CheckLibrary(lib, error));
    EXPECT_EQ(error,
              "assets/blocks/7b.block: design 7: field 'design': the number is already used by "
              "assets/blocks/7.block");
}

TEST_F(BlockFolder, AMissingFolderOrListsFileIsAnError) {
    BlockLibrary lib;
    std::string error;
    EXPECT_FALSE(BlockReader::LoadFolder(root + "/nowhere", "assets/blocks", lib, error));
    EXPECT_EQ(error, "assets/blocks: the folder cannot be read");
    // Creates the folder with one valid design but no lists.txt, so the lists file is all that is
    // missing.
    Designs({1});
    error.clear();
    EXPECT_FALSE(BlockReader::LoadFolder(root + "/blocks", "assets/blocks", lib, error));
    EXPECT_EQ(error, "assets/blocks/lists.txt: cannot be opened");
    // One byte over the limit: 262144 + 1 = 262145, the size the message reports.
    Write("huge.block", std::string(BlockReader::kMaxFileBytes + 1, '#'));
    // Now present, so that the missing lists file can no longer be the reason for the refusal.
    Write("lists.txt", "superEasy 1\neasy 1\nfull 1\n");
    error.clear();
    EXPECT_FALSE(BlockReader::LoadFolder(root + "/blocks", "assets/blocks", lib, error));
    EXPECT_EQ(
        error,
        "assets/blocks/huge.block: is 262145 bytes, more than the 262144 a data file may have");
}

TEST_F(BlockFolder, TheGameDoesNotStartWithBrokenBlocks) {
    // The game's own assets, with one block broken.
    fs::copy(NERIVO_ASSET_DIR, root, fs::copy_options::recursive);
    // Opened for appending, so the block keeps its own content and its [set 1] is now given a
    // second time. The leading newline keeps the header on a line of its own even if the file does
    // not end with one.
    std::ofstream(root + "/blocks/13-overhang.block", std::ios::app) << "\n[set 1]\nturtle x=1\n";
    // Has to come before GameContent::Load and the simulator's Init, as both are expected to find
    // the broken copy.
    engine::Paths::SetAssetPath(root);
    std::string error;
    EXPECT_FALSE(GameContent::Load(error));
    // Searched for in parts, because the line number depends on the length of the real asset file.
    EXPECT_NE(error.find("assets/blocks/13-overhang.block: design 13: line "), std::string::npos)
        << error;
    EXPECT_NE(error.find("[set 1] given twice"), std::string::npos) << error;
    // The simulator refuses to start with it (nerivo-sim then exits with code 2).
    nerivo::SimOptions o;
    // No playing time is needed; Init alone has to fail.
    o.seconds = 0;
    nerivo::Simulator sim(o);
    std::string simError;
    EXPECT_FALSE(sim.Init(simError));
    EXPECT_NE(simError.find("13-overhang.block: design 13"), std::string::npos) << simError;
}

}  // namespace
