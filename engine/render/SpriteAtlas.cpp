#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/platform/ParallelFor.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {
constexpr int kPad = 2;  // transparent pixels around each picture (no bleeding when filtered)
// Painting ahead shares the machine with the window and OpenGL coming up: a few threads finish
// well before the pictures are due and leave the main thread room (eight slowed it measurably).
constexpr unsigned kAheadThreads = 4;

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
        p.texture = TextureStore::Create(layout_.pageSize, layout_.pageSize, true);
        // Page 0 keeps its bottom band for glyphs.
        p.packer = ShelfPacker(layout_.pageSize, pages_.empty() ? layout_.glyphBandHeight : 0,
                               layout_.pageSize);
        pages_.push_back(std::move(p));
    }
    return pages_[index];
}

// Pictures painted ahead on worker threads, waiting to be placed by the main thread.
struct SpriteAtlas::Ahead {
    std::vector<PictureLibrary::Definition> definitions;  // copies, in placement order
    std::vector<Image> pictures;
    std::vector<char> done;  // guarded by mutex
    std::exception_ptr error;
    size_t failed = 0;  // the picture whose painter threw (error set)
    size_t placed = 0;  // main thread only
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable progress;
    std::thread worker;
};

SpriteAtlas::~SpriteAtlas() {
    StopPaintingAhead();
}

std::vector<const PictureLibrary::Definition*> SpriteAtlas::Todo() const {
    std::vector<const PictureLibrary::Definition*> todo;
    for (const auto& d : PictureLibrary::All()) {
        auto it = frames_.find(d.name);
        if (it == frames_.end() || it->second.revision != d.revision ||
            (painting_ && !it->second.painted && !it->second.ahead && !it->second.noRoom))
            todo.push_back(&d);
    }
    // Tallest first packs shelves tightly.
    std::stable_sort(todo.begin(), todo.end(),
                     [](auto* a, auto* b) { return a->height > b->height; });
    return todo;
}

int SpriteAtlas::Build(bool paint, AheadPlacing ahead) {
    if (paint) painting_ = true;
    int added = ahead == AheadPlacing::None ? 0 : PlaceAhead(ahead == AheadPlacing::All);
    auto todo = Todo();
    if (todo.empty()) return added;
    if (paintsAhead_ && painting_ && ahead != AheadPlacing::All) {
        StartAhead(todo);
        return added;
    }
    // Pictures handed out earlier are placed first, so the pages never depend on timing.
    if (!ahead_.empty()) {
        added += PlaceAhead(true);
        todo = Todo();
    }
    PaintAndPlace(todo);
    unbuilt_.clear();
    whiteReady_ = false;
    ++generation_;
    return added + static_cast<int>(todo.size());
}

void SpriteAtlas::PaintAndPlace(const std::vector<const PictureLibrary::Definition*>& todo) {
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
}

void SpriteAtlas::PaintAhead(std::initializer_list<std::string_view> now) {
    painting_ = true;
    paintsAhead_ = true;
    std::vector<const PictureLibrary::Definition*> first, later;
    for (const PictureLibrary::Definition* d : Todo())
        (std::find(now.begin(), now.end(), d->name) != now.end() ? first : later).push_back(d);
    if (!first.empty()) {
        PlaceAhead(true);
        PaintAndPlace(first);
        unbuilt_.clear();
        whiteReady_ = false;
        ++generation_;
    }
    if (!later.empty()) StartAhead(later);
}

void SpriteAtlas::StartAhead(const std::vector<const PictureLibrary::Definition*>& todo) {
    auto ahead = std::make_unique<Ahead>();
    for (const PictureLibrary::Definition* d : todo) {
        ahead->definitions.push_back(*d);
        // A stand-in sized from its definition until it is placed, so bounds work meanwhile.
        Entry e;
        e.frame = FrameFor(*d);
        e.revision = d->revision;
        e.ahead = true;
        frames_[d->name] = e;
    }
    ahead->pictures.resize(todo.size());
    ahead->done.assign(todo.size(), 0);
    Ahead* a = ahead.get();
    a->worker = std::thread([a] {
        // The main thread goes first on a busy machine; the helpers inherit the priority.
        LowerThreadPriority();
        ParallelFor(
            a->definitions.size(),
            [a](size_t i) {
                if (!a->stop) {
                    try {
                        const PictureLibrary::Definition& d = a->definitions[i];
                        a->pictures[i].Resize(d.width, d.height, 4);
                        Canvas canvas(a->pictures[i]);
                        d.painter(canvas);
                    } catch (...) {
                        std::lock_guard lock(a->mutex);
                        if (!a->error) {
                            a->error = std::current_exception();
                            a->failed = i;
                        }
                    }
                }
                std::lock_guard lock(a->mutex);
                a->done[i] = 1;
                a->progress.notify_all();
            },
            kAheadThreads);
    });
    ahead_.push_back(std::move(ahead));
}

