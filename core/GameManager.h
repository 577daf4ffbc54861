#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "core/GameCharacter.h"
#include "core/GameData.h"
#include "core/GameOptions.h"
#include "core/GameState.h"
#include "core/LeaderboardSettings.h"
#include "core/SaveRecord.h"
#include "core/SaveWriter.h"
#include "core/Singleton.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Routine.h"
#include "nrbf/DateTime.h"
#include "progression/Badge.h"
#include "services/GameService.h"
#include "services/ShareSheet.h"

class PlayerHandler;
class LevelGenerator;
class PortalGenerator;
class GaterunbackGenerator;
class ScreenEdgeCollider;
namespace engine {
class Camera;
class UnderwaterEffect;
class BackgroundGradient;
}  // namespace engine

// The one central component: the game state, the mode, the run's flags and numbers, the
// saved progress, and the relays between the player, the world generators and the screens.
class GameManager : public nerivo::Singleton<GameManager> {
public:
    NERIVO_COMPONENT(GameManager)
    GameManager() = default;
    // Waits for the writes of its records still to come (they read them).
    ~GameManager() override;

    // --- State and run lifecycle ---
    GameState CurrentGameState() const { return _currentGameState; }
    // The state machine step: the effects run first, the state is stored last.
    void UpdateState(GameState newState);
    void SetGameModeToEndless();
    void SetGameModeToGateRun();
    void StartGame();
    void GenerateLevelStart();
    void StartPlaying();
    void MainMenu();
    void PauseGame();
    void ContinueGame();
    void Notification();
    void NotificationDismiss();
    void GameOver();
    void RevivePlayer();
    void ExtraLifeUsed();
    void VideoUsed();
    void RestartGame();
    void BackToMainMenu();
    void TutorialCompleted();
    void GenerateNextLevelBlock();
    void GenerateNextPortal();
    void GenerateNextGaterunBack();
    void EnableUnderwaterEffect();
    void DisableUnderwaterEffect();
    // Turns the underwater look off for good where its shader does not build. The window
    // game calls it once its first frame is on screen (see deferUnderwaterCheck).
    void CheckUnderwaterEffect();
    void GetScreenSize();
    // With no boards to ask, the gate run's score panel hears that there are no scores today.
    void ShowNoTodayScores();
    void PlayerExplode();
    void ResetPlayerParticleColor();
    void PlayPlayerDashParticles();
    void PlayPlayerIdleParticles();
    // Reports the run's best scores to the game service's leaderboards.
    void ReportScoreToLeaderboards();

    // --- Game service ---
    // Reports the challenge level to its board (at each level-up).
    void ReportChallengeLevelLeaderboardScore();
    // Loads the local user's challenge level from the service and keeps it when higher.
    void GetPlayerChallengeLevelScore();
    // Opens today's gate-run scores panel in its loading look, loads the first five of today
    // with their players' names and shows them (btnClick: the results button asked).
    void DisplayTopTodayScores(bool btnClick);
    // The local user's entry of today on the gate-run board as last loaded, or none.
    std::optional<LeaderboardScore> GetPlayerTodayScore();
    // Shows the game service's leaderboard screen.
    void OpenLeaderboard();
    // The store-review request: on the desktop a debug line and nothing else.
    void RequestStoreReview();
    // The sign-in's answer (success: the local user, the board handles and the challenge
    // level kept on the service; failure: the dialog); the challenges finish their set-up last.
    void SignInCompleted(bool success);
    // The failure text of the sign-in.
    static constexpr const char* kSignInFailed =
        "Can't sign in to the game service. Leaderboards will not work.";
    // The store review's badge rule: at least this many minutes played.
    static constexpr int32_t kStoreReviewMinutes = 11;
    // Today's gate-run scores as last shown (the scores panel's input), for the checks.
    struct TodayScores {
        std::vector<LeaderboardScore> scores;
        std::optional<LeaderboardScore> playerScore;
        std::vector<std::string> userNames;
    };
    std::optional<TodayScores> lastTodayScores;

