// World positions read without making the world matrix, and the cached inverse: both must give
// what the full matrices give, to the bit (physics feeds them to Box2D, and a seeded game has to
// play the same whichever way a position was read).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Local values of one object in a chain.
struct Pose {
    Vec3 position, euler, scale;
};

struct Chain {
    const char* name;
    Pose parent, child, grandchild;
};

const Chain kChains[] = {
    {"turned parent",
     {{1.5f, -2.25f, 0}, {0, 0, 33}, {1, 1, 1}},
     {{0.3f, 0.7f, 0}, {}, {1, 1, 1}},
     {{-0.1f, 0.2f, 0}, {0, 0, -12}, {1, 1, 1}}},
    {"tilted and scaled",
     {{0.1f, 100.3f, -2}, {4, -3, 170}, {2, 0.5f, 1}},
     {{1.f / 3, -0.2f, 0.5f}, {0, 0, 5}, {-1, 1, 1}},
     {{7, 0.01f, 0}, {1, 2, 3}, {0.25f, 4, 1}}},
    {"zeros of either sign",
     {{-0.f, 0, -0.f}, {}, {1, 1, 1}},
     {{-0.f, -0.f, 0}, {}, {1, 1, 1}},
     {{0, -0.f, -0.f}, {0, 0, -0.f}, {1, 1, 1}}},
    {"far up the world",
     {{0, 12345.678f, 0}, {0, 0, 90}, {1, 1, 1}},
     {{2.5f, -1e-3f, 0}, {0, 0, 270}, {0.9f, 0.9f, 1}},
     {{-4.4f, 3.3f, 0}, {}, {1.1f, 1.1f, 1}}},
};

void Place(GameObject& o, const Pose& p) {
    o.transform().SetLocalPosition(p.position);
    o.transform().SetLocalEulerAngles(p.euler);
    o.transform().SetLocalScale(p.scale);
}

void ExpectSameBits(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_EQ(Bits(a.x), Bits(b.x)) << what << " x: " << a.x << " vs " << b.x;
    EXPECT_EQ(Bits(a.y), Bits(b.y)) << what << " y: " << a.y << " vs " << b.y;
    EXPECT_EQ(Bits(a.z), Bits(b.z)) << what << " z: " << a.z << " vs " << b.z;
}

Vec3 Translation(const Mat4& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

TEST(TransformPosition, ReadWithoutTheMatrixItIsTheMatrixsTranslationToTheBit) {
    for (const Chain& c : kChains) {
        Scene s;
        GameObject& parent = s.CreateObject("Parent");
        GameObject& child = s.CreateObject("Child", &parent);
        GameObject& grandchild = s.CreateObject("Grandchild", &child);
        Place(parent, c.parent);
        Place(child, c.child);
        Place(grandchild, c.grandchild);
        // Read first while the matrices are stale.
        const Vec3 fast[] = {parent.transform().Position(), child.transform().Position(),
                             grandchild.transform().Position()};
        // The matrices made in full from the values the transforms hold (a zero set over a zero
        // of the other sign changes nothing, so they may differ from the poses in sign).
        auto local = [](const GameObject& o) {
            const Transform& t = o.transform();
            return Mat4::TRS(t.LocalPosition(), t.LocalEulerAngles(), t.LocalScale());
        };
        const Mat4 full[] = {local(parent), parent.transform().LocalToWorld() * local(child),
                             child.transform().LocalToWorld() * local(grandchild)};
        for (int i = 0; i < 3; ++i)
            ExpectSameBits(fast[i], Translation(full[i]),
                           std::string(c.name) + " level " + std::to_string(i));
        ExpectSameBits(grandchild.transform().Position(),
                       Translation(grandchild.transform().LocalToWorld()),
                       std::string(c.name) + " cached");
    }
}

// The inverse is cached like the matrix: a move of the parent (or of anything above it) makes
// it anew, so placing a child by its world position lands where asked.
TEST(TransformPosition, PlacingByWorldPositionFollowsAMovedAncestor) {
    Scene s;
    GameObject& root = s.CreateObject("Root");
    GameObject& parent = s.CreateObject("Parent", &root);
    GameObject& child = s.CreateObject("Child", &parent);
    parent.transform().SetLocalRotationZ(30);
    child.transform().SetPosition({1, 2, 0});
    EXPECT_NEAR(child.transform().Position().x, 1, 1e-5f);
    root.transform().SetLocalPosition({10, -3, 0});
    root.transform().SetLocalScale({2, 2, 1});
    child.transform().SetPosition({1, 2, 0});
    EXPECT_NEAR(child.transform().Position().x, 1, 1e-5f);
    EXPECT_NEAR(child.transform().Position().y, 2, 1e-5f);
    const Mat4 inverse = parent.transform().LocalToWorld().Inverse();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Bits(parent.transform().WorldToLocal().m[col][row]),
                      Bits(inverse.m[col][row]));
}

}  // namespace
