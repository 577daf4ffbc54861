// The living water in the whole game: the saved looks applied at start-up, a scheme change
// repainting the background and the level-start fish at once (level blocks keep theirs), the
// ambient fish of the level start and of the level blocks, the pool, the fish's swimming, and
// the underwater look's cross-fade.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "../common/NonNull.h"
#include "GameFixture.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/render/BackgroundGradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UnderwaterEffect.h"
#include "engine/scene/Log.h"
#include "engine/ui/Image.h"
#include "progression/BadgesManager.h"
#include "progression/CustomizationManager.h"
#include "world/BackColorManager.h"
#include "world/BackgroundScenery.h"
#include "world/FishHandler.h"
#include "world/FishManager.h"
#include "world/FishPool.h"
#include "world/LevelBlock.h"
#include "world/LevelGenerator.h"

namespace {

using engine::Color;

class WaterTest : public GameFixture {
protected:
    void SetUp() override {}
    void BootWithIds(int colour, int trail, int scheme) {
        GameData d = ReturningPlayer();
        d.CurrentPlayerColorId = colour;
        d.CurrentPlayerTrailId = trail;
        d.CurrentBackColorId = scheme;
        BootWith(d);
    }
    CustomizationManager& cm() { return *CustomizationManager::Instance(); }
    BackColorManager& painter() { return *cm().backColorManager; }
    FishManager& startFish() { return *cm().fishManager; }
    engine::BackgroundGradient& gradient() { return *gm()->gradient; }
    std::vector<FishManager*> BlockFish() {
        std::vector<FishManager*> out;
        for (engine::GameObject* b : gm()->_levelGenerator->InstantiatedLevelBlocks)
            if (b)
                if (auto* m = b->GetComponentInChildren<FishManager>()) out.push_back(m);
        return out;
    }
};

TEST_F(WaterTest, StartUpAppliesTheSavedLooks) {
    BootWithIds(3, 2, 4);
    Frames(2);
    EXPECT_EQ(cm().CurrentBackgroundColorId, 4);
    EXPECT_EQ(gradient().gradient, cm().Catalogue().backGradients[4]);
    EXPECT_EQ(painter()._backLayer4.front()->color, cm().Catalogue().backLayer4Colors[4]);
    ASSERT_NE(painter()._splashFish, nullptr);
    EXPECT_EQ(painter()._splashFish->color, cm().Catalogue().levelMainColors[4]);
    EXPECT_EQ(player().dashGlow_PS->colorOverLifetime, cm().Catalogue().gradients[3]);
    EXPECT_EQ(cm()._dragIndication->colorGradient, cm().Catalogue().dragGradients[3]);
    EXPECT_EQ(player().dashAlpha_PS->sprite, cm().Catalogue().trailAlphaMaterials[2].sprite);
    EXPECT_EQ(player().dashAdd_PS->rateOverDistance,
              cm().Catalogue().trailAddMaterials[2].rateOverDistance);
    for (FishHandler* f : startFish().instatiatedFish)
        EXPECT_EQ(f->spriteRenderer->color, cm().Catalogue().fishColors[4]);
}

// A damaged or older progress file: ids past the catalogues fall back to the first entries,
// are logged, and are written back as such.
TEST_F(WaterTest, SavedIdsOutsideTheCataloguesFallBackToTheFirstEntries) {
    engine::LogCapture log;
    BootWithIds(99, -3, 8);
    Frames(2);
    EXPECT_EQ(cm().CurrentPlayerColorId, 0);
    EXPECT_EQ(cm().CurrentPlayerTrailId, 0);
    EXPECT_EQ(cm().CurrentBackgroundColorId, 0);
    EXPECT_EQ(player().dashGlow_PS->colorOverLifetime, cm().Catalogue().gradients[0]);
    EXPECT_TRUE(log.Contains("[CustomizationManager] No plankton colour 99 (the catalogue has " +
                             std::to_string(cm().GetPlayerColorsCount()) +
                             "); using plankton colour 0."));
    gm()->SaveGameData();
    SaveFiles::Loaded<GameData> saved = SaveFiles(dataDir).LoadGameData();
    ASSERT_EQ(saved.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(saved.record.CurrentPlayerColorId, 0);
    EXPECT_EQ(saved.record.CurrentPlayerTrailId, 0);
    EXPECT_EQ(saved.record.CurrentBackColorId, 0);
}

TEST_F(WaterTest, ASchemeRepaintsTheBackgroundAndStartFishButNotTheBlocksOnScreen) {
    Boot();
    ToPrerun();
    Frames(2);
    LevelBlock* block =
        gm()->_levelGenerator->InstantiatedLevelBlocks.front()->GetComponent<LevelBlock>();
    ASSERT_NE(block, nullptr);
    ASSERT_FALSE(block->layer1.empty());
    const Color oldRock = block->layer1.front()->color;
    std::vector<FishManager*> blockFish = BlockFish();
    ASSERT_FALSE(blockFish.empty());
    const Color oldFish = blockFish.front()->instatiatedFish.front()->spriteRenderer->color;

    cm().ChangeBackgroundColors(5);
    // All at once, within the call: the next frame draws the new gradient.
    EXPECT_EQ(gradient().gradient, cm().Catalogue().backGradients[5]);
    EXPECT_TRUE(gradient().RefreshPending());
    EXPECT_EQ(painter()._splashFish->color, cm().Catalogue().levelMainColors[5]);
    const std::vector<engine::SpriteRenderer*>* layers[] = {
        &painter()._backLayer1, &painter()._backLayer2, &painter()._backLayer3,
        &painter()._backLayer4};
    const Color wanted[] = {
        cm().Catalogue().levelMainColors[5], cm().Catalogue().backLayer2Colors[5],
        cm().Catalogue().backLayer3Colors[5], cm().Catalogue().backLayer4Colors[5]};
    for (int l = 0; l < 4; ++l) {
        ASSERT_FALSE(layers[l]->empty());
        for (engine::SpriteRenderer* sr : *layers[l])
            EXPECT_EQ(sr->color, wanted[l]) << "layer " << l + 1;
    }
    for (FishHandler* f : startFish().instatiatedFish)
        EXPECT_EQ(f->spriteRenderer->color, cm().Catalogue().fishColors[5]);
    // What is already in the world keeps the colours it was made with.
    EXPECT_EQ(block->layer1.front()->color, oldRock);
    EXPECT_EQ(blockFish.front()->instatiatedFish.front()->spriteRenderer->color, oldFish);
    // A block made now takes the new scheme, and so do its fish.
    gm()->_levelGenerator->GenerateBlock();
    Frames(1);
    LevelBlock* fresh =
        gm()->_levelGenerator->InstantiatedLevelBlocks.back()->GetComponent<LevelBlock>();
    EXPECT_EQ(fresh->layer1.front()->color, cm().Catalogue().levelMainColors[5]);
    EXPECT_EQ(BlockFish().back()->instatiatedFish.front()->spriteRenderer->color,
              cm().Catalogue().fishColors[5]);
}

TEST_F(WaterTest, TheLevelStartFillsFourLayersAndLeavesTheFifthKindNear) {
    Boot();
    Frames(2);
    FishManager& m = startFish();
    const int kinds = static_cast<int>(m.fishTemplates.size());
    ASSERT_GE(kinds, 10);
    EXPECT_EQ(m.fishTemplates[4]->Name(), "Fish5");
    // 3 + 3 + 3, then a row of every kind but the fifth on two screens of the far layer.
    ASSERT_EQ(static_cast<int>(m.instatiatedFish.size()), 9 + 2 * (kinds - 1));
    int perOrder[9] = {};
    for (FishHandler* f : m.instatiatedFish) {
        const int order = f->spriteRenderer->sortingOrder;
        ASSERT_TRUE(order == 8 || order == 6 || order == 4 || order == 2) << order;
        ++perOrder[order];
        const bool fifth = f->spriteRenderer->sprite == "Textures/Fish/fish5";
        if (fifth) {
            EXPECT_EQ(order, 8) << "the fifth kind swims only in the nearest layer";
        }
        EXPECT_TRUE(f->isMoving);
        const float z = f->transform().Position().z;
        EXPECT_FLOAT_EQ(z, order == 8   ? 0.f
                           : order == 6 ? m.layer2_z
                           : order == 4 ? m.layer3_z
                                        : m.layer4_z);
    }
    EXPECT_EQ(perOrder[8], 3);
    EXPECT_EQ(perOrder[6], 3);
    EXPECT_EQ(perOrder[4], 3);
    EXPECT_EQ(perOrder[2], 2 * (kinds - 1));
    EXPECT_EQ(m.lastLayerCurrentScreen, 1);
    // The areas come from the perspective camera's view at each distance.
    const engine::Camera& cam = *gm()->perspectiveCamera;
    const float h100 = 2.f * 100.f * std::tan(cam.fieldOfView * std::numbers::pi_v<float> / 360.f);
    EXPECT_NEAR(m.GetScreenSizeInDistance(100).y, h100, 1e-3f);
    EXPECT_NEAR(m.GetScreenSizeInDistance(100).x, h100 * cam.Aspect(), 1e-3f);
    EXPECT_NEAR(m.layer4Height, h100, 1e-3f);
    EXPECT_NEAR(m.layer2_x_max, m.GetScreenSizeInDistance(12).x + 2.5f, 1e-4f);
    EXPECT_NEAR(m.layer3_x_min, -2.5f - m.GetScreenSizeInDistance(18).x, 1e-4f);
    EXPECT_NEAR(m.layer4_x_min, 20.f - m.GetScreenSizeInDistance(100).x, 1e-4f);
    EXPECT_NEAR(m.layer4_y_min, h100 - 45.f, 1e-3f);
    // The far fish of the second row turn within heights one screen up.
    int firstRow = 0, secondRow = 0;
    for (FishHandler* f : m.instatiatedFish) {
        if (f->spriteRenderer->sortingOrder != 2) continue;
        if (std::fabs(f->y_bot_border - m.layer4_y_min) < 1e-3f) ++firstRow;
        if (std::fabs(f->y_bot_border - (m.layer4_y_min + h100)) < 1e-3f) ++secondRow;
    }
    EXPECT_EQ(firstRow, kinds - 1);
    EXPECT_EQ(secondRow, kinds - 1);
}

TEST_F(WaterTest, EveryLevelBlockBringsTenFishThatGoBackToThePoolWithIt) {
    Boot();
    ToPrerun();
    Frames(2);
    LevelGenerator& gen = *gm()->_levelGenerator;
    for (FishManager* m : BlockFish()) {
        EXPECT_FALSE(m->isLevelStart);
        ASSERT_EQ(m->instatiatedFish.size(), 10u);
        const float mid = m->transform().Position().y;
        int near = 0;
        for (FishHandler* f : m->instatiatedFish) {
            const float y = f->transform().Position().y;
            if (f->spriteRenderer->sortingOrder == 8) {
                ++near;
                EXPECT_GE(y, mid + m->layer1_y_min - 1e-3f);
                EXPECT_LE(y, mid + m->layer1_y_max + 1e-3f);
            } else {
                EXPECT_EQ(f->spriteRenderer->sortingOrder, 6);
            }
            // Fish5 is drawn at half the scale it was given.
            const float s = std::fabs(f->transform().LocalScale().x);
            if (f->spriteRenderer->sprite == "Textures/Fish/fish5") {
                EXPECT_LE(s, m->layer1_scale_max * 0.5f + 1e-4f);
            }
        }
        EXPECT_EQ(near, 4);
    }
    // Blocks come and go: the oldest's fish go back to the pool at the end of the frame and the
    // next block takes them, so the fish made stop at what the live blocks hold (one block
    // more while one comes and one goes; a block takes each kind once).
    FishPool& pool = *FishPool::Instance();
    const int bound = static_cast<int>(startFish().instatiatedFish.size()) + 6 * 10;
    for (int i = 0; i < 12; ++i) {
        gen.GenerateBlock();
        Frames(1);
    }
    EXPECT_EQ(pool.FreeCount(), 10);
    EXPECT_EQ(pool.gameObject().ChildCount(), bound);
    for (int i = 0; i < 12; ++i) {
        gen.GenerateBlock();
        Frames(1);
    }
    EXPECT_EQ(pool.gameObject().ChildCount(), bound);
    for (FishManager* m : BlockFish())
        for (FishHandler* f : m->instatiatedFish) EXPECT_TRUE(f->gameObject().ActiveInHierarchy());
}

TEST_F(WaterTest, AFishTurnsAtItsBorderAndJumpsToANewHeight) {
    Boot();
    Frames(2);
    FishHandler& f = *startFish().instatiatedFish.front();
    f.x_left_border = -3;
    f.x_right_border = 3;
    f.y_bot_border = 40;
    f.y_top_border = 50;
    f.transform().SetPosition({3.5f, 0, 0});
    f.movementDirection = {1, 0};
    const float sx = f.transform().LocalScale().x;
    f.FixedUpdate();
    EXPECT_EQ(f.movementDirection.x, -1.f);
    EXPECT_FLOAT_EQ(f.transform().LocalScale().x, -sx);
    EXPECT_GE(f.transform().Position().y, 40.f);
    EXPECT_LE(f.transform().Position().y, 50.f);
    EXPECT_GE(f.movementSpeed, FishHandler::kMinSpeed);
    EXPECT_LE(f.movementSpeed, FishHandler::kMaxSpeed);
    EXPECT_NEAR(f.transform().Position().x, 3.5f - f.movementSpeed * 0.02f, 1e-5f);
    // Inside its borders it keeps its way and height.
    const float y = f.transform().Position().y;
    f.FixedUpdate();
    EXPECT_EQ(f.movementDirection.x, -1.f);
    EXPECT_FLOAT_EQ(f.transform().Position().y, y);
    f.isMoving = false;
    const float x = f.transform().Position().x;
    f.FixedUpdate();
    EXPECT_FLOAT_EQ(f.transform().Position().x, x);
}

TEST_F(WaterTest, SwitchTextureCyclesTheTenPicturesAndHalvesTheFifth) {
    Boot();
    Frames(2);
    FishHandler& f = *startFish().instatiatedFish.front();
    f.textureNum = 0;
    f.transform().SetLocalScale({1, 1, 0});
    for (int i = 1; i <= 4; ++i) f.SwitchTexture();
    EXPECT_EQ(f.spriteRenderer->sprite, "Textures/Fish/fish4");
    EXPECT_FLOAT_EQ(f.transform().LocalScale().y, 1.f);
    f.SwitchTexture();
    EXPECT_EQ(f.textureNum, 5);
    EXPECT_FLOAT_EQ(f.transform().LocalScale().y, 0.5f);
    f.SwitchTexture();
    EXPECT_FLOAT_EQ(f.transform().LocalScale().y, 1.f);
    for (int i = 7; i <= 10; ++i) f.SwitchTexture();
    EXPECT_EQ(f.spriteRenderer->sprite, "Textures/Fish/fish10");
    f.SwitchTexture();
    EXPECT_EQ(f.textureNum, 1);
    EXPECT_EQ(f.spriteRenderer->sprite, "Textures/Fish/fish1");
}

TEST_F(WaterTest, BackgroundLayersKeepPiecesAroundTheCameraAsItClimbs) {
    Boot();
    ToPrerun();
    for (float camY : {0.f, 37.f, 250.f, 1234.5f, 3.f}) {
        gm()->perspectiveCamera->transform().SetPosition({0, camY, -10});
        Frames(1);
        camY = gm()->perspectiveCamera->transform().Position().y;
        for (engine::GameObject* layer :
             {scene().Find("BackgroundScenery/Layer1"), scene().Find("BackgroundScenery/Layer4")}) {
            const BackgroundScenery& s =
                NonNull(NonNull(layer, "a background layer").GetComponent<BackgroundScenery>());
            for (engine::GameObject* piece : s.pieces) {
                const float y = piece->transform().Position().y;
                EXPECT_GE(y, camY - s.period * 0.5f - 1e-3f)
                    << s.gameObject().Name() << " " << camY;
                EXPECT_LT(y, camY + s.period * 0.5f + 1e-3f)
                    << s.gameObject().Name() << " " << camY;
            }
        }
    }
}

// The look switches at the moment the game decides (states and flags at once) and is drawn
// fading from one to the other over 0.4 s.
TEST_F(WaterTest, TheUnderwaterLookCrossFadesWhenItSwitches) {
    Boot();
    ToPrerun();
    engine::UnderwaterEffect& fx = *gm()->underwaterShader;
    ASSERT_TRUE(fx.Enabled());
    EXPECT_FLOAT_EQ(fx.Level(), 1.f);
    gm()->DisableUnderwaterEffect();
    EXPECT_FALSE(fx.Enabled());
    EXPECT_FALSE(gradient().invertDirection);
    EXPECT_TRUE(gradient().RefreshPending());
    EXPECT_TRUE(fx.IsShown());
    Seconds(0.2);
    EXPECT_GT(fx.Level(), 0.2f);
    EXPECT_LT(fx.Level(), 0.8f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(fx.Level(), 0.f);
    EXPECT_FALSE(fx.IsShown());
    // Back on midway through a fade: it turns around from where it was.
    gm()->EnableUnderwaterEffect();
    Seconds(0.1);
    const float partway = fx.Level();
    EXPECT_GT(partway, 0.f);
    gm()->DisableUnderwaterEffect();
    EXPECT_NEAR(fx.Level(), partway, 0.05f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(fx.Level(), 0.f);
}

// In the middle of a run the perspective camera sees fish and all four layers of scenery
// behind the play.
TEST_F(WaterTest, MidRunTheWaterShowsFishAndTheFourLayers) {
    Boot();
    ToPrerun();
    PressWorld({0, -6});
    MoveWorld({0, -8});
    Frames(10);
    Release();
    Seconds(3);
    ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    int fishSeen = 0;
    for (FishHandler* f : startFish().instatiatedFish)
        fishSeen += f->spriteRenderer->IsVisible() ? 1 : 0;
    for (FishManager* m : BlockFish())
        for (FishHandler* f : m->instatiatedFish)
            fishSeen += f->spriteRenderer->IsVisible() ? 1 : 0;
    EXPECT_GE(fishSeen, 3);
    const std::vector<engine::SpriteRenderer*>* layers[] = {
        &painter()._backLayer1, &painter()._backLayer2, &painter()._backLayer3,
        &painter()._backLayer4};
    for (int l = 0; l < 4; ++l) {
        int seen = 0;
        for (engine::SpriteRenderer* sr : *layers[l]) seen += sr->IsVisible() ? 1 : 0;
        EXPECT_GE(seen, 2) << "layer " << l + 1;
    }
}

}  // namespace
