#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/ParallelFor.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {
constexpr int kPad = 2;  // transparent pixels around each picture (no bleeding when filtered)

SpriteFrame FrameFor(const PictureLibrary::Definition& d) {
    SpriteFrame f;
    f.pixelSize = {static_cast<float>(d.width), static_cast<float>(d.height)};
    f.pivot = d.options.pivot;
    f.pixelsPerUnit = d.options.pixelsPerUnit;
    return f;
}
}  // namespace

SpriteAtlas& SpriteAtlas::Main() {
    static SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::Page& SpriteAtlas::EnsurePage(size_t index) {
    while (pages_.size() <= index) {
        Page p;
        p.texture = TextureStore::Create(kPageSize, kPageSize, true);
        // Page 0 keeps its bottom band for glyphs.
        p.packer = ShelfPacker(kPageSize, pages_.empty() ? kGlyphBandHeight : 0, kPageSize);
        pages_.push_back(std::move(p));
    }
    return pages_[index];
}

int SpriteAtlas::Build(bool paint) {
    if (paint) painting_ = true;
    const auto& defs = PictureLibrary::All();
    std::vector<const PictureLibrary::Definition*> todo;
    for (const auto& d : defs) {
        auto it = frames_.find(d.name);
        if (it == frames_.end() || it->second.revision != d.revision ||
            (painting_ && !it->second.painted))
            todo.push_back(&d);
    }
    if (todo.empty()) return 0;
    // Tallest first packs shelves tightly.
    std::stable_sort(todo.begin(), todo.end(),
                     [](auto* a, auto* b) { return a->height > b->height; });
    // Pictures are painted in parallel, a batch at a time (so only a batch's pixels are held
    // at once), and placed one after another in the same order as ever: the pages come out the
    // same on any machine.
    const size_t batch = painting_ ? ParallelThreads(todo.size()) : todo.size();
    std::vector<Image> pictures(painting_ ? batch : 0);
    for (size_t first = 0; first < todo.size(); first += batch) {
        const size_t count = std::min(batch, todo.size() - first);
        if (painting_) {
            ParallelFor(count, [&](size_t i) {
                const PictureLibrary::Definition& d = *todo[first + i];
                pictures[i].Resize(d.width, d.height, 4);
                Canvas canvas(pictures[i]);
                d.painter(canvas);
            });
        }
        for (size_t i = 0; i < count; ++i)
            Place(*todo[first + i], painting_ ? &pictures[i] : nullptr);
    }
    unbuilt_.clear();
    whiteReady_ = false;
    ++generation_;
    return static_cast<int>(todo.size());
}

void SpriteAtlas::Place(const PictureLibrary::Definition& definition, const Image* picture) {
    const PictureLibrary::Definition* d = &definition;
    Entry e;
    e.frame = FrameFor(*d);
    e.revision = d->revision;
    if (picture) {
        int x = 0, y = 0;
        size_t page = 0;
        for (;; ++page) {
            if (EnsurePage(page).packer.Place(d->width + 2 * kPad, d->height + 2 * kPad, x, y))
                break;
            if (page > 16) break;
        }
        if (page > 16) {
            Log::Write("[SpriteAtlas] No room for picture \"" + d->name + "\".");
            return;
        }
        Page& pg = pages_[page];
        Image& dst = TextureStore::Pixels(pg.texture);
        for (int row = 0; row < d->height; ++row)
            std::memcpy(dst.At(x + kPad, y + kPad + row), picture->At(0, row),
                        static_cast<size_t>(d->width) * 4);
        TextureStore::MarkChanged(pg.texture, y, y + d->height + 2 * kPad);
        const float s = static_cast<float>(kPageSize);
        e.frame.region.texture = pg.texture;
        // Half a texel in from the edge: filtering never mixes in the transparent padding.
        const float x0 = static_cast<float>(x + kPad) + 0.5f,
                    y0 = static_cast<float>(y + kPad) + 0.5f;
        e.frame.region.uv = {{x0 / s, y0 / s},
                             {(x0 + static_cast<float>(d->width) - 1.f) / s,
                              (y0 + static_cast<float>(d->height) - 1.f) / s}};
        e.painted = true;
    }
    frames_[d->name] = e;
}

const SpriteFrame* SpriteAtlas::Find(std::string_view name) {
    if (auto it = frames_.find(name); it != frames_.end()) return &it->second.frame;
    if (auto it = unbuilt_.find(name); it != unbuilt_.end()) return &it->second.frame;
    const PictureLibrary::Definition* d = PictureLibrary::Find(name);
    if (!d) return nullptr;
    Entry e;
    e.frame = FrameFor(*d);
    return &unbuilt_.emplace(std::string(name), e).first->second.frame;
}

const SpriteFrame& SpriteAtlas::White() {
    if (!whiteReady_) {
        white_ = SpriteFrame{};
        white_.pixelSize = {4, 4};
        if (auto it = frames_.find("white"); it != frames_.end() && it->second.painted) {
            // Sample the middle of the white square only, so filtering never reaches its edge.
            white_.region.texture = it->second.frame.region.texture;
            Vec2 c = it->second.frame.region.uv.Center();
            white_.region.uv = {c, c};
        } else {
            white_.region = {};
            white_.region.uv = {{0.5f, 0.5f}, {0.5f, 0.5f}};
        }
        whiteReady_ = true;
    }
    return white_;
}

TextureId SpriteAtlas::GlyphTexture() {
    return EnsurePage(0).texture;
}

void SpriteAtlas::Reset() {
    for (Page& p : pages_) TextureStore::Release(p.texture);
    pages_.clear();
    frames_.clear();
    unbuilt_.clear();
    whiteReady_ = false;
    painting_ = false;
    ++generation_;
    ++glyphEpoch_;
}

}  // namespace engine
