/*
 * Runs the life of a challenge: an entry is drawn from the batch into a row, given a target and
 * sentence for the current level, advanced by UpdateChallengeProgress and closed by
 * CompleteChallenge, which saves and announces it. SetChallengeData comes before
 * ProcessLoadedGameData, which repairs the loaded values, fills the templates and readies the
 * rows. The methods share the active rows, the batch and the level. Most targets are random, so
 * writing a sentence again also draws its target again.
 */
#include "progression/ChallengeManager.h"

#include <cctype>
#include <string_view>
#include <utility>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ChallengeCatalogue.h"
#include "progression/Counting.h"
#include "ui/UIManager.h"

using CT = ChallengeType;

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp(v, kMin, kMax));
}

// A whole number from a to b, both included (a when b < a). Far-out bounds (an enormous level)
// are held within the 32-bit range.
std::int32_t Draw(std::int64_t a, std::int64_t b) {
    // The upper limit is one below the 32-bit maximum because hi + 1 is passed on. Range excludes
    // its upper bound, so Draw(2, 4) asks for Range(2, 5) and can give 2, 3 or 4.
    auto lo = static_cast<int>(std::clamp(a, kMin, kMax - 1));
    auto hi = static_cast<int>(std::clamp(b, kMin, kMax - 1));
    return engine::Random::Range(lo, hi + 1);
}

// Division rounded down, also for negative values.
std::int64_t FloorHalf(std::int64_t v) {
    // Plain division rounds toward zero, so -3 / 2 would be -1; here -3 gives -((3 + 1) / 2) = -2.
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

void Save() {
    if (GameManager* gm = GameManager::Instance()) gm->SaveGameData();
}

void Announce(const Challenge& c) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowTopNotification(NotificationType::CHALLENGE, c.Description);
}

}  // namespace

// --- The catalogue ---

void ChallengeManager::FillTemplates() {
    challengeTemplates.clear();
    challengeTemplates.reserve(ChallengeCatalogue::kTemplateCount);
    for (const ChallengeCatalogue::Template& t : ChallengeCatalogue::Templates())
        challengeTemplates.push_back(Challenge{t.type, "", 0, 0, t.isOneRun, false});
}

// The kind must have a text in the catalogue, since the result of TextOf is used unchecked;
// SetChallengeDescriptionAndRequiredValue sorts out unknown kinds before it calls this.
std::int32_t ChallengeManager::RequiredValueFor(const Challenge& c) const {
    // Widened to 64 bits so that 2 * s - 1 cannot overflow at a huge level; Draw and Clamp32 bring
    // the result back into range.
    const std::int64_t L = currentChallengeLevel;
    const std::int64_t score = baseScore, bounce = baseBounce, turtle = baseTurtle;
    std::int64_t s = 0;
    switch (ChallengeCatalogue::TextOf(c.Type)->rule) {
        case ChallengeRule::R1:
            // At level 1 with a base of 15, s is 16 and the target lies from 16 to 31. Ranges of
            // this shape widen with the level, while those ending in s + 9 keep ten possible
            // values.
            s = score + L;
            return Draw(s, 2 * s - 1);
        case ChallengeRule::R2:
            s = score / 2 + L;
            return Draw(s, s + 9);
        case ChallengeRule::R3:
            s = bounce + L;
            return Draw(s, 2 * s - 1);
        case ChallengeRule::R4:
            s = bounce / 2 + L;
            return Draw(s, 2 * s - 1);
        case ChallengeRule::R5:
            s = bounce / 4 + L;
            return Draw(s, s + 9);
        case ChallengeRule::R6:
            s = bounce / 2 + L;
            return Draw(s, s + 9);
        case ChallengeRule::R7:
            return L <= 9 ? Draw(2, 4) : (L <= 19 ? Draw(4, 8) : Draw(10, 20));
        case ChallengeRule::R8:
            s = turtle + L;
            return Draw(s, 2 * s - 1);
        case ChallengeRule::R9:
            return L <= 9 ? Draw(FloorHalf(L), L) : (L <= 29 ? Draw(7, 10) : Draw(10, 15));
        case ChallengeRule::R10:
            return L <= 29 ? Draw(2, 3) : Draw(3, 5);
        case ChallengeRule::R11:
            return Draw(4, 8);
        case ChallengeRule::R12:
            // The lower end of the window: 15 / 2 + 1 = 8 at level 1. The upper end is not stored
            // but taken as 10 more, both in the sentence and in CompleteChallenge.
            return Clamp32(score / 2 + L);
        case ChallengeRule::R13:
            return Draw(3, 6);
        case ChallengeRule::R14:
            return L <= 29 ? Draw(2, 4) : Draw(4, 7);
        case ChallengeRule::R15:
            return 1;
    }
    return 0;
}

