#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "engine/platform/Paths.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {

// FreeType's one library object, made on the first face and kept to the end (declared before
// the faces, so that it outlives them).
struct Library {
    FT_Library library = nullptr;
    bool failed = false;
    ~Library() {
        if (library) FT_Done_FreeType(library);
    }
};
Library& TheLibrary() {
    static Library library;
    return library;
}

// FreeType's own words for an error.
std::string ErrorText(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
    static const struct {
        int code;
        const char* text;
    } kErrors[] =
#include FT_ERRORS_H
        for (const auto& e : kErrors) if (e.code == error && e.text) return e.text;
    return "FreeType error " + std::to_string(error);
}

std::string Hex(uint32_t codepoint) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(codepoint));
    return text;
}

// 26.6 fixed point to whole pixels, rounded up.
int Ceil26(FT_Pos v) {
    return static_cast<int>((v + 63) & -64) / 64;
}

}  // namespace

// One open face per font file, shared by every size of it (each open face keeps its tables and
// its hinter's data), and the game shows some twenty-six sizes. The face is set to a size just
// before a call that depends on it.
struct Font::Face {
    FT_Face face = nullptr;
    std::string path;
    int size = 0;
    bool reportedBrokenGlyph = false;
    // The printable ASCII pairs the face kerns at all (by AsciiPair, sorted): found once, at
    // the largest size, where any kerning the face has shows; a pair without kerning there
    // has none at a smaller size either.
    std::vector<uint16_t> kernedPairs;
    // How many left characters of the probe are done; it is done a few at a time, so that no
    // frame pays for all of it (9025 pairs).
    uint32_t probedRows = 0;
    bool Probed() const { return probedRows >= kAsciiCount; }
    // The kerning of two glyphs at the face's size, in whole pixels.
    int Kerning(uint32_t left, uint32_t right) const {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                           FT_KERNING_DEFAULT, &delta) != 0)
            return 0;
        return static_cast<int>(delta.x >> 6);
    }
    // Loads a glyph's outline, hinted for grey levels, into the face's slot. A damaged file
    // can open and still hold glyphs that do not load: they draw nothing, and the first one
    // is logged.
    bool LoadGlyph(uint32_t codepoint) {
        const FT_Error e = FT_Load_Glyph(face, FT_Get_Char_Index(face, codepoint),
                                         FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
        if (e != 0 && !reportedBrokenGlyph) {
            reportedBrokenGlyph = true;
            Log::Write("[Font] Glyphs of " + path + " do not load (U+" + Hex(codepoint) + ": " +
                       ErrorText(e) + "); they draw nothing.");
        }
        return e == 0;
    }
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {
constexpr int kMinSize = 4, kMaxSize = 256;

// Readies a face just opened for the game's text: an outline face, its Unicode character map
// chosen (the full repertoire where the file has one), set to a first size. False with a log
// line when the file cannot serve.
bool Ready(Font::Face& opened, const std::string& path, int pixelSize) {
    const FT_Face f = opened.face;
    if (!FT_IS_SCALABLE(f)) {
        Log::Write("[Font] Cannot open font " + path + ": it has no outlines");
        return false;
    }
    FT_CharMap unicode = nullptr;
    for (int i = 0; i < f->num_charmaps && !unicode; ++i) {
        const FT_CharMap m = f->charmaps[i];
        if (m->platform_id == 3 && m->encoding_id == 10) unicode = m;  // beyond the BMP too
    }
    for (int i = 0; i < f->num_charmaps && !unicode; ++i) {
        const FT_CharMap m = f->charmaps[i];
        if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
            (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0)
            unicode = m;
    }
    // Without one of those the face's own choice stays.
    if (unicode) FT_Set_Charmap(f, unicode);
    if (const FT_Error e = FT_Set_Char_Size(f, 0, pixelSize * 64, 0, 0); e != 0) {
        Log::Write("[Font] Cannot open font " + path + ": " + ErrorText(e));
        return false;
    }
    opened.size = pixelSize;
    return true;
}
// Left characters of a face's kerning probe done by one call (of 95; about 30 us).
constexpr uint32_t kProbeRowsPerCall = 12;

// A pair of printable ASCII characters as one number.
uint16_t AsciiPair(uint32_t left, uint32_t right, uint32_t first, uint32_t count) {
    return static_cast<uint16_t>((left - first) * count + (right - first));
}

// The faces are declared before the sizes so that they outlive them.
std::map<std::string, std::unique_ptr<Font::Face>>& Faces() {
    TheLibrary();
    static std::map<std::string, std::unique_ptr<Font::Face>> faces;
    return faces;
}
std::map<std::pair<std::string, int>, std::unique_ptr<Font>>& Cache() {
    Faces();
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> cache;
    return cache;
}
}  // namespace

uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    int extra = b0 < 0x80           ? 0
                : (b0 >> 5) == 0x6  ? 1
                : (b0 >> 4) == 0xe  ? 2
                : (b0 >> 3) == 0x1e ? 3
                                    : -1;
    if (extra == 0) {
        ++i;
        return b0;
    }
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x3fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xc0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<size_t>(extra) + 1;
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

Font::Font(Face* face, int size) : face_(face), size_(size) {
    if (!Sized()) return;
    // The face's own figures scaled to the size, each rounded up to a whole pixel.
    const FT_Face f = face_->face;
    const FT_Fixed scale = f->size->metrics.y_scale;
    ascent_ = static_cast<float>(Ceil26(FT_MulFix(f->ascender, scale)));
    descent_ = static_cast<float>(-Ceil26(FT_MulFix(f->descender, scale)));
    lineHeight_ = static_cast<float>(Ceil26(FT_MulFix(f->height, scale)));
}

Font::~Font() = default;

bool Font::Sized() {
    if (face_->size != size_) {
        // Sizing the face again gives the same metrics and pixels as opening it at this size.
        if (const FT_Error e = FT_Set_Char_Size(face_->face, 0, size_ * 64, 0, 0); e == 0) {
            face_->size = size_;
        } else {
            Log::Write(std::string("[Font] Cannot set a face to ") + std::to_string(size_) +
                       " pixels: " + ErrorText(e));
            return false;
        }
    }
    return true;
}

bool Font::KerningKnown(uint32_t left, uint32_t right) const {
    auto ascii = [](uint32_t c) { return c >= kFirstPrintable && c < kAsciiEnd; };
    return (asciiPrepared_ && ascii(left) && ascii(right)) ||
           kerning_.contains((static_cast<uint64_t>(left) << 32) | right);
}

int Font::Kerning(uint32_t left, uint32_t right) {
    auto ascii = [](uint32_t c) { return c >= kFirstPrintable && c < kAsciiEnd; };
    if (asciiPrepared_ && ascii(left) && ascii(right)) {
        const uint16_t pair = AsciiPair(left, right, kFirstPrintable, kAsciiCount);
        auto it = std::lower_bound(asciiKerning_.begin(), asciiKerning_.end(), pair,
                                   [](const Kern& k, uint16_t p) { return k.pair < p; });
        return it != asciiKerning_.end() && it->pair == pair ? it->value : 0;
    }
    // Cached, so that text drawn every frame in several sizes does not size the face again.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it == kerning_.end())
        it = kerning_.emplace(key, Sized() ? face_->Kerning(left, right) : 0).first;
    return it->second;
}

bool Font::PrepareAscii() {
    if (asciiPrepared_) return false;
    if (!face_->Probed()) {
        if (face_->size == kMaxSize || FT_Set_Char_Size(face_->face, 0, kMaxSize * 64, 0, 0) == 0) {
            face_->size = kMaxSize;
            const uint32_t end = std::min(face_->probedRows + kProbeRowsPerCall, kAsciiCount);
            for (uint32_t row = face_->probedRows; row < end; ++row) {
                const uint32_t a = kFirstPrintable + row;
                for (uint32_t b = kFirstPrintable; b < kAsciiEnd; ++b)
                    if (face_->Kerning(a, b) != 0)
                        face_->kernedPairs.push_back(AsciiPair(a, b, kFirstPrintable, kAsciiCount));
            }
            face_->probedRows = end;
        } else {
            // Without the probe every pair is asked at this size: slower, the same values.
            face_->kernedPairs.clear();
            for (uint32_t a = 0; a < kAsciiCount * kAsciiCount; ++a)
                face_->kernedPairs.push_back(static_cast<uint16_t>(a));
            face_->probedRows = kAsciiCount;
        }
        return true;  // the rest on the next call
    }
    for (uint32_t c = kFirstPrintable; c < kAsciiEnd; ++c) GlyphFor(c);
    asciiKerning_.clear();
    if (Sized())
        for (uint16_t pair : face_->kernedPairs) {
            const uint32_t a = kFirstPrintable + pair / kAsciiCount;
            const uint32_t b = kFirstPrintable + pair % kAsciiCount;
            const int v = face_->Kerning(a, b);
            if (v != 0) asciiKerning_.push_back({pair, static_cast<int16_t>(v)});
        }
    asciiPrepared_ = true;
    return true;
}

Font* Font::Load(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    auto key = std::make_pair(path, pixelSize);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    auto& faces = Faces();
    Library& library = TheLibrary();
    if (!library.library && !library.failed) {
        if (const FT_Error e = FT_Init_FreeType(&library.library); e != 0) {
            library.library = nullptr;
            library.failed = true;
            Log::Write("[Font] Cannot start the font renderer: " + ErrorText(e));
        }
    }
    if (!library.library) return nullptr;
    auto face = faces.find(path);
    if (face == faces.end()) {
        auto opened = std::make_unique<Face>();
        opened->path = path;
        if (const FT_Error e = FT_New_Face(library.library, path.c_str(), 0, &opened->face);
            e != 0) {
            opened->face = nullptr;
            Log::Write("[Font] Cannot open font " + path + ": " + ErrorText(e));
            return nullptr;
        }
        if (!Ready(*opened, path, pixelSize)) return nullptr;
        face = faces.emplace(path, std::move(opened)).first;
    }
    auto font = std::unique_ptr<Font>(new Font(face->second.get(), pixelSize));
    Font* raw = font.get();
    cache.emplace(key, std::move(font));
    return raw;
}

Font* Font::Get(FontStyle style, int pixelSize) {
    const char* file =
        style == FontStyle::Bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
    return Load(Paths::AssetPath() + file, pixelSize);
}

Font::Glyph& Font::GlyphFor(uint32_t cp) {
    Glyph* g;
    if (cp < 128) {
        g = &ascii_[cp];
    } else {
        auto it = others_.find(cp);
        if (it == others_.end()) it = others_.emplace(cp, Glyph{}).first;
        g = &it->second;
    }
    if (!g->loaded) {
        g->loaded = true;
        // The faces hold the characters the game shows; any other (a player's name in a
        // script the faces leave out) shows as the replacement mark rather than vanishing.
        const FT_Face f = face_->face;
        auto provided = [f](uint32_t c) { return FT_Get_Char_Index(f, c) != 0; };
        g->shown = provided(cp)                                      ? cp
                   : cp >= kFirstPrintable && provided(kReplacement) ? kReplacement
                                                                     : 0;
        // The advance of the hinted glyph, rounded up to a whole pixel.
        if (g->shown && Sized() && face_->LoadGlyph(g->shown))
            g->advance = static_cast<float>(Ceil26(f->glyph->metrics.horiAdvance));
    }
    return *g;
}

void Font::Rasterise(Glyph& g) {
    g.rasterised = true;  // tried once, even when it draws nothing
    g.width = g.height = 0;
    const uint32_t cp = g.shown;
    // A soft hyphen only shows where a line breaks at it, and text is laid out without such
    // breaks: it keeps its advance and draws nothing.
    if (cp == ' ' || cp == 0 || cp == kSoftHyphen || !Sized() || !face_->LoadGlyph(cp)) return;
    const FT_GlyphSlot slot = face_->face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int bw = static_cast<int>(bitmap.width), bh = static_cast<int>(bitmap.rows);
    auto alpha = [&bitmap](int x, int y) { return bitmap.buffer[y * bitmap.pitch + x]; };
    // Only the inked part is kept: the box of the pixels with any coverage.
    int bx0 = bw, bx1 = -1, by0 = bh, by1 = -1;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (alpha(x, y)) {
                bx0 = std::min(bx0, x);
                bx1 = std::max(bx1, x);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
    if (bx1 < 0) return;
    const int w = bx1 - bx0 + 1, h = by1 - by0 + 1;
    GlyphCache::Place place = GlyphCache::Main().Allocate(w + 2, h + 2);
    if (!place.texture) {
        Log::Write("[Font] A glyph of " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels is larger than a glyph page.");
        return;
    }
    const int ax = place.x, ay = place.y;
    TextureId tex = place.texture;
    Image& img = TextureStore::Pixels(tex);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bitmap rows run top-down, atlas rows bottom-up.
            const uint8_t a = alpha(bx0 + x, by1 - y);
            uint8_t* p = img.At(ax + 1 + x, ay + 1 + y);
            p[0] = p[1] = p[2] = p[3] = a;
        }
    TextureStore::MarkChanged(tex, ay, ay + h + 2);
    g.minX = slot->bitmap_left + bx0;
    g.maxY = slot->bitmap_top - by0;
    g.width = w;
    g.height = h;
    g.texture = tex;
    g.slot = place.slot;
    const float ku = 1.f / static_cast<float>(place.textureWidth);
    const float kv = 1.f / static_cast<float>(place.textureHeight);
    g.u0 = static_cast<float>(ax + 1) * ku;
    g.v0 = static_cast<float>(ay + 1) * kv;
    g.u1 = static_cast<float>(ax + 1 + w) * ku;
    g.v1 = static_cast<float>(ay + 1 + h) * kv;
}

float Font::Advance(uint32_t cp) {
    return GlyphFor(cp).advance;
}

float Font::Measure(std::string_view text, float scale) {
    float x = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphFor(NextCodepoint(text, i));
        if (prev && g.shown) x += static_cast<float>(Kerning(prev, g.shown));
        x += g.advance;
        prev = g.shown;
    }
    return x * scale;
}

bool Font::Prepare(std::string_view text, int& budget) {
    const bool paint = SpriteAtlas::Main().Painting();
    GlyphCache& cache = GlyphCache::Main();
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        const Glyph* known = cp < 128 ? &ascii_[cp] : nullptr;
        if (cp >= 128)
            if (auto it = others_.find(cp); it != others_.end()) known = &it->second;
        // As Draw would: placed again when the cache has reused its page since.
        auto needsPaint = [&](const Glyph& g) {
            return paint && (!g.rasterised || (g.width > 0 && !cache.Holds(g.slot)));
        };
        if (!known || !known->loaded || needsPaint(*known)) {
            if (budget <= 0) return false;
            --budget;
        }
        Glyph& g = GlyphFor(cp);
        if (needsPaint(g)) Rasterise(g);
        // A pair's kerning is counted as a glyph is.
        if (prev && g.shown) {
            if (!KerningKnown(prev, g.shown)) {
                if (budget <= 0) return false;
                --budget;
            }
            Kerning(prev, g.shown);
        }
        prev = g.shown;
    }
    return true;
}

