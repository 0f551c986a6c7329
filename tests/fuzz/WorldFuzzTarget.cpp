// Fuzz target for world files: the input is run as a world file, the world is set up, stepped, saved, and its
// save loaded again.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/cGameWorld.h"
#include "script/cInterpreter.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct Harness
{
    Harness() { console.Initialise(); }
    cConsole console;
};

void Load(cGameWorld& world, cInterpreter& interpreter, cModule& root, const char* text, int length)
{
    world.Clear();
    world.CreateEntityClasses();
    world.ResetFog();
    world.CreateParticleHolders();
    interpreter.SetCurrent(&world);
    interpreter.RunText(text, length);
    interpreter.SetCurrent(&root);
    world.SetupAfterLoad();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    cModule root;
    root.name = "Game";
    root.className = "GAME";
    cInterpreter* interpreter = QNEW cInterpreter;
    root.AddChild(interpreter);
    interpreter->SetRoot(&root);
    cGameWorld* world = QNEW cGameWorld;
    root.AddChild(world);

    Load(*world, *interpreter, root, reinterpret_cast<const char*>(data), int(size));
    for (int frame = 0; frame < 5; ++frame)
        world->Update(0.03f, 0.03f);
    cString saved;
    world->SaveWorldText(saved, false);
    Load(*world, *interpreter, root, saved.Text(), saved.Length());
    cString again;
    world->SaveWorldText(again, true);

    root.RemoveChild(world);
    delete world;
    root.RemoveChild(interpreter);
    delete interpreter;
    return 0;
}
