#pragma once
#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
class GameObject;
}  // namespace engine

// The main menu's fold-out group of buttons. Its clips are queued, so a quick toggle plays the
// fold-out to its end before folding back in.
class ExpandMenu : public engine::Component {
public:
    NERIVO_COMPONENT(ExpandMenu)

    static constexpr const char* kExpandClip = "ExpandMenuExpand";
    static constexpr const char* kCollapseClip = "ExpandMenuCollapse";

    // Collapses an open group, expands a closed one.
    void Toggle();
    // Opens the group (nothing when open already).
    void Expand();
    // Closes the group (nothing when closed already).
    void Collapse();
    // The end of the fold-in (an event of its clip): the new-items markers come back.
    void MenuCollapsed();

    engine::ClipPlayer* _expandMenuAnimator = nullptr;
    bool isExpanded = false;
    // The buttons that fold out; hidden at once when the menu goes away while folding in.
    engine::GameObject* _group = nullptr;

    void OnDisable() override;
    NERIVO_MESSAGES(MenuCollapsed)
    NERIVO_REFERENCES(_expandMenuAnimator, _group)
};
