#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody;

// Receives the shapes a collider is made of, one at a time, in the body's frame. Box2D copies
// a shape into its fixture, so a shape lives on the stack of the one who makes it and no shape
// costs an allocation.
class ShapeSink {
public:
    virtual void Add(const b2Shape& shape) = 0;

protected:
    ~ShapeSink() = default;
};

// The base of every 2D collider. Its tag and layer are its object's. A collider on an object
// without a body (on itself or an ancestor) is static and follows its object when moved.
class Collider : public Component {
public:
    // Offset of the shape from the object's origin, in the object's local units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 o);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    float friction = 0.4f;
    float bounciness = 0.f;

    // The body it is attached to, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const { return attached_; }
    // Whether a world point lies inside the collider's shapes.
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    // Room for the fixtures its shapes make.
    void MakeRoom(const Component& source) override;
    // The most shapes it can be made of, and their kind.
    virtual int MostShapes() const { return 1; }
    enum class ShapeKind : std::uint8_t { Circle, Polygon, Edge };
    virtual ShapeKind Kind() const { return ShapeKind::Polygon; }

    // Engine internals.
    // Whether the shapes were made (since OnEnable), even when they came out empty.
    bool Built() const { return ownBody_ || attached_ || !fixtures_.empty(); }
    void Rebuild();  // recreate the fixtures (shape, offset or body changed)
    void Release();  // drop the fixtures and any own body
    b2Body* StaticBody() const { return ownBody_; }
    // Moves the own static body to the object; a changed scale resizes the shapes in place
    // (touching pairs go on). False when the shapes must be made anew (Rebuild).
    bool PushStaticTransform();
    // Box2D filters this collider's pairs again (its layer changed).
    void Refilter();

protected:
    Collider() = default;
    Collider(const Collider& o);
    // The settings of o (a copy made anew takes them), on a collider that is not built: a
    // spawn that reuses a removed copy brings it back to its template's values this way.
    Collider& operator=(const Collider& o);
    // Builds the shapes in the body's frame: frame maps the object's local points there.
    virtual void MakeShapes(const struct ShapeFrame& frame, ShapeSink& out) const = 0;
    void Changed();

private:
    // The settings a copy takes (a new one and one brought back alike); none of the state.
    void TakeSettings(const Collider& o);
    Vec2 offset_{};
    bool isTrigger_ = false;
    Rigidbody* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;
    Vec2 builtScale_{1, 1};  // the object's scale the own body's shapes were made for
    std::vector<b2Fixture*> fixtures_;
};

// How an object's local points map into the frame of the body its collider is attached to.
struct ShapeFrame {
    float m[2][3];  // affine 2x3: x' = m[0][0] x + m[0][1] y + m[0][2]
    float scale;    // uniform size factor for radii
    Vec2 Apply(Vec2 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
    }
};

class CircleCollider : public Collider {
public:
    NERIVO_COMPONENT(CircleCollider)
    NERIVO_REUSABLE(CircleCollider)
    float Radius() const { return radius_; }
    void SetRadius(float r);
    ShapeKind Kind() const override { return ShapeKind::Circle; }

protected:
    void MakeShapes(const ShapeFrame& f, ShapeSink& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    NERIVO_COMPONENT(BoxCollider)
    NERIVO_REUSABLE(BoxCollider)
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s);

protected:
    void MakeShapes(const ShapeFrame& f, ShapeSink& out) const override;

private:
    Vec2 size_{1, 1};
};

// A chain of line segments through the points (two or more), in the object's local units.
class EdgeCollider : public Collider {
public:
    NERIVO_COMPONENT(EdgeCollider)
    NERIVO_REUSABLE(EdgeCollider)
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    int MostShapes() const override;
    ShapeKind Kind() const override { return ShapeKind::Edge; }

protected:
    void MakeShapes(const ShapeFrame& f, ShapeSink& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

// A simple polygon (convex or not; split into triangles where needed), in local units.
class PolygonCollider : public Collider {
public:
    NERIVO_COMPONENT(PolygonCollider)
    NERIVO_REUSABLE(PolygonCollider)
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    int MostShapes() const override;
    // Also the room of the lists its shapes are worked out in.
    void MakeRoom(const Component& source) override;

protected:
    void MakeShapes(const ShapeFrame& f, ShapeSink& out) const override;

private:
    struct ScratchLists {
        std::vector<Vec2> points;
        std::vector<std::array<Vec2, 3>> triangles;
    };
    static ScratchLists& Scratch();
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
