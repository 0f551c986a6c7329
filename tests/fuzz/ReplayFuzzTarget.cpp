// Fuzz target for replay files: the input is a replay's text, read as the game and qorn-console read it.
//
// A text that reads is written again, and the written text must read back to the same text: what the
// game writes it can always play.
#include "game/mission/cReplay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cReplay replay;
    std::string error;
    if (!replay.Read(reinterpret_cast<const char*>(data), size, error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::string written = replay.Write();
    cReplay again;
    if (!again.Read(written.data(), written.size(), error) || again.Write() != written)
        std::abort();
    for (const cReplay::Checksum& checksum : replay.checksums)
    {
        if (!cReplay::DifferingEntities(checksum, checksum).empty())
            std::abort();
    }
    return 0;
}
