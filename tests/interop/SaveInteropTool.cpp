// The game's half of the Mono interoperability test (see Interop.cs and run.sh).
//
//   save_interop_tool write FOLDER   saves FOLDER/{full,empty}/ through SaveFiles, each with
//                                    expected.txt, the dump of what was saved
//   save_interop_tool dump FOLDER    loads FOLDER through SaveFiles and prints the dump; fails
//                                    unless both files load
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "core/SaveFiles.h"
#include "engine/scene/Log.h"

namespace {

// Null and empty text stay distinct: no value gives "null", while an empty string gives "text:"
// with nothing after it. The bytes go out as hex, so line breaks or non-ASCII text cannot break
// the one-line-per-value layout. "v1.2" becomes text:76312E32.
std::string Opt(const std::optional<std::string>& s) {
    if (!s) return "null";
    std::string out = "text:";
    char hex[3];
    // Unsigned matters here: a plain char can be negative from 80 up, and C3 would then widen to
    // FFFFFFC3, of which the three-byte buffer keeps only "FF".
    for (const unsigned char c : *s) {
        std::snprintf(hex, sizeof hex, "%02X", c);
        out += hex;
    }
    return out;
}

// This is the spelling .NET gives a Boolean as text, not the stream's own 0 and 1.
std::string Bool(bool b) {
    return b ? "True" : "False";
}

// Raw ticks and the kind are both written, so no time zone or date format enters the dump, and two
// dates with equal ticks but different kinds still differ.
std::string Date(nrbf::DateTime d) {
    return "ticks:" + std::to_string(d.Ticks()) +
           " kind:" + std::to_string(static_cast<int>(d.Kind()));
}

// Writes the float's exact bit pattern, so the comparison doesn't hang on how either side rounds
// decimals. 0.35f gives bits:3EB33333: eight digits, which with the terminator fill the nine bytes
// of text.
std::string Bits(float f) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08X", bits);
    return std::string("bits:") + text;
}

// The count comes first, so an empty list still leaves a line. Types go out as numbers, which also
// works for a value that has no enumerator.
void Challenges(std::ostream& out, const std::string& name, const std::vector<Challenge>& list) {
    out << name << ".Count=" << list.size() << "\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Challenge& c = list[i];
        out << name << "[" << i << "]=Type:" << static_cast<int>(c.Type)
            << " Description:" << Opt(c.Description) << " CurrentValue:" << c.CurrentValue
            << " RequiredValue:" << c.RequiredValue << " IsOneRun:" << Bool(c.IsOneRun)
            << " Completed:" << Bool(c.Completed) << "\n";
    }
}

// Both commands use this one function, so a difference between their outputs comes from the
// records and not from the formatting. The order of the lines and their exact wording are part of
// the format: a change here must also be made wherever the same text is produced.
std::string Dump(const GameData& d, const GameOptions& o) {
    std::ostringstream out;
    out << "GameData\n";
    out << "Badges.Count=" << d.Badges.size() << "\n";
    for (std::size_t i = 0; i < d.Badges.size(); ++i) {
        const Badge& b = d.Badges[i];
        out << "Badges[" << i << "]=Type:" << static_cast<int>(b.Type) << " Rarity:" << b.Rarity
            << " Current:" << b.Current << " Target:" << b.Target
            << " MaxRarity:" << Bool(b.MaxRarity) << "\n";
    }
    out << "CurrentCharacter=" << static_cast<int>(d.CurrentCharacter) << "\n";
    out << "TotalScore=" << d.TotalScore << "\n";
    out << "LastTimePlayed=" << Date(d.LastTimePlayed) << "\n";
    out << "TotalDaysPlayed=" << d.TotalDaysPlayed << "\n";
    out << "IsGateRunTutorialActive=" << Bool(d.IsGateRunTutorialActive) << "\n";
    // An absent record takes a single line. A present one with empty lists prints its level, its
    // progress and two zero counts instead, so the two cases can't be confused.
    if (!d.Challenges) {
        out << "Challenges=null\n";
    } else {
        out << "Challenges.CurrentLevel=" << d.Challenges->CurrentLevel << "\n";
        out << "Challenges.CurrentProgress=" << Bits(d.Challenges->CurrentProgress) << "\n";
        Challenges(out, "Challenges.ActiveChallenges", d.Challenges->ActiveChallenges);
        Challenges(out, "Challenges.CurrentBatch", d.Challenges->CurrentBatch);
    }
    out << "CurrentPlayerColorId=" << d.CurrentPlayerColorId << "\n";
    out << "CurrentPlayerTrailId=" << d.CurrentPlayerTrailId << "\n";
    out << "CurrentBackColorId=" << d.CurrentBackColorId << "\n";
    out << "CustomizationNewsInVersion=" << Opt(d.CustomizationNewsInVersion) << "\n";
    out << "ShopNewsInVersion=" << Opt(d.ShopNewsInVersion) << "\n";
    out << "BuildVersion=" << Opt(d.BuildVersion) << "\n";
    out << "LastTimeSkipChallengeVideoWatched=" << Date(d.LastTimeSkipChallengeVideoWatched)
        << "\n";
    out << "GameOptions\n";
    out << "DragInverted=" << Bool(o.DragInverted) << "\n";
    out << "ShowTouchPoint=" << Bool(o.ShowTouchPoint) << "\n";
    out << "FrameRate=" << o.FrameRate << "\n";
    return out.str();
}

