#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "render_fixture.h"

using namespace engine;
using enginetest::RenderFixture;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kDashSpeed = 20.f;  // world units per second, about a full dash's top speed

// A dash trail layer: world space, emitting by distance, with a ribbon.
struct Trail {
    RenderFixture f;
    ParticleSystem* ps = nullptr;
    Vec3 at{0, -4, 0};

    Trail() {
        GameObject& o = f.scene.CreateObject("Trail");
        ps = &o.AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->simulationSpace = ParticleSystem::Space::World;
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startLifetime = 0.5f;
        ps->shape.kind = ParticleShape::Kind::Point;
        ps->blend = BlendMode::Alpha;
        ps->colorOverLifetimeEnabled = true;  // fades out over the ribbon's life as well
        ps->ribbon.enabled = true;
        ps->ribbon.width = 0.4f;
        ps->ribbon.lifetime = 0.3f;
        ps->ribbon.minVertexDistance = 0.12f;
        ps->transform().SetPosition(at);
        f.Frame();
    }
    // Moves the emitter by `step` a frame for `frames` frames, drawing each one.
    void Move(Vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            at += step;
            ps->transform().SetPosition(at);
            f.scene.Frame(kDt);
        }
    }
    // The band as drawn: the centre of each vertex pair, and the pairs joined by triangles.
    struct Band {
        std::vector<Vec2> centres;
        std::vector<float> widths;
        std::vector<float> alphas;
        std::vector<bool> joinedToNext;
    };
    Band Drawn() const {
        Band b;
        const DrawList& l = f.List();
        const auto& v = l.Vertices();
        const size_t pairs = 2 * static_cast<size_t>(ps->RibbonPointCount() + 1);
        for (size_t i = 0; i + 1 < std::min(pairs, v.size()); i += 2) {
            b.centres.push_back({(v[i].x + v[i + 1].x) * 0.5f, (v[i].y + v[i + 1].y) * 0.5f});
            b.widths.push_back(std::hypot(v[i].x - v[i + 1].x, v[i].y - v[i + 1].y));
            b.alphas.push_back(static_cast<float>(v[i].color >> 24) / 255.f);
        }
        b.joinedToNext.assign(b.centres.size(), false);
        const auto& idx = l.Indices();
        for (size_t i = 0; i + 5 < idx.size(); i += 6)
            if (idx[i] / 2 < b.centres.size() && idx[i + 2] == idx[i] + 3)
                b.joinedToNext[idx[i] / 2] = true;
        return b;
    }
};

TEST(RenderRibbon, ADashLeavesOneBandWithoutGapsFromTheEmitterBack) {
    Trail t;
    t.ps->Play();
    t.Move({0, kDashSpeed * kDt, 0}, 30);
    const Trail::Band b = t.Drawn();
    ASSERT_GE(b.centres.size(), 10u);
    // It starts where the emitter stands and reaches back the ribbon's life at that speed.
    EXPECT_NEAR(b.centres.front().y, t.at.y, 1e-3f);
    EXPECT_NEAR(b.centres.back().y, t.at.y - t.ps->ribbon.lifetime * kDashSpeed,
                kDashSpeed * kDt + t.ps->ribbon.minVertexDistance);
    for (size_t i = 0; i + 1 < b.centres.size(); ++i) {
        EXPECT_TRUE(b.joinedToNext[i]) << "a gap after point " << i;
        EXPECT_LE(b.centres[i].y - b.centres[i + 1].y, kDashSpeed * kDt + 1e-3f);
    }
    // It narrows and fades toward its end.
    EXPECT_NEAR(b.widths.front(), t.ps->ribbon.width, 1e-3f);
    EXPECT_LT(b.widths.back(), b.widths.front() * 0.3f);
    EXPECT_LT(b.alphas.back(), b.alphas.front() * 0.3f);
}

