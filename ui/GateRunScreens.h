#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class UIManager;

// Builds what is shown before a gate run, over the tutorial hint: the help and results
// buttons, the help panel that explains the mode and today's scores panel.
class GateRunScreens {
public:
    // The help panel's lines.
    static constexpr const char* kHelpTitle = "G A T E  R U N";
    static constexpr const char* kHelpText =
        "Dash through the gates as you climb.\n\n"
        "You have one dash for each gate: passing a gate gives it back.\n\n"
        "Pass several gates in one dash for a combo: the second scores 2, the third 3, and so "
        "on.\n\n"
        "Gates lean, slide and turn higher up. Let one slip out of view and the run is over.";
    static constexpr const char* kScoresTitle = "T O D A Y ' S  B E S T";
    static constexpr const char* kNoScores = "No gate run scores yet today. Be the first!";
    static constexpr const char* kLoading = "Loading today's scores...";

    static void Build(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
};
