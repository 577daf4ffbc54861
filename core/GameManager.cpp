#include "core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/GameClock.h"
#include "core/Managers.h"
#include "core/SafeFile.h"
#include "core/SaveFiles.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UnderwaterEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "player/PlayerHandler.h"
#include "player/ScreenEdgeCollider.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "progression/Counting.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "services/SocialSdk.h"
#include "ui/UIManager.h"
#include "world/GaterunbackGenerator.h"
#include "world/LevelGenerator.h"
#include "world/PortalGenerator.h"

namespace {

void Progress(ChallengeType t, int amount) {
    if (auto* cm = ChallengeManager::Instance()) cm->UpdateChallengeProgress(t, amount);
}

// Completes the first active challenge of a type (the manager checks its condition).
void CompleteFirst(ChallengeType t) {
    if (auto* cm = ChallengeManager::Instance())
        if (Challenge* c = cm->FirstActive(t)) cm->CompleteChallenge(*c);
}

void BadgeUp(BadgeType t, int amount) {
    if (auto* bm = BadgesManager::Instance()) bm->BadgeCurrentIncrement(t, amount);
}
}  // namespace

// Records an app activation with the social SDK, initialising it first when needed.
static void RecordActivation(const char* when) {
    if (SocialSdk::IsInitialized()) {
        engine::Log::Write(std::string("[GameManager]: App activated on ") + when + ".");
        SocialSdk::ActivateApp();
    } else {
        SocialSdk::Init([when] {
            engine::Log::Write(std::string("[GameManager]: Social SDK initialised on ") + when +
                               ".");
            SocialSdk::ActivateApp();
        });
    }
}

void GameManager::Awake() {
    Singleton::Awake();
    RecordActivation("creation");
}

void GameManager::OnApplicationPause(bool paused) {
    // Pausing does nothing here (a run is not paused); a resume counts as an activation.
    if (!paused) RecordActivation("resume");
}

void GameManager::Start() {
    // The screen is measured once the cameras have settled into their first frames.
    Invoke("GetScreenSize", 0.5f);
    // The underwater look lives on the perspective camera; it is used only where it runs
    // smoothly.
    if (perspectiveCamera) {
        underwaterShader = perspectiveCamera->gameObject().GetComponent<engine::UnderwaterEffect>();
        gradient = perspectiveCamera->gameObject().GetComponent<engine::BackgroundGradient>();
    }
    if (underwaterShader && isAbleToRunSmoothly &&
        (deferUnderwaterCheck || underwaterShader->IsSupported()))
        SetUnderwaterEffect(true);
    // Saved progress and options come first: everything after reads them (and a new day
    // counts from the saved last one).
    LoadGameData();
    LoadGameOptions();
    CheckLastTimePlayed();
    // The badges shown follow the loaded records.
    if (UI()) UI()->UpdateAllBadges();
    // Beginners play the easiest blocks until ten minutes of play.
    SuperEasyMode = false;
    for (const Badge& b : Badges)
        if (b.Type == BadgeType::TIMEPLAYED) SuperEasyMode = b.Current <= 9;
    // Play time is counted in whole minutes for the time-played badge.
    timePlayedRoutine = StartRoutine(IncreaseTimePlayed(60.f, 60.f));
    // The challenges finish their set-up when the sign-in attempt ends; without a game
    // service the attempt ends at once.
    if (gameService) {
        // The desktop services have no screen of their own: they show the game's.
        gameService->SetLeaderboardScreen([] {
            if (UI()) UI()->OpenLeaderboardScreen();
        });
        gameService->Activate(true);
        gameService->Authenticate([this](bool ok) { SignInCompleted(ok); });
    } else if (auto* cm = ChallengeManager::Instance()) {
        cm->ProcessLoadedGameData();
    }
    // The opening: the black screen fades to the splash.
    UpdateState(GameState::STARTING);
    if (UI()) UI()->BlackScreenSplashFadeOut();
    // The saved look is put on last, once the scene it paints is up.
    if (auto* cm = CustomizationManager::Instance()) {
        cm->ChangeBackgroundColors(cm->CurrentBackgroundColorId);
        cm->ChangeColor(cm->CurrentPlayerColorId);
        cm->ChangeTrail(cm->CurrentPlayerTrailId);
    }
}

