#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "world/EasterEggType.h"

// The kinds of thing a level block file places.
enum class BlockItemKind {
    Rock,      // solid scenery or obstacle, painted in the scheme's main colour
    Sponge,    // a round, very bouncy obstacle
    Weed,      // seaweed, no collider
    Starfish,  // decoration in the scheme's starfish colour
    Imprint,   // decoration in the scheme's starfish colour
    Egg,       // a hidden object
    Mushroom,  // a bouncy mushroom
    Toxic,     // still toxic waste
    Floating,  // patrolling toxic waste
    Predator,  // a predator with its hunting zone
    Turtle,    // a baby turtle to save
    Falling,   // a rock of the rock fall
    Dust,      // the rock fall's dust
};

// One thing placed in a block, in the block's own coordinates: x from -7 to 7 (the screen
// shows about -5 to 5), y from -15 (bottom) to 15 (top).
struct BlockItem {
    BlockItemKind kind = BlockItemKind::Rock;
    int line = 0;      // where it was written, for messages
    std::string name;  // optional, lets a later obstacle set drop it
    engine::Vec2 pos{};
    float rotation = 0;       // degrees, counter-clockwise
    engine::Vec2 size{1, 1};  // rock, falling: width and height; weed: (0, height)
    float radius = 0.5f;      // sponge, toxic, floating
    float scale = 1;          // decorations, eggs, mushrooms
    int shape = 0;            // rock, falling: outline number
    // Floating: start direction and optional turning limits.
    engine::Vec2 direction{};
    std::optional<float> left, top, right, bottom;
    int maxDifficulty = 5;
    // Predator: the band of block heights whose entry starts the charge.
    float zoneBottom = 0, zoneTop = 0;
    EasterEggType egg = EasterEggType::IMPRINT;
    int layers = 1;  // dust: 1, or 2 child effects
};

// One level block design, as read from its file.
struct BlockDesign {
    static constexpr int kSets = 5;

    std::string file;  // as shown in messages ("assets/blocks/13-overhang.block")
    int number = 0;    // levelAssetNumber
    std::string title;
    float height = 30;
    std::optional<float> reviveY;         // the "RevivePoint" line across the block
    std::optional<engine::Vec2> trigger;  // root trigger: (middle y, height)
    std::vector<BlockItem> scenery;       // always there
    std::vector<BlockItem> rockfall;      // falling rocks and their dust
    std::array<std::optional<std::vector<BlockItem>>, kSets> sets;  // obstacle sets 1-5

    // The items of every obstacle set and the scenery, for checks over the whole design.
    template <class Fn>
    void ForEachItem(Fn fn) const {
        for (const BlockItem& i : scenery) fn(i, 0);
        for (const BlockItem& i : rockfall) fn(i, 0);
        for (int s = 0; s < kSets; ++s)
            if (sets[static_cast<size_t>(s)])
                for (const BlockItem& i : *sets[static_cast<size_t>(s)]) fn(i, s + 1);
    }
};

// Every design and the three template lists (design numbers in list order).
struct BlockLibrary {
    std::vector<BlockDesign> designs;
    std::vector<int> superEasy, easy, full;
    std::string listsFile;

    // The design of a number, or nullptr.
    const BlockDesign* Find(int number) const {
        for (const BlockDesign& d : designs)
            if (d.number == number) return &d;
        return nullptr;
    }
};