float Font::Draw(DrawList& list, std::string_view text, Vec2 origin, Color color, float scale) {
    const bool paint = SpriteAtlas::Main().Painting();
    GlyphCache& cache = GlyphCache::Main();
    if (scale == 1.f) origin = {std::round(origin.x), std::round(origin.y)};
    float pen = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        Glyph& g = GlyphFor(NextCodepoint(text, i));
        if (prev && g.shown) pen += static_cast<float>(Kerning(prev, g.shown));
        prev = g.shown;
        if (paint) {
            // Placed again when the cache has reused its page since.
            if (!g.rasterised || (g.width > 0 && !cache.Holds(g.slot))) Rasterise(g);
            if (g.width > 0) cache.Touch(g.slot);
        }
        if (g.width > 0) {
            float x0 = origin.x + (pen + static_cast<float>(g.minX)) * scale;
            float y1 = origin.y + static_cast<float>(g.maxY) * scale;
            float x1 = x0 + static_cast<float>(g.width) * scale;
            float y0 = y1 - static_cast<float>(g.height) * scale;
            TextureId tex = paint ? g.texture : 0;
            list.AddRect({{x0, y0}, {x1, y1}}, {tex, {{g.u0, g.v0}, {g.u1, g.v1}}}, color);
        }
        pen += g.advance;
    }
    return pen * scale;
}

}  // namespace engine
