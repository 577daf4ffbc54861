#pragma once

#include <cstdint>

// What a top banner announces.
enum class NotificationType : std::int32_t {
    BADGE = 0,
    CHALLENGE = 1,
};
