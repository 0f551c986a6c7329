// cJpegDecoder: a JPEG picture in memory decoded to 8-bit RGB rows; corrupt, truncated or oversized pictures fail without ending the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cJpegDecoder
{
public:
    enum class eResult
    {
        Ok,
        Corrupt,     // not a JPEG, damaged or cut short (libjpeg's warnings count as damage)
        TooLarge,    // wider or higher than allowed
        OutOfMemory, // the decoder could not have the memory it needed
    };

    // Red, green, blue bytes per pixel, row after row from the top of the picture; greyscale
    // pictures come out as grey RGB.
    struct Picture
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb;
    };

    // Decodes bytes; on failure the picture is empty and message says why (libjpeg's own words).
    static eResult Decode(const uint8_t* bytes, size_t size, int maxSide, Picture& picture,
                          std::string& message);
};
