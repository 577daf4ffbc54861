#pragma once

// The pictures of the challenges, badges, options and shop menus that the other screens do
// not use: the check box and its mark, the slider's knob, and the menus' icons. Painted by
// code into the sprite atlas like UIPictures (icons white, tinted by the image's colour).
class MenuPictures {
public:
    // Defines every picture (safe to call again).
    static void Define();

    // Opaque panels: a dialog's and the top banner's, which hide what lies under them.
    static constexpr const char* kPanelOpaque = "menu_panel_opaque";
    static constexpr const char* kBannerOpaque = "menu_banner_opaque";
    static constexpr const char* kCheckBox = "menu_check_box";
    static constexpr const char* kCheckMark = "menu_check_mark";
    static constexpr const char* kChoiceMark = "menu_choice_mark";
    static constexpr const char* kKnob = "menu_knob";
    static constexpr const char* kShine = "menu_shine";
    static constexpr const char* kIconSpeaker = "menu_icon_speaker";
    static constexpr const char* kIconSocial = "menu_icon_social";
    static constexpr const char* kIconBack = "menu_icon_back";
    static constexpr const char* kIconSkip = "menu_icon_skip";
    static constexpr const char* kIconHand = "menu_icon_hand";
};
