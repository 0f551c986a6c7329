// TinyProduct: the float product, worked out in integers for operands or results below the normal range.
#pragma once

#include <bit>
#include <cstdint>

// The processor multiplies floats in a cycle or so, except when an operand or the result is subnormal: then
// it takes a microcode assist of some hundred cycles. Velocities that decay toward zero reach that range
// and stay there, so a loop over them pays the assist on every pass. TinyProduct gives exactly the bits of
// a * b under the default rounding (to nearest, ties to even), without the assist: operands whose product
// is surely normal go to the processor, the rest are multiplied as integers and rounded here. Infinities
// and NaNs go to the processor too.
namespace TinyProductDetail
{
// The product of two finite operands, one of them zero or subnormal or the product perhaps subnormal.
// Out of line: the callers' loops stay small for the common case.
[[gnu::noinline]] inline float Soft(uint32_t bitsA, uint32_t bitsB)
{
    const uint32_t sign = (bitsA ^ bitsB) & 0x80000000u;
    uint32_t exponentA = (bitsA >> 23) & 0xFFu;
    uint32_t exponentB = (bitsB >> 23) & 0xFFu;
    uint64_t mantissaA = bitsA & 0x7FFFFFu;
    uint64_t mantissaB = bitsB & 0x7FFFFFu;
    // A normal operand gains its leading bit; a subnormal one has the exponent of the smallest normal.
    if (exponentA == 0)
        exponentA = 1;
    else
        mantissaA |= 0x800000u;
    if (exponentB == 0)
        exponentB = 1;
    else
        mantissaB |= 0x800000u;
    const uint64_t product = mantissaA * mantissaB;
    if (product == 0)
        return std::bit_cast<float>(sign);
    // |a * b| = product * 2^(exponentA + exponentB - 300); product has at most 48 bits.
    const int length = 64 - std::countl_zero(product);
    const int biased = int(exponentA) + int(exponentB) - 300 + length - 1 + 127;
    // Below the normal range the result keeps fewer bits: those down to 2^-149.
    const int kept = biased >= 1 ? biased : 1;
    const int shift = length - 24 + (kept - biased);
    uint64_t rounded = 0;
    if (shift <= 0)
        rounded = product << -shift;
    else if (shift <= length)
    {
        rounded = product >> shift;
        const uint64_t rest = product & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (rounded & 1)))
            ++rounded;
    }
    // Adding the mantissa with its leading bit to the exponent one below carries a rounding up of the
    // mantissa into the exponent, and a subnormal that rounds up to 2^-126 becomes the smallest normal.
    const uint64_t bits = (uint64_t(kept - 1) << 23) + rounded;
    if (bits >= 0x7F800000u)
        return std::bit_cast<float>(sign | 0x7F800000u);
    return std::bit_cast<float>(sign | uint32_t(bits));
}
} // namespace TinyProductDetail

inline float TinyProduct(float a, float b)
{
    const uint32_t bitsA = std::bit_cast<uint32_t>(a);
    const uint32_t bitsB = std::bit_cast<uint32_t>(b);
    const uint32_t exponentA = (bitsA >> 23) & 0xFFu;
    const uint32_t exponentB = (bitsB >> 23) & 0xFFu;
    // Two normal operands whose exponents add to at least -126 give at least 2^-126, a normal product.
    // Zeros, infinities and NaNs take no assist either, unless the other operand is subnormal.
    const bool subnormalA = exponentA == 0 && (bitsA & 0x7FFFFFu) != 0;
    const bool subnormalB = exponentB == 0 && (bitsB & 0x7FFFFFu) != 0;
    const bool tinyProduct = exponentA != 0 && exponentB != 0 && exponentA + exponentB < 128;
    const bool finite = exponentA != 0xFFu && exponentB != 0xFFu;
    const bool processor = !finite || !(subnormalA || subnormalB || tinyProduct);
    // The compiler may multiply before it tests which way to go, so the other way multiplies ones instead.
    const float product = (processor ? a : 1.0f) * (processor ? b : 1.0f);
    if (processor)
        return product;
    return TinyProductDetail::Soft(bitsA, bitsB);
}
