// PngEncoder: 32-bit ARGB pixels written as the bytes of an RGB PNG file, for screenshots.
#pragma once

#include <cstdint>
#include <vector>

// Rows top first, width pixels each; alpha is dropped. False (png left empty) for an empty picture or
// when the encoder fails.
bool EncodePng(const uint32_t* argb, int width, int height, std::vector<uint8_t>& png);
