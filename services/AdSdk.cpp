/*
 * Owns the process's ad service in a function-local static; Current lends a pointer, Install hands
 * the old owner back.
 */
#include "services/AdSdk.h"

#include <utility>

namespace {
std::unique_ptr<AdSdk>& Installed() {
    static std::unique_ptr<AdSdk> sdk;
    return sdk;
}
}  // namespace

AdSdk* AdSdk::Current() {
    return Installed().get();
}

std::unique_ptr<AdSdk> AdSdk::Install(std::unique_ptr<AdSdk> sdk) {
    return std::exchange(Installed(), std::move(sdk));
}
