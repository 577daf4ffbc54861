#include "player/CameraHandler.h"

#include <cstring>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/CameraIntro.h"
#include "ui/UIManager.h"

void CameraHandler::Awake() {
    if (!isParallax) {
        // This handler sits on the main camera.
        engine::Camera* cam = gameObject().GetComponent<engine::Camera>();
        if (!cam) cam = scene().MainCamera();
        if (cam) {
            currentAspect = cam->Aspect();
            // Narrower than 9:16: keep the visible width of a 9:16 screen of size 9.
            if (currentAspect < baseAspect)
                cam->orthographicSize = baseAspect / currentAspect * 9.f;
        }
    }
    previousPlayerY = startFollowY;
    restZ_ = transform().LocalPosition().z;
}

void CameraHandler::SlideDown() {
    CameraIntro::Play(*this, _cameraAnimator, _slideDownAnimation);
}

void CameraHandler::SkipIntro() {
    CameraIntro::SetSpeed(_cameraAnimator,
                          isParallax ? "ParallaxCameraSlideDown" : "OrtographicCameraSlideDown",
                          2.f);
}

void CameraHandler::SlideDownCompleted() {
    if (!isParallax)
        if (UIManager* ui = UIManager::Instance()) ui->OrtoCameraSlideDownCompleted();
}

void CameraHandler::Reset() {
    engine::Vec3 p = transform().LocalPosition();
    transform().SetLocalPosition({0, 0, p.z});
    previousPlayerY = startFollowY;
}

void CameraHandler::LockToPlayer() {
    if (!player) return;
    float py = player->transform().Position().y;
    engine::Vec3 p = transform().Position();
    transform().SetPosition({p.x, py - startFollowY, p.z});
    previousPlayerY = py;
}

void CameraHandler::Shake() {
    StartShake(0.05f, 0.01f);
}

void CameraHandler::HardShake() {
    StartShake(0.05f, 0.01f);
}

void CameraHandler::LongShake() {
    StartShake(0.05f, 0.0025f);
}

void CameraHandler::StartShake(float intensity, float decay) {
    shake_intensity = intensity;
    shake_decay = decay;
    // A shake moves the camera, and the camera bounds the play (the death line and the edges
    // ride on it), so its draws must not depend on how many cosmetic draws came before: each
    // shake draws from a stream of its own, seeded from the moment it starts. The same seed and
    // script shake the same way on any build, whatever its looks draw.
    const double t = clock().FixedTime();
    uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    shakeRandom_.Seed(bits ^ kShakeSalt);
}

void CameraHandler::FixedUpdate() {
    engine::Transform& t = transform();
    // A hair above zero: 0.05 lowered five times by 0.01 leaves a float crumb, not a sixth step.
    if (shake_intensity > 1e-6f) {
        t.SetLocalPosition(t.LocalPosition() + shakeRandom_.InsideUnitSphere() * shake_intensity);
        engine::Quaternion q = engine::Quaternion::FromEuler(t.LocalEulerAngles());
        const float i = shake_intensity;
        q.x += shakeRandom_.Range(-i, i) * i;
        q.y += shakeRandom_.Range(-i, i) * i;
        q.z += shakeRandom_.Range(-i, i) * i;
        q.w += shakeRandom_.Range(-i, i) * i;
        t.SetLocalEulerAngles(q.Normalized().ToEuler());
        shake_intensity -= shake_decay;
    } else {
        t.SetLocalEulerAngles({});
        // x back to the middle; z back to the camera's own depth, so shakes never add up to
        // a drift of the view's scale over a session.
        engine::Vec3 p = t.LocalPosition();
        if (p.x != 0 || p.z != restZ_) t.SetLocalPosition({0, p.y, restZ_});
    }
}

void CameraHandler::LateUpdate() {
    if (!player) return;
    float py = player->transform().Position().y;
    if (py <= startFollowY || py <= previousPlayerY) return;
    engine::Vec3 p = transform().Position();
    transform().SetPosition({p.x, py - startFollowY, p.z});
    previousPlayerY = py;
}