    // --- Sharing ---
    // Routines the hub starts: each waits until the frame is drawn completely, captures its
    // area, writes it as "shared img.png" in the cache folder and shows the share sheet.
    // The result: the score's band of the screen.
    engine::Routine TakeGameOverScreenshotAndShare();
    // The badges: the whole screen.
    engine::Routine TakeScreenshotAndShare();
    // The share sheet; none: nothing is shared.
    std::shared_ptr<ShareSheet> shareSheet;
    static constexpr const char* kShareFileName = "shared img.png";
    static constexpr const char* kScoreShareSubject = "Nerivo New Score";
    static constexpr const char* kBadgesShareSubject = "Nerivo All My Badges";
    static constexpr const char* kBadgesShareText =
        "Check out all my hard earned badges in Nerivo! #nerivo";
    static std::string ScoreShareText(int32_t score);
    // A rectangle of the screen in pixels, origin bottom-left.
    struct ScreenArea {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The score picture's area: the full width, a third of the height, its lower edge at
    // three fifths of the height (whole-number divisions).
    static ScreenArea ScoreShareArea(int screenWidth, int screenHeight);
    // The player's best on the service for the mode of the run as it stood when the run began
    // (none without a signed-in service). The game-over overlay shows "BEST" and "NEW BEST"
    // from it.
    std::optional<int64_t> BestBeforeRun() const { return bestBeforeRun_; }
    // Asks the service for the player's best of a mode (all time) and keeps it.
    void RefreshBestScore(bool endless);
    // The game-service client; none: the game runs without one (no sign-in, no boards).
    std::shared_ptr<GameService> gameService;
    // Where the saves are written: on the calling thread (the default; the simulator and the
    // tests), or on a thread of its own (the window game: no frame waits for a disk).
    std::shared_ptr<SaveWriter> saveWriter = std::make_shared<SaveWriter>();
    static constexpr int kProgressSlot = 0;
    static constexpr int kOptionsSlot = 1;
    // The four boards' ids: settings of the build.
    std::string highscoreLeaderboardId = LeaderboardSettings::kHighscore;
    std::string turtlesLeaderboardId = LeaderboardSettings::kTurtles;
    std::string gateRunLeaderboardId = LeaderboardSettings::kGateRun;
    std::string challengeLevelLeaderboardId = LeaderboardSettings::kChallengeLevel;
    // The board handles, made at a successful sign-in.
    std::shared_ptr<Leaderboard> highscoreLeaderboard;
    std::shared_ptr<Leaderboard> turtlesLeaderboard;
    std::shared_ptr<Leaderboard> gateRunLeaderboard;
    std::shared_ptr<Leaderboard> challengeLevelLeaderboard;

    // --- Scoring, difficulty and dash power ---
    void ScoreIncrement(int diff);
    void IncreaseDifficulty();
    void CurrentTurtlesIncrement();
    void ChangeCharacter(GameCharacter newCharacter, bool freeTry);
    void ChangeToPreviousCharacter();
    // Dash power by character (NORMAL, LIGHTNING, BOUNCY).
    static constexpr int kDashPower[3] = {100, 120, 100};

    // --- Saved progress and options ---
    void LoadGameData();
    void SaveGameData();
    void LoadGameOptions();
    void SaveGameOptions();
    void SetCurrentFrameRate(int fps);
    void CheckLastTimePlayed();
    // Counts a minute of play on the time-played badge every `interval` real seconds, the
    // first after `delay`, and saves each time.
    engine::Routine IncreaseTimePlayed(float delay, float interval);
    void SkipChallengeVideoUsed();
    void SetNewsAlertForCurrentVersion();
    void ClearCustomizationNewsAlertBadge();
    void ClearShopNewsAlertBadge();
    void DeleteGameData();
    // The build version: the text of the version label ("v1.3").
    std::string BuildVersionText() const;

    // Scene references.
    PlayerHandler* _player = nullptr;
    LevelGenerator* _levelGenerator = nullptr;
    PortalGenerator* _portalGenerator = nullptr;
    GaterunbackGenerator* _gaterunBackGenerator = nullptr;
    ScreenEdgeCollider* _bottomCollider = nullptr;
    engine::Camera* perspectiveCamera = nullptr;
    engine::UnderwaterEffect* underwaterShader = nullptr;
    engine::BackgroundGradient* gradient = nullptr;
    std::string _buildVersion = NERIVO_VERSION_TEXT;  // the version label's text

