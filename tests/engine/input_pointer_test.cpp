// The primary pointer: pressed / held / released this frame, including a tap that goes down
// and up inside one frame, and the hook through which the UI answers "over a control".
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Probe;

// What a component sees during one frame.
struct Flags {
    // Down and up mark events of the current frame and held is the state after them, so all three
    // can be true together.
    bool down, held, up;
    bool operator==(const Flags&) const = default;
};
// Lets a failed comparison print the flags by name.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

TEST(InputPointer, FlagsSeenByComponentsFrameByFrame) {
    enum Ev { Down, Move, Up };
    struct Case {
        const char* what;
        std::vector<std::vector<Ev>> frames;  // events fed before each frame
        // Holds one entry per entry of frames; the loop below indexes both with the same number.
        std::vector<Flags> seen;
    };
    // A tap inside one frame reports down and up but not held, since the pointer is up again when
    // the component looks. With release then press, the same two flags come with held set. A
    // repeated press raises no second down, and a release without a press raises no up.
    const Case cases[] = {
        {"press, hold, release",
         {{Down}, {}, {Move}, {Up}, {}},
         {{true, true, false},
          {false, true, false},
          {false, true, false},
          {false, false, true},
          {false, false, false}}},
        {"press and release in one frame",
         {{Down, Up}, {}},
         {{true, false, true}, {false, false, false}}},
        {"release, press in one frame",
         {{Down}, {Up, Down}, {}},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"second press without release is the same touch",
         {{Down}, {Down}, {Up}},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
        {"release without press", {{Up}, {Move}}, {{false, false, false}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        Flags now{};
        auto& p = s.CreateObject("O").AddComponent<Probe>(nullptr, "O");
        // The flags are read during the frame's update, as a component would read them, and copied
        // out for the check after the frame.
        p.onUpdate = [&now](Probe& self) {
            Input& in = self.scene().input();
            now = {in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()};
        };
        // A frame without events or elapsed time goes first, so the checked frames do not include
        // the object's first one.
        s.Frame(0);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            float x = 10.f * float(f + 1);
            for (Ev e : c.frames[f]) {
                // Events are fed in their listed order before the frame runs, which is what tells
                // Down, Up from Up, Down.
                if (e == Down) s.input().FeedDown({x, 20});
                if (e == Move) s.input().FeedMove({x, 30});
                if (e == Up) s.input().FeedUp({x, 40});
            }
            s.Frame(1.f / 60.f);
            EXPECT_EQ(now, c.seen[f]) << "frame " << f;
        }
    }
}

TEST(InputPointer, PositionsAndPressPosition) {
    Input in;
    in.FeedDown({100, 200});
    in.FeedMove({110, 190});
    EXPECT_EQ(in.PointerPosition(), (Vec2{110, 190}));
    // The press position stays where the pointer went down, while the pointer position follows the
    // move.
    EXPECT_EQ(in.PressPosition(), (Vec2{100, 200}));
    in.FeedUp({120, 180});
    EXPECT_EQ(in.PointerPosition(), (Vec2{120, 180}));
    // There is no scene here to run frames, so the test ends the frame itself.
    in.EndFrame();
    in.FeedMove({1, 2});  // hovering moves the pointer too (the mouse)
    EXPECT_EQ(in.PointerPosition(), (Vec2{1, 2}));
    // Moving after the release must not count as holding.
    EXPECT_FALSE(in.GetPointer());
}

TEST(InputPointer, OverControlIsAnsweredByTheUiHook) {
    Input in;
    EXPECT_FALSE(in.IsPointerOverControl());  // no UI yet
    // The hook is handed the pointer's current position and its answer is passed on: y 950 is over
    // the pretend control, y 100 is not.
    in.SetOverControlQuery([](Vec2 p) { return p.y > 900; });
    in.FeedMove({10, 950});
    EXPECT_TRUE(in.IsPointerOverControl());
    in.FeedMove({10, 100});
    EXPECT_FALSE(in.IsPointerOverControl());
}

}  // namespace