void GameManager::UpdateState(GameState s) {
    engine::Scene& sc = scene();
    switch (s) {
        case GameState::STARTING:
        case GameState::MAINMENU:
            GameClock::Normal(sc);
            break;
        case GameState::PRERUN:
            GameDifficulty = 1;
            isRewardedVideoAvailable = true;
            isExtraLifeAvailable = true;
            BadgeUp(BadgeType::GAMESPLAYED, 1);
            Progress(ChallengeType::GAME_START, 1);
            Progress(isPlayingEndless ? ChallengeType::GAME_START_ENDLESS
                                      : ChallengeType::GAME_START_GATERUN,
                     1);
            break;
        case GameState::RUNNING:
            if (_currentGameState == GameState::PAUSED ||
                _currentGameState == GameState::NOTIFICATION)
                GameClock::Normal(sc);
            break;
        case GameState::PAUSED:
        case GameState::NOTIFICATION:
            GameClock::Frozen(sc);
            break;
        case GameState::GAMEOVER:
            BadgeUp(BadgeType::DEATH, 1);
            Progress(ChallengeType::GAME_DIE, 1);
            CompleteFirst(ChallengeType::GAME_DIE_SPECIFIC);
            if (isPlayingEndless) {
                Progress(ChallengeType::GAME_DIE_ENDLESS, 1);
                CompleteFirst(ChallengeType::GAME_DIE_SPECIFIC_ENDLESS);
                CompleteFirst(ChallengeType::GAME_DIE_TURTLES);
            } else {
                if (_player) _player->ResetParticleColor();
                Progress(ChallengeType::GAME_DIE_GATERUN, 1);
                CompleteFirst(ChallengeType::GAME_DIE_SPECIFIC_GATERUN);
            }
            ReportScoreToLeaderboards();
            SaveGameData();
            break;
    }
    _currentGameState = s;
    if (s != GameState::RUNNING)
        for (int mode = 0; mode < 2; ++mode)
            if (bestRefreshDue_[mode]) {
                bestRefreshDue_[mode] = false;
                RefreshBestScore(mode == 0);
            }
}

void GameManager::SetGameModeToEndless() {
    isPlayingEndless = true;
}

void GameManager::SetGameModeToGateRun() {
    isPlayingEndless = false;
    ChangeCharacter(GameCharacter::NORMAL, false);
}

void GameManager::StartGame() {
    if (_currentGameState != GameState::MAINMENU) return;
    UpdateState(GameState::PRERUN);
    GenerateLevelStart();
}

void GameManager::GenerateLevelStart() {
    // A revive in this run comes back at a revive line of this run, never one of the last.
    if (_player) _player->restartY = PlayerHandler::kRunStartRestartY;
    if (_player && _player->_rig)
        _player->_rig->SetLinearDrag(isPlayingEndless ? endlessPlayerDrag : gateRunPlayerDrag);
    if (isPlayingEndless) {
        if (_levelGenerator) _levelGenerator->CleanGeneration();
    } else {
        if (_portalGenerator) _portalGenerator->CleanGeneration();
        if (_gaterunBackGenerator) _gaterunBackGenerator->CleanGeneration();
        portalMoveUsed = false;
    }
}

void GameManager::StartPlaying() {
    UpdateState(GameState::RUNNING);
    bestBeforeRun_.reset();
    if (gameService && gameService->Authenticated())
        bestBeforeRun_ = serviceBest_[isPlayingEndless ? 0 : 1].value_or(0);
    CurrentScore = 0;
    scoreIncrementCount = 0;
    CurrentTurtles = 0;
    if (UI()) UI()->GameMenuResetTurtleCounter();
}

void GameManager::MainMenu() {
    UpdateState(GameState::MAINMENU);
    // A file that could not be read is told once, in the menu, where the message can be
    // answered (not over the intro).
    if (fileNoticeShown_ || !(progressFileUnreadable || optionsFileUnreadable) || !UI()) return;
    fileNoticeShown_ = true;
    UI()->ShowNotificationDialog(progressFileUnreadable ? UIManager::kProgressUnreadable
                                                        : UIManager::kOptionsUnreadable);
}

void GameManager::PauseGame() {
    if (_currentGameState == GameState::RUNNING) UpdateState(GameState::PAUSED);
}

void GameManager::ContinueGame() {
    UpdateState(GameState::RUNNING);
}

void GameManager::Notification() {
    if (_currentGameState == GameState::RUNNING) UpdateState(GameState::NOTIFICATION);
}

void GameManager::NotificationDismiss() {
    if (_currentGameState == GameState::NOTIFICATION) UpdateState(GameState::RUNNING);
}

void GameManager::GameOver() {
    UpdateState(GameState::GAMEOVER);
}

