#pragma once
#include <functional>

#include "engine/math/Vec2.h"

namespace engine {

// The primary pointer (the first finger; the mouse stands in for it). The platform layer or
// the simulator feeds events before a frame; game code reads the state during the frame.
// Positions are screen pixels with the origin at the bottom left.
class Input {
public:
    // Feeding, before Scene::Frame.
    void FeedDown(Vec2 screen);
    void FeedMove(Vec2 screen);
    void FeedUp(Vec2 screen);
    // The back button (Esc on the desktop, the phone's back key).
    void FeedBack() { back_ = true; }

    // Pressed during this frame (also when it was released again in the same frame).
    bool GetPointerDown() const { return down_; }
    // Held at the end of the events of this frame.
    bool GetPointer() const { return held_; }
    // Released during this frame.
    bool GetPointerUp() const { return up_; }
    // The back button was pressed during this frame.
    bool GetBackDown() const { return back_; }
    Vec2 PointerPosition() const { return position_; }
    // Where the pointer went down during this frame (valid when GetPointerDown).
    Vec2 PressPosition() const { return pressPosition_; }

    // Whether the primary pointer is over a UI control; answered by the UI layer.
    bool IsPointerOverControl() const { return IsOverControlAt(position_); }
    // Whether a screen point is over a UI control.
    bool IsOverControlAt(Vec2 screen) const { return overControl_ ? overControl_(screen) : false; }
    // This frame ended one touch and began the next (a release came before the press).
    bool ReleasedBeforePress() const { return upThenDown_; }
    // Where the pointer was let go during this frame (valid when GetPointerUp); when the frame
    // also began a next touch, where the earlier one ended, even if the next ended too.
    Vec2 ReleasePosition() const { return releasePosition_; }
    void SetOverControlQuery(std::function<bool(Vec2)> q) { overControl_ = std::move(q); }

    // Clears the this-frame flags (the scene calls it at the end of each frame).
    void EndFrame();

private:
    bool down_ = false, held_ = false, up_ = false, upThenDown_ = false, back_ = false;
    Vec2 position_{}, pressPosition_{}, releasePosition_{};
    std::function<bool(Vec2)> overControl_;
};

}  // namespace engine