// Every member away from its default, with the values that are easy to get wrong.
GameData FullRecord() {
    GameData d;
    const BadgeType types[] = {
        BadgeType::TOTALSCORE, BadgeType::TOTALTURTLES, BadgeType::GAMESPLAYED,
        BadgeType::TIMEPLAYED, BadgeType::TOTALDAYS,    BadgeType::BOUNCE,
        BadgeType::DASH,       BadgeType::DEATH,        BadgeType::SPONSOR};
    int i = 0;
    for (const BadgeType t : types) {
        // Each badge gets different numbers, so swapped fields or entries show up. The rarity
        // wraps after 5: the last badge, i = 8, has rarity 2, current 8007, target 16100 and is
        // the only one with MaxRarity set.
        d.Badges.push_back({t, i % 6, 1000 * i + 7, 2000 * i + 100, i == 8});
        ++i;
    }
    d.CurrentCharacter = GameCharacter::LIGHTNING;
    // Too large for 32 bits, whose unsigned limit is 4,294,967,295, so a total cut short on the
    // way shows.
    d.TotalScore = 5'000'000'123;
    // A Local date here and a Utc one further down take both kinds through a save.
    d.LastTimePlayed = *nrbf::DateTime::FromDate({2024, 3, 5}, nrbf::DateTimeKind::Local);
    d.TotalDaysPlayed = 123;
    d.IsGateRunTutorialActive = true;
    ChallengeData c;
    c.CurrentLevel = 17;
    c.CurrentProgress = 0.35f;
    // The second entry has two- and three-byte UTF-8 characters and a negative current value; the
    // third has a negative type number.
    c.ActiveChallenges = {
        {ChallengeType::BOUNCE_TOTAL, "Bounce 25 times.", 12, 25, false, false},
        {ChallengeType::GAME_DIE_SPECIFIC, "Caf\xC3\xA9 \xE2\x9C\x93 between 24 and 34.", -2, 24,
         false, true},
        {static_cast<ChallengeType>(-5), "", 0, 1, true, false},
    };
    // Types 0 to 45 in order, with IsOneRun set where k % 5 is 3: at 3, 8, 13 and so on to 43,
    // nine entries in all.
    for (int k = 0; k < 46; ++k)
        c.CurrentBatch.push_back({static_cast<ChallengeType>(k), "", 0, 0, k % 5 == 3, false});
    d.Challenges = c;
    d.CurrentPlayerColorId = 4;
    d.CurrentPlayerTrailId = 2;
    d.CurrentBackColorId = 3;
    d.CustomizationNewsInVersion = "v1.2";
    // The one text left null, between two that are set.
    d.ShopNewsInVersion = std::nullopt;
    d.BuildVersion = "v1.3";
    d.LastTimeSkipChallengeVideoWatched =
        nrbf::DateTime(638000000000000000, nrbf::DateTimeKind::Utc);
    return d;
}

// Stops at the first variant that cannot be saved and returns 1, so a failure in "full" means
// "empty" is not attempted. Folders that already exist are reused.
int Write(const std::string& folder) {
    const struct {
        const char* name;
        GameData data;
        GameOptions options;
    } variants[] = {{"full", FullRecord(), {true, false, 60}}, {"empty", GameData{}, {}}};
    for (const auto& v : variants) {
        const std::string path = folder + "/" + v.name;
        std::filesystem::create_directories(path);
        const SaveFiles files(path);
        if (!files.SaveGameData(v.data) || !files.SaveGameOptions(v.options)) {
            std::cerr << "save_interop_tool: cannot save in " << path << "\n";
            return 1;
        }
        // Dumped from the record in memory rather than from a reload, so a loading mistake can't
        // slip into the expected text. Binary mode keeps the line ends as "\n" on every platform.
        std::ofstream(path + "/expected.txt", std::ios::binary) << Dump(v.data, v.options);
    }
    return 0;
}

int DumpFolder(const std::string& folder) {
    const SaveFiles files(folder);
    const auto data = files.LoadGameData();
    const auto options = files.LoadGameOptions();
    // Any status but Loaded, for either file, ends the command before anything is dumped, so
    // default values are never printed as if they had been read.
    if (data.status != SaveFiles::Status::Loaded || options.status != SaveFiles::Status::Loaded) {
        std::cerr << "save_interop_tool: the files in " << folder << " do not load\n";
        return 1;
    }
    std::cout << Dump(data.record, options.record);
    return 0;
}

}  // namespace

// The exit code is 0 on success, 1 when a save or load fails and 2 for a wrong command line. The
// count is tested first, so argv[1] and argv[2] are read only when they exist.
int main(int argc, char** argv) {
    engine::Log::SetEcho(true);  // a failed save or load says why
    if (argc == 3 && std::string(argv[1]) == "write") return Write(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "dump") return DumpFolder(argv[2]);
    std::cerr << "usage: save_interop_tool write FOLDER | dump FOLDER\n";
    return 2;
}
