#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/References.h"
#include "services/GameService.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

// The game's own leaderboard screen: the four boards as tabs, today or all time, the first
// ten with their players' names and values, and the player's own rank below them when it is
// not among them. It loads through the game service each time a tab is chosen; an answer
// for a tab that is no longer chosen is dropped. Without a signed-in service it says so.
class LeaderboardScreen : public engine::Component {
public:
    NERIVO_COMPONENT(LeaderboardScreen)

    static constexpr int kBoards = 4;
    static constexpr int kRows = 10;
    // The tabs' titles, in the order of the boards (best score, turtles, gate run, level).
    static constexpr std::array<const char*, kBoards> kTabTitles = {"BEST", "TURTLES", "GATE RUN",
                                                                    "LEVEL"};
    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kEmptyText = "No scores yet. Play a run to be the first!";
    static constexpr const char* kUnavailableText =
        "Leaderboards are not available: the game service is not signed in.";
    static constexpr const char* kFailedText = "The scores could not be loaded. Try again later.";

    enum class Look { Loading, Scores, Empty, Unavailable, Failed };

    // Shows the screen at its current tab and loads it.
    void Open();
    // Picks a board (0 to 3) or a time scope and loads it.
    void SelectBoard(int board);
    void SelectScope(TimeScope scope);
    // The back button (Esc): closes the screen when it is open; false when it is not, so the
    // back goes to what lies below.
    bool HandleBack();
    int Board() const { return board_; }
    TimeScope Scope() const { return scope_; }
    Look CurrentLook() const { return look_; }

    // One line of the list: rank, name, value.
    struct Row {
        engine::GameObject* root = nullptr;
        engine::ui::Text* rank = nullptr;
        engine::ui::Text* name = nullptr;
        engine::ui::Text* value = nullptr;
        void VisitReferences(engine::ReferenceVisitor& v) { v.Each(root, rank, name, value); }
    };
    std::array<Row, kRows> rows{};
    Row own{};  // the player's own line below the list
    engine::ui::Text* status = nullptr;
    std::array<engine::ui::Image*, kBoards> tabFaces{};
    engine::ui::Image* todayFace = nullptr;
    engine::ui::Image* allTimeFace = nullptr;

    NERIVO_REFERENCES(rows, own, status, tabFaces, todayFace, allTimeFace)

private:
    void Load();
    void ShowLook(Look look);
    void ShowScores(const std::vector<LeaderboardScore>& scores,
                    const std::optional<LeaderboardScore>& mine,
                    const std::vector<UserProfile>& profiles, const std::string& myId);
    void MarkTabs();
    std::string BoardId(int board) const;

    int board_ = 0;
    TimeScope scope_ = TimeScope::AllTime;
    int request_ = 0;
    Look look_ = Look::Loading;
};

class UIManager;
namespace engine {
class Scene;
}

// Builds the leaderboard screen into the canvas (over the menus) and hands it to the hub.
class LeaderboardScreenBuilder {
public:
    static void Build(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
};
