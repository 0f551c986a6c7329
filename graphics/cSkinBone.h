// cSkinBone: what a skinned mesh needs of each bone its vertices follow; the skeleton's nodes implement it.
#pragma once

#include "base/cMatrix.h"

// A vertex bound in the pose the bone had when bound is moved by InverseBind x Skeleton: back into
// the bone's frame as it was, then out along the bone as it is now.
class cSkinBone
{
public:
    virtual ~cSkinBone() = default;

    // The inverse of the bone's skeleton matrix as it was when the mesh was bound.
    virtual const cMatrix& GetInverseBindMatrix() const = 0;
    // The bone's matrix in the skeleton's space now.
    virtual const cMatrix& GetSkeletonMatrix() const = 0;
};