void GameManager::RevivePlayer() {
    if (_player) _player->RevivePlayer();
    if (auto* audio = AudioManager::Instance()) audio->PlayExtraLifeAudio();
    Progress(ChallengeType::GAME_REVIVE, 1);
    CompleteFirst(ChallengeType::GAME_REVIVE_SPECIFIC);
    if (isPlayingEndless) {
        Progress(ChallengeType::GAME_REVIVE_ENDLESS, 1);
        CompleteFirst(ChallengeType::GAME_REVIVE_SPECIFIC_ENDLESS);
    } else {
        Progress(ChallengeType::GAME_REVIVE_GATERUN, 1);
        CompleteFirst(ChallengeType::GAME_REVIVE_SPECIFIC_GATERUN);
    }
    UpdateState(GameState::RUNNING);
}

void GameManager::ExtraLifeUsed() {
    isExtraLifeAvailable = false;
}
void GameManager::VideoUsed() {
    isRewardedVideoAvailable = false;
}

void GameManager::RestartGame() {
    UpdateState(GameState::PRERUN);
    if (_player) _player->ResetPlayer();
    GenerateLevelStart();
    EnableUnderwaterEffect();
    if (characterTry) ChangeCharacter(PreviousCharacter, false);
}

void GameManager::BackToMainMenu() {
    UpdateState(GameState::STARTING);
    if (_player) _player->ResetPlayer();
    EnableUnderwaterEffect();
    if (_levelGenerator) _levelGenerator->Clean();
    if (_portalGenerator) _portalGenerator->Clean();
    if (_gaterunBackGenerator) _gaterunBackGenerator->Clean();
    if (UI()) UI()->ShowMainMenu();
    if (characterTry) ChangeCharacter(PreviousCharacter, false);
    // Asks for a store review once per build version, after more than ten minutes of play.
    int32_t minutes = 0;
    for (const Badge& b : Badges)
        if (b.Type == BadgeType::TIMEPLAYED) minutes = b.Current;
    if (minutes >= kStoreReviewMinutes && BuildVersionText() != SavedBuildVersion) {
        RequestStoreReview();
        SavedBuildVersion = BuildVersionText();
        // Kept at once: a game closed before the next save must not ask again.
        SaveGameData();
    }
}

void GameManager::TutorialCompleted() {
    isTutorialActive = false;
}

void GameManager::GenerateNextLevelBlock() {
    if (_levelGenerator) _levelGenerator->GenerateBlock();
    DisableUnderwaterEffect();
}

void GameManager::GenerateNextPortal() {
    if (_portalGenerator) _portalGenerator->GeneratePortal();
    DisableUnderwaterEffect();
}

void GameManager::GenerateNextGaterunBack() {
    if (_gaterunBackGenerator) _gaterunBackGenerator->GenerateBack();
}

namespace {
void LogReport(bool ok) {
    engine::Log::Write(ok ? "Reported score successfully" : "Failed to report score");
}
}  // namespace

void GameManager::ReportScoreToLeaderboards() {
    if (!gameService) return;
    const bool endless = isPlayingEndless;
    gameService->ReportScore(CurrentScore, endless ? highscoreLeaderboardId : gateRunLeaderboardId,
                             [this, endless](bool ok) {
                                 LogReport(ok);
                                 if (ok) RefreshBestScore(endless);
                             });
    for (const Badge& b : Badges)
        if (b.Type == BadgeType::TOTALTURTLES) {
            gameService->ReportScore(b.Current, turtlesLeaderboardId, LogReport);
            break;
        }
}

void GameManager::Update() {
    // The game service's and the share sheet's answers are delivered here, on the main loop.
    if (gameService) gameService->DeliverAnswers();
    if (shareSheet) shareSheet->DeliverAnswers();
}

GameManager::~GameManager() {
    if (saveWriter) saveWriter->Flush();
}

void GameManager::OnDestroy() {
    // Answers still on their way would call into a scene that is gone.
    if (gameService) gameService->DropAnswers();
    if (shareSheet) shareSheet->DropAnswers();
}

std::string GameManager::ScoreShareText(int32_t score) {
    return "I just scored " + std::to_string(score) + " points in Nerivo! Can you beat me? #nerivo";
}

GameManager::ScreenArea GameManager::ScoreShareArea(int screenWidth, int screenHeight) {
    return {0, screenHeight / 5 * 3, screenWidth, screenHeight / 3};
}

engine::Routine GameManager::TakeGameOverScreenshotAndShare() {
    co_await engine::EndOfFrame{};
    const engine::Vec2 size = scene().ScreenSize();
    SharePicture(ScoreShareArea(static_cast<int>(size.x), static_cast<int>(size.y)),
                 kScoreShareSubject, ScoreShareText(CurrentScore), false);
}

