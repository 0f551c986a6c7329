// QtxFile: the bytes of a .qtx texture file whose pixels a function gives, for tests that need pictures and
// font sheets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Four little-endian 32-bit sizes (texture and image width and height, here the same), then B, G, R, A
// per pixel, the first stored row first.
inline std::string QtxBytes(int width, int height, const std::function<uint32_t(int x, int y)>& argb)
{
    std::string bytes;
    auto put32 = [&bytes](uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((value >> shift) & 0xFF);
    };
    for (int size : {width, height, width, height})
        put32(uint32_t(size));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            put32(argb(x, y));
    }
    return bytes;
}
