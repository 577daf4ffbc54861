#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/ShelfPacker.h"

namespace engine {

struct Image;

// What a Build does with the pictures being painted ahead (SpriteAtlas::PaintAhead).
enum class AheadPlacing {
    None,  // leaves them all for a later Build
    Done,  // places those that are done, in order, and hands new pictures to the workers too
    All,   // waits for them and places them all
};

// How large the atlas pages are and how many there may be (smaller in tests that fill them).
struct AtlasLayout {
    int pageSize = 2048;
    int glyphBandHeight = 512;  // bottom rows of page 0, left to the glyph cache
    int maxPages = 16;
};

// One picture as it sits in the atlas.
struct SpriteFrame {
    TextureRegion region;         // where it is in the atlas texture
    Vec2 pixelSize;               // its size in pixels
    Vec2 pivot{0.5f, 0.5f};       // default pivot (0..1 of its size, from the bottom left)
    float pixelsPerUnit = 100.f;  // pixels per world unit at size "native"
    // Size in world units when drawn at its native size.
    Vec2 WorldSize() const { return pixelSize / pixelsPerUnit; }
};

// The texture atlas every sprite of the game comes from. Pictures of the PictureLibrary are
// painted into atlas pages at start-up (or when defined later, on the next frame); a band of
// the first page is left to the GlyphCache, so UI images and most text batch together.
class SpriteAtlas {
public:
    static constexpr int kPageSize = AtlasLayout{}.pageSize;
    static constexpr int kGlyphBandHeight = AtlasLayout{}.glyphBandHeight;

    // The atlas of the process.
    static SpriteAtlas& Main();

    ~SpriteAtlas();

    // Paints and packs every picture defined but not yet packed. `paint` false (headless)
    // packs sizes only. `ahead` says what becomes of pictures being painted ahead. Returns the
    // number of pictures added.
    int Build(bool paint, AheadPlacing ahead = AheadPlacing::All);
    // Starts painting every picture defined but not yet packed on worker threads and returns:
    // the pictures named in `now` are painted and placed at once, the others are placed by
    // the Builds that find them done, in the order they were handed out (the pages come out
    // the same however long painting takes). From then on a Build that need not wait for
    // them hands new pictures to the workers too.
    void PaintAhead(std::initializer_list<std::string_view> now);
    // Whether pictures painted ahead are still to be placed.
    bool PaintingAhead() const { return !ahead_.empty(); }
    // Stops painting ahead: the pictures not yet placed are left to the next Build, which
    // paints them on the spot.
    void StopPaintingAhead();
    // Whether Build paints pictures (true after a Build(true)).
    bool Painting() const { return painting_; }
    // A picture by name, or nullptr (before Build, a frame sized from its definition is
    // returned with texture 0, so bounds work headless). A picture that found no room in the
    // pages keeps its size and samples a transparent texel: it is drawn as nothing.
    const SpriteFrame* Find(std::string_view name);
    // The picture used for untextured geometry: an opaque white square.
    const SpriteFrame& White();
    // Increases whenever pictures are added (renderers re-resolve names when it changes).
    uint64_t Generation() const { return generation_; }

    // The texture of page 0, whose bottom kGlyphBandHeight rows are the glyph band; created on
    // first use.
    TextureId GlyphTexture();
    // Increases when the pages are forgotten (the glyph cache then starts over).
    uint64_t GlyphEpoch() const { return glyphEpoch_; }

    // Forgets every page (tests; the next Build starts over), with pages laid out anew.
    void Reset(AtlasLayout layout = {});

private:
    struct Page {
        TextureId texture = 0;
        ShelfPacker packer;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        SpriteFrame frame;
        int revision = 0;
        bool painted = false;
        bool ahead = false;   // being painted ahead: a stand-in sized from its definition
        bool noRoom = false;  // painted once and found no room: not painted again
    };
    struct Ahead;
    using Map = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;
    Page& EnsurePage(size_t index);
    // Records a picture's frame; with its painted pixels, places them on a page first.
    void Place(const PictureLibrary::Definition& definition, const Image* picture);
    // Finds room for w x h pixels on a page (adding pages up to the layout's count); false
    // when there is none.
    bool Reserve(int w, int h, size_t& page, int& x, int& y);
    // A region that samples one transparent texel.
    TextureRegion Blank();
    // Paints the pictures side by side and places them one after another, in order.
    void PaintAndPlace(const std::vector<const PictureLibrary::Definition*>& todo);
    // The definitions not yet packed (or packed from an older revision), in placement order.
    std::vector<const PictureLibrary::Definition*> Todo() const;
    // Hands pictures to the worker threads (after those handed out before).
    void StartAhead(const std::vector<const PictureLibrary::Definition*>& todo);
    // Places the pictures painted ahead that are done, in order (all of them with `wait`);
    // returns how many were placed.
    int PlaceAhead(bool wait);

    AtlasLayout layout_;
    std::vector<Page> pages_;
    std::vector<std::unique_ptr<Ahead>> ahead_;  // oldest first
    bool paintsAhead_ = false;
    Map frames_;
    Map unbuilt_;  // stand-ins sized from definitions, before the first build
    SpriteFrame white_;
    bool whiteReady_ = false;
    bool painting_ = false;
    uint64_t generation_ = 1;
    uint64_t glyphEpoch_ = 1;
};

}  // namespace engine
