// The four menus of the fold-out group on narrow (9:20), usual (9:16) and wide (3:4) screens:
// each panel lies whole on the screen, and its controls are on it, apart and at least 48 dp.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/platform/Display.h"
#include "ui_fixture.h"

namespace {

using engine::Rect;

// Boots the whole game once for each screen shape and walks through the challenges, badges,
// options and shop menus, closing one before opening the next. Check does the measuring: it turns
// object paths into screen rectangles through Bounds, holds them against the screen edges and the
// smallest touch size, then compares them pair by pair. The shop is measured twice, first with its
// items and then with its skip screen.
struct ScreenShape {
    const char* name;
    int width, height;
};
constexpr ScreenShape kScreens[] = {{"9:20", 432, 960}, {"9:16", 540, 960}, {"3:4", 720, 960}};

class MenusLayout : public UiFixture {
protected:
    // Nothing is booted here, because the test boots the game itself with each screen size.
    void SetUp() override {}
    // A path that finds nothing fails the expectation and yields a default Rect, so the caller
    // carries on without dereferencing null.
    Rect Bounds(const std::string& path) {
        engine::GameObject* o = UI(path.c_str());
        auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
        EXPECT_TRUE(rt) << path;
        return rt ? rt->ScreenBounds() : Rect{};
    }
    bool OnScreen(const Rect& r) {
        const engine::Vec2 s = scene().ScreenSize();
        return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= s.x + 0.5f &&
               r.max.y <= s.y + 0.5f;
    }
    void Check(const std::string& menu, const std::vector<std::string>& controls) {
        SCOPED_TRACE(menu);
        EXPECT_TRUE(OnScreen(Bounds(menu + "/Panel"))) << "the panel is cut";
        const engine::Vec2 s = scene().ScreenSize();
        // The tighter side decides how many pixels one dp takes. On 432 x 960 that is min(1.051,
        // 1.313) = 1.051, so a control needs about 50.5 px; on 720 x 960 the height decides with
        // 1.313, about 63 px.
        const float dp = std::min(s.x / 411.f, s.y / 731.f);
        std::vector<Rect> rects;
        for (const std::string& c : controls) {
            SCOPED_TRACE(c);
            // A hidden control ends Check at once, before the overlap pass, but the test goes on
            // with the next menu.
            ASSERT_TRUE(Shown((menu + "/" + c).c_str()));
            const Rect r = Bounds(menu + "/" + c);
            EXPECT_TRUE(OnScreen(r));
            EXPECT_GE(std::min(r.Size().x, r.Size().y), 48 * dp);
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i], &b = rects[j];
                // Two controls are apart when one ends before the other begins on either axis;
                // touching, or overlapping by up to half a pixel, still passes.
                EXPECT_TRUE(a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f ||
                            a.max.y <= b.min.y + 0.5f || b.max.y <= a.min.y + 0.5f)
                    << controls[i] << " overlaps " << controls[j];
            }
    }
    void Open(void (UIManager::*show)()) {
        (ui()->*show)();
        Seconds(0.5);
    }
    void Close(void (UIManager::*hide)()) {
        (ui()->*hide)();
        Seconds(0.5);
    }
};

TEST_F(MenusLayout, EveryMenuLiesWholeOnNarrowUsualAndWideScreens) {
    for (const ScreenShape& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        Boot(sc.width, sc.height);
        ToMainMenu();
        engine::Display::SetRefreshRate(144);  // every frame-rate choice shown
        gm()->canVideoSkipChallenge = true;

        Open(&UIManager::ShowMenuChallenges);
        Check("MenuChallenges", {"Panel/ChallengesCollectButton"});
        EXPECT_TRUE(OnScreen(Bounds("MenuChallenges/Panel/Level")));
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(
                OnScreen(Bounds("MenuChallenges/Panel/Rows/Challenge" + std::to_string(i))));
        ui()->CollectOrCloseChallengeMenu();
        Seconds(0.5);

        Open(&UIManager::ShowMenuBadges);
        std::vector<std::string> tiles;
        for (int i = 0; i < 9; ++i) tiles.push_back("Panel/BadgeTile" + std::to_string(i));
        tiles.push_back("Panel/BadgesBackButton");
        Check("MenuBadges", tiles);
        Close(&UIManager::HideMenuBadges);

        Open(&UIManager::ShowMenuOptions);
        Check("MenuOptions",
              {"Panel/VolumeSlider", "Panel/InvertDragToggle", "Panel/ShowTouchToggle",
               "Panel/FrameRates/Fps30", "Panel/FrameRates/Fps60", "Panel/FrameRates/Fps90",
               "Panel/FrameRates/Fps120", "Panel/SocialButton", "Panel/OptionsLeaderboardsButton",
               "Panel/OptionsBackButton"});
        Close(&UIManager::HideMenuOptions);

        Open(&UIManager::ShowMenuShop);
        // Check asserts that the watch-video button is shown, so its item is brought up first.
        ui()->MenuShopShowFreeSkipItem();
        Check("MenuShop", {"Panel/SkipAllItem/SkipAllButton",
                           "Panel/FreeSkipItem/WatchAdSkipButton", "Panel/ShopBackButton"});
        ui()->MenuShopShowFreeSkipScreen();
        Frames(1);  // laid out
        Check("MenuShop", {"SkipScreen/Panel/SkipChallenge1", "SkipScreen/Panel/SkipChallenge2",
                           "SkipScreen/Panel/SkipChallenge3"});
        engine::Display::SetRefreshRate(60);
    }
}

}  // namespace