engine::Routine GameManager::TakeScreenshotAndShare() {
    co_await engine::EndOfFrame{};
    const engine::Vec2 size = scene().ScreenSize();
    SharePicture({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}, kBadgesShareSubject,
                 kBadgesShareText, true);
}

bool GameManager::SharePicture(const ScreenArea& area, const std::string& subject,
                               const std::string& text, bool logPath) {
    if (!shareSheet) return false;
    engine::Image picture;
    if (!engine::Screenshot::Capture(area.x, area.y, area.width, area.height, picture)) {
        engine::Log::Write("[GameManager]: Nothing to share: the screen could not be read.");
        return false;
    }
    std::vector<uint8_t> png;
    if (!engine::Screenshot::EncodePng(picture, png)) {
        engine::Log::Write("[GameManager]: Nothing to share: the picture could not be encoded.");
        return false;
    }
    picture = {};  // the pixels are not needed any more
    const std::string folder = engine::Paths::CachePath();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + kShareFileName;
    if (auto failure = SafeFile::Replace(path, png)) {
        engine::Log::Write("[GameManager]: Nothing to share: " + *failure);
        return false;
    }
    if (logPath) engine::Log::Write(path);
    shareSheet->Show({{path}, subject, text},
                     [](const std::string& result, const std::string& app) {
                         engine::Log::Write("Share result: " + result + ", selected app: " + app);
                     });
    return true;
}

void GameManager::SignInCompleted(bool success) {
    if (success && gameService) {
        const LocalUser& u = gameService->User();
        engine::Log::Write("Username: " + u.userName + "\nUser ID: " + u.id +
                           "\nIsUnderage: " + (u.underage ? "True" : "False"));
        auto make = [this](const std::string& id) {
            auto board = gameService->CreateLeaderboard();
            board->id = id;
            return board;
        };
        highscoreLeaderboard = make(highscoreLeaderboardId);
        turtlesLeaderboard = make(turtlesLeaderboardId);
        gateRunLeaderboard = make(gateRunLeaderboardId);
        challengeLevelLeaderboard = make(challengeLevelLeaderboardId);
        GetPlayerChallengeLevelScore();
        RefreshBestScore(true);
        RefreshBestScore(false);
    } else if (UI()) {
        UI()->ShowNotificationDialog(kSignInFailed);
    }
    if (auto* cm = ChallengeManager::Instance()) cm->ProcessLoadedGameData();
}

void GameManager::RefreshBestScore(bool endless) {
    if (!gameService || !gameService->Authenticated()) return;
    // A run being played reads no best (it took its own when it began): the read waits until
    // the run stops, so that a late answer to the last run's report makes no work in its frames.
    if (_currentGameState == GameState::RUNNING) {
        bestRefreshDue_[endless ? 0 : 1] = true;
        return;
    }
    auto board = gameService->CreateLeaderboard();
    board->id = endless ? highscoreLeaderboardId : gateRunLeaderboardId;
    board->range = {1, 1};
    gameService->LoadScores(board, [this, board, endless](bool ok) {
        if (!ok) return;
        serviceBest_[endless ? 0 : 1] =
            board->localUserScore ? board->localUserScore->value : int64_t{0};
    });
}

void GameManager::ReportChallengeLevelLeaderboardScore() {
    auto* cm = ChallengeManager::Instance();
    if (!gameService || !cm) return;
    gameService->ReportScore(cm->currentChallengeLevel, challengeLevelLeaderboardId, LogReport);
}

void GameManager::GetPlayerChallengeLevelScore() {
    if (!gameService || !challengeLevelLeaderboard) return;
    std::shared_ptr<Leaderboard> board = challengeLevelLeaderboard;
    board->timeScope = TimeScope::AllTime;
    board->userScope = UserScope::Global;
    // Whatever the outcome, the local user's entry decides: a level kept by the service
    // comes back after the progress file was lost.
    gameService->LoadScores(board, [board](bool) {
        auto* cm = ChallengeManager::Instance();
        if (!cm || !board->localUserScore) return;
        const int64_t kept = board->localUserScore->value;
        if (kept > cm->currentChallengeLevel)
            cm->currentChallengeLevel =
                static_cast<int32_t>(std::min<int64_t>(kept, std::numeric_limits<int32_t>::max()));
    });
}

void GameManager::ShowNoTodayScores() {
    if (UI()) UI()->ShowGateRunScores({}, std::nullopt, {});
}

