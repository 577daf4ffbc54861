#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Places the gates of the gate run one at a time, each half a screen height above the one
// before, from height 5 up: x drawn so the widest gate stays inside the screen, tilted by the
// difficulty and the side. A passed gate's copy comes back here and waits, switched off, to
// be placed again, so steady play makes no new copies.
class PortalGenerator : public engine::Component {
public:
    NERIVO_COMPONENT(PortalGenerator)

    // Clean(), then one gate.
    void CleanGeneration();
    // Takes every gate away and starts again at firstY.
    void Clean();
    // Places one gate at newY; newY rises by half a screen height.
    void GeneratePortal();
    // A passed gate's copy (its root) returns to wait for the next placement.
    void Recycle(engine::GameObject& root);

    // A gate of this generator was passed, the `combo`-th of its dash.
    void NotePass(int combo);
    // Gates passed and the longest combo since the scene was made (every run of the session).
    int GatesPassed() const { return gatesPassed_; }
    int BestCombo() const { return bestCombo_; }

    // Whether a gate at x may lean at this difficulty (never near the centre line, never at
    // difficulties 1 and 3).
    static bool TiltsAt(int difficulty, float x);
    // The colour the gates take against the scheme's main colour: the one of `palette`
    // farthest from it (white when the palette is empty).
    static engine::Color ColorAgainst(engine::Color schemeMain,
                                      const std::vector<engine::Color>& palette);

    engine::GameObject* portalTemplate = nullptr;
    std::vector<engine::GameObject*> InstantiatedPortals;
    float firstY = 5.f;
    float newY = 5.f;
    float maxPortalWidth = 4.f;
    // Bright colours for the gates; each gate takes the one that stands out most against the
    // scheme's main colour when it is placed.
    std::vector<engine::Color> palette;

    // Copies made ahead at the first placement, so that no run makes any: a passed gate
    // lingers 1.5 s for its burst, so a fast climb has up to five out at once.
    static constexpr int kPoolSize = 6;
    // Where waiting copies are put away, far below anything a run reaches.
    static constexpr float kParkingY = -1000.f;

    NERIVO_REFERENCES(portalTemplate, InstantiatedPortals)

private:
    engine::GameObject* Take();
    void Park(engine::GameObject& gate);
    std::vector<engine::GameObject*> pool_;
    int gatesPassed_ = 0, bestCombo_ = 0;
};
