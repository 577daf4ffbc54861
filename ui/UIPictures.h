#pragma once

// The pictures of the menus and overlays, painted by code into the sprite atlas: buttons,
// panels, bars, icons, the title's glow and the splash emblem. Icons are white so an image's
// colour tints them; buttons and panels carry their own colours.
class UIPictures {
public:
    // Defines every picture (safe to call again: later calls change nothing).
    static void Define();

    // Button faces: the warm call to action, the quiet one, the chosen option, a round one.
    static constexpr const char* kButtonPrimary = "ui_button_primary";
    static constexpr const char* kButtonSecondary = "ui_button_secondary";
    static constexpr const char* kButtonSelected = "ui_button_selected";
    static constexpr const char* kButtonRound = "ui_button_round";
    // Panels: upright (4:5), wide (5:3), the banner (9:2), a challenge row (6:1).
    static constexpr const char* kPanel = "ui_panel";
    static constexpr const char* kPanelWide = "ui_panel_wide";
    static constexpr const char* kBanner = "ui_banner";
    static constexpr const char* kRow = "ui_row";
    // The countdown bar's track and fill.
    static constexpr const char* kBarBack = "ui_bar_back";
    static constexpr const char* kBarFill = "ui_bar_fill";
    // Decoration.
    static constexpr const char* kTitleGlow = "ui_title_glow";
    static constexpr const char* kLogo = "ui_logo";
    static constexpr const char* kAlertDot = "ui_alert_dot";
    static constexpr const char* kHand = "ui_hand";
    static constexpr const char* kTouchRing = "ui_touch_ring";
    static constexpr const char* kArrowUp = "ui_arrow_up";
    // Icons (white, 96 x 96).
    static constexpr const char* kIconPause = "ui_icon_pause";
    static constexpr const char* kIconPlay = "ui_icon_play";
    static constexpr const char* kIconReplay = "ui_icon_replay";
    static constexpr const char* kIconHome = "ui_icon_home";
    static constexpr const char* kIconShare = "ui_icon_share";
    static constexpr const char* kIconVideo = "ui_icon_video";
    static constexpr const char* kIconLock = "ui_icon_lock";
    static constexpr const char* kIconCheck = "ui_icon_check";
    static constexpr const char* kIconTurtle = "ui_icon_turtle";
    static constexpr const char* kIconBadge = "ui_icon_badge";
    static constexpr const char* kIconChallenge = "ui_icon_challenge";
    static constexpr const char* kIconMore = "ui_icon_more";
    static constexpr const char* kIconTrophy = "ui_icon_trophy";
    static constexpr const char* kIconGear = "ui_icon_gear";
    static constexpr const char* kIconPalette = "ui_icon_palette";
    static constexpr const char* kIconShop = "ui_icon_shop";
    static constexpr const char* kIconWarning = "ui_icon_warning";
    static constexpr const char* kIconInfinity = "ui_icon_infinity";
    static constexpr const char* kIconGate = "ui_icon_gate";
};