    // Run flags.
    bool isPlayingEndless = true;
    bool isExtraLifeAvailable = true;
    bool isRewardedVideoAvailable = true;
    bool isTutorialActive = false;
    bool isGateRunTutorialActive = true;
    bool turtleInfoDisplayed = false;
    bool portalMoveUsed = false;
    bool shouldDisplayGateRunResults = false;
    bool isAbleToRunSmoothly = true;
    // Set by the window game before the first frame: the underwater look is taken on at the
    // start without building its shader, which CheckUnderwaterEffect then does. Building it
    // was the largest work of the first frame, a black screen that shows none of it.
    bool deferUnderwaterCheck = false;
    bool SuperEasyMode = false;
    engine::Vec2 screenSize{};
    // The plankton's drag in the water in each mode (a gate run's dashes carry farther).
    float endlessPlayerDrag = 2.5f;
    float gateRunPlayerDrag = 2.5f;
    engine::RoutineHandle timePlayedRoutine;

    // The run's numbers.
    GameCharacter CurrentCharacter = GameCharacter::NORMAL;
    GameCharacter PreviousCharacter = GameCharacter::NORMAL;
    bool characterTry = false;
    int32_t DashPower = 100;
    int32_t CurrentScore = 0;
    int64_t TotalScore = 0;
    int32_t CurrentTurtles = 0;
    int32_t GameDifficulty = 1;
    int32_t _maxDifficulty = 6;
    int32_t gatesOnOneDash = 0;
    int32_t scoreIncrementCount = 0;

    // Saved progress and options.
    std::vector<Badge> Badges;
    nrbf::DateTime LastTimePlayed;
    int32_t TotalDaysPlayed = 0;
    nrbf::DateTime LastTimeSkipChallengeVideoWatched;
    bool canVideoSkipChallenge = false;
    std::string SavedBuildVersion;
    std::optional<std::string> CustomizationNewsInVersion;
    std::optional<std::string> ShopNewsInVersion;
    bool AnyNewsInCustomizations = false;
    bool AnyNewsInShop = false;
    bool isDragInverted = true;
    bool showTouch = true;
    int32_t frameRate = 60;
    // The progress / options file is there but could not be read (no permission): this
    // session started without it and never saves over it; the main menu says so once.
    bool progressFileUnreadable = false;
    bool optionsFileUnreadable = false;

    // The progress record as it would be saved now.
    GameData MakeGameData() const;
    // The same, written over `d` (whose strings' and lists' storage is reused).
    void FillGameData(GameData& d) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    NERIVO_MESSAGES(GetScreenSize, ShowNoTodayScores)
    NERIVO_REFERENCES(_player, _levelGenerator, _bottomCollider, perspectiveCamera,
                      underwaterShader, gradient, _portalGenerator, _gaterunBackGenerator)

private:
    // The underwater look and the gradient turned over with it, on or off, without checks.
    void SetUnderwaterEffect(bool on);
    // Captures the area, writes the picture and shows the share sheet; false when nothing
    // could be written.
    bool SharePicture(const ScreenArea& area, const std::string& subject, const std::string& text,
                      bool logPath);
    // How many of today's gate-run scores the panel shows.
    static constexpr int kTodayScoresShown = 5;
    void ShowTodayScores(const std::vector<LeaderboardScore>& scores,
                         const std::optional<LeaderboardScore>& playerScore,
                         const std::vector<std::string>& userNames);

    GameState _currentGameState = GameState::STARTING;
    bool fileNoticeShown_ = false;
    // The player's best per mode on the service (Endless, Gate run), as last loaded.
    std::optional<int64_t> serviceBest_[2];
    std::optional<int64_t> bestBeforeRun_;
    bool bestRefreshDue_[2] = {false, false};  // Endless, Gate run: asked while a run played
    // The newest records to save, kept from save to save so that a save allocates nothing on
    // the frame; the writer takes them (see SaveGameData).
    SaveRecord<GameData> progressRecord_;
    SaveRecord<GameOptions> optionsRecord_;
    // Challenges the records' lists gave up, kept with their storage for the lists' next growth
    // (the frame's side only).
    mutable std::vector<Challenge> spareChallenges_;
};
