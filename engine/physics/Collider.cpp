#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float kDeg = 180.f / std::numbers::pi_v<float>;

// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a;
}

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Convex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

// Splits a simple counter-clockwise polygon into triangles by ear clipping (poly is clipped
// down as it goes).
void Triangulate(std::vector<Vec2>& poly, std::vector<std::array<Vec2, 3>>& out) {
    size_t guard = poly.size() * poly.size() + 8;
    while (poly.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < poly.size(); ++i) {
            size_t a = (i + poly.size() - 1) % poly.size(), b = i, c = (i + 1) % poly.size();
            if (Cross(poly[a], poly[b], poly[c]) <= 0) continue;
            bool inside = false;
            for (size_t k = 0; k < poly.size() && !inside; ++k) {
                if (k == a || k == b || k == c) continue;
                Vec2 p = poly[k];
                inside = Cross(poly[a], poly[b], p) >= 0 && Cross(poly[b], poly[c], p) >= 0 &&
                         Cross(poly[c], poly[a], p) >= 0;
            }
            if (inside) continue;
            out.push_back({poly[a], poly[b], poly[c]});
            poly.erase(poly.begin() + static_cast<long>(b));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: keep what was clipped
    }
    if (poly.size() == 3 && Cross(poly[0], poly[1], poly[2]) > 0)
        out.push_back({poly[0], poly[1], poly[2]});
}

// Adds a polygon shape when the points make a valid one for Box2D.
void AddPolygon(const Vec2* pts, int n, ShapeSink& out) {
    if (n < 3 || n > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i].Set(pts[i].x, pts[i].y);
    // Box2D asserts on degenerate input: check the area first.
    float area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) area += v[j].x * v[i].y - v[i].x * v[j].y;
    if (std::fabs(area) < 1e-4f) return;
    // Box2D welds points closer than its slop and then may fail to make a hull.
    for (int i = 0, j = n - 1; i < n; j = i++)
        if (b2DistanceSquared(v[i], v[j]) < 4.f * b2_linearSlop * b2_linearSlop) return;
    b2PolygonShape s;
    s.Set(v, n);
    out.Add(s);
}

// Makes a fixture of each shape on the body.
class FixtureMaker final : public ShapeSink {
public:
    FixtureMaker(b2Body& body, b2FixtureDef def, std::vector<b2Fixture*>& made)
        : body_(body), def_(def), made_(made) {}
    void Add(const b2Shape& shape) override {
        def_.shape = &shape;
        made_.push_back(body_.CreateFixture(&def_));
    }

private:
    b2Body& body_;
    b2FixtureDef def_;
    std::vector<b2Fixture*>& made_;
};

// Whether the shapes come out as the fixtures' kinds, one for one.
class KindMatcher final : public ShapeSink {
public:
    explicit KindMatcher(const std::vector<b2Fixture*>& fixtures) : fixtures_(fixtures) {}
    void Add(const b2Shape& shape) override {
        if (count_ >= fixtures_.size() || fixtures_[count_]->GetType() != shape.GetType())
            same_ = false;
        ++count_;
    }
    bool Same() const { return same_ && count_ == fixtures_.size(); }

private:
    const std::vector<b2Fixture*>& fixtures_;
    size_t count_ = 0;
    bool same_ = true;
};

// Overwrites the fixtures' shapes in place, in order (the kinds were matched first).
class ShapeOverwriter final : public ShapeSink {
public:
    explicit ShapeOverwriter(const std::vector<b2Fixture*>& fixtures) : fixtures_(fixtures) {}
    void Add(const b2Shape& shape) override {
        b2Shape* to = fixtures_[next_++]->GetShape();
        switch (to->GetType()) {
            case b2Shape::e_circle:
                *static_cast<b2CircleShape*>(to) = static_cast<const b2CircleShape&>(shape);
                break;
            case b2Shape::e_polygon:
                *static_cast<b2PolygonShape*>(to) = static_cast<const b2PolygonShape&>(shape);
                break;
            case b2Shape::e_edge:
                *static_cast<b2EdgeShape*>(to) = static_cast<const b2EdgeShape&>(shape);
                break;
            default:
                break;
        }
    }

private:
    const std::vector<b2Fixture*>& fixtures_;
    size_t next_ = 0;
};

bool Overwritable(b2Shape::Type t) {
    return t == b2Shape::e_circle || t == b2Shape::e_polygon || t == b2Shape::e_edge;
}
}  // namespace

Collider::Collider(const Collider& o) : Component(o) {
    TakeSettings(o);
}

