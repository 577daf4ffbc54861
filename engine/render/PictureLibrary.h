#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class Canvas;

// How a picture is placed when drawn.
struct PictureOptions {
    Vec2 pivot{0.5f, 0.5f};       // 0..1 of the picture, from the bottom left
    float pixelsPerUnit = 100.f;  // pixels per world unit at native size
};

// The game's pictures: every sprite is painted by code at start-up (there are no image
// files). Each subsystem defines its pictures by name with a painter; the atlas paints
// them once into its pages. Defining a name again replaces it; the atlas repaints it on its
// next build.
//
//   PictureLibrary::Define("rock_a", 192, 160, [](Canvas& c) {
//       auto outline = Canvas::IrregularOutline(c.Center(), {80, 64}, 11, 0.25f, 0.3f, 7);
//       c.Polygon(outline, {.fill = Color::Hex(0x35506b), .softness = 1.5f});
//   });
class PictureLibrary {
public:
    using Painter = std::function<void(Canvas&)>;
    struct Definition {
        std::string name;
        int width = 0, height = 0;
        Painter painter;
        PictureOptions options;
        int revision = 1;  // increases when redefined (the atlas paints it again)
    };

    // Defines (or redefines) a picture of width x height pixels (each 1..1024; bad sizes
    // are refused with a log line and false).
    static bool Define(std::string_view name, int width, int height, Painter painter,
                       PictureOptions options = {});
    static bool Has(std::string_view name);
    // The definition of a picture, or nullptr.
    static const Definition* Find(std::string_view name);
    // Every definition in the order they were made.
    static const std::vector<Definition>& All();
    // The engine's own pictures ("white", "circle", "particle", "glow", "ring", "bubble",
    // "rock", "plankton", "fish", "turtle", ...); called by the renderer, safe to repeat.
    static void DefineBuiltins();
};

}  // namespace engine
