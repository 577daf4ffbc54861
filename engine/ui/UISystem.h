#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Scene;
class GameObject;
class DrawList;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// The UI of one scene: its canvases, the primary pointer's events on them, the answer to
// "is the pointer over a control" for Input, where a finger would tap a control of a given
// name (the simulator's `click NAME`), and the
// drawing of the canvases in the renderer's screen pass. Made when the scene's first canvas
// is enabled; owned by the scene's frame hook, so it dies with the scene.
//
// Each frame, in the BeginFrame phase (before Start, physics and Update), every canvas is
// laid out for the screen and the pointer's press, moves and release of the frame become
// events, so game code knows in Update whether the pointer went down on a control.
class UISystem {
public:
    // Pointer movement (pixels) after which a press becomes a drag.
    static constexpr float kDragThreshold = 10;

    // The scene's system, made (and hooked into its frame) when there is none yet.
    static UISystem& For(Scene& scene);
    static UISystem* Find(const Scene& scene);

    // Where a finger would tap a control by name, and whether the tap would reach it.
    struct TapTarget {
        enum class Status { kReachable, kMissing, kOffScreen, kCovered };
        Status status = Status::kMissing;
        Vec2 point{};           // the control's centre in screen pixels
        std::string coveredBy;  // kCovered: the object a tap there reaches instead
        bool Reachable() const { return status == Status::kReachable; }
    };
    // The control (button, toggle, pointer-event widget) of that object name, or of a path
    // ending in it ("Shop/Close"), topmost among those that take input, and whether a tap at
    // its centre, laid out as of now, would reach it: nothing is drawn over it there that
    // catches the pointer, and the centre is on the screen. Nothing is pressed: a script
    // feeds the tap through Input like a finger (the simulator's `click NAME`).
    static TapTarget Locate(Scene& scene, std::string_view name);
    // The one-line script error for a target that cannot be tapped: "no control named NAME",
    // "NAME is covered by OTHER" or "NAME is off the screen".
    static std::string Refusal(const TapTarget& target, std::string_view name);

    explicit UISystem(Scene& scene);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    // A graphic went away: a press held on it is let go without events.
    void OnGraphicDisabled(const Graphic* g);

    // Lays out every enabled canvas for the current screen size.
    void UpdateLayout();
    // The topmost graphic catching the pointer at a screen point, or nullptr.
    Graphic* Raycast(Vec2 screen);
    // Whether a screen point is over a control (any graphic that catches the pointer).
    bool IsPointerOverControl(Vec2 screen);
    // See Locate.
    TapTarget LocateControl(std::string_view name);
    // Turns the frame's pointer input into events (the BeginFrame hook calls it).
    void ProcessPointer();
    // Draws every canvas (the renderer's screen pass calls it).
    void Draw(DrawList& list, Vec2 screenSize);

    // Whether the pointer is held on a graphic, and whether that press became a drag.
    bool IsPressing() const { return press_.hit != nullptr; }
    bool IsDragging() const { return press_.dragging; }

private:
    struct Press {
        bool down = false;
        const Graphic* hit = nullptr;
        GameObject* pressObject = nullptr;  // gets down and up
        GameObject* clickObject = nullptr;  // gets the click
        GameObject* dragObject = nullptr;   // gets the drag
        Vec2 pressPosition{}, lastPosition{};
        bool dragging = false;
        bool eligibleForClick = true;
    };
    const std::vector<Canvas*>& Ordered();
    void PressAt(Vec2 p);
    void MoveTo(Vec2 p);
    void ReleaseAt(Vec2 p);
    void ResetPress();
    bool Valid(const GameObject* handler) const;
    GameObject* HandlerObject(GameObject& from, uint32_t kind) const;
    // Sends one kind of event to the handlers of an object; false when the press was let go
    // meanwhile (a handler switched the pressed graphic off).
    bool Send(GameObject* object, uint32_t kind, const PointerEvent& e, int which);

    // Opens the face of one text that has none yet, shown or not; false when every text has
    // its face (then the drawing stops asking).
    bool PrepareOneFace();
    // Then loads the glyphs of the texts, shown or not, a few a frame; false once every text
    // is ready (then the drawing stops asking).
    bool PrepareSomeGlyphs();

    Scene* scene_;
    bool facesPrepared_ = false;
    bool glyphsPrepared_ = false;
    bool firstDrawDone_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> ordered_;
    int overlayId_ = 0;
    Press press_;
    uint32_t pressSerial_ = 0;
};

}  // namespace engine::ui
