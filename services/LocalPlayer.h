#pragma once
#include <optional>
#include <string>

// The player of this computer account as the embedded game service knows it: the account's
// full name (or its login when it has none) and an id of 128 random bits drawn once from the
// operating system and kept in the data folder, so the same account keeps its scores.
class LocalPlayer {
public:
    // The file in the data folder that keeps the id.
    static constexpr const char* kIdFile = "player.id";

    // The account's display name: the full name of the password entry (its first comma
    // field), else the login, else "Player".
    static std::string AccountName();
    // The id kept in `folder`; a missing or malformed file gets a new id, written in one
    // step. Fails (nullopt, `error` set) when no id can be drawn or kept.
    static std::optional<std::string> Id(const std::string& folder, std::string& error);
    // 32 lower-case hex digits.
    static bool IsValidId(const std::string& id);
};