namespace {
// The words the sentences count, and their form for one ("Save 1 baby turtle in one run.").
constexpr std::pair<std::string_view, std::string_view> kSingular[] = {
    {"times", "time"}, {"turtles", "turtle"}, {"mushrooms", "mushroom"}};

// The text after a count of one: its first counted word in the singular. Any other count,
// and any text without such a word, stays as the table gives it.
std::string AfterCount(std::string_view after, std::int64_t count) {
    std::string text(after);
    if (count != 1) return text;
    // The earliest word in the text wins, whatever the order of kSingular. A word that is not
    // found gives npos, the largest size_t, so it cannot beat best.
    size_t best = std::string::npos;
    const std::pair<std::string_view, std::string_view>* word = nullptr;
    for (const auto& w : kSingular) {
        size_t at = text.find(w.first);
        // A whole word: the next character is not a letter.
        while (at != std::string::npos && at + w.first.size() < text.size() &&
               std::isalpha(static_cast<unsigned char>(text[at + w.first.size()])))
            at = text.find(w.first, at + 1);
        if (at < best) {
            best = at;
            word = &w;
        }
    }
    if (word) text.replace(best, word->first.size(), word->second);
    return text;
}
}  // namespace

Challenge& ChallengeManager::SetChallengeDescriptionAndRequiredValue(Challenge& c) const {
    const ChallengeText* text = ChallengeCatalogue::TextOf(c.Type);
    // An unknown kind is closed at once: with Completed set, progress and completion calls return
    // early and the row waits to be collected.
    if (!text) {
        c.Description = kUnknownChallenge;
        c.RequiredValue = 0;
        c.Completed = true;
        return c;
    }
    c.RequiredValue = RequiredValueFor(c);
    const std::string n = std::to_string(c.RequiredValue);
    switch (text->rule) {
        case ChallengeRule::R12:
            // Added in 64 bits because a target held at the 32-bit maximum would overflow. Target
            // 8 ends the sentence with "8 and 18."
            c.Description = text->before + n + " and " +
                            std::to_string(static_cast<std::int64_t>(c.RequiredValue) + 10) + ".";
            break;
        case ChallengeRule::R15:
            c.Description = text->before;
            break;
        default:
            c.Description = text->before + n + AfterCount(text->after, c.RequiredValue);
            break;
    }
    return c;
}

std::string ChallengeManager::GetChallengeDescriptionForUI(const Challenge& challenge) const {
    if (!ChallengeCatalogue::ShowsRemainder(challenge.Type)) return challenge.Description;
    // Shown as computed: 0 for a completed challenge, negative when its target was drawn anew.
    const std::int64_t left =
        static_cast<std::int64_t>(challenge.RequiredValue) - challenge.CurrentValue;
    return challenge.Description + " (" + std::to_string(left) + " left)";
}

void ChallengeManager::UpdateChallengeUI(engine::ui::Text* _challengeDescription,
                                         engine::GameObject* _challengeCheck,
                                         engine::ui::Image* _challengeBack,
                                         engine::Color _completedColor,
                                         engine::Color _inProgressColor, int i) const {
    if (i < 0 || i >= static_cast<int>(activeChallenges.size())) return;
    const Challenge& c = activeChallenges[static_cast<std::size_t>(i)];
    if (_challengeDescription) _challengeDescription->text = GetChallengeDescriptionForUI(c);
    if (_challengeCheck) _challengeCheck->SetActive(c.Completed);
    if (_challengeBack) _challengeBack->color = c.Completed ? _completedColor : _inProgressColor;
}

// --- Progress and levels ---

void ChallengeManager::ProcessLoadedGameData() {
    FillTemplates();
    if (activeChallenges.empty()) {
        currentChallengeLevel = 1;
        currentLevelProgress = 0;
        ResetBatch();
        activeChallenges.clear();
        ReplaceAllChallenges();
    } else {
        RepairLoadedState();
    }
    // One-run and combo progress is cleared before the targets are drawn anew, so counts left from
    // an earlier run cannot meet a lower target. The worth of a challenge is set once the level is
    // settled.
    ResetOneRunProgress();
    ResetGateRunComboChallenge();
    UpdateActiveChallenges();
    UpdateChallengeCompletionValue();
    if (UIManager* ui = UIManager::Instance()) ui->MenuChallengesUpdateProgressBar();
}

