/*
 * Finds the game's data, cache and asset folders, each backed by a file-wide string in which empty
 * means nothing has been chosen. The setters fill these strings and so win over any lookup. The
 * data and asset lookups run once and keep their answer, while the cache path is worked out anew
 * on each call until it is set.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
std::string g_data, g_assets, g_cache;

// Stops at one character so that "/" stays the root instead of becoming empty, which the getters
// would read as unset; "/a//" gives "/a".
std::string StripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

const std::string& Paths::PersistentDataPath() {
    if (g_data.empty()) {
        // SDL returns an allocated string ending in a separator, so it is copied and then released
        // with SDL_free.
        if (char* p = SDL_GetPrefPath("Nerivo", "Nerivo")) {
            g_data = StripSlash(p);
            SDL_free(p);
        } else {
            g_data.assign(1, '.');  // assigning a literal trips GCC 12's -Wrestrict at -O2
        }
    }
    return g_data;
}

void Paths::SetPersistentDataPath(const std::string& dir) {
    g_data = StripSlash(dir);
}

std::string Paths::CachePath() {
    if (!g_cache.empty()) return g_cache;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute folder counts: a relative one would land wherever the game was started.
    if (xdg && xdg[0] == '/') return StripSlash(xdg) + "/nerivo";
    if (home && home[0] == '/') return StripSlash(home) + "/.cache/nerivo";
    return PersistentDataPath() + "/cache";
}

void Paths::SetCachePath(const std::string& dir) {
    g_cache = StripSlash(dir);
}

std::string Paths::AssetPath() {
    if (g_assets.empty()) {
        // Next to the executable first (an installed game), then the source tree.
        namespace fs = std::filesystem;
        std::vector<fs::path> candidates;
        if (char* base = SDL_GetBasePath()) {
            fs::path b(base);
            SDL_free(base);
            candidates.push_back(b / "assets");
            candidates.push_back(b / ".." / "assets");
            candidates.push_back(b / ".." / ".." / ".." / "assets");
        }
        candidates.emplace_back(NERIVO_ASSET_DIR);
        std::error_code ec;
        for (auto& c : candidates)
            if (fs::is_directory(c, ec)) {
                // Resolves the ".." steps, so "/opt/game/bin/../assets" is kept as
                // "/opt/game/assets".
                g_assets = StripSlash(fs::weakly_canonical(c, ec).string());
                break;
            }
        // With no candidate present the build's folder is kept anyway, so callers get a path to
        // name in their errors.
        if (g_assets.empty()) g_assets = NERIVO_ASSET_DIR;
    }
    return g_assets;
}

void Paths::SetAssetPath(const std::string& dir) {
    g_assets = StripSlash(dir);
}

std::string Paths::MakeTempDir(const char* prefix) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / prefix).string() + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer with its own
    // terminator.
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

}  // namespace engine
