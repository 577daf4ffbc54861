#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Color.h"
#include "progression/Challenge.h"
#include "progression/ChallengeData.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// Keeps the three active challenges going: draws them from a shuffled batch of the templates,
// gives them their sentences and targets from the challenge level, advances and completes them
// from the events of a run, and holds the challenge level with the progress toward the next.
class ChallengeManager : public nerivo::Singleton<ChallengeManager> {
public:
    NERIVO_COMPONENT(ChallengeManager)

    // --- The catalogue ---
    // Rebuilds challengeTemplates: the 46 templates in pool order.
    void FillTemplates();
    // Gives c its sentence and target at the current level (an unknown kind: "Unknown
    // challenge", target 0, completed); progress and the one-run flag are kept. Returns c.
    Challenge& SetChallengeDescriptionAndRequiredValue(Challenge& c) const;
    // The text of a menu row: the sentence, with "(N left)" for the counting kinds.
    std::string GetChallengeDescriptionForUI(const Challenge& challenge) const;
    // Fills one menu row from active challenge i (0 to 2): its text, the check mark shown when
    // completed, and the row's background colour. A row that does not exist is left alone, and
    // so is a widget the menu does not have.
    void UpdateChallengeUI(engine::ui::Text* _challengeDescription,
                           engine::GameObject* _challengeCheck, engine::ui::Image* _challengeBack,
                           engine::Color _completedColor, engine::Color _inProgressColor,
                           int i) const;

    // --- Progress and levels ---
    // Start-up from the loaded challenge state: a new player gets three fresh challenges; a
    // returning one keeps them with one-run progress cleared and targets drawn anew.
    void ProcessLoadedGameData();
    // Draws three new challenges (into placeholders when there are none yet).
    void ReplaceAllChallenges();
    // Draws a new challenge into a row (0 to 2), never of a kind already active.
    void ReplaceSingleChallenge(int challengePosition);
    // Draws the texts and targets of the active challenges anew and completes those now met.
    void UpdateActiveChallenges();
    // Adds diff (may be negative) to the active, not completed challenge of that kind.
    void UpdateChallengeProgress(ChallengeType type, int diff);
    // Completes the challenge when its condition holds: saves and announces it.
    void CompleteChallenge(Challenge& challenge);
    // Completes row challengeNum (1 to 3) without condition: saves and announces it.
    void SkipChallenge(int challengeNum);
    // Clears the progress of the one-run challenges that are not completed.
    void ResetOneRunProgress();
    // Clears the gate combo count (at every dash in Gate run).
    void ResetGateRunComboChallenge();
    // Adds one collected challenge's worth to the level progress.
    void UpdateLevelProgress();
    // Sets what one collected challenge is worth from the current level.
    void UpdateChallengeCompletionValue();
    // Sets the level progress.
    void SetNewLevelProgress(float value);

    // The first active challenge of a kind, or nullptr.
    Challenge* FirstActive(ChallengeType type);
    // Whether some active challenge is completed.
    bool AnyCompleted() const;
    // The stored challenge state, as the progress file keeps it.
    ChallengeData GetChallengeData() const;
    // Takes over a loaded challenge state (before ProcessLoadedGameData).
    void SetChallengeData(const ChallengeData& data);

    // The sentence of a kind without a text of its own.
    static constexpr const char* kUnknownChallenge = "Unknown challenge";

    std::vector<Challenge> challengeTemplates;
    std::vector<Challenge> activeChallenges;  // rows 1 to 3
    std::vector<Challenge> challengeBatch;    // still to be drawn
    std::int32_t currentChallengeLevel = 1;
    float currentLevelProgress = 0.0f;
    float challengeCompletionValue = 0.35f;

    // Tuning values of the target rules.
    std::int32_t baseScore = 15;
    std::int32_t baseBounce = 20;
    std::int32_t baseTurtle = 10;

private:
    std::int32_t RequiredValueFor(const Challenge& c) const;
    bool IsEligible(const Challenge& c) const;
    void ResetBatch();
    void RepairLoadedState();
};