int SpriteAtlas::PlaceAhead(bool wait) {
    int placed = 0;
    while (!ahead_.empty()) {
        Ahead& a = *ahead_.front();
        while (a.placed < a.definitions.size()) {
            const size_t i = a.placed;
            std::exception_ptr error;
            {
                std::unique_lock lock(a.mutex);
                if (!a.done[i]) {
                    if (!wait) break;
                    a.progress.wait(lock, [&] { return a.done[i] != 0; });
                }
                if (a.error && a.failed == i) error = a.error;
            }
            if (error) {
                // A painter that throws stops the build as it would have on this thread.
                StopPaintingAhead();
                std::rethrow_exception(error);
            }
            const PictureLibrary::Definition& d = a.definitions[i];
            // A picture redefined meanwhile is painted again by Build from its new painter.
            const PictureLibrary::Definition* current = PictureLibrary::Find(d.name);
            if (current && current->revision == d.revision) {
                Place(d, &a.pictures[i]);
                ++placed;
            }
            if (auto it = frames_.find(d.name);
                it != frames_.end() && it->second.revision == d.revision)
                it->second.ahead = false;
            a.pictures[i] = Image{};
            ++a.placed;
        }
        if (a.placed < a.definitions.size()) break;
        a.worker.join();
        ahead_.erase(ahead_.begin());
    }
    if (placed > 0) {
        unbuilt_.clear();
        whiteReady_ = false;
        ++generation_;
    }
    return placed;
}

void SpriteAtlas::StopPaintingAhead() {
    for (auto& a : ahead_) a->stop = true;
    for (auto& a : ahead_) {
        a->worker.join();
        // What was not placed is painted by the next Build.
        for (size_t i = a->placed; i < a->definitions.size(); ++i)
            if (auto it = frames_.find(a->definitions[i].name);
                it != frames_.end() && it->second.ahead)
                frames_.erase(it);
    }
    ahead_.clear();
    paintsAhead_ = false;
}

void SpriteAtlas::Place(const PictureLibrary::Definition& definition, const Image* picture) {
    const PictureLibrary::Definition* d = &definition;
    Entry e;
    e.frame = FrameFor(*d);
    e.revision = d->revision;
    if (picture) {
        int x = 0, y = 0;
        size_t page = 0;
        if (!Reserve(d->width + 2 * kPad, d->height + 2 * kPad, page, x, y)) {
            // Said once and kept as a transparent stand-in of its size: no later Build paints
            // it again (each frame would), unless it is redefined.
            Log::Write("[SpriteAtlas] No room for picture \"" + d->name + "\" (" +
                       std::to_string(d->width) + "x" + std::to_string(d->height) +
                       "): it is drawn as nothing.");
            e.frame.region = Blank();
            e.noRoom = true;
            frames_[d->name] = e;
            return;
        }
        Page& pg = pages_[page];
        Image& dst = TextureStore::Pixels(pg.texture);
        for (int row = 0; row < d->height; ++row)
            std::memcpy(dst.At(x + kPad, y + kPad + row), picture->At(0, row),
                        static_cast<size_t>(d->width) * 4);
        TextureStore::MarkChanged(pg.texture, y, y + d->height + 2 * kPad);
        const float s = static_cast<float>(layout_.pageSize);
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

bool SpriteAtlas::Reserve(int w, int h, size_t& page, int& x, int& y) {
    // What an empty page cannot hold fits none (and would add every page on the way).
    if (w > layout_.pageSize || h > layout_.pageSize) return false;
    for (page = 0; page < static_cast<size_t>(layout_.maxPages); ++page)
        if (EnsurePage(page).packer.Place(w, h, x, y)) return true;
    return false;
}

TextureRegion SpriteAtlas::Blank() {
    // The first slot of page 0 starts at the glyph band's top, in column 0: its corner texel
    // is padding, never painted. Sampled at its centre, filtering reads it alone.
    TextureRegion r;
    r.texture = EnsurePage(0).texture;
    const float s = static_cast<float>(layout_.pageSize);
    const Vec2 c{0.5f / s, (static_cast<float>(layout_.glyphBandHeight) + 0.5f) / s};
    r.uv = {c, c};
    return r;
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

void SpriteAtlas::Reset(AtlasLayout layout) {
    StopPaintingAhead();
    for (Page& p : pages_) TextureStore::Release(p.texture);
    pages_.clear();
    layout_ = layout;
    frames_.clear();
    unbuilt_.clear();
    whiteReady_ = false;
    painting_ = false;
    ++generation_;
    ++glyphEpoch_;
}

}  // namespace engine