void ChallengeManager::RepairLoadedState() {
    // A progress file from a damaged or foreign source: the numbers the rules need are brought
    // back into range and the rows are made exactly three.
    if (currentChallengeLevel < 1) {
        engine::Log::Write("[ChallengeManager] Stored challenge level below 1; using 1.");
        currentChallengeLevel = 1;
    }
    // NaN fails ordered comparisons, so the sign test alone would let it through; isfinite catches
    // it, along with infinity.
    if (!std::isfinite(currentLevelProgress) || currentLevelProgress < 0) {
        engine::Log::Write("[ChallengeManager] Stored level progress out of range; using 0.");
        currentLevelProgress = 0;
    }
    if (activeChallenges.size() > 3) {
        engine::Log::Write("[ChallengeManager] More than three stored challenges; keeping three.");
        activeChallenges.resize(3);
    }
    const std::size_t kept = activeChallenges.size();
    if (kept < 3) {
        engine::Log::Write(
            "[ChallengeManager] Fewer than three stored challenges; drawing the rest.");
        activeChallenges.resize(3, Challenge{CT::SCORE_TOTAL, "", 0, 0, false, false});
        for (std::size_t row = kept; row < 3; ++row) ReplaceSingleChallenge(static_cast<int>(row));
    }
}

void ChallengeManager::ReplaceAllChallenges() {
    // The placeholders hold the later rows while the earlier ones are drawn, so a new player's
    // first three challenges are never SCORE_TOTAL.
    if (activeChallenges.empty())
        activeChallenges.assign(3, Challenge{CT::SCORE_TOTAL, "", 0, 0, false, false});
    for (int row = 0; row < 3; ++row) ReplaceSingleChallenge(row);
}

bool ChallengeManager::IsEligible(const Challenge& c) const {
    // The row about to be replaced is still in the list, so its own kind is refused too and a
    // replacement differs from what it replaces. Three kinds open with the level: Plankton colour
    // at 2, trail at 4, background colour at 6.
    for (const Challenge& a : activeChallenges)
        if (a.Type == c.Type) return false;
    const std::int32_t L = currentChallengeLevel;
    if (c.Type == CT::CHANGE_BACK_COLOR && L <= 5) return false;
    if (c.Type == CT::CHANGE_PLANKTON_TRAIL && L <= 3) return false;
    if (c.Type == CT::CHANGE_PLANKTON_COLOR && L <= 1) return false;
    return true;
}

void ChallengeManager::ResetBatch() {
    if (challengeTemplates.empty()) FillTemplates();
    // A copy, so drawing uses up the batch while the templates stay whole. Kinds now active are
    // included again; IsEligible keeps them from being drawn twice.
    challengeBatch = challengeTemplates;
}

void ChallengeManager::ReplaceSingleChallenge(int challengePosition) {
    if (challengePosition < 0 || challengePosition >= static_cast<int>(activeChallenges.size())) {
        engine::Log::Write("[ChallengeManager] No challenge row " +
                           std::to_string(challengePosition) + " to replace.");
        return;
    }
    if (challengeTemplates.empty()) FillTemplates();
    // One eligible entry, uniformly: the same as drawing over the whole batch until an
    // eligible one comes up, without the unbounded loop.
    std::vector<std::size_t> eligible;
    auto collect = [&] {
        eligible.clear();
        for (std::size_t k = 0; k < challengeBatch.size(); ++k)
            if (IsEligible(challengeBatch[k])) eligible.push_back(k);
    };
    collect();
    // The entries left may all be active or locked by level. A refill offers 46 kinds, of which
    // three rows and three level limits rule out at most six.
    if (eligible.empty()) {
        ResetBatch();
        collect();
        if (eligible.empty()) return;  // cannot happen with three rows and 46 templates
    }
    const std::size_t pick = eligible[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(eligible.size())))];
    // The moved-out entry is erased further down by the same index, so nothing in between may
    // change the batch.
    Challenge chosen = std::move(challengeBatch[pick]);
    // A batch loaded from the file may carry old progress. Completed is cleared before the
    // sentence is written, because that step sets it for an unknown kind.
    chosen.CurrentValue = 0;
    chosen.Completed = false;
    SetChallengeDescriptionAndRequiredValue(chosen);
    activeChallenges[static_cast<std::size_t>(challengePosition)] = std::move(chosen);
    challengeBatch.erase(challengeBatch.begin() + static_cast<std::ptrdiff_t>(pick));

    if (challengeBatch.empty()) {
        ResetBatch();
        return;
    }
    // Refills early when one of the last entries has the kind of an active row and so could not be
    // drawn beside it; the leftovers are dropped for a full batch.
    if (challengeBatch.size() <= 2) {
        bool clash = false;
        for (const Challenge& b : challengeBatch)
            for (const Challenge& a : activeChallenges) clash = clash || a.Type == b.Type;
        if (clash) ResetBatch();
    }
}

