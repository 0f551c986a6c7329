// cMatrix: a 4x4 float matrix with row vectors and the translation in row 3, laid out as the device expects.
#pragma once

#include "base/cVector.h"

#include <cmath>

// Header-only, like cVector, so that the platform's rendering device can take it without linking
// the rest of base/: the engine has one geometry type from the scene down to the shader.
//
// A point p becomes p * M = x * row0 + y * row1 + z * row2 + row3; in a product A * B, A applies
// first. Row 0 is the side axis, row 1 the forward axis, row 2 the third axis of a body.
class cMatrix
{
public:
    cMatrix() { SetIdentity(); }

    static cMatrix Identity() { return cMatrix(); }
    static cMatrix Zero()
    {
        cMatrix result;
        for (auto& row : result.m)
        {
            for (float& value : row)
                value = 0.0f;
        }
        return result;
    }
    static cMatrix Translation(const cVector& offset)
    {
        cMatrix result;
        result.SetTranslation(offset);
        return result;
    }
    static cMatrix Scaling(float sx, float sy, float sz)
    {
        cMatrix result;
        result.m[0][0] = sx;
        result.m[1][1] = sy;
        result.m[2][2] = sz;
        return result;
    }
    // Rotation by angle radians about an axis through the origin (normalised here).
    static cMatrix Rotation(const cVector& axis, float angle);
    static cMatrix RotationX(float angle) { return Rotation({1, 0, 0}, angle); }
    static cMatrix RotationY(float angle) { return Rotation({0, 1, 0}, angle); }
    static cMatrix RotationZ(float angle) { return Rotation({0, 0, 1}, angle); }

    void SetIdentity()
    {
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                m[row][column] = row == column ? 1.0f : 0.0f;
        }
    }
    // This matrix applied first, then other.
    cMatrix operator*(const cMatrix& other) const;
    bool operator==(const cMatrix& other) const;
    // x * row0 + y * row1 + z * row2 + row3.
    cVector TransformPoint(const cVector& p) const
    {
        return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
    }
    // Without the translation.
    cVector TransformDirection(const cVector& d) const
    {
        return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0], d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
                d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
    }
    cVector GetRow(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    void SetRow(int row, const cVector& v)
    {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
    }
    cVector GetTranslation() const { return GetRow(3); }
    void SetTranslation(const cVector& t) { SetRow(3, t); }
    cMatrix Transposed() const
    {
        cMatrix result;
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                result.m[row][column] = m[column][row];
        }
        return result;
    }
    // General inverse; a singular matrix yields the identity.
    cMatrix Inverse() const;
    // The inverse of the upper 3x3 alone, in the upper 3x3 of an otherwise identity matrix; the
    // identity when the 3x3 is singular. Normals transform by it (read transposed).
    cMatrix Inverse3x3() const;

    const float* Data() const { return &m[0][0]; }
    float* Data() { return &m[0][0]; }

    float m[4][4];
};

// The rows are the images of the axes, so a point p becomes p * M as the device computes it.
inline cMatrix cMatrix::Rotation(const cVector& axis, float angle)
{
    cVector k = axis;
    k.Normalise();
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float t = 1.0f - c;
    cMatrix result;
    result.m[0][0] = t * k.x * k.x + c;
    result.m[0][1] = t * k.x * k.y + s * k.z;
    result.m[0][2] = t * k.x * k.z - s * k.y;
    result.m[1][0] = t * k.x * k.y - s * k.z;
    result.m[1][1] = t * k.y * k.y + c;
    result.m[1][2] = t * k.y * k.z + s * k.x;
    result.m[2][0] = t * k.x * k.z + s * k.y;
    result.m[2][1] = t * k.y * k.z - s * k.x;
    result.m[2][2] = t * k.z * k.z + c;
    return result;
}

// Each element is ((((0 + a0 * b0) + a1 * b1) + a2 * b2) + a3 * b3), summed in that order; the four
// elements of a row are worked out side by side, one lane each, which gives the same bits as one at a
// time (a lane's multiply and add round as the single ones do) in a quarter of the instructions.
inline cMatrix cMatrix::operator*(const cMatrix& other) const
{
    typedef float Lanes __attribute__((vector_size(16)));
    Lanes rows[4];
    __builtin_memcpy(rows, other.m, sizeof rows);
    cMatrix result;
    for (int row = 0; row < 4; ++row)
    {
        Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4; ++k)
            sum += m[row][k] * rows[k];
        __builtin_memcpy(result.m[row], &sum, sizeof sum);
    }
    return result;
}

inline bool cMatrix::operator==(const cMatrix& other) const
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            if (m[row][column] != other.m[row][column])
                return false;
        }
    }
    return true;
}

// Gauss-Jordan elimination with partial pivoting.
inline cMatrix cMatrix::Inverse() const
{
    double a[4][8];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            a[row][column] = m[row][column];
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column)
    {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
        {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        }
        if (std::fabs(a[pivot][column]) < 1e-12)
            return cMatrix();
        if (pivot != column)
        {
            for (int k = 0; k < 8; ++k)
            {
                const double held = a[column][k];
                a[column][k] = a[pivot][k];
                a[pivot][k] = held;
            }
        }
        const double inverse = 1.0 / a[column][column];
        for (int k = 0; k < 8; ++k)
            a[column][k] *= inverse;
        for (int row = 0; row < 4; ++row)
        {
            if (row == column)
                continue;
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[column][k];
        }
    }
    cMatrix result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            result.m[row][column] = float(a[row][column + 4]);
    }
    return result;
}

// The adjugate divided by the determinant.
inline cMatrix cMatrix::Inverse3x3() const
{
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float determinant = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    cMatrix result;
    if (std::fabs(determinant) < 1e-20f)
        return result;
    const float f = 1.0f / determinant;
    result.m[0][0] = c00 * f;
    result.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * f;
    result.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * f;
    result.m[1][0] = c01 * f;
    result.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * f;
    result.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * f;
    result.m[2][0] = c02 * f;
    result.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * f;
    result.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * f;
    return result;
}
