#pragma once

namespace engine {

// The game clock. Real (unscaled) time advances by the frame length; game time by the
// frame length times the time scale. Physics runs in fixed steps of game time.
class Clock {
public:
    // Most physics steps one frame may run; a long hitch drops the rest of its time.
    static constexpr int kMaxStepsPerFrame = 10;

    float timeScale = 1.f;
    // Length of one physics step in game seconds; 0 runs no steps.
    float fixedDeltaTime = 0.02f;

    // Game seconds since start (scaled).
    double Time() const { return time_; }
    // Game seconds at the last physics step (advances by fixedDeltaTime per step).
    double FixedTime() const { return fixedTime_; }
    // Real seconds since start.
    double RealTime() const { return realTime_; }
    // Game seconds of the current frame (scaled); inside a physics step, the step's length.
    float DeltaTime() const { return inFixedStep_ ? stepLength_ : deltaTime_; }
    // Real seconds of the current frame.
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    long FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    // Starts a frame of the given real length.
    void BeginFrame(float realDelta);
    // Whether another physics step is due in this frame. Asked before every step, so a
    // change of scale or step length made inside a step applies to the next one.
    bool StepDue() const;
    // Marks the start and end of one physics step. A step keeps the length it began with.
    void BeginFixedStep();
    void EndFixedStep();

private:
    double time_ = 0, fixedTime_ = 0, realTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDelta_ = 0;
    float stepLength_ = 0;  // length of the step in progress
    long frameCount_ = 0;
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
