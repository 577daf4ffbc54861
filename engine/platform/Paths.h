#pragma once
#include <string>

namespace engine {

// Where the game keeps its files and finds its assets.
class Paths {
public:
    // The per-app writable folder (SDL's preference path), unless overridden. Ends without '/'.
    // The reference holds until the next SetPersistentDataPath (a save copies it without
    // allocating).
    static const std::string& PersistentDataPath();
    // Uses another folder (the simulator's --data-dir, tests).
    static void SetPersistentDataPath(const std::string& dir);
    // The per-user cache folder for files the game can make again ($XDG_CACHE_HOME/nerivo or
    // ~/.cache/nerivo; the data folder's "cache" without either), unless overridden.
    static std::string CachePath();
    static void SetCachePath(const std::string& dir);
    // The folder holding the game's data files (assets/).
    static std::string AssetPath();
    static void SetAssetPath(const std::string& dir);
    // A fresh, empty temporary folder; empty on failure.
    static std::string MakeTempDir(const char* prefix);
};

}  // namespace engine
