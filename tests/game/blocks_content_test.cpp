// The game's own level blocks: every file loads and checks, each design holds what the game
// relies on, the lists hold what the generator and the tutorial need, and every obstacle set
// of every design leaves the plankton a way up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../common/NonNull.h"
#include "GameFixture.h"
#include "engine/physics/Collider.h"
#include "world/BlockReader.h"
#include "world/BlockValidator.h"
#include "world/LevelBlock.h"
#include "world/LevelGenerator.h"
#include "world/RockShapes.h"

namespace {

using engine::Vec2;

// The library is read once, on first use, and shared by the tests in this process. The lambda
// returns a value, which rules out ASSERT, so a failed load is reported in whichever test calls
// first and the library is still returned.
const BlockLibrary& Library() {
    static BlockLibrary lib = [] {
        BlockLibrary l;
        std::string error;
        EXPECT_TRUE(BlockReader::LoadFolder(std::string(NERIVO_ASSET_DIR) + "/blocks",
                                            "assets/blocks", l, error))
            << error;
        EXPECT_TRUE(BlockValidator::CheckLibrary(l, error)) << error;
        return l;
    }();
    return lib;
}

bool Has(const std::vector<int>& v, int n) {
    return std::find(v.begin(), v.end(), n) != v.end();
}

// The items a set shows: the scenery, the rock fall and the set itself.
std::vector<BlockItem> Shown(const BlockDesign& d, int set) {
    // Sets are numbered from 1 but stored from 0. A set that is absent adds nothing, leaving the
    // scenery and the rock fall.
    std::vector<BlockItem> v = d.scenery;
    v.insert(v.end(), d.rockfall.begin(), d.rockfall.end());
    const auto& s = d.sets[static_cast<size_t>(set - 1)];
    if (s) v.insert(v.end(), s->begin(), s->end());
    return v;
}

int Count(const std::vector<BlockItem>& items, BlockItemKind k) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [k](const BlockItem& i) { return i.kind == k; }));
}

// Distance from p to an item that stops the plankton (rocks, sponges, barrels where they
// start); far away for everything else.
float DistanceTo(const BlockItem& i, Vec2 p) {
    using K = BlockItemKind;
    // The result is negative when p lies inside the item, so one comparison with a clearance
    // covers both overlap and being too near.
    switch (i.kind) {
        case K::Sponge:
        case K::Toxic:
        case K::Floating:
            return (p - i.pos).Length() - i.radius;
        case K::Rock:
        case K::Falling: {
            // Into the rock's own frame, then the distance to its convex outline.
            const float a = -i.rotation * 3.14159265f / 180.f;
            // Turning the offset back by the rock's rotation lets the hull be used unrotated. For
            // a rock turned by 90 degrees, an offset of (0, 1) becomes (1, 0).
            const Vec2 d = p - i.pos;
            const Vec2 q{d.x * std::cos(a) - d.y * std::sin(a),
                         d.x * std::sin(a) + d.y * std::cos(a)};
            auto hull = RockShapes::Hull(i.shape);
            // Both are running results over the edges: outside keeps the smallest distance, while
            // inside keeps the largest negated one, which is also the nearest edge. For a square
            // of side 2 and a point 0.5 right of its centre, inside ends at -0.5.
            float inside = -1e9f, outside = 1e9f;
            bool in = true;
            for (size_t k = 0; k < hull.size(); ++k) {
                // Hull corners are scaled by the item's size, and the modulo below joins the last
                // corner to the first to close the outline.
                const Vec2 a0{hull[k].x * i.size.x, hull[k].y * i.size.y};
                const Vec2 b0{hull[(k + 1) % hull.size()].x * i.size.x,
                              hull[(k + 1) % hull.size()].y * i.size.y};
                const Vec2 e = b0 - a0, w = q - a0;
                // Projects the point on the edge and clamps to its ends, so that near a corner the
                // distance is to the corner and not to the edge's endless line. The division needs
                // neighbouring corners to differ.
                const float t = std::clamp(Vec2::Dot(w, e) / Vec2::Dot(e, e), 0.f, 1.f);
                outside = std::min(outside, (w - e * t).Length());
                const float cross = e.x * w.y - e.y * w.x;  // counter-clockwise: inside > 0
                // In a convex outline, being on the outer side of a single edge is enough to be
                // outside.
                if (cross < 0) in = false;
                inside = std::max(inside, -(w - e * t).Length());
            }
            return in ? inside : outside;
        }
        default:
            // Turtles, predators, eggs and other kinds never block the way in these checks.
            return 1e9f;
    }
}

