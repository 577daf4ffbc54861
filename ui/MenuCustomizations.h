#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "progression/CustomizationManager.h"

namespace engine {
class ClipPlayer;
class GameObject;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class CustomizationItem;

// The customizations menu: three rows that scroll sideways under the finger (plankton
// colours, trails, background schemes), a selection frame on the current entry of each, and
// locks on the entries above the player's challenge level. Holding a locked entry shows how
// to unlock it; picking an unlocked one applies it at once behind the menu. It saves nothing:
// the choice reaches the progress file with its next save.
class MenuCustomizations : public engine::Component {
public:
    NERIVO_COMPONENT(MenuCustomizations)

    static constexpr const char* kSlideInClip = "MenuPanelSlideIn";
    static constexpr const char* kSlideOutClip = "MenuPanelSlideOut";
    // Where the entries of each row are named for scripts: ColorItem0, TrailItem0, SchemeItem0.
    static constexpr const char* kItemNames[3] = {"ColorItem", "TrailItem", "SchemeItem"};

    // Builds the three rows (when the menu is first created).
    void FillUI();
    void AddCustomizationItem(int Id, ItemType type, engine::Color color,
                              CustomizationItem& instantiatedItem);
    // Unlocks, selects and scrolls to the current choices, lets the trail play, slides in.
    void SlideIn();
    // The trail stops; slides out.
    void SlideOut();
    void SlideInCompleted();
    void SlideOutCompleted();
    void UnlockAllPlayerColors();
    void UnlockAllPlayerTrails();
    void UnlockAllBackColors();
    void SelectCurrentPlayerColor(int colorId);
    void SelectCurrentPlayerTrail(int trailId);
    void SelectCurrentBackColor(int colorId);
    void ScrollToSelectedPlayerColor();
    void ScrollToSelectedPlayerTrail();
    void ScrollToSelectedBackgroundColor();
    // A press on an entry: on a locked one, the row's unlock hint shows.
    void PlayerColorTouchDown(int colorId);
    void PlayerTrailTouchDown(int trailId);
    void BackColorTouchDown(int colorId);
    // Its release: the hint goes; an unlocked entry not yet selected is picked.
    void PlayerColorTouchUp(int colorId);
    void PlayerTrailTouchUp(int trailId);
    void BackColorTouchUp(int colorId);
    // Hides a row's unlock hint (a press that became a scroll).
    void HideInfoPanel(ItemType type);
    // The back button (Esc): closes the open menu as its back button does; false when it is
    // not open (or already closing), so the back goes to what lies below.
    bool HandleBack();

    engine::ClipPlayer* _menuAnimator = nullptr;
    std::string _slideIn = kSlideInClip;
    std::string _slideOut = kSlideOutClip;
    const engine::GameObject* CustomizationItemTemplate = nullptr;
    // The picture a background scheme's swatch shows (empty: the template's).
    std::string backColorSwatch;
    int _startX = 0;
    int _itemWidth = 140;
    engine::ui::RectTransform* playerColorsRect = nullptr;
    engine::ui::RectTransform* playerTrailsRect = nullptr;
    engine::ui::RectTransform* backColorsRect = nullptr;
    std::vector<CustomizationItem*> playerColors;
    std::vector<CustomizationItem*> playerTrails;
    std::vector<CustomizationItem*> backgroundColors;
    engine::ui::Text* _currentChallengeLevel = nullptr;
    engine::GameObject* _playerColorInfoPanel = nullptr;
    engine::ui::Text* _playerColorInfoPanelText = nullptr;
    engine::ui::RectTransform* _playerColorSelector = nullptr;
    engine::GameObject* _playerTrailInfoPanel = nullptr;
    engine::ui::Text* _playerTrailInfoPanelText = nullptr;
    engine::ui::RectTransform* _playerTrailSelector = nullptr;
    engine::GameObject* _backColorInfoPanel = nullptr;
    engine::ui::Text* _backColorInfoPanelText = nullptr;
    engine::ui::RectTransform* _backColorSelector = nullptr;

    void Awake() override;
    NERIVO_MESSAGES(SlideInCompleted, SlideOutCompleted)
    NERIVO_REFERENCES(_menuAnimator, CustomizationItemTemplate, playerColorsRect, playerTrailsRect,
                      backColorsRect, playerColors, playerTrails, backgroundColors,
                      _currentChallengeLevel, _playerColorInfoPanel, _playerColorInfoPanelText,
                      _playerColorSelector, _playerTrailInfoPanel, _playerTrailInfoPanelText,
                      _playerTrailSelector, _backColorInfoPanel, _backColorInfoPanelText,
                      _backColorSelector)

private:
    // One row's parts, by catalogue.
    struct Row {
        std::vector<CustomizationItem*>* items;
        engine::ui::RectTransform* content;
        engine::ui::RectTransform* selector;
        engine::GameObject* infoPanel;
        engine::ui::Text* infoText;
    };
    Row RowOf(ItemType type);
    void Fill(ItemType type);
    void UnlockAll(ItemType type);
    void Select(ItemType type, int id);
    void ScrollToSelected(ItemType type);
    void TouchDown(ItemType type, int id);
    void TouchUp(ItemType type, int id);
    static int CurrentChallengeLevel();
    bool closing_ = false;  // slid out and not yet opened again
};
