#pragma once

// The pictures of the four layers of background scenery, painted white so that the scheme's
// layer colours tint them: far reef cliffs, rock arches and stacks, kelp, near coral. The
// tall pictures repeat seamlessly when stacked.
class BackgroundPictures {
public:
    static constexpr const char* kCliff = "back.cliff";
    static constexpr const char* kArch = "back.arch";
    static constexpr const char* kStack = "back.stack";
    static constexpr const char* kKelp = "back.kelp";
    static constexpr const char* kCoralFan = "back.coral.fan";
    static constexpr const char* kCoralBrain = "back.coral.brain";

    // Defines every picture (safe to repeat).
    static void Define();
};