// Whether the plankton can swim from the bottom of the block to its top through the set's
// still obstacles (moving ones where they start), on a grid of fifths of a unit.
struct Way {
    // Set once a cell of the topmost row is reached from the bottom.
    bool up = false;
    // Set once a reached cell's centre is less than one cell from the revive point.
    bool reviveReached = false;
};
// Marks the cells whose centres keep clear of the obstacles and the screen's sides, then flood
// fills from the bottom row. The design must have a revive height, as it is read without a check.
Way FindWay(const BlockDesign& d, int set, float halfWidth) {
    const std::vector<BlockItem> items = Shown(d, set);
    constexpr float kCell = 0.2f, kRadius = 0.32f;
    // Rounds down: a half width of 5.0625 gives 10.125 / 0.2, so 50 columns. The sliver left over
    // on the right is within the margin kept from the side anyway.
    const int cols = static_cast<int>(2 * halfWidth / kCell), rows = static_cast<int>(30 / kCell);
    auto at = [&](int c, int r) {
        // Gives the centre of a cell, with the block running from -15 to 15 about its origin; row
        // 0 is therefore at y = -14.9.
        return Vec2{-halfWidth + (static_cast<float>(c) + 0.5f) * kCell,
                    -15 + (static_cast<float>(r) + 0.5f) * kCell};
    };
    std::vector<char> open(static_cast<size_t>(cols * rows)), seen(open.size());
    // How close (squared) a point must be to an item for it to matter.
    std::vector<float> reach;
    for (const BlockItem& i : items) {
        // A circle round the whole item, whatever its rotation: half the diagonal of its size, or
        // its radius if larger, plus the clearance and a little slack for rounding. A ledge of 12
        // by 1.5 gives about 6.05 + 0.33 = 6.38.
        const float r = std::max({i.radius, 0.5f * i.size.Length()}) + kRadius + 0.01f;
        reach.push_back(r * r);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Vec2 p = at(c, r);
            // The centre must stay one clearance away from the sides: within 4.7425 of the middle
            // for a half width of 5.0625.
            bool free = std::fabs(p.x) < halfWidth - kRadius;
            // The cheap squared test comes first, so the distance to a hull is worked out only for
            // items near enough to matter. The loop ends at the first item that blocks the cell.
            for (size_t k = 0; free && k < items.size(); ++k)
                if ((p - items[k].pos).SqrLength() < reach[k] && DistanceTo(items[k], p) < kRadius)
                    free = false;
            open[static_cast<size_t>(r * cols + c)] = free;
        }
    // Every open cell of the bottom row is a start, so the way up may begin anywhere across the
    // width.
    std::vector<int> stack;
    for (int c = 0; c < cols; ++c)
        if (open[static_cast<size_t>(c)]) stack.push_back(c);
    Way way;
    while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        // A cell can be pushed by several neighbours before it is popped, so repeats are dropped
        // here.
        if (seen[static_cast<size_t>(k)]) continue;
        seen[static_cast<size_t>(k)] = 1;
        const int r = k / cols, c = k % cols;
        // The search goes on after reaching the top, because the revive point may be found only
        // later.
        if (r == rows - 1) way.up = true;
        // The revive point lies at x = 0. Half a cell's diagonal is about 0.14, so a cell centre
        // always falls within the 0.2 allowed, and only blocked or unreachable water can make this
        // fail.
        if ((at(c, r) - Vec2{0, *d.reviveY}).Length() < kCell) way.reviveReached = true;
        // No diagonal moves, so the path cannot slip between two blocked cells that touch at a
        // corner.
        const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& n : next) {
            const int cc = c + n[0], rr = r + n[1];
            // Must come before the index is formed: column -1 would otherwise land on the last
            // cell of the row below.
            if (cc < 0 || cc >= cols || rr < 0 || rr >= rows) continue;
            const int kk = rr * cols + cc;
            if (open[static_cast<size_t>(kk)] && !seen[static_cast<size_t>(kk)])
                stack.push_back(kk);
        }
    }
    return way;
}

