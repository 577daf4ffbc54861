/*
 * Chooses the notifications service of this process: the one the installed maker gives, or the
 * scripted form when no maker is set or it returns null.
 */
#include "services/LocalNotifications.h"

#include <utility>

#include "services/ScriptedNotifications.h"

namespace {
LocalNotifications::Maker& TheMaker() {
    static LocalNotifications::Maker maker;
    return maker;
}
}  // namespace

void LocalNotifications::SetMaker(Maker maker) {
    TheMaker() = std::move(maker);
}

std::unique_ptr<LocalNotifications> LocalNotifications::Create() {
    if (TheMaker())
        if (auto made = TheMaker()()) return made;
    return std::make_unique<ScriptedNotifications>();
}
