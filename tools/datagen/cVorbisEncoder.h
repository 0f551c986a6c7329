// cVorbisEncoder: turns samples into an Ogg Vorbis file in memory, the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cVorbisEncoder
{
public:
    // Interleaved frames of channels (-1..1) at rate; quality 0..1 (libvorbis's scale, 0.4 is about
    // 128 kbit/s for stereo). The stream's serial number is fixed by the caller, since a random one
    // would make every run differ. False with the reason in error.
    static bool Encode(const std::vector<float>& samples, int channels, int rate, float quality,
                       uint32_t serial, std::string& bytes, std::string& error);
};
