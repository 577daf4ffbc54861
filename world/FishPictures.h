#pragma once

// The ten ambient fish, painted as white silhouettes facing right (the scheme's fish colour
// tints them): sardine, angelfish, butterflyfish, tang, manta ray, pufferfish, clownfish,
// barracuda, boxfish and sunfish. Soft, without the bright eye and dark skin of a predator,
// so they never read as a hazard. Named as FishHandler::SwitchTexture looks them up.
class FishPictures {
public:
    static constexpr int kWidth = 200, kHeight = 120;
    // Defines every picture (safe to repeat).
    static void Define();
};
