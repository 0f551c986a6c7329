// Fuzz target for level files: the input is run as a level file in a world of lanes, the mission plays for
// a second and a half, its save text is run as a level file again and plays on.
#include "WorldFuzzHarness.h"

#include "game/mission/cLevel.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class cFuzzHost : public cWorldHost
{
public:
    bool IsTwoPlayer() const override { return false; }
    bool IsMenuLevel() const override { return false; }
    bool IsLevelReversed() const override { return false; }
    bool IsRestoringSave() const override { return false; }
    bool FlowersGrow() const override { return true; }
};

// Starts of both sides on lanes 0..2, a flower and a sun.
std::string LaneWorld()
{
    std::string text = "SpawnEntity \"Light\" \"LIGHT\"\r\nSpawnEntity \"rose\" \"FLOWER\"\r\n";
    for (int side = 0; side < 2; ++side)
    {
        for (int lane = 0; lane < 3; ++lane)
        {
            const std::string entity = "s" + std::to_string(side) + std::to_string(lane);
            text += "SpawnEntity \"" + entity + "\" \"START\"\r\n> \"" + entity + "\"\r\n\tsp \"SideID\" " +
                    std::to_string(side) + "\r\n\tsp \"Index\" " + std::to_string(lane) + "\r\n\t<\r\n";
        }
    }
    return text + "> \"rose\"\r\n\tsp \"FlowerType\" 3\r\n\t<\r\n";
}

void Play(cLevel& level, cGameWorld& world, cInterpreter& interpreter, cModule& root, const char* text,
          int length)
{
    interpreter.SetCurrent(&level);
    interpreter.RunText(text, length);
    interpreter.SetCurrent(&root);
    level.PrepareMission();
    for (int tick = 0; tick < 150; ++tick)
    {
        level.Update(0.01f);
        world.Update(0.01f, 0.01f);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string lanes = LaneWorld();
    cFuzzHost host;
    cWorldFuzzHarness harness(&host);
    cModule& root = harness.root;
    cInterpreter* interpreter = harness.interpreter;
    cGameWorld* world = harness.world;
    harness.Load(lanes.data(), int(lanes.size()));

    cLevel* level = QNEW cLevel;
    level->SetHost(&host);
    level->SetWorld(world);
    Play(*level, *world, *interpreter, root, reinterpret_cast<const char*>(data), int(size));
    cString saved;
    level->Save(saved, cString(), false);
    cLevel* restored = QNEW cLevel;
    restored->SetHost(&host);
    restored->SetWorld(world);
    Play(*restored, *world, *interpreter, root, saved.Text(), saved.Length());

    delete restored;
    delete level;
    return 0;
}
