#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Scene;
class AnimationComponent;

// The animation of one scene: every enabled clip player and animator, moved on once a frame
// in the AfterUpdate phase (after Update, delayed calls and routines, before LateUpdate).
// Made on first use for a scene and owned by the scene's frame hook, so it dies with it.
class AnimationSystem {
public:
    // The scene's system, made (and hooked into its frame) when there is none yet.
    static AnimationSystem& For(Scene& scene);
    // The scene's system, or nullptr when none was made.
    static AnimationSystem* Find(const Scene& scene);

    void Add(AnimationComponent* c);
    // A copy of an animated component was made (at a spawn or ahead of one): the list keeps
    // room for every one made, so that enabling them allocates nothing.
    void CopyMade();
    void Remove(AnimationComponent* c);
    // Number of enabled players and animators.
    int Count() const;

    // One step: every component moves by the frame's game seconds or real seconds (each
    // clip says which). Components added during the step wait for the next one.
    void Run(float gameDelta, float realDelta);

private:
    std::vector<AnimationComponent*> items_;
    std::size_t copiesMade_ = 0;
    bool running_ = false;
    bool holes_ = false;
};

}  // namespace engine
