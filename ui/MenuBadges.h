#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "progression/BadgeType.h"

namespace engine {
class ClipPlayer;
}
class BadgeHandler;

// The badges menu: one tile per badge. The hub opens and closes it and forwards the badge
// manager's refreshes to its tiles.
class MenuBadges : public engine::Component {
public:
    NERIVO_COMPONENT(MenuBadges)

    static constexpr const char* kSlideInClip = "MenuPanelSlideIn";
    static constexpr const char* kSlideOutClip = "MenuPanelSlideOut";

    void BadgesSlideIn();
    void BadgesSlideOut();
    // Ends of the slide clips (events): relayed to the hub.
    void SlideInCompleted();
    void SlideOutCompleted();
    // The first tile of that type redraws / shows its "new" mark.
    void UpdateBadge(BadgeType type);
    void ShowNewBadge(BadgeType type);
    // Every tile redraws, in order.
    void UpdateAllBadges();

    engine::ClipPlayer* _badgesAnimator = nullptr;
    std::string _slideIn = kSlideInClip;
    std::string _slideOut = kSlideOutClip;
    std::vector<BadgeHandler*> badges;

    NERIVO_MESSAGES(SlideInCompleted, SlideOutCompleted)
    NERIVO_REFERENCES(_badgesAnimator, badges)

private:
    BadgeHandler* Tile(BadgeType type) const;
};
