#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine::ui {

// What a pointer event carries. Positions are screen pixels (origin bottom-left).
struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the last event of this press
};

// A component that takes pointer events. The UI sends an event to the nearest object, from
// the graphic under the pointer up to its canvas, that has a component handling that kind,
// and there to every such component. Down and up go to the same object (the one pressed);
// a click follows when the pointer is released over the same click handler it went down on
// and no drag began; a drag begins when the pointer moves further than a few pixels.
class PointerHandler {
public:
    enum Kind : uint32_t {
        kDown = 1,
        kUp = 2,
        kClick = 4,
        kDrag = 8,  // begin drag, drag, end drag
    };

    virtual ~PointerHandler() = default;
    // The kinds it handles now (a mask of Kind).
    virtual uint32_t HandledPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Sent to the drag handler when the pointer goes down, before any drag (a scroll view stops
    // gliding then).
    virtual void OnInitializeDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

// A control a script can tap by its object's name (`click NAME`).
class Pressable {
public:
    virtual ~Pressable() = default;
    // Whether a tap on it would do anything now (active, enabled, interactable).
    virtual bool TakesInput() const = 0;

protected:
    Pressable() = default;
    Pressable(const Pressable&) = default;
    Pressable& operator=(const Pressable&) = default;
};

}  // namespace engine::ui
