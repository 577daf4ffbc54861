/*
 * Supplies the inputs of save tests: one large progress record and a scratch folder to write it
 * in. The record is built from constants alone, so two calls give equal records, and a test can
 * compare what it reads back with a fresh one. The folder lives as long as its object, so a test
 * keeps the object in scope while it uses the path.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/GameData.h"
#include "core/GameOptions.h"

namespace save_test {

// A full progress record: nine badges, three active challenges and a batch of 46, every member
// set to a value that differs from its default.
inline GameData FullGameData() {
    GameData d;
    const BadgeType types[] = {
        BadgeType::TOTALSCORE, BadgeType::TOTALTURTLES, BadgeType::GAMESPLAYED,
        BadgeType::TIMEPLAYED, BadgeType::TOTALDAYS,    BadgeType::BOUNCE,
        BadgeType::DASH,       BadgeType::DEATH,        BadgeType::SPONSOR};
    int i = 0;
    for (const BadgeType t : types) {
        // The values follow the index, so no two badges are alike: index 7 gives 7 % 6 = 1, 7007
        // and 14100. Only the last one, SPONSOR at index 8, has its flag set.
        d.Badges.push_back({t, i % 6, 1000 * i + 7, 2000 * i + 100, i == 8});
        ++i;
    }
    d.CurrentCharacter = GameCharacter::LIGHTNING;
    d.TotalScore = 5'000'000'000;  // past 32 bits
    // The date is a constant that exists in the calendar, so the result is dereferenced without a
    // test.
    d.LastTimePlayed = *nrbf::DateTime::FromDate({2024, 3, 5}, nrbf::DateTimeKind::Local);
    d.TotalDaysPlayed = 123;
    d.IsGateRunTutorialActive = true;
    ChallengeData c;
    c.CurrentLevel = 17;
    c.CurrentProgress = 0.35f;
    c.ActiveChallenges = {
        {ChallengeType::BOUNCE_TOTAL, "Bounce 25 times.", 12, 25, false, false},
        {ChallengeType::GAME_DIE_SPECIFIC, "Die in any mode while having score between 24 and 34.",
         0, 24, false, true},
        {ChallengeType::FIND_CHEST, "Find the treasure chest in Endless mode.", 0, 1, false, false},
    };
    for (int k = 0; k < 46; ++k) {
        // The cast walks the numeric values 0 to 45. The flag is true for k = 3, 8, 13 and so on
        // up to 43, nine entries of the 46.
        c.CurrentBatch.push_back({static_cast<ChallengeType>(k), "", 0, 0, k % 5 == 3, false});
    }
    d.Challenges = c;
    d.CurrentPlayerColorId = 4;
    d.CurrentPlayerTrailId = 2;
    d.CurrentBackColorId = 3;
    d.CustomizationNewsInVersion = "v1.2";
    d.ShopNewsInVersion = "v1.3";
    d.BuildVersion = "v1.3";
    d.LastTimeSkipChallengeVideoWatched =
        *nrbf::DateTime::FromDate({2024, 4, 5}, nrbf::DateTimeKind::Local);
    return d;
}

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nerivo-save-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable buffer. If it fails,
        // path_ stays empty, which is how a test sees that there is no folder.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, as a
        // destructor must not throw.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace save_test
