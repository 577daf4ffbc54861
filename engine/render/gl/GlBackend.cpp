/*
 * Draws a DrawList with OpenGL. A frame first waits for an old one, then brings the textures up to
 * date with the TextureStore, streams vertices and indices into two growing buffers and walks the
 * passes in order. Sprite passes draw their batches into the frame or into an offscreen picture;
 * effect passes then draw that picture into the frame through a material's shader. Programs are
 * built on first use and kept by name, failed ones included. The GL context must be current on the
 * calling thread throughout.
 */
#include "engine/render/gl/GlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/TextureStore.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {
// Names kept as strings once, so looking them up each frame allocates nothing.
const std::string kViewProjection = "u_viewProjection", kTexture = "u_texture";
const std::string kSource = "source", kTime = "time", kResolution = "resolution";

// The longest a frame waits for an old one (a driver that lost its context never signals).
constexpr GLuint64 kFenceWaitNs = 1000000000;

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

std::string InfoLog(unsigned id, bool program) {
    int len = 0;
    if (program)
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero and may be 0 when there is no log, so at least
    // one byte is kept; the zero and trailing newlines are trimmed below.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    if (program)
        glGetProgramInfoLog(id, len, nullptr, log.data());
    else
        glGetShaderInfoLog(id, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 with the driver's log in `error` on failure; otherwise the caller owns the shader and
// has to delete it.
unsigned Compile(GLenum type, const std::string& src, std::string& error) {
    unsigned s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// A name the program does not have is remembered as -1, which the glUniform calls ignore, so
// callers need not check.
int GlBackend::Program::Uniform(const std::string& name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int loc = glGetUniformLocation(id, name.c_str());
    uniforms.emplace(name, loc);
    return loc;
}

// Takes the name without its prefix: "time" looks up "u_time". The keys differ from those of
// Uniform, which is why the two keep separate maps.
int GlBackend::Program::Param(const std::string& name) {
    auto it = params.find(name);
    if (it != params.end()) return it->second;
    int loc = glGetUniformLocation(id, ("u_" + name).c_str());
    params.emplace(name, loc);
    return loc;
}

std::unique_ptr<GlBackend> GlBackend::Create(Output output, std::string& error,
                                             SpriteShader sprite) {
    // This has to come first: the version queries below, like all GL calls, need a current
    // context.
    if (!SDL_GL_GetCurrentContext()) {
        error = "no OpenGL context is current";
        return nullptr;
    }
    bool es = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    // The version is ten times the major number plus the minor one, so 33 stands for 3.3 and 30
    // for ES 3.0.
    if ((es && version < 30) || (!es && version < 33)) {
        error = std::string("OpenGL ") + (es ? "ES 3.0" : "3.3") + " is needed, the context has " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return nullptr;
    }
    auto b = std::unique_ptr<GlBackend>(new GlBackend(output, es));
    // Building the sprite program here turns a shader failure into an error at start-up. Otherwise
    // it is built when first asked for, and a failure then shows only in the log and as missing
    // sprites.
    if (sprite == SpriteShader::Now && !b->ProgramFor("sprite")) {
        error = "the sprite shader does not build on this device";
        return nullptr;
    }
    return b;
}

GlBackend::GlBackend(Output output, bool es) : output_(output), es_(es) {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description_ = std::string(v ? v : "?") + " | " + (r ? r : "?");
    glGenVertexArrays(1, &vao_);
    // Core profiles refuse to draw without a vertex array bound, so DrawEffect, which reads no
    // attributes, binds this one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and, through the pointer calls below,
    // which buffer and layout each attribute reads. Binding vao_ later brings all of that back.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          Offset(offsetof(DrawVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          Offset(offsetof(DrawVertex, u)));
    // GL_TRUE scales the four colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                          Offset(offsetof(DrawVertex, color)));
    glBindVertexArray(0);
    // Texture 0 of the store is a white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Sampled as the atlas pages are (white either way), so drawing from it needs no other
    // sampler state than theirs: a driver that compiles a shader per state compiles one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows in memory follow one another without padding. The setting belongs to the context and
    // holds for the later uploads and for ReadPixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlBackend::~GlBackend() {
    // With no context current no GL call can be made, so the objects are left to go with their
    // context.
    if (!SDL_GL_GetCurrentContext()) return;
    for (auto& [name, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    for (Texture& t : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    // Targets are made on demand, so either may still hold zeros here.
    for (Target* t : {&frame_, &effect_}) {
        if (t->framebuffer) glDeleteFramebuffers(1, &t->framebuffer);
        if (t->color) glDeleteTextures(1, &t->color);
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (void*& f : fences_)
        if (f) glDeleteSync(static_cast<GLsync>(f));
}

// fence_ points at the slot about to be reused, which holds the oldest fence. With kFramesInFlight
// at 2, for example, the third frame waits for the first, which keeps the processor from running
// further ahead of the GPU.
void GlBackend::WaitForOldFrame() {
    void*& oldest = fences_[fence_];
    if (!oldest) return;
    // The flush bit sends the fence to the GPU if it is still queued; without it the wait could
    // run its full second for nothing. The result is not looked at: after a timeout the frame goes
    // on.
    glClientWaitSync(static_cast<GLsync>(oldest), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
    glDeleteSync(static_cast<GLsync>(oldest));
    oldest = nullptr;
}

// Call after the frame's last draw. The slot is overwritten without deleting what it held, so
// WaitForOldFrame must have emptied it earlier in the same frame.
void GlBackend::FenceFrame() {
    fences_[fence_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    fence_ = (fence_ + 1) % kFramesInFlight;
}

bool GlBackend::Build(Program& p, const char* vertex, const char* fragment,
                      const std::string& name) {
    std::string error;
    unsigned vs = Compile(GL_VERTEX_SHADER, GlShaders::WithVersion(vertex, es_), error);
    if (!vs) {
        Log::Write("[Renderer] Shader \"" + name + "\" (vertex) does not compile: " + error);
        return false;
    }
    unsigned fs = Compile(GL_FRAGMENT_SHADER, GlShaders::WithVersion(fragment, es_), error);
    if (!fs) {
        glDeleteShader(vs);
        Log::Write("[Renderer] Shader \"" + name + "\" (fragment) does not compile: " + error);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion here and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Write("[Renderer] Shader \"" + name + "\" does not link: " + InfoLog(p.id, true));
        glDeleteProgram(p.id);
        // Zero tells the destructor that there is nothing to delete.
        p.id = 0;
        return false;
    }
    return true;
}

// A failed or unknown shader is stored as well, with ok false, so it is tried and logged once and
// later calls just return nullptr.
GlBackend::Program* GlBackend::ProgramFor(std::string_view shader) {
    auto it = programs_.find(shader);
    if (it == programs_.end()) {
        Program p;
        const ShaderSource* src = GlShaders::Find(shader);
        if (!src)
            Log::Write("[Renderer] Unknown shader \"" + std::string(shader) + "\".");
        else
            p.ok = Build(p, src->vertex, src->fragment, src->name);
        it = programs_.emplace(std::string(shader), std::move(p)).first;
    }
    return it->second.ok ? &it->second : nullptr;
}

// The first question about a shader compiles it, so ask at a moment when that delay does no harm.
bool GlBackend::IsShaderSupported(std::string_view shader) {
    return ProgramFor(shader) != nullptr;
}

void GlBackend::SyncTextures() {
    const TextureId max = TextureStore::MaxId();
    // The table is indexed by TextureId, hence one slot more than the highest id. Slot 0 is never
    // filled, which makes DrawFrame fall back to the white texel for it.
    if (textures_.size() <= max) textures_.resize(max + 1);
    for (TextureId id = 1; id <= max; ++id) {
        Texture& t = textures_[id];
        if (!TextureStore::Exists(id)) {
            if (t.id) glDeleteTextures(1, &t.id);
            // Clearing the slot sets its GL name to 0, which is what forces a full upload if the
            // id is in use again at a later sync.
            t = {};
            continue;
        }
        uint64_t version = TextureStore::Version(id);
        if (t.id && t.version == version) continue;
        const Image& img = TextureStore::Pixels(id);
        int w = TextureStore::Width(id), h = TextureStore::Height(id);
        int y0 = 0, y1 = 0;
        // Taken before the choice below, so that a full upload also empties the span; otherwise
        // the same rows would be sent again with the next change.
        TextureStore::TakeChangedRows(id, y0, y1);
        if (!t.id || t.width != w || t.height != h) {
            if (!t.id) glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            // A texture without pixels gets storage of the right size but undefined contents.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.Empty() ? nullptr : img.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            t.width = w;
            t.height = h;
        } else if (y1 > y0 && !img.Empty()) {
            // Whole rows are sent, from y0 up to but not including y1: for y0 = 100 and y1 = 140
            // in a texture 2048 wide, that is 40 rows or 327,680 bytes instead of the full
            // picture.
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, w, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                            img.At(0, y0));
        }
        t.version = version;
        ++stats_.textureUploads;
    }
}

// Does nothing while the size stays the same. Otherwise the storage is made anew, which loses the
// old picture, and the target's framebuffer is left bound, so callers use BindTarget before they
// draw.
void GlBackend::EnsureTarget(Target& t, int w, int h) {
    if (t.framebuffer && t.width == w && t.height == h) return;
    if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
    if (!t.color) glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Write("[Renderer] An offscreen picture of " + std::to_string(w) + "x" +
                   std::to_string(h) + " cannot be made.");
    // Recorded even when the check above failed, so the message is not repeated on every frame of
    // the same size.
    t.width = w;
    t.height = h;
}

// Null stands for framebuffer 0, the window's own. The viewport is set along with it because GL
// does not adjust it when the framebuffer changes.
void GlBackend::BindTarget(const Target* t, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : 0);
    glViewport(0, 0, w, h);
}

void GlBackend::DrawEffect(const Material& material, int w, int h, float time) {
    Program* p = ProgramFor(material.shader);
    // When the material's shader does not build, "copy" takes its place; parameters it does not
    // know resolve to -1 and are ignored.
    if (!p) p = ProgramFor("copy");
    if (!p) return;
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    // The input is whatever the latest EffectSource pass drew, so such a pass has to come before
    // the effect in the list.
    glBindTexture(GL_TEXTURE_2D, effect_.color);
    glUniform1i(p->Param(kSource), 0);
    glUniform1f(p->Param(kTime), time);
    glUniform2f(p->Param(kResolution), static_cast<float>(w), static_cast<float>(h));
    // Set after time and resolution, so a material parameter of the same name wins over them.
    for (const auto& f : material.Floats()) glUniform1f(p->Param(f.name), f.value);
    for (const auto& c : material.Colors())
        glUniform4f(p->Param(c.name), c.value.r, c.value.g, c.value.b, c.value.a);
    glBindVertexArray(emptyVao_);
    // No attributes are supplied, so the vertex shader has to derive the three positions from the
    // vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlBackend::DrawFrame(const DrawList& list, int w, int h, float time) {
    stats_ = {};
    // A size of 0 is raised to 1, which keeps the offscreen pictures from being made with no
    // pixels.
    w = std::max(w, 1);
    h = std::max(h, 1);
    WaitForOldFrame();
    SyncTextures();
    if (output_ == Output::Offscreen) EnsureTarget(frame_, w, h);
    const Target* frameTarget = output_ == Output::Offscreen ? &frame_ : nullptr;

    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    // Bound before the index buffer is touched, because that binding is part of the vertex array:
    // with another one bound, the upload below would change that one instead.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t vbytes = verts.size() * sizeof(DrawVertex);
    if (vbytes > vboSize_) {
        // Growing to at least double keeps reallocations rare: from 100 KB, a need of 120 KB gives
        // 200 KB, and a need of 500 KB gives exactly 500 KB.
        vboSize_ = std::max(vbytes, vboSize_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboSize_), nullptr, GL_STREAM_DRAW);
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), verts.data());
    size_t ibytes = idx.size() * sizeof(uint32_t);
    if (ibytes > iboSize_) {
        iboSize_ = std::max(ibytes, iboSize_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboSize_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (ibytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), idx.data());

    // Without a depth test, the order in the list alone decides what covers what; without culling,
    // mirrored quads, such as those with a negative scale, still show.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are premultiplied by alpha, so the source is added as it stands. Half-transparent
    // red is (0.5, 0, 0, 0.5), and over white it gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Program* sprite = nullptr;
    const auto& batches = list.Batches();
    const auto& clips = list.Clips();
    for (const DrawPass& pass : list.Passes()) {
        ++stats_.passes;
        if (pass.kind == DrawPass::Kind::Effect) {
            BindTarget(frameTarget, w, h);
            if (pass.clear) {
                const Color& c = pass.clearColor;
                // The clear colour is premultiplied like everything else: (1, 0.5, 0) at alpha 0.5
                // clears to (0.5, 0.25, 0, 0.5).
                glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            if (pass.material) DrawEffect(*pass.material, w, h, time);
            continue;
        }
        if (pass.target == DrawPass::Target::EffectSource) {
            EnsureTarget(effect_, w, h);
            BindTarget(&effect_, w, h);
        } else {
            BindTarget(frameTarget, w, h);
        }
        if (pass.clear) {
            const Color& c = pass.clearColor;
            glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Tested only after the clear, so a pass without batches still wipes its target.
        if (pass.batchCount == 0) continue;
        if (!sprite) sprite = ProgramFor("sprite");
        if (!sprite) continue;
        // Program and vertex array are set again for each sprite pass, since an effect pass in
        // between leaves its own bound.
        glUseProgram(sprite->id);
        glUniformMatrix4fv(sprite->Uniform(kViewProjection), 1, GL_FALSE,
                           &pass.viewProjection.m[0][0]);
        glUniform1i(sprite->Uniform(kTexture), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        for (uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const DrawBatch& batch = batches[b];
            // An id outside the table or without a GL texture draws with the white texel, so the
            // quad shows in its plain vertex colour.
            unsigned tex = batch.texture < textures_.size() && textures_[batch.texture].id
                               ? textures_[batch.texture].id
                               : white_;
            glBindTexture(GL_TEXTURE_2D, tex);
            if (batch.clip >= 0) {
                const Rect& r = clips[static_cast<size_t>(batch.clip)];
                glEnable(GL_SCISSOR_TEST);
                // GL measures the scissor box in pixels from the bottom left and rejects negative
                // sizes, so an inverted rectangle becomes an empty one that hides the batch. The
                // casts drop fractions: a left edge of 10.7 becomes 10.
                glScissor(static_cast<int>(r.min.x), static_cast<int>(r.min.y),
                          static_cast<int>(std::max(r.max.x - r.min.x, 0.f)),
                          static_cast<int>(std::max(r.max.y - r.min.y, 0.f)));
            }
            // The offset is in bytes, so a batch that starts at index 6 begins 24 bytes into the
            // index buffer.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           Offset(batch.firstIndex * sizeof(uint32_t)));
            // Turned off at once because glClear obeys the scissor too: left on, the next pass
            // would clear only this rectangle.
            if (batch.clip >= 0) glDisable(GL_SCISSOR_TEST);
            ++stats_.drawCalls;
        }
    }
    stats_.vertices = static_cast<int>(verts.size());
    stats_.triangles = static_cast<int>(idx.size() / 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FenceFrame();
}

// Reads from the finished frame, with rows from the bottom up as GL delivers them. It waits for
// the GPU, so it is slow. With window output, call it before the buffers are swapped, as their
// contents are undefined afterwards.
bool GlBackend::ReadPixels(int x, int y, int w, int h, Image& rgb) {
    if (w <= 0 || h <= 0) return false;
    if (output_ == Output::Offscreen) {
        if (!frame_.framebuffer) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Errors left over from earlier calls are dropped, so that the check after the read speaks of
    // the read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    readScratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Read as RGBA because that is the byte format OpenGL ES guarantees for such a framebuffer;
    // alpha is dropped afterwards.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readScratch_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    // Resized only once the read has succeeded, so on failure the caller's image stays untouched.
    rgb.Resize(w, h, 3);
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
        // Four bytes shrink to three: pixel 5 moves from bytes 20..22 to bytes 15..17.
        rgb.pixels[i * 3 + 0] = readScratch_[i * 4 + 0];
        rgb.pixels[i * 3 + 1] = readScratch_[i * 4 + 1];
        rgb.pixels[i * 3 + 2] = readScratch_[i * 4 + 2];
    }
    return true;
}

}  // namespace engine
