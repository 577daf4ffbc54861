/*
 * Holds clips and controllers in two lists searched by name. Loading a folder gathers the paths
 * first, then reads the clips, then the animators, and each item read is stored through Put, which
 * keeps names unique within its list.
 */
#include "engine/anim/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorReader.h"
#include "engine/anim/ClipReader.h"

namespace engine {

namespace {

// A null item is ignored. An item whose name is already listed takes the old one's place, while
// holders of the old pointer keep that object alive.
template <class T>
void Put(std::vector<std::shared_ptr<const T>>& list, std::shared_ptr<const T> item) {
    if (!item) return;
    for (auto& e : list)
        if (e->Name() == item->Name()) {
            e = std::move(item);
            return;
        }
    list.push_back(std::move(item));
}

// A linear search by exact name; an unknown name gives null.
template <class T>
std::shared_ptr<const T> Get(const std::vector<std::shared_ptr<const T>>& list,
                             std::string_view name) {
    for (const auto& e : list)
        if (e->Name() == name) return e;
    return nullptr;
}

}  // namespace

bool AnimationLibrary::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> clipFiles, animatorFiles;
    // A failure while listing ends the loop with ec set, so the function returns before anything
    // is loaded.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (it->path().extension() == ".clip") clipFiles.push_back(it->path());
        if (it->path().extension() == ".animator") animatorFiles.push_back(it->path());
    }
    if (ec) {
        errors.push_back(folder + ": cannot be read (" + ec.message() + ")");
        return false;
    }
    // Directory order is unspecified, and the last item of a name wins. Sorting makes that
    // repeatable: if a.clip and b.clip held clips of the same name, b.clip's would stay.
    std::sort(clipFiles.begin(), clipFiles.end());
    std::sort(animatorFiles.begin(), animatorFiles.end());
    bool ok = true;
    std::string error;
    // A bad file is noted and the rest still load, so a false result can leave the library partly
    // filled.
    for (const auto& p : clipFiles)
        if (!LoadClipFile(p.string(), error)) {
            errors.push_back(error);
            ok = false;
        }
    // Animators come second because their reader is handed this library, which by now holds the
    // folder's clips.
    for (const auto& p : animatorFiles)
        if (!LoadAnimatorFile(p.string(), error)) {
            errors.push_back(error);
            ok = false;
        }
    return ok;
}

bool AnimationLibrary::LoadClipFile(const std::string& path, std::string& error) {
    auto clip = ClipReader::Load(path, error);
    if (!clip) return false;
    AddClip(std::move(clip));
    return true;
}

bool AnimationLibrary::LoadAnimatorFile(const std::string& path, std::string& error) {
    auto controller = AnimatorReader::Load(path, *this, error);
    if (!controller) return false;
    AddController(std::move(controller));
    return true;
}

void AnimationLibrary::AddClip(std::shared_ptr<const AnimationClip> clip) {
    Put(clips_, std::move(clip));
}

void AnimationLibrary::AddController(std::shared_ptr<const AnimatorController> controller) {
    Put(controllers_, std::move(controller));
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view name) const {
    return Get(clips_, name);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(
    std::string_view name) const {
    return Get(controllers_, name);
}

}  // namespace engine
