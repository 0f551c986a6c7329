// The graphics every graphics fuzz target works in: a console, an interpreter, a file system and a renderer on the null device.
//
// The working directory is never changed: the file system reads Data/ below wherever the fuzzer runs,
// which the targets never write. Device limits are kept small so that no input can ask for more
// memory than a fuzzer allows.
#pragma once

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "platform/cClock.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

#include <cstddef>
#include <cstdint>

class cGraphicsFuzzHarness
{
public:
    // The largest texture side the device reports: the smallest the renderer accepts without complaint.
    static constexpr uint32_t kMaxSide = 512;

    cGraphicsFuzzHarness() : renderer(windows)
    {
        console.Initialise();
        interpreter = QNEW cInterpreter;
        fileSystem = QNEW cFileSystem;
        root.name = "Game";
        root.className = "GAME";
        root.AddChild(interpreter);
        root.AddChild(fileSystem);
        interpreter->SetRoot(&root);
        graphics.SetCaps(DeviceCaps{kMaxSide, kMaxSide, 8, 8, 8});
        renderer.SetClock(&clock);
        renderer.Initialise(&graphics);
        renderer.CreateDevice("fuzz", 64, 64, true);
        root.AddChild(&renderer);
    }
    ~cGraphicsFuzzHarness()
    {
        renderer.ShutdownDevice();
        root.RemoveChild(&renderer);
        root.RemoveChild(fileSystem);
        root.RemoveChild(interpreter);
        delete fileSystem;
        delete interpreter;
        console.Shutdown();
    }
    cGraphicsFuzzHarness(const cGraphicsFuzzHarness&) = delete;
    cGraphicsFuzzHarness& operator=(const cGraphicsFuzzHarness&) = delete;

    // The null device records every call; nothing reads the record.
    void ForgetCalls() { graphics.GetLog()->Clear(); }
    cResourceManager& Resources() { return *renderer.GetResourceManager(); }

    cConsole console;
    cModule root;
    cInterpreter* interpreter = nullptr;
    cFileSystem* fileSystem = nullptr;
    cManualClock clock;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    cRenderer renderer;
};
