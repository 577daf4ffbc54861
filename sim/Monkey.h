#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace nerivo {

// A seeded monkey: random presses, drags, moves, releases, taps on every live control (found
// and hit-tested as `click NAME` is), focus lost and regained, the back button and waits, all
// through the game's own input, for any number of events. After each chunk of events it plays
// as a player who wants to go on (answers what is asked, closes panels, continues, starts,
// casts) and checks that the game reaches a main menu or a run within a bounded time, and that
// the save files in the data folder read back as their records. It draws from its own
// generator, so the same seed sends the same events to the same game.
class Monkey {
public:
    static constexpr int kEventsPerChunk = 1000;
    // Simulated seconds a player gets to go on after a chunk.
    static constexpr double kGoOnSeconds = 40;

    Monkey(uint64_t seed, long long events);
    // Feeds this frame's input (called before each frame). False with a one-line error when
    // the game did not go on after a chunk or a save file does not read back.
    bool Drive(engine::Scene& scene, std::string& error);
    bool Done() const { return phase_ == Phase::Done; }
    long long EventsSent() const { return sent_; }
    int ChunksChecked() const { return chunks_; }

    // A main menu from which a run can start, or a run that can be paused, with no question or
    // message up.
    static bool Playable(engine::Scene& scene);
    // The names of the objects under `root` with a control that takes input now.
    static void LiveControls(engine::GameObject& root, std::vector<std::string>& out);
    // The controls a player taps to go on, the panels in the way first.
    static const std::vector<const char*>& GoOnControls();
    // True when the save files in `folder` that are there read back as their records and no
    // temporary or moved-aside file is left beside them; else false with what is wrong.
    static bool SavesReadBack(const std::string& folder, std::string& problem);

private:
    enum class Phase { Events, Dragging, GoingOn, Done };

    uint64_t Next();
    float Uniform(float lo, float hi);
    engine::Vec2 RandomPoint(const engine::Scene& scene);
    void SendEvent(engine::Scene& scene);
    // Frames to the next event: often none or one, now and then a longer wait.
    int Gap();
    bool GoOn(engine::Scene& scene, std::string& error);
    // A tap at `point`: down now, up at the start of the next frame.
    void Tap(engine::Scene& scene, engine::Vec2 point);
    void Note(const std::string& what);

    uint64_t state_;
    long long events_, sent_ = 0;
    int chunks_ = 0, sentInChunk_ = 0;
    Phase phase_ = Phase::Events;
    int wait_ = 0;
    bool tapHeld_ = false;
    engine::Vec2 tapPoint_{};
    int focusBackIn_ = 0;  // frames until the lost focus comes back; 0: focused
    engine::Vec2 dragFrom_{}, dragTo_{};
    int dragFrame_ = 0, dragFrames_ = 0;
    int goOnFrame_ = 0;
    std::string recent_;  // the chunk's last events, for the error
    std::string trail_;   // what the player did to go on
    std::vector<std::string> live_;
};

}  // namespace nerivo
