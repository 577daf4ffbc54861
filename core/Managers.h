#pragma once
#include <functional>

#include "core/GameManager.h"
#include "engine/scene/WiringFault.h"
#include "progression/ChallengeManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

// Short names for the managers, for the code that talks to them often. Each passes its
// caller's place on, so a missing manager is reported where it was asked for.
inline GameManager* GM(engine::SourceLocation where = engine::SourceLocation::current()) {
    return GameManager::Instance(where);
}
inline UIManager* UI(engine::SourceLocation where = engine::SourceLocation::current()) {
    return UIManager::Instance(where);
}
inline AudioManager* Audio(engine::SourceLocation where = engine::SourceLocation::current()) {
    return AudioManager::Instance(where);
}
inline ChallengeManager* CM(engine::SourceLocation where = engine::SourceLocation::current()) {
    return ChallengeManager::Instance(where);
}

// A control's action that calls a hub operation when the control fires (the hub is looked up
// then: controls are made while the scene is assembled, before the hub is awake).
inline std::function<void()> Hub(void (UIManager::*op)()) {
    return [op] {
        if (UIManager* ui = UIManager::Instance()) (ui->*op)();
    };
}