TEST(RenderRibbon, RunsOnAcrossAStopAndBreaksAtAJump) {
    struct Case {
        const char* name;
        Vec3 between;  // where the emitter goes while stopped
        bool joined;
    };
    const Case cases[] = {
        {"sinking a little while aiming", {0, -0.05f, 0}, true},
        {"put back far away (a revive)", {0, -6.f, 0}, false},
    };
    for (const Case& c : cases) {
        Trail t;
        t.ps->ribbon.lifetime = 2.f;
        t.ps->Play();
        t.Move({0, 0.3f, 0}, 8);
        t.ps->Stop();
        t.Move(c.between, 1);
        t.ps->Play();
        t.Move({0, 0.3f, 0}, 8);
        const Trail::Band b = t.Drawn();
        ASSERT_EQ(b.centres.size(), static_cast<size_t>(t.ps->RibbonPointCount() + 1)) << c.name;
        size_t breaks = 0;
        for (size_t i = 0; i + 1 < b.centres.size(); ++i) breaks += b.joinedToNext[i] ? 0 : 1;
        EXPECT_EQ(breaks, c.joined ? 0u : 1u) << c.name;
    }
}

TEST(RenderRibbon, FastEmittersSpreadTheirParticlesAlongTheWay) {
    Trail t;
    t.ps->ribbon.enabled = false;
    t.ps->rateOverDistance = 30;
    t.ps->Play();
    t.Move({0, kDashSpeed * kDt, 0}, 12);
    std::vector<float> ys;
    for (const Particle& p : t.ps->Particles()) ys.push_back(p.position.y);
    ASSERT_GE(ys.size(), 30u);
    std::sort(ys.begin(), ys.end());
    // About one particle each 1/30 unit, not a heap at each frame's end a third of a unit apart.
    for (size_t i = 0; i + 1 < ys.size(); ++i)
        EXPECT_LT(ys[i + 1] - ys[i], 1.5f / 30.f) << "between particles " << i << " and " << i + 1;
}

TEST(RenderRibbon, OutlivesItsParticlesInDrawingAndBounds) {
    Trail t;
    t.ps->startLifetime = 0.05f;
    t.ps->rateOverDistance = 10;
    t.ps->ribbon.lifetime = 1.f;
    t.ps->Play();
    t.Move({0, 0.3f, 0}, 10);
    t.ps->Stop();
    t.Move({}, 10);
    ASSERT_EQ(t.ps->ParticleCount(), 0);
    EXPECT_TRUE(t.ps->IsAlive());
    EXPECT_GT(t.f.List().Indices().size(), 0u);
    const Bounds b = t.ps->WorldBounds();
    EXPECT_LT(b.Min().y, t.at.y - 2.5f);
    t.Move({}, 55);
    EXPECT_FALSE(t.ps->IsAlive());
    EXPECT_EQ(t.f.List().Indices().size(), 0u);
}

// A trail picked in the menu shows its own pictures at once, not after the atlas changes.
TEST(RenderRibbon, ANewPictureNameShowsOnTheNextFrame) {
    Trail t;
    t.ps->ribbon.enabled = false;
    SpriteAtlas::Main().Build(true);  // places every picture where it can be told apart
    t.ps->sprite = "white";
    t.ps->Emit(1);
    t.f.Frame();
    const SpriteFrame* white = SpriteAtlas::Main().Find("white");
    const SpriteFrame* glow = SpriteAtlas::Main().Find("glow");
    ASSERT_TRUE(white && glow);
    ASSERT_NE(white->region.uv.min, glow->region.uv.min);
    const DrawVertex& first = t.f.List().Vertices()[0];
    EXPECT_EQ(Vec2(first.u, first.v), white->region.uv.min);
    t.ps->sprite = "glow";
    t.f.Frame();
    const DrawVertex& then = t.f.List().Vertices()[0];
    EXPECT_EQ(Vec2(then.u, then.v), glow->region.uv.min);
}

}  // namespace
