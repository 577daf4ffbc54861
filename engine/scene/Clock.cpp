#include "engine/scene/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.f);
    ++frameCount_;
    stepsThisFrame_ = 0;
    unscaledDelta_ = realDelta;
    realTime_ += realDelta;
    float scale = std::max(timeScale, 0.f);
    deltaTime_ = realDelta * scale;
    time_ += deltaTime_;
    if (fixedDeltaTime <= 0.f || scale <= 0.f) {
        accumulator_ = 0;
        return;
    }
    accumulator_ += deltaTime_;
    // A hitch never queues more than one frame's worth of capped catch-up.
    accumulator_ =
        std::min(accumulator_, static_cast<double>(fixedDeltaTime) * (kMaxStepsPerFrame + 1));
}

bool Clock::StepDue() const {
    if (fixedDeltaTime <= 0.f || timeScale <= 0.f || stepsThisFrame_ >= kMaxStepsPerFrame)
        return false;
    // A tiny tolerance keeps 0.02 s frames from falling a step behind by rounding.
    return accumulator_ + fixedDeltaTime * 1e-4 >= fixedDeltaTime;
}

void Clock::BeginFixedStep() {
    inFixedStep_ = true;
    stepLength_ = fixedDeltaTime;
}

void Clock::EndFixedStep() {
    inFixedStep_ = false;
    ++stepsThisFrame_;
    // The step's own length: a change of fixedDeltaTime made inside it counts from the next.
    fixedTime_ += stepLength_;
    accumulator_ = std::max(0.0, accumulator_ - stepLength_);
}

}  // namespace engine
