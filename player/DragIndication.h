#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine
class PlayerHandler;
class GameManager;

// Turns one finger's drag into the plankton's aim: a press in the play area starts casting,
// holding draws the aim line (bent once where it meets an obstacle), releasing dashes or
// cancels. Optional markers show where the finger went down and where it is now.
class DragIndication : public engine::Component {
public:
    NERIVO_COMPONENT(DragIndication)

    // The two aim lines as drawn (world space) and whether they are shown.
    struct Line {
        std::array<engine::Vec2, 2> points{};
        bool shown = false;
    };
    const Line& AimLine() const { return line_; }
    const Line& ReflectLine() const { return reflect_; }

    engine::LineRenderer* lr = nullptr;
    engine::LineRenderer* reflectLr = nullptr;
    // Dark under-strokes beneath the two lines, and the slow motion's vignette (all optional).
    engine::LineRenderer* shadowLr = nullptr;
    engine::LineRenderer* reflectShadowLr = nullptr;
    engine::SpriteRenderer* vignette = nullptr;
    PlayerHandler* player = nullptr;
    engine::GameObject* touchBorder = nullptr;
    engine::GameObject* touchCircle = nullptr;
    uint32_t hitMask = 0;
    float dragRadius = 2.f;
    engine::Vec2 startPos{}, endPos{}, drawStartPos{}, drawEndPos{};
    float startEndDist = 0;
    float touchOffset = 0;
    bool isInRegion = false;
    bool hasStartedTouch = false;
    float touchRegionTop = 0.85f;

    void Update() override;
    NERIVO_REFERENCES(lr, reflectLr, shadowLr, reflectShadowLr, vignette, player, touchBorder,
                      touchCircle)

private:
    void Press(GameManager& gm, engine::Vec2 playerPos);
    void Aim(GameManager& gm);
    void Release(GameManager& gm);
    void EndTouch();
    // Ends the touch without a dash: a cast under way is called off.
    void CancelTouch();
    engine::Vec2 ToWorld(engine::Vec2 screen) const;
    engine::Vec2 PointerWorld() const;
    void ShowMarker(engine::GameObject* marker, engine::Vec2 at, bool shown);
    void SyncLines();
    void SyncVignette();

    Line line_, reflect_;
    bool touchOverControl_ = false;    // the current touch began over a UI control
    bool touchThroughFreeze_ = false;  // the current touch was held while the game was frozen
};