TEST(BlockContent, EveryDesignHoldsWhatTheGameReliesOn) {
    const BlockLibrary& lib = Library();
    ASSERT_FALSE(lib.designs.empty());
    for (const BlockDesign& d : lib.designs) {
        SCOPED_TRACE(d.file);
        EXPECT_EQ(d.height, 30.f);
        ASSERT_TRUE(d.reviveY.has_value());
        EXPECT_TRUE(d.trigger.has_value());
        EXPECT_FALSE(d.title.empty());
        for (int s = 1; s <= BlockDesign::kSets; ++s)
            EXPECT_TRUE(d.sets[static_cast<size_t>(s - 1)].has_value()) << s;
        // Its number is in its file's name ("13-overhang.block").
        const std::string name = d.file.substr(d.file.rfind('/') + 1);
        // The conversion reads the leading digits and stops at the hyphen, so a file name must
        // begin with its number.
        EXPECT_EQ(std::stoi(name), d.number);
    }
}

TEST(BlockContent, TheListsHoldEnoughDesignsAndTheNumberedRockFalls) {
    const BlockLibrary& lib = Library();
    EXPECT_GE(lib.superEasy.size(), 3u);
    EXPECT_GE(lib.easy.size(), 4u);
    EXPECT_GE(lib.full.size(), 16u);
    for (int n : {13, 14, 15, 16, 17, 18, 19, 21}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Has(lib.full, n));
        const BlockDesign* d = lib.Find(n);
        ASSERT_NE(d, nullptr);
        EXPECT_GT(Count(d->rockfall, BlockItemKind::Falling), 0);
    }
    EXPECT_EQ(Count(NonNull(lib.Find(15)).rockfall, BlockItemKind::Falling), 2);
}

TEST(BlockContent, EveryHiddenObjectIsSomewhere) {
    std::set<EasterEggType> found;
    for (const BlockDesign& d : Library().designs)
        d.ForEachItem([&](const BlockItem& i, int) {
            if (i.kind == BlockItemKind::Egg) found.insert(i.egg);
        });
    // Walks the types by number from 0 up to the count, so a newly added type fails here until
    // some block holds it.
    for (int t = 0; t < kEasterEggTypeCount; ++t)
        EXPECT_TRUE(found.count(static_cast<EasterEggType>(t)))
            << EasterEggTypeName(static_cast<EasterEggType>(t));
}

TEST(BlockContent, TheTutorialIsGentleAndItsSecondBlockTeachesTheToxicWaste) {
    const BlockLibrary& lib = Library();
    // The checks read the first two entries of each list, so the order of the list matters and not
    // just its contents.
    for (const std::vector<int>* list : {&lib.superEasy, &lib.easy}) {
        const BlockDesign* first = lib.Find((*list)[0]);
        const BlockDesign* second = lib.Find((*list)[1]);
        ASSERT_TRUE(first && second);
        SCOPED_TRACE(first->file + " / " + second->file);
        using K = BlockItemKind;
        const std::vector<BlockItem> a = Shown(*first, 1), b = Shown(*second, 1);
        for (K k : {K::Toxic, K::Floating, K::Predator, K::Falling}) EXPECT_EQ(Count(a, k), 0);
        EXPECT_GT(Count(a, K::Turtle), 0);  // the turtle hint shows in the first block
        EXPECT_GT(Count(b, K::Toxic), 0);
        for (K k : {K::Floating, K::Predator, K::Falling}) EXPECT_EQ(Count(b, k), 0);
    }
    // No predators and no falling rocks before the full list.
    for (const std::vector<int>* list : {&lib.superEasy, &lib.easy})
        for (int n : *list) {
            // Only set 1 is looked at, together with the scenery and rock fall that are shown with
            // it.
            const std::vector<BlockItem> shown = Shown(*lib.Find(n), 1);
            EXPECT_EQ(Count(shown, BlockItemKind::Predator), 0) << n;
            EXPECT_EQ(Count(shown, BlockItemKind::Falling), 0) << n;
        }
}

TEST(BlockContent, EverySetOfEveryDesignLeavesAWayUpFromTheRevivePoint) {
    // The narrowest screen the game is played on (9:16) and a wider one.
    for (float halfWidth : {5.0625f, 6.75f}) {
        for (const BlockDesign& d : Library().designs)
            for (int s = 1; s <= BlockDesign::kSets; ++s) {
                SCOPED_TRACE(d.file + " set " + std::to_string(s) + " half width " +
                             std::to_string(halfWidth));
                const Way way = FindWay(d, s, halfWidth);
                EXPECT_TRUE(way.up);
                EXPECT_TRUE(way.reviveReached);
            }
    }
}