void ChallengeManager::UpdateActiveChallenges() {
    for (Challenge& c : activeChallenges) {
        SetChallengeDescriptionAndRequiredValue(c);
        // Completed rows also got a new target above but keep their flag and progress. For the
        // others CompleteChallenge applies its own test, so a score window still needs the current
        // score to lie in it.
        if (c.CurrentValue >= c.RequiredValue) CompleteChallenge(c);
    }
}

// The pointer leads into activeChallenges and must not be kept once that vector is resized or
// assigned. Should loaded data hold a kind twice, the second row is not found.
Challenge* ChallengeManager::FirstActive(ChallengeType type) {
    for (Challenge& c : activeChallenges)
        if (c.Type == type) return &c;
    return nullptr;
}

bool ChallengeManager::AnyCompleted() const {
    return std::any_of(activeChallenges.begin(), activeChallenges.end(),
                       [](const Challenge& c) { return c.Completed; });
}

void ChallengeManager::UpdateChallengeProgress(ChallengeType type, int diff) {
    Challenge* c = FirstActive(type);
    if (!c || c->Completed) return;
    c->CurrentValue = nerivo::AddClamped(c->CurrentValue, diff);
    // Kinds left to the death and revive checks keep counting past the target: GAME_DIE_TURTLES
    // with target 2 can stand at 3 and drop back to 2.
    if (c->CurrentValue >= c->RequiredValue && ChallengeCatalogue::CompletesFromProgress(type))
        CompleteChallenge(*c);
    // A negative diff cannot leave progress below zero: 2 with a diff of -5 ends at 0.
    if (c->CurrentValue < 0) c->CurrentValue = 0;
}

void ChallengeManager::CompleteChallenge(Challenge& challenge) {
    if (challenge.Completed) return;
    if (ChallengeCatalogue::IsScoreWindow(challenge.Type)) {
        const GameManager* gm = GameManager::Instance();
        const std::int64_t score = gm ? gm->CurrentScore : 0;
        const std::int64_t lo = challenge.RequiredValue;
        // Both ends count: with target 8, scores 8 and 18 pass and 19 does not. Without a
        // GameManager the score is taken as 0.
        if (score < lo || score > lo + 10) return;
        challenge.CurrentValue = challenge.RequiredValue;
    } else if (challenge.Type == CT::GAME_DIE_TURTLES) {
        if (challenge.CurrentValue != challenge.RequiredValue) return;
    } else {
        if (challenge.CurrentValue < challenge.RequiredValue) return;
        // Cuts off any excess so that the remainder reads 0: 25 of 21 is kept as 21.
        challenge.CurrentValue = challenge.RequiredValue;
    }
    challenge.Completed = true;
    Save();
    Announce(challenge);
}

void ChallengeManager::SkipChallenge(int challengeNum) {
    if (challengeNum < 1 || challengeNum > static_cast<int>(activeChallenges.size())) return;
    // Rows count from 1 here but from 0 in ReplaceSingleChallenge: 3 means activeChallenges[2].
    Challenge& c = activeChallenges[static_cast<std::size_t>(challengeNum - 1)];
    c.Completed = true;
    c.CurrentValue = c.RequiredValue;
    Save();
    Announce(c);
}

void ChallengeManager::ResetOneRunProgress() {
    for (Challenge& c : activeChallenges)
        if (c.IsOneRun && !c.Completed) c.CurrentValue = 0;
}

void ChallengeManager::ResetGateRunComboChallenge() {
    Challenge* c = FirstActive(CT::COMBO_GATERUN);
    if (c && !c->Completed) c->CurrentValue = 0;
}

void ChallengeManager::UpdateLevelProgress() {
    currentLevelProgress += challengeCompletionValue;
}

void ChallengeManager::UpdateChallengeCompletionValue() {
    // Worth falls as levels rise: 0.35 up to level 9, 0.30 up to 19, 0.25 up to 29, then 0.20.
    // UpdateLevelProgress adds the stored result, so this must run again after a level change.
    const std::int32_t L = currentChallengeLevel;
    challengeCompletionValue = L <= 9 ? 0.35f : (L <= 19 ? 0.30f : (L <= 29 ? 0.25f : 0.20f));
}

void ChallengeManager::SetNewLevelProgress(float value) {
    currentLevelProgress = value;
}

ChallengeData ChallengeManager::GetChallengeData() const {
    return ChallengeData{currentChallengeLevel, currentLevelProgress, activeChallenges,
                         challengeBatch};
}

void ChallengeManager::SetChallengeData(const ChallengeData& data) {
    // Values are taken over unchecked; the level, level progress and number of rows are put right
    // when ProcessLoadedGameData runs.
    currentChallengeLevel = data.CurrentLevel;
    currentLevelProgress = data.CurrentProgress;
    activeChallenges = data.ActiveChallenges;
    challengeBatch = data.CurrentBatch;
}
