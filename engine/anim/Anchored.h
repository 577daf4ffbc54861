#pragma once
#include "engine/math/Vec2.h"

namespace engine {

// Something placed by an anchored position (a UI rectangle): the offset of its pivot from
// its anchors, in canvas units. Animation tracks of "anchoredPosition" drive it; the UI's
// RectTransform implements it, so animation does not depend on the UI.
class Anchored {
public:
    virtual ~Anchored() = default;

    // The pivot's offset from the anchors' reference point.
    virtual Vec2 AnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(Vec2 position) = 0;

protected:
    Anchored() = default;
    Anchored(const Anchored&) = default;
    Anchored& operator=(const Anchored&) = default;
};

}  // namespace engine
