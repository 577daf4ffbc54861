#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RandomStream.h"

namespace engine {
class Camera;
class ClipPlayer;
}  // namespace engine

// Moves a camera: follows the plankton upward only, plays the slide-down intro, shakes.
// One on the orthographic main camera, one on the parallax camera.
class CameraHandler : public engine::Component {
public:
    NERIVO_COMPONENT(CameraHandler)

    void SlideDown();
    void SkipIntro();
    void SlideDownCompleted();
    void Reset();
    void LockToPlayer();
    void Shake();
    void HardShake();
    void LongShake();

    engine::GameObject* player = nullptr;
    float startFollowY = -3.f;
    float previousPlayerY = -3.f;
    float currentAspect = 0.5625f;
    float baseAspect = 0.5625f;
    bool isParallax = false;
    float shake_intensity = 0.f;
    float shake_decay = 0.f;
    engine::ClipPlayer* _cameraAnimator = nullptr;
    // The intro clip's name ("OrtographicCameraSlideDown" / "ParallaxCameraSlideDown").
    std::string _slideDownAnimation;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    NERIVO_MESSAGES(SlideDownCompleted)
    NERIVO_REFERENCES(player, _cameraAnimator)

private:
    void StartShake(float intensity, float decay);

    float restZ_ = 0;  // the depth the camera was built at
    engine::RandomStream shakeRandom_;
    static constexpr uint64_t kShakeSalt = 0x7368616B65ull;  // "shake"
};
