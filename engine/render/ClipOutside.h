#pragma once
#include "engine/math/Mat4.h"

namespace engine {

// Counts points of a shape against the six planes of a view-projection's clip volume
// (-w to w on x, y and z): the shape is wholly off the view when all its points lie beyond one
// and the same plane. Culling a box by its corners and a drawn piece by its vertices ask it.
struct ClipOutside {
    int beyond[6] = {0, 0, 0, 0, 0, 0};

    void Add(const Mat4& vp, float px, float py, float pz) {
        const float x = vp.m[0][0] * px + vp.m[1][0] * py + vp.m[2][0] * pz + vp.m[3][0];
        const float y = vp.m[0][1] * px + vp.m[1][1] * py + vp.m[2][1] * pz + vp.m[3][1];
        const float z = vp.m[0][2] * px + vp.m[1][2] * py + vp.m[2][2] * pz + vp.m[3][2];
        const float w = vp.m[0][3] * px + vp.m[1][3] * py + vp.m[2][3] * pz + vp.m[3][3];
        beyond[0] += x < -w;
        beyond[1] += x > w;
        beyond[2] += y < -w;
        beyond[3] += y > w;
        beyond[4] += z < -w;
        beyond[5] += z > w;
    }
    // Whether all of `count` points added lie beyond one plane.
    bool AllBeyondOnePlane(int count) const {
        for (int k : beyond)
            if (k == count) return true;
        return false;
    }
};

}  // namespace engine
