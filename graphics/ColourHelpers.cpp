// ColourHelpers: mixing, greying, alpha and brightening of packed ARGB colours.
#include "graphics/ColourHelpers.h"

namespace
{
uint32_t Channel(uint32_t colour, int shift)
{
    // The byte at the shift: 0 is blue, 8 green, 16 red and 24 alpha.
    return (colour >> shift) & 0xFF;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

uint32_t LerpColour(uint32_t a, uint32_t b, float t)
{
    // Outside 0..1 the weights would push a channel out of its byte and into its neighbour.
    const float held = t >= 0.0f ? (t <= 1.0f ? t : 1.0f) : 0.0f;
    // t 0.5 gives c 127 and d 128, so a channel of 255 in a and 0 in b becomes 126.
    const uint32_t c = uint32_t(held * 255.0f);
    const uint32_t d = 255 - c;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((Channel(a, shift) * c + Channel(b, shift) * d) / 256) << shift;
    return result;
}

uint32_t Desaturate(uint32_t colour)
{
    // The average is truncated before it is weighted by 192; a white channel becomes 254, from
    // 65025 / 256.
    const uint32_t grey = (Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0)) / 3 * 192;
    uint32_t result = colour & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ((Channel(colour, shift) * 63 + grey) / 256) << shift;
    return result;
}

uint32_t WithAlpha(int alpha, uint32_t colour)
{
    return (uint32_t(Clamp(alpha, 0, 255)) << 24) | (colour & 0x00FFFFFF);
}

uint32_t Brighten(uint32_t colour, int delta)
{
    const int step = Clamp(delta, -255, 255);
    uint32_t result = colour & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        result |= uint32_t(Clamp(int(Channel(colour, shift)) + step, 0, 255)) << shift;
    return result;
}
