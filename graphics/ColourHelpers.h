// ColourHelpers: arithmetic on packed 32-bit ARGB colours that the interface and the particles share.
#pragma once

#include <cstdint>

// Each channel of a mix of a and b: t of a and 1 - t of b, counted in 256ths with t in 255ths, so t = 1
// gives 255/256 of a (a channel of 255 becomes 254). t is held within 0..1.
uint32_t LerpColour(uint32_t a, uint32_t b, float t);
// Three quarters of the way to the grey of the average of red, green and blue; alpha kept.
uint32_t Desaturate(uint32_t colour);
// The colour with alpha (held within 0..255) in its top byte.
uint32_t WithAlpha(int alpha, uint32_t colour);
// Red, green and blue plus delta, each held within 0..255; alpha kept.
uint32_t Brighten(uint32_t colour, int delta);
