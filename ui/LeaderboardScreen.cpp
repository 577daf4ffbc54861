/*
 * Fills a fixed set of lines with scores from the game service. Opening the screen or choosing a
 * tab marks the tabs and calls Load, which takes a new request number, asks for the scores, then
 * for the players' profiles, and passes both to ShowScores. Each callback compares its number with
 * request_, so an answer to an older choice changes nothing. ShowLook switches between the status
 * text and the list.
 */
#include "ui/LeaderboardScreen.h"

#include <map>
#include <memory>

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIPictures.h"

void LeaderboardScreen::Open() {
    gameObject().SetActive(true);
    MarkTabs();
    Load();
}

bool LeaderboardScreen::HandleBack() {
    if (!gameObject().ActiveSelf()) return false;
    // A load under way is not cancelled; its answer may still fill the hidden lines, and the next
    // Open loads again.
    gameObject().SetActive(false);
    return true;
}

void LeaderboardScreen::SelectBoard(int board) {
    if (board < 0 || board >= kBoards) return;
    board_ = board;
    MarkTabs();
    // Choosing the current tab again is not skipped, so it reloads the list.
    Load();
}

void LeaderboardScreen::SelectScope(TimeScope scope) {
    scope_ = scope;
    MarkTabs();
    Load();
}

std::string LeaderboardScreen::BoardId(int board) const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return {};
    switch (board) {
        case 0:
            return gm->highscoreLeaderboardId;
        case 1:
            return gm->turtlesLeaderboardId;
        case 2:
            return gm->gateRunLeaderboardId;
        // Stands for board 3, since SelectBoard keeps board_ within 0 to 3.
        default:
            return gm->challengeLevelLeaderboardId;
    }
}

void LeaderboardScreen::MarkTabs() {
    for (int i = 0; i < kBoards; ++i)
        if (auto* face = tabFaces[static_cast<size_t>(i)])
            face->sprite = i == board_ ? UIPictures::kButtonSelected : UIPictures::kButtonSecondary;
    if (todayFace)
        todayFace->sprite =
            scope_ == TimeScope::Today ? UIPictures::kButtonSelected : UIPictures::kButtonSecondary;
    if (allTimeFace)
        allTimeFace->sprite = scope_ == TimeScope::AllTime ? UIPictures::kButtonSelected
                                                           : UIPictures::kButtonSecondary;
}

void LeaderboardScreen::Load() {
    // Raised before the service is checked, so a late answer to an earlier request cannot replace
    // the unavailable message.
    const int request = ++request_;
    GameManager* gm = GameManager::Instance();
    std::shared_ptr<GameService> service = gm ? gm->gameService : nullptr;
    if (!service || !service->Authenticated()) {
        ShowLook(Look::Unavailable);
        return;
    }
    ShowLook(Look::Loading);
    auto board = service->CreateLeaderboard();
    board->id = BoardId(board_);
    board->timeScope = scope_;
    board->userScope = UserScope::Global;
    board->range = {1, kRows};
    // Held weakly so that a waiting callback does not keep the service alive.
    std::weak_ptr<GameService> weak = service;
    service->LoadScores(board, [this, request, board, weak](bool ok) {
        auto gs = weak.lock();
        if (request != request_ || !gs) return;  // another tab was chosen meanwhile
        if (!ok) {
            ShowLook(Look::Failed);
            return;
        }
        std::vector<std::string> ids;
        for (const LeaderboardScore& s : board->scores) ids.push_back(s.userId);
        // The player may rank below the requested range, so their id is added too. It can repeat
        // one from the list; the map in ShowScores merges the two.
        if (board->localUserScore) ids.push_back(board->localUserScore->userId);
        const std::string myId = gs->User().id;
        gs->LoadUsers(ids, [this, request, board, myId](const std::vector<UserProfile>& p) {
            // Checked a second time because a tab can be chosen between the two answers.
            if (request != request_) return;
            ShowScores(board->scores, board->localUserScore, p, myId);
        });
    });
}

// Hides the lines for every look but Scores, where ShowScores decides line by line which are
// shown.
void LeaderboardScreen::ShowLook(Look look) {
    look_ = look;
    if (look != Look::Scores) {
        for (Row& r : rows)
            if (r.root) r.root->SetActive(false);
        if (own.root) own.root->SetActive(false);
    }
    if (!status) return;
    switch (look) {
        case Look::Loading:
            status->text = kLoadingText;
            break;
        case Look::Empty:
            status->text = kEmptyText;
            break;
        case Look::Unavailable:
            status->text = kUnavailableText;
            break;
        case Look::Failed:
            status->text = kFailedText;
            break;
        case Look::Scores:
            status->text.clear();
            break;
    }
    status->gameObject().SetActive(look != Look::Scores);
}

void LeaderboardScreen::ShowScores(const std::vector<LeaderboardScore>& scores,
                                   const std::optional<LeaderboardScore>& mine,
                                   const std::vector<UserProfile>& profiles,
                                   const std::string& myId) {
    // With an empty list the player's own line stays hidden too, even if the service sent their
    // score.
    if (scores.empty()) {
        ShowLook(Look::Empty);
        return;
    }
    ShowLook(Look::Scores);
    // Names by id: the service may answer in any order and leave players out.
    std::map<std::string, std::string> names;
    for (const UserProfile& p : profiles) names[p.id] = p.userName;
    auto nameOf = [&](const std::string& id) {
        auto it = names.find(id);
        // An empty user name counts as a missing one.
        return it != names.end() && !it->second.empty() ? it->second : std::string("Player");
    };
    auto fill = [&](Row& row, const LeaderboardScore& s, bool me) {
        if (!row.root) return;
        if (row.rank) row.rank->text = std::to_string(s.rank) + ".";
        if (row.name) row.name->text = me ? nameOf(s.userId) + " (you)" : nameOf(s.userId);
        if (row.value) row.value->text = s.formattedValue;
        row.root->SetActive(true);
    };
    bool listed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i < scores.size()) {
            // Without the first test, an empty id would match a score that has no user id.
            const bool me = !myId.empty() && scores[i].userId == myId;
            listed = listed || me;
            fill(rows[i], scores[i], me);
        } else if (rows[i].root) {
            rows[i].root->SetActive(false);
        }
    }
    // listed covers only the lines on screen, so a player beyond them still gets the separate
    // line.
    if (mine && !listed)
        fill(own, *mine, true);
    else if (own.root)
        own.root->SetActive(false);
}
