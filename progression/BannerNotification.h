#pragma once

#include <string>
#include <utility>

#include "progression/NotificationType.h"

// One entry of the top banner's waiting queue: what kind of news and the sentence under it.
struct BannerNotification {
    // Builds an entry of the given kind with its sentence.
    BannerNotification(NotificationType type, std::string description)
        : Type(type), Description(std::move(description)) {}

    NotificationType Type;
    std::string Description;

    bool operator==(const BannerNotification&) const = default;
};