TEST(BlockContent, TheWayUpCheckFindsAClosedBlock) {
    // A ledge across the whole width, then the same with a gap the plankton fits through.
    for (const char* ledge :
         {"rock x=0 y=2 w=12 h=1.5", "rock x=-3.4 y=2 w=5 h=1.5\nrock x=3.4 y=2 w=5 h=1.5"}) {
        // The single ledge reaches from -6 to 6, past both sides. The pair ends at -0.9 and 0.9,
        // and after a clearance of 0.32 on each side the centre still has 1.16 to pass through.
        const std::string text =
            std::string("design 40\nrevive y=-11\ntrigger y=0 h=30\n[set 1]\n") + ledge +
            "\n[set 2]\n[set 3]\n[set 4]\n[set 5]\n";
        BlockDesign d;
        std::string error;
        ASSERT_TRUE(BlockReader::Parse(text, "test.block", d, error)) << error;
        // The line break between the two rocks tells the cases apart: a way up is expected only
        // for the ledge with the gap.
        EXPECT_EQ(FindWay(d, 1, 5.0625f).up, std::string(ledge).find('\n') != std::string::npos)
            << ledge;
        // Set 2 is empty, so the ledge of set 1 must not close it.
        EXPECT_TRUE(FindWay(d, 2, 5.0625f).up);
    }
}

TEST(BlockContent, BlocksMeetInOpenWater) {
    // Any block may follow any other: both ends leave the middle of the way open.
    for (const BlockDesign& d : Library().designs)
        for (int s = 1; s <= BlockDesign::kSets; ++s)
            for (float y : {-14.6f, 14.6f}) {
                SCOPED_TRACE(d.file + " set " + std::to_string(s) + " y " + std::to_string(y));
                // Nine points across the middle, 0.4 inside each end of the block. Steps of 0.25
                // are exact in binary, so x = 1 is included.
                for (float x = -1.f; x <= 1.f; x += 0.25f)
                    for (const BlockItem& i : Shown(d, s))
                        EXPECT_GT(DistanceTo(i, {x, y}), 0.4f) << i.line;
            }
}

class BlockTemplates : public GameFixture {};

TEST_F(BlockTemplates, EveryDesignIsATemplateOfTheGeneratorWithItsTriggers) {
    LevelGenerator* gen = gm()->_levelGenerator;
    ASSERT_NE(gen, nullptr);
    const BlockLibrary& lib = Library();
    // The loops at the end pair templates with design numbers by position, so the lists must match
    // in length as well as order.
    EXPECT_EQ(gen->levelBlockTemplates.size(), lib.full.size());
    EXPECT_EQ(gen->easyLevelBlockTemplates.size(), lib.easy.size());
    EXPECT_EQ(gen->superEasyLevelBlockTemplates.size(), lib.superEasy.size());
    // A failed ASSERT in here leaves only this call, so the remaining templates are still checked.
    auto check = [&](engine::GameObject* t, int number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(t->IsTemplate());
        auto* block = t->GetComponent<LevelBlock>();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->levelAssetNumber, number);
        auto* root = t->GetComponent<engine::BoxCollider>();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->IsTrigger());
        engine::GameObject* revive = t->Find("RevivePoint");
        ASSERT_NE(revive, nullptr);
        EXPECT_EQ(revive->Tag(), "RevivePoint");
        auto* line = revive->GetComponent<engine::BoxCollider>();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsTrigger());
        // screenSize holds half extents, so twice its x is the full width: the plankton cannot
        // pass beside the revive line.
        EXPECT_GE(line->Size().x, 2 * gm()->screenSize.x);
        int objects = 0;
        for (int s = 1; s <= 5; ++s) {
            // A template keeps the objects of all five sets switched off.
            for (engine::GameObject* o : block->DifficultyObjects(s)) EXPECT_FALSE(o->ActiveSelf());
            objects += static_cast<int>(block->DifficultyObjects(s).size());
        }
        EXPECT_GT(objects, 0);
        // One rig for each falling rock of the design's rock fall, so design 15 must have two.
        EXPECT_EQ(block->rigs.size(), static_cast<size_t>(Count(NonNull(lib.Find(number)).rockfall,
                                                                BlockItemKind::Falling)));
    };
    ToMainMenu();
    for (size_t i = 0; i < lib.full.size(); ++i) check(gen->levelBlockTemplates[i], lib.full[i]);
    for (size_t i = 0; i < lib.easy.size(); ++i)
        check(gen->easyLevelBlockTemplates[i], lib.easy[i]);
    for (size_t i = 0; i < lib.superEasy.size(); ++i)
        check(gen->superEasyLevelBlockTemplates[i], lib.superEasy[i]);
}

}  // namespace
