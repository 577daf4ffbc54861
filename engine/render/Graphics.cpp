/*
 * Turns a scene into one draw list per frame and hands it to the backend. The constructor hooks
 * RenderFrame into the scene's Render phase; RenderFrame brings the atlas up to date, runs
 * DrawCamera for the enabled cameras, adds the screen pass for the overlays and then draws. The
 * frameCleared flag travels through the DrawCamera calls, so the first camera clears the frame and
 * later ones draw on top unless they ask for a clear. Graphics objects are chained through
 * previous_, and destroying the current one makes its predecessor current again.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipOutside.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Graphics* g_current = nullptr;

// Whether any part of a box can be inside the clip volume of a view-projection: the box is
// out only when all eight corners lie beyond one of the six clip planes.
bool InView(const Mat4& vp, const Bounds& b) {
    ClipOutside outside;
    // The low three bits of i pick the corner: i = 5 is +x, -y, +z. A large box near a corner of
    // the view may pass although nothing of it shows, which costs a draw but loses no picture.
    for (int i = 0; i < 8; ++i)
        outside.Add(vp, b.center.x + ((i & 1) ? b.extents.x : -b.extents.x),
                    b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
                    b.center.z + ((i & 4) ? b.extents.z : -b.extents.z));
    return !outside.AllBeyondOnePlane(8);
}

template <class T>
T* EnabledOn(const GameObject& o) {
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (auto* t = dynamic_cast<T*>(&o.ComponentAt(i)); t && t->IsActiveAndEnabled()) return t;
    return nullptr;
}
}  // namespace

Graphics::Graphics(Scene& scene, std::unique_ptr<RenderBackend> backend)
    : scene_(&scene), backend_(std::move(backend)), previous_(g_current) {
    g_current = this;
    PictureLibrary::DefineBuiltins();
    SpriteAtlas::Main().Build(backend_->PaintsPictures(), AheadPlacing::None);
    hook_ = scene.AddHook(FramePhase::Render, [this](Scene&) { RenderFrame(); });
}

Graphics::~Graphics() {
    scene_->RemoveHook(hook_);
    if (g_current == this) g_current = previous_;
}

Graphics* Graphics::Current() {
    return g_current;
}

bool Graphics::IsShaderSupported(std::string_view shader) {
    if (g_current) return g_current->backend_->IsShaderSupported(shader);
    return GlShaders::Find(shader) != nullptr;
}

void Graphics::DrawCamera(Camera& cam, bool& frameCleared) {
    const GameObject& o = cam.gameObject();
    ImageEffect* effect = o.GetComponent<ImageEffect>();
    const Material* material = effect && effect->IsShown() ? effect->EffectMaterial() : nullptr;
    // Without shader support the camera draws straight into the frame, as if it had no effect.
    if (material && !backend_->IsShaderSupported(material->shader)) material = nullptr;
    const DrawPass::Target target =
        material ? DrawPass::Target::EffectSource : DrawPass::Target::Frame;
    // The effect's picture starts empty; the frame is cleared by its first camera.
    bool clear = material != nullptr || cam.clearColor || !frameCleared;
    Color clearColor =
        cam.clearColor ? cam.backgroundColor : (material ? Color::Clear() : Color::Black());
    const Vec2 screen = scene_->ScreenSize();
    if (auto* bg = EnabledOn<BackgroundGradient>(o)) {
        list_.BeginScreenPass(screen, target);
        list_.SetPassClear(clear, clearColor);
        bg->Submit(list_, screen);
        // The gradient's pass has done the clearing; a second clear in the camera's own pass would
        // wipe the gradient.
        clear = false;
    }
    const Mat4 vp = cam.ViewProjection();
    list_.BeginPass(vp, target, clear, clearColor);
    const bool perspective = !cam.orthographic;
    const Vec3 eye = cam.transform().Position();
    const Vec3 forward = cam.CameraToWorld().MultiplyVector({0, 0, 1});
    for (Renderer* r : scene_->Renderers()) {
        if (!r->IsActiveAndEnabled() || cam.CullsLayer(r->gameObject().Layer())) continue;
        Bounds b = r->WorldBounds();
        if (!InView(vp, b)) continue;
        list_.SetSorting(r->sortingLayer, r->sortingOrder);
        // Depth along the view direction, not straight-line distance: from the origin looking
        // along +z, a box centred at (3, 0, 10) counts as 10.
        list_.SetDistance(perspective ? Vec3::Dot(b.center - eye, forward) : 0.f);
        r->Submit(list_, cam);
    }
    list_.EndPass();
    // The effect's picture may be transparent in places: the frame under it starts clean.
    if (material) list_.AddEffectPass(*material, !frameCleared);
    // Set after the effect pass is added, which still needs to know whether an earlier camera had
    // cleared the frame.
    frameCleared = true;
}

void Graphics::RenderFrame() {
    const double now = scene_->clock().RealTime();
    // With the first frame at 2.0 s, the following frames before 2.1 s place only the pictures
    // that are done, and later ones place all.
    if (frames_ == 0) firstFrameTime_ = now;
    // The first frame waits for nothing and places nothing painted ahead: it shows at once.
    SpriteAtlas::Main().Build(backend_->PaintsPictures(),
                              frames_ == 0                                   ? AheadPlacing::None
                              : now - firstFrameTime_ >= kPicturesDueSeconds ? AheadPlacing::All
                                                                             : AheadPlacing::Done);
    GlyphCache::Main().NextFrame();  // glyphs drawn from here on belong to this frame
    list_.Clear();
    bool frameCleared = false;
    for (Camera* cam : scene_->Cameras())
        if (cam->IsActiveAndEnabled()) DrawCamera(*cam, frameCleared);
    const Vec2 screen = scene_->ScreenSize();
    list_.BeginScreenPass(screen, DrawPass::Target::Frame);
    // Clears to black only when no camera drew, so the overlays do not land on an old frame.
    list_.SetPassClear(!frameCleared, Color::Black());
    ScreenOverlay::SubmitAll(*scene_, list_, screen);
    list_.EndPass();
    backend_->DrawFrame(list_, static_cast<int>(screen.x), static_cast<int>(screen.y),
                        static_cast<float>(scene_->clock().RealTime()));
    // Raised last, since a count of 0 marks the first frame above.
    ++frames_;
}

}  // namespace engine