void GameManager::DisplayTopTodayScores(bool btnClick) {
    if (UI()) UI()->ShowGateRunScoresLoadingScreen(btnClick);
    if (!gameService || !gateRunLeaderboard) {
        // No boards to ask: the panel hears a frame later that there are no scores today, so
        // it never stays in its loading look.
        Invoke("ShowNoTodayScores", 0.f);
        return;
    }
    std::shared_ptr<Leaderboard> board = gateRunLeaderboard;
    board->timeScope = TimeScope::Today;
    board->userScope = UserScope::Global;
    board->range = {1, kTodayScoresShown};
    std::weak_ptr<GameService> service = gameService;
    gameService->LoadScores(board, [this, board, service](bool ok) {
        // A failed load shows the empty look rather than leaving the panel loading for ever.
        auto gs = service.lock();
        if (!ok || !gs) {
            if (UI()) UI()->ShowGateRunScores({}, std::nullopt, {});
            return;
        }
        std::vector<LeaderboardScore> scores = board->scores;
        std::vector<std::string> ids;
        ids.reserve(scores.size());
        for (const LeaderboardScore& s : scores) ids.push_back(s.userId);
        gs->LoadUsers(ids, [this, scores, ids](const std::vector<UserProfile>& profiles) {
            // A profile names a score only where it stands at the place of that score's id.
            // The names stay aligned with the scores: a place without its profile keeps an
            // empty name rather than taking the next profile's, which would put one player's
            // name against another's score.
            std::vector<std::string> names(scores.size());
            for (size_t i = 0; i < profiles.size() && i < ids.size(); ++i)
                if (profiles[i].id == ids[i]) names[i] = profiles[i].userName;
            ShowTodayScores(scores, GetPlayerTodayScore(), names);
        });
    });
}

void GameManager::ShowTodayScores(const std::vector<LeaderboardScore>& scores,
                                  const std::optional<LeaderboardScore>& playerScore,
                                  const std::vector<std::string>& userNames) {
    lastTodayScores = TodayScores{scores, playerScore, userNames};
    if (UI()) UI()->ShowGateRunScores(scores, playerScore, userNames);
}

std::optional<LeaderboardScore> GameManager::GetPlayerTodayScore() {
    if (!gateRunLeaderboard) return std::nullopt;
    gateRunLeaderboard->timeScope = TimeScope::Today;
    gateRunLeaderboard->userScope = UserScope::Global;
    return gateRunLeaderboard->localUserScore;
}

void GameManager::OpenLeaderboard() {
    if (gameService)
        gameService->ShowLeaderboardUI();
    else if (UI())
        UI()->OpenLeaderboardScreen();  // it tells that there are no leaderboards
}

void GameManager::RequestStoreReview() {
    engine::Log::Write("[GameManager]: Requesting store review.");
}

void GameManager::EnableUnderwaterEffect() {
    if (!underwaterShader || !underwaterShader->IsSupported() || !isAbleToRunSmoothly) return;
    SetUnderwaterEffect(true);
}

void GameManager::DisableUnderwaterEffect() {
    if (!underwaterShader || !underwaterShader->IsSupported() || !isAbleToRunSmoothly) return;
    SetUnderwaterEffect(false);
}

void GameManager::CheckUnderwaterEffect() {
    if (!underwaterShader || underwaterShader->IsSupported()) return;
    engine::Log::Write("[GameManager]: The underwater shader does not build here: it is off.");
    SetUnderwaterEffect(false);
}

void GameManager::SetUnderwaterEffect(bool on) {
    if (underwaterShader->Enabled() == on) return;
    underwaterShader->SetEnabled(on);
    // The gradient runs the other way under the effect, which turns the picture over.
    if (gradient) {
        gradient->SetInvertDirection(on);
        gradient->RequestRefresh();
    }
}

void GameManager::GetScreenSize() {
    engine::Camera* cam = scene().MainCamera();
    if (!cam) return;
    engine::Vec2 px = scene().ScreenSize();
    engine::Vec3 o = cam->ScreenToWorldPoint({0, 0, 0});
    engine::Vec3 w = cam->ScreenToWorldPoint({px.x, 0, 0});
    engine::Vec3 h = cam->ScreenToWorldPoint({0, px.y, 0});
    screenSize.x = engine::Vec3::Distance(o, w) / 2.f;
    screenSize.y = engine::Vec3::Distance(o, h) / 2.f;
}

void GameManager::PlayerExplode() {
    if (_player) _player->Explode();
}

void GameManager::ResetPlayerParticleColor() {
    if (_player) _player->ResetParticleColor();
}

