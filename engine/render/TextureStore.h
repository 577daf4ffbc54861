#pragma once
#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/TextureId.h"

namespace engine {

// Every texture the engine draws from, kept as pictures in memory (premultiplied RGBA).
// The render backend uploads a texture when its version changes, so textures can be made
// and painted before any backend exists, and headless runs never touch a GPU.
class TextureStore {
public:
    // A new texture of the given size, cleared to transparent; `keepPixels` false makes a
    // texture that only has a size (headless: nothing is ever painted into it).
    static TextureId Create(int width, int height, bool keepPixels = true);
    // Frees a texture; its id may be given out again later.
    static void Release(TextureId id);
    static bool Exists(TextureId id);
    static int Width(TextureId id);
    static int Height(TextureId id);
    // The texture's picture for painting; call MarkChanged afterwards. Empty when headless.
    static Image& Pixels(TextureId id);
    // Notes that rows y0..y1-1 changed, so the backend uploads them on the next frame.
    static void MarkChanged(TextureId id, int y0, int y1);
    // Increases with every change; the backend compares it with what it uploaded.
    static uint64_t Version(TextureId id);
    // The changed rows since the backend last took them (y1 <= y0: nothing changed); clears them.
    static void TakeChangedRows(TextureId id, int& y0, int& y1);
    // The highest id ever handed out (the backend sizes its table with it).
    static TextureId MaxId();
};

}  // namespace engine
