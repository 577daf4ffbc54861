/*
 * Checks whether parsed designs hold together, first each design alone and then the library as a
 * whole. Check goes from the block's own values to its items, then to the free space around the
 * revive spot and the rules of the rock fall, and stops at its first error. Later steps use values
 * whose presence the earlier ones have established, so the order matters. CheckLibrary runs Check
 * on every design, adds the checks between designs and the three lists, and collects all messages
 * before it returns.
 */
#include "world/BlockValidator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/RockShapes.h"

namespace {

// Stands for a missing left or right limit. It lies far beyond any block position, so an open side
// never counts as ending short of the revive spot.
constexpr float kHuge = 1e9f;

std::string Where(const BlockDesign& d, int line) {
    std::string s = d.file + ": design " + std::to_string(d.number);
    if (line > 0) s += ": line " + std::to_string(line);
    return s + ": ";
}

// std::to_string writes six decimals, and the zeros at the end are cut off: 7.500000 becomes
// "7.5". The search stops at the decimal point, so 30.000000 becomes "30." and then "30", without
// losing the zero of the number itself.
std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Set 0 is what ForEachItem passes for scenery and rock fall, where there is no set to name. For
// copied items this text matters, as their line number points to the set they came from.
std::string SetName(int set) {
    return set == 0 ? "" : " (set " + std::to_string(set) + ")";
}

// Checks one item by itself and stops at the first error. Only the middle of an item has to lie in
// the block, borders included, so a wide rock may reach past the edge.
bool CheckItem(const BlockDesign& d, const BlockItem& i, int set, std::string& error) {
    auto fail = [&](const std::string& field, const std::string& msg) {
        error = Where(d, i.line) + "field '" + field + "'" + SetName(set) + ": " + msg;
        return false;
    };
    using K = BlockItemKind;
    const float hw = BlockValidator::kHalfWidth, hh = BlockValidator::kHalfHeight;
    // A predator has no x in the file; its y is checked in its own case below.
    if (i.kind != K::Predator) {
        if (std::fabs(i.pos.x) > hw)
            return fail("x", Num(i.pos.x) + " is outside the block (-7 to 7)");
        if (std::fabs(i.pos.y) > hh)
            return fail("y", Num(i.pos.y) + " is outside the block (-15 to 15)");
    }
    switch (i.kind) {
        case K::Rock:
        case K::Falling:
            if (i.size.x <= 0 || i.size.x > 14) return fail("w", "must be above 0 and at most 14");
            if (i.size.y <= 0 || i.size.y > 30) return fail("h", "must be above 0 and at most 30");
            if (i.shape < 0 || i.shape >= RockShapes::kCount)
                return fail("shape", "must be 0 to " + std::to_string(RockShapes::kCount - 1));
            if (i.kind == K::Falling && i.pos.y < BlockValidator::kLowestFallingRock)
                return fail("y",
                            "a falling rock starts at y -5 or higher, so that it never leaves "
                            "the view before it falls");
            break;
        case K::Sponge:
        case K::Toxic:
        case K::Floating:
            if (i.radius <= 0.05f || i.radius > 3)
                return fail("r", "must be above 0.05 and at most 3");
            break;
        case K::Weed:
            if (i.size.y <= 0 || i.size.y > 12) return fail("h", "must be above 0 and at most 12");
            break;
        case K::Starfish:
        case K::Imprint:
        case K::Egg:
        case K::Mushroom:
            if (i.scale <= 0.05f || i.scale > 5)
                return fail("scale", "must be above 0.05 and at most 5");
            break;
        case K::Predator:
            if (std::fabs(i.pos.y) > hh)
                return fail("y", Num(i.pos.y) + " is outside the block (-15 to 15)");
            // A zone needs some height, so equal ends are refused too. Both ends may lie exactly
            // on the block's border.
            if (i.zoneBottom >= i.zoneTop) return fail("zone", "its bottom must be below its top");
            if (i.zoneBottom < -hh || i.zoneTop > hh)
                return fail("zone", "must lie within -15..15");
            break;
        case K::Dust:
            if (i.layers != 1 && i.layers != 2) return fail("layers", "must be 1 or 2");
            if (i.size.x <= 0 || i.size.x > 14) return fail("w", "must be above 0 and at most 14");
            break;
        case K::Turtle:
            break;
    }
    // Each limit is optional and is compared only if present. Starting exactly on a limit is
    // allowed: with left=-2, x=-2 passes and x=-2.5 fails.
    if (i.kind == K::Floating) {
        if (i.maxDifficulty < 1) return fail("max", "must be 1 or more");
        if (i.left && i.right && *i.left >= *i.right)
            return fail("left", "must be left of 'right'");
        if (i.bottom && i.top && *i.bottom >= *i.top) return fail("bottom", "must be below 'top'");
        if (i.left && i.pos.x < *i.left) return fail("x", "starts left of its 'left' limit");
        if (i.right && i.pos.x > *i.right) return fail("x", "starts right of its 'right' limit");
        if (i.bottom && i.pos.y < *i.bottom) return fail("y", "starts below its 'bottom' limit");
        if (i.top && i.pos.y > *i.top) return fail("y", "starts above its 'top' limit");
    }
    return true;
}

// Whether an item leaves the revive spot (x 0 at the revive line, where a revived plankton
// starts) in open water.
bool ClearOfRevive(const BlockItem& i, engine::Vec2 spot) {
    using K = BlockItemKind;
    // Added around each shape, so it has to stay this far from the spot and not merely avoid
    // covering it.
    const float margin = BlockValidator::kReviveClearance;
    const engine::Vec2 d = spot - i.pos;
    switch (i.kind) {
        case K::Rock:
        case K::Falling: {
            // Turns the offset back by the rock's rotation, into a frame where width and height
            // lie along the axes. The rock is treated as an ellipse widened by the margin. Example
            // with a margin of 0.5: a rock of w=2 h=4 rot=90, 3 units above the spot, gives lx -3
            // and ly 0, and 9 / 2.25 = 4 is clear.
            const float a = -i.rotation * 3.14159265f / 180.f;
            const float lx = d.x * std::cos(a) - d.y * std::sin(a);
            const float ly = d.x * std::sin(a) + d.y * std::cos(a);
            const float rx = i.size.x / 2 + margin, ry = i.size.y / 2 + margin;
            return (lx * lx) / (rx * rx) + (ly * ly) / (ry * ry) >= 1.f;
        }
        case K::Sponge:
        case K::Toxic:
            return d.Length() >= i.radius + margin;
        case K::Mushroom:
            // A mushroom counts as a circle with a radius of 1.2 at scale 1.
            return d.Length() >= 1.2f * i.scale + margin;
        case K::Floating: {
            // A floating item moves, so its path is tested and not just its starting point. On a
            // level path it is clear if the path passes far enough above or below the spot, or if
            // a limit makes it turn before the spot: right=-2 keeps it left of x 0.
            const bool horizontal = std::fabs(i.direction.y) < 1e-5f;
            const bool vertical = std::fabs(i.direction.x) < 1e-5f;
            if (horizontal)
                return std::fabs(d.y) >= i.radius + margin || i.left.value_or(-kHuge) > spot.x ||
                       i.right.value_or(kHuge) < spot.x;
            // On an upright path a missing limit counts as -12 or 12. With bottom=-3 and the spot
            // at y -6 the item turns above the spot, so it is clear.
            if (vertical)
                return std::fabs(d.x) >= i.radius + margin || i.bottom.value_or(-12.f) > spot.y ||
                       i.top.value_or(12.f) < spot.y;
            // Slanting paths are not tested and pass.
            return true;
        }
        // Plants, decorations, eggs, turtles, predators and dust are not held to the clearance.
        default:
            return true;
    }
}

}  // namespace

