// Tests of cVector and cMatrix: row vectors with the translation in row 3.
#include "base/cMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Compares each component within a tolerance, since a quarter turn built from a float pi leaves
// residues such as a cosine that is not exactly 0.
void ExpectNear(const cVector& actual, const cVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

TEST(cVector, Arithmetic)
{
    const cVector a(1, 2, 2);
    // The length of (1, 2, 2) is sqrt(1 + 4 + 4) = 3, and its dot product with (2, 0, 1) is 2 + 0
    // + 2 = 4.
    EXPECT_FLOAT_EQ(a.Length(), 3.0f);
    EXPECT_FLOAT_EQ(a.Dot({2, 0, 1}), 4.0f);
    ExpectNear(a / 2.0f, {0.5f, 1.0f, 1.0f});
    ExpectNear(-a + a * 2.0f, a);
    cVector b = a;
    // SetLength scales by 6 / 3 = 2, giving (2, 4, 4).
    b.SetLength(6.0f);
    ExpectNear(b, {2, 4, 4});
    cVector zero;
    // Normalising a zero-length vector is expected to leave it zero.
    zero.Normalise();
    EXPECT_TRUE(zero.IsZero());
}

TEST(cMatrix, TranslationLivesInRowThree)
{
    const cMatrix move = cMatrix::Translation({10, 20, 30});
    EXPECT_EQ(move.m[3][0], 10.0f);
    EXPECT_EQ(move.m[3][2], 30.0f);
    // Points take the row-3 offset, (1, 2, 3) + (10, 20, 30); directions ignore it.
    ExpectNear(move.TransformPoint({1, 2, 3}), {11, 22, 33});
    ExpectNear(move.TransformDirection({1, 2, 3}), {1, 2, 3});
}

TEST(cMatrix, RotationsComposeAndInvert)
{
    const float quarter = float(M_PI / 2);
    ExpectNear(cMatrix::RotationZ(quarter).TransformPoint({1, 0, 0}), {0, 1, 0});
    ExpectNear(cMatrix::RotationX(quarter).TransformPoint({0, 1, 0}), {0, 0, 1});
    // The axis (0, 0, 2) is not unit length, yet it acts like RotationZ and sends y to -x.
    ExpectNear(cMatrix::Rotation({0, 0, 2}, quarter).TransformPoint({0, 1, 0}), {-1, 0, 0});
    // Row vectors: the left matrix applies first.
    const cMatrix turnThenMove = cMatrix::RotationZ(quarter) * cMatrix::Translation({5, 0, 0});
    // (1, 0, 0) turns to (0, 1, 0), then moves 5 along x.
    ExpectNear(turnThenMove.TransformPoint({1, 0, 0}), {5, 1, 0});
    ExpectNear(turnThenMove.Inverse().TransformPoint({5, 1, 0}), {1, 0, 0});
}

TEST(cMatrix, Inverse3x3UndoesTheRotationAndScaleOnly)
{
    cMatrix matrix = cMatrix::Scaling(2, 4, 0.5f) * cMatrix::RotationZ(0.7f);
    matrix.SetTranslation({7, 8, 9});
    const cMatrix inverse = matrix.Inverse3x3();
    // TransformDirection drops the translation, so Inverse3x3 alone must bring the vector back.
    ExpectNear(inverse.TransformPoint(matrix.TransformDirection({1, 2, 3})), {1, 2, 3});
    EXPECT_EQ(inverse.GetTranslation(), cVector(0, 0, 0));
    EXPECT_EQ(inverse.m[3][3], 1.0f);
    // Singular: the identity, as the device needs something finite to send.
    EXPECT_EQ(cMatrix::Scaling(1, 0, 1).Inverse3x3(), cMatrix());
    EXPECT_EQ(cMatrix::Zero().Inverse(), cMatrix());
}