void Collider::TakeSettings(const Collider& o) {
    friction = o.friction;
    bounciness = o.bounciness;
    offset_ = o.offset_;
    isTrigger_ = o.isTrigger_;
}

Collider& Collider::operator=(const Collider& o) {
    Component::operator=(o);
    TakeSettings(o);
    // Not built (released when it was disabled): nothing of Box2D's is held. The list keeps
    // its room for the fixtures to come.
    attached_ = nullptr;
    ownBody_ = nullptr;
    builtScale_ = {1, 1};
    fixtures_.clear();
    return *this;
}

void Collider::MakeRoom(const Component& source) {
    if (auto* c = dynamic_cast<const Collider*>(&source))
        fixtures_.reserve(static_cast<size_t>(std::max(c->MostShapes(), 0)));
}

void Collider::SetOffset(Vec2 o) {
    offset_ = o;
    Changed();
}

void Collider::SetTrigger(bool on) {
    isTrigger_ = on;
    Changed();
}

void Collider::Changed() {
    // A collider on a body whose shapes came out empty (degenerate points) is built too.
    if (Built()) Rebuild();
}

void Collider::OnEnable() {
    Rebuild();
}
void Collider::OnDisable() {
    Release();
}

void Collider::Release() {
    PhysicsWorld& w = scene().physics();
    b2Body* body = ownBody_ ? ownBody_ : (attached_ ? attached_->Body() : nullptr);
    if (body)
        for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
    fixtures_.clear();
    if (ownBody_) {
        w.World().DestroyBody(ownBody_);
        ownBody_ = nullptr;
        w.RemoveStatic(this);
    }
    if (attached_) {
        Rigidbody* rb = attached_;
        attached_ = nullptr;
        rb->DetachCollider(this);
    }
    w.FlushEvents();
    w.ForgetCollider(this);
}

void Collider::Rebuild() {
    Release();
    if (!IsActiveAndEnabled() || gameObject().IsPendingRemoval()) return;
    PhysicsWorld& w = scene().physics();
    Rigidbody* rb = gameObject().GetComponentInParent<Rigidbody>();
    if (rb && !rb->Body()) rb = nullptr;

    const Mat4& world = transform().LocalToWorld();
    ShapeFrame f{};
    b2Body* body;
    if (rb) {
        // Local points -> world -> the body's frame (position and rotation, no scale). The
        // frame is the body object's transform, which the body is brought up to first: game
        // code may have moved the object since the last step.
        rb->PushTransform();
        Vec3 bp3 = rb->transform().Position();
        Vec2 bp{bp3.x, bp3.y};
        float ang = rb->transform().RotationZ() / kDeg;
        float c = std::cos(-ang), s = std::sin(-ang);
        float wx = world.m[3][0] - bp.x, wy = world.m[3][1] - bp.y;
        f.m[0][0] = c * world.m[0][0] - s * world.m[0][1];
        f.m[1][0] = s * world.m[0][0] + c * world.m[0][1];
        f.m[0][1] = c * world.m[1][0] - s * world.m[1][1];
        f.m[1][1] = s * world.m[1][0] + c * world.m[1][1];
        f.m[0][2] = c * wx - s * wy;
        f.m[1][2] = s * wx + c * wy;
        body = rb->Body();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = transform().Position();
        def.position.Set(p.x, p.y);
        def.angle = transform().RotationZ() / kDeg;
        def.userData.pointer = 0;
        ownBody_ = w.World().CreateBody(&def);
        Vec3 sc = transform().LossyScale();
        f.m[0][0] = sc.x;
        f.m[1][1] = sc.y;
        builtScale_ = {sc.x, sc.y};
        body = ownBody_;
        w.AddStatic(this);
    }
    float sx = std::sqrt(f.m[0][0] * f.m[0][0] + f.m[1][0] * f.m[1][0]);
    float sy = std::sqrt(f.m[0][1] * f.m[0][1] + f.m[1][1] * f.m[1][1]);
    f.scale = (sx + sy) * 0.5f;

    b2FixtureDef fd;
    fd.density = 1.f;
    fd.friction = friction;
    fd.restitution = bounciness;
    fd.isSensor = isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    FixtureMaker maker(*body, fd, fixtures_);
    MakeShapes(f, maker);
    if (rb) {
        attached_ = rb;
        rb->AttachCollider(this);
    }
}

