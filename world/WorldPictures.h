#pragma once
#include "engine/math/Vec2.h"
#include "world/EasterEggType.h"

// The pictures of the Endless world, painted by code at start-up: rocks (plain and loose,
// in neutral greys so the scheme's main colour tints them), sponges, seaweed, starfish and
// fossil imprints, mushrooms, glowing toxic waste, baby turtles, the predator fish, the save
// banner and ring, rock pebbles and the nine hidden objects.
class WorldPictures {
public:
    // A rock picture spans its outline plus a margin: drawn kRockFrame times the rock's size.
    static constexpr int kRockPixels = 256;
    static constexpr int kRockMargin = 8;
    static constexpr float kRockFrame =
        static_cast<float>(kRockPixels) / static_cast<float>(kRockPixels - 2 * kRockMargin);

    // Defines every picture with the PictureLibrary (again only when missing).
    static void Define();
    // The cracked picture of a rock shape that is about to fall ("world.rockloose3").
    static const char* LooseRockName(int shape);
    // A hidden object's picture name and its size in world units.
    static const char* EggName(EasterEggType type);
    static engine::Vec2 EggSize(EasterEggType type);
};