void GameManager::PlayPlayerDashParticles() {
    if (_player) _player->PlayDashParticles();
}

void GameManager::PlayPlayerIdleParticles() {
    if (_player) _player->PlayIdleParticles();
}

void GameManager::ScoreIncrement(int diff) {
    // Totals stop at their limits: a file may hold any value, and a sum past the top would be
    // undefined and wrap to a negative total.
    CurrentScore = nerivo::AddClamped(CurrentScore, diff);
    TotalScore = nerivo::AddClamped64(TotalScore, diff);
    if (isPlayingEndless) {
        if (CurrentScore % 10 == 0 && !SuperEasyMode && GameDifficulty + 1 <= _maxDifficulty)
            ++GameDifficulty;
    } else {
        ++scoreIncrementCount;
        if (scoreIncrementCount % 10 == 0) ++GameDifficulty;
    }
    const bool e = isPlayingEndless;
    using CT = ChallengeType;
    Progress(CT::SCORE_TOTAL, diff);
    Progress(CT::SCORE_ONERUN, diff);
    Progress(e ? CT::SCORE_TOTAL_ENDLESS : CT::SCORE_TOTAL_GATERUN, diff);
    Progress(e ? CT::SCORE_ONERUN_ENDLESS : CT::SCORE_ONERUN_GATERUN, diff);
    Progress(CT::GAME_DIE_SPECIFIC, diff);
    Progress(e ? CT::GAME_DIE_SPECIFIC_ENDLESS : CT::GAME_DIE_SPECIFIC_GATERUN, diff);
    Progress(CT::GAME_REVIVE_SPECIFIC, diff);
    Progress(e ? CT::GAME_REVIVE_SPECIFIC_ENDLESS : CT::GAME_REVIVE_SPECIFIC_GATERUN, diff);
    BadgeUp(BadgeType::TOTALSCORE, diff);
}

void GameManager::IncreaseDifficulty() {
    if (isPlayingEndless) {
        if (!SuperEasyMode && GameDifficulty + 1 <= _maxDifficulty) ++GameDifficulty;
    } else {
        ++GameDifficulty;
    }
}

void GameManager::CurrentTurtlesIncrement() {
    ++CurrentTurtles;
}

void GameManager::ChangeCharacter(GameCharacter c, bool freeTry) {
    PreviousCharacter = CurrentCharacter;
    CurrentCharacter = c;
    auto i = static_cast<int32_t>(c);
    if (i >= 0 && i < 3) DashPower = kDashPower[i];
    if (_player) _player->SetCharacterParticles(_player->CurrentPlayerState());
    if (_bottomCollider) {
        if (c == GameCharacter::BOUNCY)
            _bottomCollider->SetBottomColliderToBounce();
        else
            _bottomCollider->SetBottomColliderToDeath();
    }
    characterTry = freeTry;
}

void GameManager::ChangeToPreviousCharacter() {
    ChangeCharacter(PreviousCharacter, false);
}

std::string GameManager::BuildVersionText() const {
    return _buildVersion;
}

