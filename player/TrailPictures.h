#pragma once

// The pictures of the dash trails: the particles some trails are made of (a spark, a star,
// a petal) and one white preview per trail for the customizations menu, tinted there.
class TrailPictures {
public:
    // Defines every picture (safe to repeat).
    static void Define();
};
