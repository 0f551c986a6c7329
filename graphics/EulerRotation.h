// EulerRotation: the rotation of models and animation keys from three angles, about x, then y, then z.
#pragma once

#include "base/cMatrix.h"
#include "base/cVector.h"

#include <cmath>

// Writes only the 3x3 part of the matrix: with row vectors, a rotation about x by angles.x, then about
// y by angles.y, then about z by angles.z (radians).
inline void EulerRotation(cMatrix& matrix, const cVector& angles)
{
    const float sa = std::sin(angles.x);
    const float ca = std::cos(angles.x);
    const float sb = std::sin(angles.y);
    const float cb = std::cos(angles.y);
    const float sc = std::sin(angles.z);
    const float cc = std::cos(angles.z);
    matrix.m[0][0] = cb * cc;
    matrix.m[0][1] = cb * sc;
    matrix.m[0][2] = -sb;
    matrix.m[1][0] = sa * sb * cc - ca * sc;
    matrix.m[1][1] = sa * sb * sc + ca * cc;
    matrix.m[1][2] = sa * cb;
    matrix.m[2][0] = ca * sb * cc + sa * sc;
    matrix.m[2][1] = ca * sb * sc - sa * cc;
    matrix.m[2][2] = ca * cb;
}

// The identity with the rotation of the angles and the translation in row 3.
inline cMatrix EulerPoseMatrix(const cVector& angles, const cVector& translation)
{
    cMatrix matrix;
    EulerRotation(matrix, angles);
    matrix.SetTranslation(translation);
    return matrix;
}

// Degrees as the art tools write them, to radians.
inline float DegreesToRadians(float degrees)
{
    return degrees * 2.0f * 3.1415927f / 360.0f;
}