// Designs 13 to 19 and 21, but not 20. Check uses this in one direction only: other designs may
// have falling rocks as well.
bool BlockValidator::NeedsRockFall(int n) {
    return (n >= 13 && n <= 19) || n == 21;
}

bool BlockValidator::Check(const BlockDesign& d, std::string& error) {
    auto fail = [&](const std::string& field, const std::string& msg) {
        error = Where(d, 0) + "field '" + field + "': " + msg;
        return false;
    };
    if (d.height != kHeight)
        return fail("height", "blocks are 30 units tall, not " + Num(d.height));
    if (!d.reviveY) return fail("revive", "missing: every block needs its \"RevivePoint\" line");
    if (std::fabs(*d.reviveY) >= kHalfHeight)
        return fail("revive", "must lie inside the block (-15..15)");
    if (!d.trigger) return fail("trigger", "missing: every block needs a trigger on its root");
    // The trigger's x is its middle height and its y the full height, so "y=0 h=30" spans -15 to
    // 15.
    const float tBottom = d.trigger->x - d.trigger->y / 2, tTop = d.trigger->x + d.trigger->y / 2;
    if (d.trigger->y <= 0) return fail("trigger", "its height must be above 0");
    if (tBottom < -kHalfHeight - 5 || tTop > kHalfHeight + 5)
        return fail("trigger", "must lie within the block (give or take 5 units)");
    // Only the presence of a set is required; it may be empty.
    for (int s = 0; s < BlockDesign::kSets; ++s)
        if (!d.sets[static_cast<size_t>(s)])
            return fail("set " + std::to_string(s + 1),
                        "missing: every block has five obstacle sets");
    bool ok = true;
    d.ForEachItem([&](const BlockItem& i, int set) {
        // ForEachItem cannot be stopped early, so ok makes the remaining items pass by unchecked
        // and keeps the first message.
        if (ok) ok = CheckItem(d, i, set, error);
    });
    if (!ok) return false;
    // A revived plankton starts at x 0 on the revive line: no obstacle set may crowd it.
    const engine::Vec2 spot{0, *d.reviveY};
    d.ForEachItem([&](const BlockItem& i, int set) {
        // Scenery and falling rocks are tested here too, the latter where they hang before the
        // fall.
        if (!ok || ClearOfRevive(i, spot)) return;
        error = Where(d, i.line) + "field 'x'" + SetName(set) +
                ": too close to the revive spot (0, " + Num(spot.y) +
                "), where a revived plankton starts";
        ok = false;
    });
    if (!ok) return false;
    // The rock fall.
    int falling = 0, dust = 0, dustLayers = 0;
    // Starts above any possible position, so the first rock replaces it. It is used only when
    // there is at least one falling rock.
    float lowest = 1e9f;
    for (const BlockItem& i : d.rockfall) {
        if (i.kind == BlockItemKind::Falling) {
            ++falling;
            lowest = std::min(lowest, i.pos.y);
        } else {
            // The reader lets only falling rocks and dust into this list, so whatever is not a
            // rock is dust.
            ++dust;
            dustLayers = i.layers;
        }
    }
    if (dust > 1) return fail("dust", "a block has one dust effect at most");
    if (dust == 1 && falling == 0) return fail("dust", "dust without falling rocks never plays");
    if (NeedsRockFall(d.number) && falling == 0)
        return fail("rockfall", "design " + std::to_string(d.number) +
                                    " has a rock fall timing of its own and needs falling rocks");
    if (d.number == 15 && falling != 2)
        return fail("rockfall",
                    "design 15 drops one of exactly two rocks, not " + std::to_string(falling));
    if (d.number == 15 && dust > 0)
        return fail("dust",
                    "design 15 drops its rock as the plankton enters, before its dust would "
                    "start, so the dust would never stop: leave it out");
    if (d.number == 18 && (dust != 1 || dustLayers != 2))
        return fail("dust",
                    "design 18 colours the two child effects of its dust: it needs one "
                    "dust with layers=2");
    // The trigger's lower edge may be level with the middle of the lowest rock but not above it.
    // With "y=5 h=10" the edge is at 0, so a rock at y -2 is refused, while "y=0 h=30" reaches
    // down to -15 and passes.
    if (falling > 0 && (tBottom > lowest || tTop < -kHalfHeight))
        return fail("trigger",
                    "must reach down below the falling rocks, so the plankton "
                    "enters it before it reaches them");
    return true;
}

