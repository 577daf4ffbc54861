// A headless Endless session played by nerivo-sim's bot: the challenges and badges advance
// with the run, and the progress file written during the session holds them. Until the world
// has hazards the bot's first run outlasts the session, so the saves are the minute saves of
// the time badge (and any completion's); every save writes badges and challenges together.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeCatalogue.h"

namespace {

using CT = ChallengeType;
using BT = BadgeType;

const Badge* Find(const std::vector<Badge>& badges, BT type) {
    for (const Badge& b : badges)
        if (b.Type == type) return &b;
    return nullptr;
}

// Runs the simulator and returns what it printed, or nullopt when it could not be run.
std::optional<std::string> RunSim(const std::string& args, int& status) {
    const std::string exe = std::string(NERIVO_BINARY_DIR) + "/app/nerivo-sim";
    if (!std::filesystem::exists(exe)) return std::nullopt;
    FILE* p = popen((exe + " " + args).c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    status = pclose(p);
    return out;
}

TEST(ChallengeAutoplay, AnEndlessSessionAdvancesChallengesAndBadgesInTheProgressFile) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-progression-autoplay-");
    ASSERT_FALSE(dir.empty());

    // A returning player whose rows count what every Endless run does.
    GameData d;
    d.Badges = BadgesManager().CreateEmptyBadges();
    d.LastTimePlayed = *nrbf::DateTime::FromDate({2026, 5, 14});
    ChallengeData c;
    c.CurrentLevel = 1;
    c.ActiveChallenges = {{CT::GAME_START_ENDLESS, "", 0, 0, false, false},
                          {CT::SCORE_TOTAL_ENDLESS, "", 0, 0, false, false},
                          {CT::GAME_DIE_ENDLESS, "", 0, 0, false, false}};
    for (const ChallengeCatalogue::Template& t : ChallengeCatalogue::Templates())
        if (t.type != CT::GAME_START_ENDLESS && t.type != CT::SCORE_TOTAL_ENDLESS &&
            t.type != CT::GAME_DIE_ENDLESS)
            c.CurrentBatch.push_back({t.type, "", 0, 0, t.isOneRun, false});
    d.Challenges = c;
    ASSERT_TRUE(SaveFiles(dir).SaveGameData(d));

    // Two minutes and a little: two minute saves.
    int status = -1;
    std::optional<std::string> out = RunSim(
        "--autoplay --seconds 125 --seed 3 --date 2026-05-14T10:00 --summary --data-dir " + dir,
        status);
    ASSERT_TRUE(out.has_value()) << "nerivo-sim was not built next to the tests";
    ASSERT_EQ(status, 0) << *out;

    SaveFiles::Loaded<GameData> saved = SaveFiles(dir).LoadGameData();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_EQ(saved.status, SaveFiles::Status::Loaded);
    const GameData& g = saved.record;

    // The badges count the runs, dashes, points and minutes up to the last save.
    ASSERT_EQ(g.Badges.size(), 9u);
    const Badge* games = Find(g.Badges, BT::GAMESPLAYED);
    const Badge* deaths = Find(g.Badges, BT::DEATH);
    const Badge* dashes = Find(g.Badges, BT::DASH);
    const Badge* score = Find(g.Badges, BT::TOTALSCORE);
    const Badge* minutes = Find(g.Badges, BT::TIMEPLAYED);
    ASSERT_TRUE(games && deaths && dashes && score && minutes);
    EXPECT_EQ(minutes->Current, 2);
    EXPECT_GE(games->Current, 1) << *out;
    // Every run dies at most twice (once with the extra life, once for good; no video can
    // revive here).
    EXPECT_LE(deaths->Current, 2 * games->Current);
    EXPECT_GT(dashes->Current, 0);
    EXPECT_GT(score->Current, 0);
    EXPECT_EQ(score->Current, g.TotalScore);

    // The challenges kept their rows and counted the same events as the badges.
    ASSERT_TRUE(g.Challenges.has_value());
    const ChallengeData& ch = *g.Challenges;
    ASSERT_EQ(ch.ActiveChallenges.size(), 3u);
    auto expectCounted = [](const Challenge& row, CT type, int events) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(row.Type, type);
        EXPECT_FALSE(row.Description.empty());
        if (row.Completed) {
            EXPECT_EQ(row.CurrentValue, row.RequiredValue);
            EXPECT_GE(events, row.RequiredValue);
        } else {
            EXPECT_EQ(row.CurrentValue, events);
            EXPECT_LT(row.CurrentValue, row.RequiredValue);
        }
    };
    expectCounted(ch.ActiveChallenges[0], CT::GAME_START_ENDLESS, games->Current);
    expectCounted(ch.ActiveChallenges[1], CT::SCORE_TOTAL_ENDLESS, score->Current);
    expectCounted(ch.ActiveChallenges[2], CT::GAME_DIE_ENDLESS, deaths->Current);
    EXPECT_EQ(ch.CurrentLevel, 1);
    EXPECT_EQ(ch.CurrentBatch.size(), 43u);
}

}  // namespace