bool Collider::PushStaticTransform() {
    if (!ownBody_) return true;
    const Transform& t = transform();
    Vec3 sc = t.LossyScale();
    if (sc.x != builtScale_.x || sc.y != builtScale_.y) {
        // Same kinds and number of shapes: overwrite them, so contacts are kept.
        ShapeFrame f{};
        f.m[0][0] = sc.x;
        f.m[1][1] = sc.y;
        f.scale = (std::fabs(sc.x) + std::fabs(sc.y)) * 0.5f;
        // Two passes: the kinds are matched before any shape is overwritten.
        KindMatcher kinds(fixtures_);
        MakeShapes(f, kinds);
        bool same = kinds.Same();
        for (size_t i = 0; same && i < fixtures_.size(); ++i)
            same = Overwritable(fixtures_[i]->GetType());
        if (same) {
            ShapeOverwriter overwrite(fixtures_);
            MakeShapes(f, overwrite);
        }
        if (!same) return false;
        builtScale_ = {sc.x, sc.y};
    }
    // Also refreshes the broad-phase boxes of the shapes.
    Vec3 p = t.Position();
    scene().physics().MoveBody(*ownBody_, {p.x, p.y}, t.RotationZ() / kDeg);
    return true;
}

void Collider::Refilter() {
    for (b2Fixture* f : fixtures_) f->Refilter();
}

bool Collider::OverlapPoint(Vec2 wp) const {
    for (b2Fixture* fx : fixtures_)
        if (fx->TestPoint({wp.x, wp.y})) return true;
    return false;
}

void CircleCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.f);
    Changed();
}

void CircleCollider::MakeShapes(const ShapeFrame& f, ShapeSink& out) const {
    b2CircleShape s;
    Vec2 c = f.Apply(Offset());
    s.m_p.Set(c.x, c.y);
    s.m_radius = std::max(radius_ * f.scale, 0.001f);
    out.Add(s);
}

void BoxCollider::SetSize(Vec2 s) {
    size_ = {std::fabs(s.x), std::fabs(s.y)};
    Changed();
}

void BoxCollider::MakeShapes(const ShapeFrame& f, ShapeSink& out) const {
    Vec2 h = size_ * 0.5f, o = Offset();
    Vec2 pts[4] = {f.Apply(o + Vec2{-h.x, -h.y}), f.Apply(o + Vec2{h.x, -h.y}),
                   f.Apply(o + Vec2{h.x, h.y}), f.Apply(o + Vec2{-h.x, h.y})};
    AddPolygon(pts, 4, out);
}

void EdgeCollider::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    Changed();
}

int EdgeCollider::MostShapes() const {
    return std::max(static_cast<int>(points_.size()) - 1, 0);
}

void EdgeCollider::MakeShapes(const ShapeFrame& f, ShapeSink& out) const {
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec2 a = f.Apply(points_[i] + Offset()), b = f.Apply(points_[i + 1] + Offset());
        if ((a - b).SqrLength() < 1e-10f) continue;
        b2EdgeShape s;
        s.SetTwoSided({a.x, a.y}, {b.x, b.y});
        out.Add(s);
    }
}

void PolygonCollider::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    Changed();
}

PolygonCollider::ScratchLists& PolygonCollider::Scratch() {
    // Kept from call to call (per thread), so that making shapes stops allocating once these
    // have grown to the largest polygon; nothing below calls back here before they are read.
    thread_local ScratchLists lists;
    return lists;
}

void PolygonCollider::MakeRoom(const Component& source) {
    Collider::MakeRoom(source);
    // The copy's shapes are made on this thread when it wakes.
    auto& [p, tris] = Scratch();
    p.reserve(points_.size());
    tris.reserve(points_.size());
}

int PolygonCollider::MostShapes() const {
    // One convex polygon, or the triangles of the ear clipping.
    return std::max(static_cast<int>(points_.size()) - 2, 1);
}

void PolygonCollider::MakeShapes(const ShapeFrame& f, ShapeSink& out) const {
    if (points_.size() < 3) return;
    auto& [p, tris] = Scratch();
    p.clear();
    for (Vec2 v : points_) p.push_back(f.Apply(v + Offset()));
    if (SignedArea2(p) < 0) std::reverse(p.begin(), p.end());
    if (p.size() <= static_cast<size_t>(b2_maxPolygonVertices) && Convex(p)) {
        AddPolygon(p.data(), static_cast<int>(p.size()), out);
        return;
    }
    tris.clear();
    Triangulate(p, tris);
    for (auto& t : tris) AddPolygon(t.data(), 3, out);
}

}  // namespace engine
