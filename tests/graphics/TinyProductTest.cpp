// Tests of the integer product for operands and results below the normal float range: its bits must be
// those of the processor's multiply.
#include "graphics/TinyProduct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace
{
// Through a volatile, so that the compiler cannot fold the product and the processor makes it.
float HardwareProduct(float a, float b)
{
    volatile float left = a;
    volatile float right = b;
    return left * right;
}

std::string Hex(float value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", unsigned(std::bit_cast<uint32_t>(value)));
    return text;
}

// NaNs match any NaN; every other result must match bit for bit, the sign of a zero included.
::testing::AssertionResult SameBits(float a, float b)
{
    const float expected = HardwareProduct(a, b);
    const float actual = TinyProduct(a, b);
    if (expected != expected && actual != actual)
        return ::testing::AssertionSuccess();
    if (std::bit_cast<uint32_t>(expected) == std::bit_cast<uint32_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Hex(a) << " * " << Hex(b) << " gave " << Hex(actual) << ", the processor " << Hex(expected);
}

float FromBits(uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

TEST(TinyProductTest, RoundsTiesAndEdgesOfTheSubnormalRangeAsTheProcessor)
{
    const float smallest = FromBits(1);              // 2^-149
    const float smallestNormal = FromBits(0x800000); // 2^-126
    const float belowOne = FromBits(0x3F7FFFFF);     // 1 - 2^-24
    const float infinity = FromBits(0x7F800000);
    const float nan = FromBits(0x7FC00000);
    const struct
    {
        float a, b;
    } cases[] = {
        {smallest, 0.5f},            // a tie between 0 and 2^-149: even is 0
        {smallest, 0.75f},           // above the tie: 2^-149
        {FromBits(3), 0.5f},         // 1.5 ulps: a tie that goes up to the even 2
        {FromBits(5), 0.5f},         // 2.5 ulps: a tie that goes down to the even 2
        {smallestNormal, belowOne},  // a subnormal that rounds up into the smallest normal
        {smallestNormal, 0.5f},      // a normal operand, a subnormal result
        {FromBits(0x7FFFFF), 2.0f},  // the largest subnormal doubled: normal, exact
        {FromBits(0x7FFFFF), 3.0f},  // normal and rounded
        {FromBits(0x1FFFFF), 1e30f}, // a subnormal times a large number
        {-smallest, 0.25f},          // a negative zero
        {-FromBits(1000), -0.0083f}, // signs cancel
        {0.0f, -3.0f},               // zeros keep the sign of the product
        {-0.0f, smallest},
        {smallest, smallest},             // far below: zero
        {1e-20f, 1e-20f},                 // two normals whose product is zero
        {1e-19f, 1e-20f},                 // two normals whose product is subnormal
        {FromBits(0x00400000), infinity}, // infinities and NaNs go to the processor
        {0.0f, infinity},
        {nan, smallest},
        {FromBits(0x3F800001), FromBits(0x3F800001)}, // normal operands take the processor's path
    };
    for (const auto& test : cases)
    {
        EXPECT_TRUE(SameBits(test.a, test.b));
        EXPECT_TRUE(SameBits(test.b, test.a));
    }
}

// Random operands from the ranges where the integer path runs and around its border with the processor's.
TEST(TinyProductTest, MatchesTheProcessorOverRandomOperandsNearAndBelowTheNormalRange)
{
    std::mt19937 random(20261214u);
    std::uniform_int_distribution<uint32_t> mantissa(0, 0x7FFFFF);
    std::uniform_int_distribution<uint32_t> sign(0, 1);
    // Exponent fields: 0 is subnormal; the others put products around 2^-126 and 2^-149.
    std::uniform_int_distribution<uint32_t> tinyExponent(0, 40);
    std::uniform_int_distribution<uint32_t> anyExponent(0, 254);
    int failures = 0;
    for (int pass = 0; pass < 2000000 && failures < 10; ++pass)
    {
        const uint32_t exponentA = tinyExponent(random);
        // Half the passes take a second operand anywhere; the rest one whose exponent puts the product
        // close to the smallest normal.
        const uint32_t exponentB =
            pass % 2 ? anyExponent(random) : std::min<uint32_t>(254, 127 - exponentA + tinyExponent(random));
        const float a = FromBits((sign(random) << 31) | (exponentA << 23) | mantissa(random));
        const float b = FromBits((sign(random) << 31) | (exponentB << 23) | mantissa(random));
        if (!SameBits(a, b))
        {
            ++failures;
            ADD_FAILURE() << SameBits(a, b).message();
        }
    }
}
} // namespace
