/*
 * Draws one tinted quad: the laid-out rectangle, shrunk if the picture's shape must be kept, has
 * its corners transformed and paired with an atlas region. Frame caches the lookup in mutable
 * members, so Draw can stay const. It falls back to the white frame, so Draw needs no null check.
 */
#include "engine/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const SpriteFrame* Image::Frame() const {
    SpriteAtlas& atlas = SpriteAtlas::Main();
    if (sprite.empty()) return &atlas.White();
    // The atlas hands out stable frames until pictures are added; look up again then.
    if (frame_ && frameName_ == sprite && frameGeneration_ == atlas.Generation()) return frame_;
    frame_ = atlas.Find(sprite);
    frameName_ = sprite;
    frameGeneration_ = atlas.Generation();
    if (!frame_) {
        if (!warned_) Log::Write("[Image] " + gameObject().Name() + ": no sprite named " + sprite);
        warned_ = true;
        // Cached under the missing name too, so the search isn't repeated at each draw until the
        // name or the atlas generation changes.
        frame_ = &atlas.White();
    }
    return frame_;
}

void Image::Draw(DrawList& list, float groupAlpha, float) const {
    const RectTransform* rt = Rectangle();
    if (!rt) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    const SpriteFrame* f = Frame();
    Rect r = rt->LocalRect();
    if (preserveAspect && f->pixelSize.x > 0 && f->pixelSize.y > 0 && r.Size().x > 0 &&
        r.Size().y > 0) {
        // The largest box of the picture's shape that fits, centred.
        Vec2 s = r.Size();
        float pictureAspect = f->pixelSize.x / f->pixelSize.y;
        // A square picture in a 200 by 100 box: 2 > 1, so the height limits it and it becomes 100
        // by 100.
        Vec2 fit = s.x / s.y > pictureAspect ? Vec2{s.y * pictureAspect, s.y}
                                             : Vec2{s.x, s.x / pictureAspect};
        Vec2 centre = r.Center();
        r = {centre - fit * 0.5f, centre + fit * 0.5f};
    }
    const Transform& t = rt->transform();
    Vec3 corners[4] = {
        t.TransformPoint({r.min.x, r.min.y, 0}), t.TransformPoint({r.max.x, r.min.y, 0}),
        t.TransformPoint({r.max.x, r.max.y, 0}), t.TransformPoint({r.min.x, r.max.y, 0})};
    for (Vec3& v : corners) v.z = 0;
    list.AddQuad(corners, f->region, c);
}

}  // namespace engine::ui
