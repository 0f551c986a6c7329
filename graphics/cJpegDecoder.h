// cJpegDecoder: a JPEG picture in memory decoded to 8-bit RGB rows; corrupt or oversized pictures fail without ending the program.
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
        Ok,          // decoded; libjpeg may have warned (stray bytes, a picture cut short): see message
        Corrupt,     // not a JPEG, or damaged beyond what libjpeg decodes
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

    // Decodes bytes; on failure the picture is empty and message says why (libjpeg's own words). A
    // picture libjpeg decodes with warnings only is given as it came out (what a cut-short picture
    // lacks is grey), with the first warning in message.
    static eResult Decode(const uint8_t* bytes, size_t size, int maxSide, Picture& picture,
                          std::string& message);
};
