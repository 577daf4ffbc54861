#pragma once
#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/render/Gradient.h"

// The player's choice of look and the colours of the current background scheme, which every
// world object reads when it is created. Saves nothing itself: the progress record writes the
// three ids in when it is loaded and reads them back when it is saved.
//
// For now the catalogues hold one background scheme, one plankton colour and one trail.
class CustomizationManager : public nerivo::Singleton<CustomizationManager> {
public:
    NERIVO_COMPONENT(CustomizationManager)

    // Applies plankton colour i (only its id until the plankton's look reads it).
    void ChangeColor(int i);
    // Applies trail i (only its id until the plankton's look reads it).
    void ChangeTrail(int i);
    // Makes background scheme i current: copies its colours into the Current... fields.
    // An id outside the catalogue (a catalogue shortened since the save) falls back to 0.
    void ChangeBackgroundColors(int i);
    int GetPlayerColorsCount() const { return 1; }
    int GetPlayerTrailCount() const { return 1; }
    int GetBackColorsCount() const { return static_cast<int>(_backGradients.size()); }
    // The swatch of background scheme id: its fish colour.
    engine::Color GetBackColor(int id) const;

    // The background schemes: parallel arrays, one entry per scheme.
    std::vector<engine::Gradient> _backGradients;
    std::vector<engine::Color> _levelMainColors;
    std::vector<engine::Color> _backLayer2Colors;
    std::vector<engine::Color> _backLayer3Colors;
    std::vector<engine::Color> _backLayer4Colors;
    std::vector<engine::Color> _fishColors;
    std::vector<engine::Color> _turtleColors;
    std::vector<engine::Color> _starfishColors;

    // The current scheme's colours (read by world objects at creation).
    engine::Gradient CurrentBackGradient;
    engine::Color CurrentLevelMainColor;
    engine::Color CurrentBackLayer2Color;
    engine::Color CurrentBackLayer3Color;
    engine::Color CurrentBackLayer4Color;
    engine::Color CurrentFishColor;
    engine::Color CurrentTurtleColor;
    engine::Color CurrentStarFishColor;

    // The current choices (written by the progress record when it is loaded).
    std::int32_t CurrentPlayerColorId = 0;
    std::int32_t CurrentPlayerTrailId = 0;
    std::int32_t CurrentBackgroundColorId = 0;

    CustomizationManager();
    // Registers the instance; the current colours start as scheme 0 so that objects made
    // before the saved choice is applied are never left unpainted.
    void Awake() override;

private:
    void CopyScheme(int i);
};
