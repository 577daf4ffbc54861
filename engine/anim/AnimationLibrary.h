#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;

// Clips and state machines by name, read from the data files of a folder (assets/clips):
// NAME.clip files (ClipReader) and NAME.animator files (AnimatorReader). A file that fails
// is reported and left out; the others are kept.
class AnimationLibrary {
public:
    // Reads every .clip file of a folder, then every .animator file, in name order. False
    // when any failed (or the folder cannot be read); each failure adds one line to errors.
    bool LoadFolder(const std::string& folder, std::vector<std::string>& errors);
    bool LoadClipFile(const std::string& path, std::string& error);
    bool LoadAnimatorFile(const std::string& path, std::string& error);

    // Adds (or replaces) an entry by its name.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddController(std::shared_ptr<const AnimatorController> controller);

    // An entry by name, or nullptr.
    std::shared_ptr<const AnimationClip> Clip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;
    int ClipCount() const { return static_cast<int>(clips_.size()); }
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }
    int ControllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine
