// Fuzz target for world files: the input is run as a world file, the world is set up, stepped, saved, and its
// save loaded again.
#include "WorldFuzzHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cWorldFuzzHarness harness;
    cGameWorld* world = harness.world;
    harness.Load(reinterpret_cast<const char*>(data), int(size));
    for (int frame = 0; frame < 5; ++frame)
        world->Update(0.03f, 0.03f);
    cString saved;
    world->SaveWorldText(saved, false);
    harness.Load(saved.Text(), saved.Length());
    cString again;
    world->SaveWorldText(again, true);
    return 0;
}