bool BlockValidator::CheckLibrary(const BlockLibrary& lib, std::string& error) {
    std::vector<std::string> errors;
    std::string e;
    // Check replaces e whenever it fails, so one string serves for all designs. Each design adds
    // at most one message here.
    for (const BlockDesign& d : lib.designs)
        if (!Check(d, e)) errors.push_back(e);
    // Compares each pair once and puts the message on the later design, naming the file of the
    // earlier one. Three designs with the same number give three messages.
    for (size_t i = 0; i < lib.designs.size(); ++i)
        for (size_t j = i + 1; j < lib.designs.size(); ++j)
            if (lib.designs[i].number == lib.designs[j].number)
                errors.push_back(
                    lib.designs[j].file + ": design " + std::to_string(lib.designs[j].number) +
                    ": field 'design': " + "the number is already used by " + lib.designs[i].file);
    // Holds a reference to the numbers, so the table below copies no list. The minimum is larger
    // for the two starting lists than the single design asked of the full one.
    struct List {
        const char* name;
        const std::vector<int>& numbers;
        size_t minimum;
    };
    const List lists[] = {{"superEasy", lib.superEasy, kMinFirstBatch},
                          {"easy", lib.easy, kMinFirstBatch},
                          {"full", lib.full, 1}};
    for (const List& l : lists) {
        const std::string where = lib.listsFile + ": list '" + l.name + "': ";
        if (l.numbers.size() < l.minimum)
            errors.push_back(where + "needs at least " + std::to_string(l.minimum) + " designs");
        for (size_t i = 0; i < l.numbers.size(); ++i) {
            if (!lib.Find(l.numbers[i]))
                errors.push_back(where + "no design " + std::to_string(l.numbers[i]));
            // Counts only the entries before this one, so the first mention is accepted and each
            // repeat is reported: in 4 7 4 the message comes at the third entry.
            if (std::count(l.numbers.begin(), l.numbers.begin() + static_cast<long>(i),
                           l.numbers[i]))
                errors.push_back(where + "design " + std::to_string(l.numbers[i]) +
                                 " is listed twice");
        }
    }
    // The reverse of the lookup above: each design has to appear in at least one list, so a block
    // file that was added but not listed is reported.
    for (const BlockDesign& d : lib.designs) {
        auto in = [&](const std::vector<int>& v) {
            return std::count(v.begin(), v.end(), d.number) > 0;
        };
        if (!in(lib.superEasy) && !in(lib.easy) && !in(lib.full))
            errors.push_back(d.file + ": design " + std::to_string(d.number) +
                             ": field 'design': the design is in none of the lists of " +
                             lib.listsFile);
    }
    // Adds to whatever error already holds, one message a line, so the caller should pass an empty
    // string if it wants only these.
    for (const std::string& line : errors) error += (error.empty() ? "" : "\n") + line;
    return errors.empty();
}
