// The harness of the world and level fuzz targets: the console, and a game root with an interpreter and a
// game world that loads world texts as the game does.
#pragma once

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "script/cInterpreter.h"

class cWorldFuzzHarness
{
public:
    explicit cWorldFuzzHarness(cWorldHost* host = nullptr)
    {
        static Console console;
        root.name = "Game";
        root.className = "GAME";
        interpreter = QNEW cInterpreter;
        root.AddChild(interpreter);
        interpreter->SetRoot(&root);
        world = QNEW cGameWorld;
        root.AddChild(world);
        if (host)
            world->SetHost(host);
    }
    ~cWorldFuzzHarness()
    {
        root.RemoveChild(world);
        delete world;
        root.RemoveChild(interpreter);
        delete interpreter;
    }
    cWorldFuzzHarness(const cWorldFuzzHarness&) = delete;
    cWorldFuzzHarness& operator=(const cWorldFuzzHarness&) = delete;

    // The game's load sequence with the text as the world file.
    void Load(const char* text, int length)
    {
        interpreter->SetCurrent(&root);
        world->LoadText(*interpreter, text, length);
    }

    cModule root;
    cInterpreter* interpreter = nullptr;
    cGameWorld* world = nullptr;

private:
    // One console for the whole run: the engine's messages go somewhere.
    struct Console
    {
        Console() { console.Initialise(); }
        cConsole console;
    };
};
