/*
 * Keeps the textures in one process-wide list indexed by id, where released slots are given out
 * again. Painters write into Pixels and then call MarkChanged, which raises the version and widens
 * a single span of changed rows; the reader compares versions and takes the span, which empties
 * it. Nothing here locks, so calls must not overlap on several threads.
 */
#include "engine/render/TextureStore.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Entry {
    bool used = false;
    int width = 0, height = 0;
    Image image;
    uint64_t version = 0;
    int changedY0 = 0, changedY1 = 0;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries(1);  // id 0 is "no texture"
    return entries;
}

// The pointer, and the reference Pixels makes from it, holds only until Create next grows the
// list.
Entry* Get(TextureId id) {
    auto& e = Entries();
    if (id == 0 || id >= e.size() || !e[id].used) return nullptr;
    return &e[id];
}

// Emptied on each call, so whatever was painted through a dead id does not reach the next caller.
Image& EmptyImage() {
    static Image empty;
    empty = Image{};
    return empty;
}
}  // namespace

TextureId TextureStore::Create(int width, int height, bool keepPixels) {
    auto& e = Entries();
    TextureId id = 0;
    for (TextureId i = 1; i < e.size(); ++i)
        if (!e[i].used) {
            id = i;
            break;
        }
    if (id == 0) {
        e.emplace_back();
        id = static_cast<TextureId>(e.size() - 1);
    }
    Entry& t = e[id];
    t = Entry{};
    t.used = true;
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    if (keepPixels) t.image.Resize(t.width, t.height, 4);
    t.version = 1;
    t.changedY0 = 0;
    t.changedY1 = t.height;
    return id;
}

void TextureStore::Release(TextureId id) {
    if (Entry* t = Get(id)) *t = Entry{};
}

bool TextureStore::Exists(TextureId id) {
    return Get(id) != nullptr;
}
int TextureStore::Width(TextureId id) {
    return Get(id) ? Get(id)->width : 0;
}
int TextureStore::Height(TextureId id) {
    return Get(id) ? Get(id)->height : 0;
}

Image& TextureStore::Pixels(TextureId id) {
    Entry* t = Get(id);
    return t ? t->image : EmptyImage();
}

void TextureStore::MarkChanged(TextureId id, int y0, int y1) {
    Entry* t = Get(id);
    if (!t) return;
    y0 = std::clamp(y0, 0, t->height);
    y1 = std::clamp(y1, 0, t->height);
    if (y1 <= y0) return;
    ++t->version;
    if (t->changedY1 <= t->changedY0) {
        t->changedY0 = y0;
        t->changedY1 = y1;
    } else {
        // One span covers all the changes: rows 10..19 followed by rows 50..59 become 10..59, with
        // the untouched rows between them included.
        t->changedY0 = std::min(t->changedY0, y0);
        t->changedY1 = std::max(t->changedY1, y1);
    }
}

uint64_t TextureStore::Version(TextureId id) {
    Entry* t = Get(id);
    return t ? t->version : 0;
}

void TextureStore::TakeChangedRows(TextureId id, int& y0, int& y1) {
    Entry* t = Get(id);
    if (!t) {
        y0 = y1 = 0;
        return;
    }
    y0 = t->changedY0;
    y1 = t->changedY1;
    t->changedY0 = t->changedY1 = 0;
}

TextureId TextureStore::MaxId() {
    // Released slots count too, since the list never shrinks.
    return static_cast<TextureId>(Entries().size() - 1);
}

}  // namespace engine