namespace {
// Room for a challenge's sentence in a saved record: the longest of the game fits. And the
// challenges a record's lists may hold: a whole batch (all the templates) and the rows.
constexpr size_t kSentenceRoom = 96;
constexpr size_t kChallengesRoom = 64;
constexpr size_t kBadgesRoom = 32;

// Copies `from` over `to` element by element. Elements `to` no longer needs go to `spare` with
// their sentences' storage and come back from there when a list grows, so that copying a list
// of challenges that changed allocates nothing once the storage has grown to the lists seen.
void CopyChallenges(std::vector<Challenge>& to, const std::vector<Challenge>& from,
                    std::vector<Challenge>& spare) {
    while (to.size() > from.size()) {
        spare.push_back(std::move(to.back()));
        to.pop_back();
    }
    while (to.size() < from.size()) {
        if (spare.empty()) {
            to.emplace_back().Description.reserve(kSentenceRoom);
        } else {
            to.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
    for (size_t i = 0; i < from.size(); ++i) to[i] = from[i];
}

SaveFiles Files() {
    return SaveFiles(engine::Paths::PersistentDataPath());
}

nrbf::DateTime Today() {
    engine::LocalDateTime now = engine::WallClock::Now();
    return nrbf::DateTime::FromDate({now.year, now.month, now.day}).value_or(nrbf::DateTime{});
}
}  // namespace

void GameManager::LoadGameData() {
    saveWriter->Flush();  // a load reads what the last save wrote
    // The save buffers' challenges, made now with room for their sentences, so that the lists
    // growing in play (a new batch) take them instead of allocating: both buffers' worth.
    if (spareChallenges_.empty()) {
        spareChallenges_.reserve(4 * kChallengesRoom);  // what the lists give back fits too
        spareChallenges_.resize(2 * kChallengesRoom);
        for (Challenge& c : spareChallenges_) c.Description.reserve(kSentenceRoom);
        // And the buffers' lists their room.
        progressRecord_.Prepare(engine::Paths::PersistentDataPath(), [](GameData& d) {
            d.Badges.reserve(kBadgesRoom);
            ChallengeData& c = d.Challenges ? *d.Challenges : d.Challenges.emplace();
            c.ActiveChallenges.reserve(kChallengesRoom);
            c.CurrentBatch.reserve(kChallengesRoom);
        });
    }
    SaveFiles::Loaded<GameData> loaded = Files().LoadGameData();
    if (loaded.status == SaveFiles::Status::Loaded) {
        GameData& d = loaded.record;
        ChangeCharacter(GameCharacter::NORMAL, false);  // the stored character is not used
        Badges = d.Badges;
        TotalScore = d.TotalScore;
        TotalDaysPlayed = d.TotalDaysPlayed;
        LastTimePlayed = d.LastTimePlayed;
        isTutorialActive = false;
        LastTimeSkipChallengeVideoWatched = d.LastTimeSkipChallengeVideoWatched;
        isGateRunTutorialActive = d.IsGateRunTutorialActive;
        if (auto* cm = CustomizationManager::Instance()) {
            cm->CurrentPlayerColorId = d.CurrentPlayerColorId;
            cm->CurrentPlayerTrailId = d.CurrentPlayerTrailId;
            cm->CurrentBackgroundColorId = d.CurrentBackColorId;
        }
        SavedBuildVersion = d.BuildVersion;
        CustomizationNewsInVersion = d.CustomizationNewsInVersion;
        ShopNewsInVersion = d.ShopNewsInVersion;
        if (d.Challenges)
            if (auto* cm = ChallengeManager::Instance()) {
                cm->currentChallengeLevel = d.Challenges->CurrentLevel;
                cm->currentLevelProgress = d.Challenges->CurrentProgress;
                cm->activeChallenges = d.Challenges->ActiveChallenges;
                cm->challengeBatch = d.Challenges->CurrentBatch;
            }
        SetNewsAlertForCurrentVersion();
        engine::Log::Write("GameData loaded.");
        return;
    }
    // No file (or a damaged one, already moved aside, or one that cannot be read and is kept):
    // a first start.
    progressFileUnreadable = loaded.status == SaveFiles::Status::Unreadable;
    isTutorialActive = true;
    isGateRunTutorialActive = true;
    AnyNewsInCustomizations = true;
    AnyNewsInShop = true;
    ChangeCharacter(GameCharacter::NORMAL, false);
    if (auto* bm = BadgesManager::Instance()) Badges = bm->CreateEmptyBadges();
}

GameData GameManager::MakeGameData() const {
    GameData d;
    FillGameData(d);
    return d;
}

void GameManager::FillGameData(GameData& d) const {
    d.Badges = Badges;
    d.CurrentCharacter = characterTry ? PreviousCharacter : CurrentCharacter;
    d.TotalScore = TotalScore;
    d.LastTimePlayed = LastTimePlayed;
    d.TotalDaysPlayed = TotalDaysPlayed;
    d.IsGateRunTutorialActive = isGateRunTutorialActive;
    if (auto* cm = ChallengeManager::Instance()) {
        // Member by member, so that the lists and their sentences reuse the storage of `d`.
        ChallengeData& c = d.Challenges ? *d.Challenges : d.Challenges.emplace();
        c.CurrentLevel = cm->currentChallengeLevel;
        c.CurrentProgress = cm->currentLevelProgress;
        CopyChallenges(c.ActiveChallenges, cm->activeChallenges, spareChallenges_);
        CopyChallenges(c.CurrentBatch, cm->challengeBatch, spareChallenges_);
    } else {
        d.Challenges.reset();
    }
    if (auto* cm = CustomizationManager::Instance()) {
        d.CurrentPlayerColorId = cm->CurrentPlayerColorId;
        d.CurrentPlayerTrailId = cm->CurrentPlayerTrailId;
        d.CurrentBackColorId = cm->CurrentBackgroundColorId;
    }
    d.CustomizationNewsInVersion = CustomizationNewsInVersion;
    d.ShopNewsInVersion = ShopNewsInVersion;
    d.BuildVersion = SavedBuildVersion;
    d.LastTimeSkipChallengeVideoWatched = LastTimeSkipChallengeVideoWatched;
}

void GameManager::SaveGameData() {
    // This session began without the player's progress: saving would replace it.
    if (progressFileUnreadable) return;
    // The record is taken now, into storage kept from the last saves; the disk work may happen
    // on the writer's thread, which takes the newest record when it comes to write.
    progressRecord_.Put(engine::Paths::PersistentDataPath(),
                        [this](GameData& d) { FillGameData(d); });
    saveWriter->Submit(kProgressSlot, [this] {
        progressRecord_.Take([](const std::string& folder, const GameData& d) {
            SaveFiles(folder).SaveGameData(d);
        });
    });
}

void GameManager::LoadGameOptions() {
    saveWriter->Flush();
    SaveFiles::Loaded<GameOptions> loaded = Files().LoadGameOptions();
    if (loaded.status == SaveFiles::Status::Loaded) {
        isDragInverted = loaded.record.DragInverted;
        showTouch = loaded.record.ShowTouchPoint;
        frameRate =
            loaded.record.FrameRate != 0 ? loaded.record.FrameRate : engine::Display::RefreshRate();
        engine::Log::Write("GameOptions loaded.");
    } else {
        optionsFileUnreadable = loaded.status == SaveFiles::Status::Unreadable;
        isDragInverted = true;
        showTouch = true;
        frameRate = engine::Display::RefreshRate();
    }
    engine::Display::SetTargetFrameRate(frameRate);
}

void GameManager::SaveGameOptions() {
    GameOptions o;
    o.DragInverted = isDragInverted;
    o.ShowTouchPoint = showTouch;
    o.FrameRate = frameRate;
    if (optionsFileUnreadable) return;  // the player's options are in the file that is kept
    optionsRecord_.Put(engine::Paths::PersistentDataPath(), [&o](GameOptions& r) { r = o; });
    saveWriter->Submit(kOptionsSlot, [this] {
        optionsRecord_.Take([](const std::string& folder, const GameOptions& r) {
            SaveFiles(folder).SaveGameOptions(r);
        });
    });
}

void GameManager::SetCurrentFrameRate(int fps) {
    frameRate = fps;
    engine::Display::SetTargetFrameRate(fps);
}

engine::Routine GameManager::IncreaseTimePlayed(float delay, float interval) {
    co_await engine::WaitRealSeconds{delay};
    for (;;) {
        BadgeUp(BadgeType::TIMEPLAYED, 1);
        for (const Badge& b : Badges)
            if (b.Type == BadgeType::TIMEPLAYED && b.Current >= 10) SuperEasyMode = false;
        SaveGameData();
        co_await engine::WaitRealSeconds{interval};
    }
}

void GameManager::CheckLastTimePlayed() {
    // Whole local dates are compared: a start on any later date counts one day. A start on an
    // earlier date (the clock was set back) counts none and keeps the stored date.
    nrbf::DateTime today = Today();
    if (today.Date() > LastTimePlayed.Date()) {
        BadgeUp(BadgeType::TOTALDAYS, 1);
        TotalDaysPlayed = nerivo::AddClamped(TotalDaysPlayed, 1);
        LastTimePlayed = today;
        SaveGameData();
    }
    shouldDisplayGateRunResults = true;
    canVideoSkipChallenge = today.Date() > LastTimeSkipChallengeVideoWatched.Date();
}

void GameManager::SkipChallengeVideoUsed() {
    canVideoSkipChallenge = false;
    LastTimeSkipChallengeVideoWatched = Today();
}

void GameManager::SetNewsAlertForCurrentVersion() {
    const std::string v = BuildVersionText();
    auto apply = [&](std::optional<std::string>& stored, bool& alert) {
        if (!stored) {
            stored = v;
            if (v == "v1.3") alert = true;
        } else if (v == "v1.X") {
            if (*stored == "v1.3") alert = true;
        }
    };
    apply(ShopNewsInVersion, AnyNewsInShop);
    apply(CustomizationNewsInVersion, AnyNewsInCustomizations);
}

void GameManager::ClearCustomizationNewsAlertBadge() {
    AnyNewsInCustomizations = false;
    CustomizationNewsInVersion = BuildVersionText();
}

void GameManager::ClearShopNewsAlertBadge() {
    AnyNewsInShop = false;
    ShopNewsInVersion = BuildVersionText();
}

void GameManager::DeleteGameData() {
    engine::Log::Write("[MainMenu]: Delete game data.");
    saveWriter->Flush();  // a save still waiting would bring the file back
    Files().DeleteGameData();
}
