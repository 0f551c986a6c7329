// Fuzz target for world files: the input is run as a world file, the world is set up, stepped, saved, and its
// save loaded again. The bugs a world holds act as in a running mission: they walk their lanes, look for
// targets and fight.
#include "WorldFuzzHarness.h"

#include <cstddef>
#include <cstdint>

namespace
{
class cRunningMissionHost : public cWorldHost
{
public:
    bool IsTwoPlayer() const override { return false; }
    bool IsMenuLevel() const override { return false; }
    bool IsLevelReversed() const override { return false; }
    bool IsRestoringSave() const override { return false; }
    bool IsLevelRunning() const override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cRunningMissionHost host;
    cWorldFuzzHarness harness(&host);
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
