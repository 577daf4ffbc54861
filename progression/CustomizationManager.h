#pragma once
#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/render/Gradient.h"
#include "progression/CustomizationCatalogue.h"
#include "progression/TrailMaterial.h"

namespace engine {
class ParticleSystem;
class LineRenderer;
}  // namespace engine
class BackColorManager;
class FishManager;

// Which catalogue an entry belongs to (stored as a 32-bit integer).
enum class ItemType : std::int32_t { PLAYER_COLOR = 0, PLAYER_TRAIL = 1, BACKGROUND_COLOR = 2 };

// The three catalogues of looks (plankton colours, trails, background schemes), the
// player's choice in each, and the colours of the current scheme that every world object
// reads when it is created. Saves nothing itself: the progress record writes the three ids
// in when it is loaded and reads them back when it is saved.
class CustomizationManager : public nerivo::Singleton<CustomizationManager> {
public:
    NERIVO_COMPONENT(CustomizationManager)

    // The challenge level entry Id of catalogue type needs: entries 0 and 1 are free, then
    // one new entry every second level, the three catalogues interleaved.
    static int SetRequiredLevel(int Id, int type);

    // Plankton colour i: glow and trail colours, aiming line, bounce and fall bursts.
    void ChangeColor(int i);
    // Trail i: the pictures and motion of both trail layers.
    void ChangeTrail(int i);
    // Background scheme i: the current colours, then the background and the live fish.
    void ChangeBackgroundColors(int i);
    int GetPlayerColorsCount() const {
        return static_cast<int>(catalogue_->bounceGradients.size());
    }
    engine::Color GetPlayerColor(int id) const;
    int GetPlayerTrailCount() const {
        return static_cast<int>(catalogue_->trailAlphaMaterials.size());
    }
    const std::string& GetPlayerTrailSprite(int id) const;
    int GetBackColorsCount() const { return static_cast<int>(catalogue_->backGradients.size()); }
    // The swatch of background scheme id: its fish colour.
    engine::Color GetBackColor(int id) const;
    // Reads the catalogues from `c` from now on (set before the scene wakes). They are not
    // copied: `c` must outlive the manager, as the game's loaded content does. Catalogues that
    // fail their Check (none loaded: a scene built without the data files) are not taken: the
    // built-in entries stay, with a log line, so no choice reads past an array.
    void SetCatalogue(const CustomizationCatalogue& c);
    void SetCatalogue(const CustomizationCatalogue&&) = delete;  // a temporary would dangle
    // The catalogues read (one entry of each until SetCatalogue).
    const CustomizationCatalogue& Catalogue() const { return *catalogue_; }

    // The plankton's effects and the aiming line these choices paint (scene references).
    engine::ParticleSystem* _glow = nullptr;
    engine::ParticleSystem* _trailAlpha = nullptr;
    engine::ParticleSystem* _trailAdd = nullptr;
    engine::ParticleSystem* _trailAlphaRenderer = nullptr;
    engine::ParticleSystem* _trailAddRenderer = nullptr;
    engine::ParticleSystem* _bounce = nullptr;
    engine::ParticleSystem* _fallDown = nullptr;
    engine::LineRenderer* _dragIndication = nullptr;

    BackColorManager* backColorManager = nullptr;
    FishManager* fishManager = nullptr;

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

    // The required level of every entry: the colours, then the trails, then the schemes.
    std::vector<int> RequiredLevels;

    CustomizationManager();
    // Registers the instance and builds RequiredLevels; the current colours start as
    // scheme 0 so that objects made before the saved choice is applied are never unpainted.
    void Awake() override;
    NERIVO_REFERENCES(_glow, _trailAlpha, _trailAdd, _trailAlphaRenderer, _trailAddRenderer,
                      _bounce, _fallDown, _dragIndication, backColorManager, fishManager)

private:
    // An id of a catalogue of count entries, or 0 (logged) for one outside it: a damaged
    // or older progress file must not read past the arrays.
    static int Checked(int i, int count, const char* what);
    void CopyScheme(int i);

    const CustomizationCatalogue* catalogue_;
};
