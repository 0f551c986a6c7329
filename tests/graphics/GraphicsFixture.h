// A renderer on the null window and device in a scratch folder, with the console, interpreter and file system it works with.
#pragma once

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cDrawable.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSkinBone.h"
#include "graphics/cTexture.h"
#include "platform/MessageBox.h"
#include "platform/OSPaths.h"
#include "platform/cClock.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullRenderDevice.h"
#include "platform/video/cNullWindowSystem.h"
#include "scene/cBody.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// A quad of four vertices (format 1) in one part, queued by whoever draws it.
class cTestQuad : public cDrawable
{
public:
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };

    // vertexCount tells the quads apart in the device's log ("DrawIndexedPrimitiveUP TriangleList <n> 2").
    explicit cTestQuad(int vertexCount = 4) : vertices(size_t(vertexCount))
    {
        SetRect(0, 0, 1, 1, 0xFFFFFFFF);
    }

    // Pixels from (left, top) to (right, bottom), clockwise on screen, uv 0..1 from the top left.
    void SetRect(float left, float top, float right, float bottom, uint32_t colour)
    {
        vertices[0] = {left, top, 0.5f, colour, 0, 0};
        vertices[1] = {right, top, 0.5f, colour, 1, 0};
        vertices[2] = {left, bottom, 0.5f, colour, 0, 1};
        vertices[3] = {right, bottom, 0.5f, colour, 1, 1};
        vertexData = reinterpret_cast<uint8_t*>(vertices.data());
        vertexBytes = int32_t(vertices.size() * sizeof(Vertex));
        vertexFormat = kPositionColourTexture;
        parts[0].indexData = reinterpret_cast<uint8_t*>(indices);
        parts[0].indexBytes = sizeof indices;
        parts[0].indexCapacity = sizeof indices;
    }

    std::vector<Vertex> vertices;
    uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
};

// A quad a body owns: rendering places it at the body and queues it, as the graphics models do.
class cTestModel : public cTestQuad, public cBodyModel
{
public:
    explicit cTestModel(int vertexCount = 4) : cTestQuad(vertexCount) {}

    void Update(float animationStep) override { steps.push_back(animationStep); }
    void Render(const cMatrix& parent, bool queue) override
    {
        worldMatrix = parent;
        if (queue)
            QueueAllParts();
    }
    bool IsDrawnSolid() const override { return GetOwner() && GetOwner()->GetDrawSolid(); }

    std::vector<float> steps;
};

// A layer that queues its quads whenever it ticks, standing in for bodies that render their models.
class cTestLayer : public cLayer
{
public:
    void Tick(float elapsed) override
    {
        cLayer::Tick(elapsed);
        ++ticks;
        for (cDrawable* quad : quads)
            quad->QueueAllParts();
    }
    std::vector<cDrawable*> quads;
    int ticks = 0;
};

// The back buffer's pixels, ARGB, top row first; empty when it cannot be read.
inline std::vector<uint32_t> ReadBackBuffer(cRenderDevice& device)
{
    cRenderSurface* back = device.GetBackBuffer();
    std::vector<uint32_t> pixels;
    std::unique_ptr<cRenderTexture> copy;
    if (Failed(device.CreateTexture(back->GetWidth(), back->GetHeight(), 1, 0, RenderFormat::A8R8G8B8,
                                    MemoryPool::SystemMemory, copy)) ||
        Failed(device.GetRenderTargetData(back, copy->GetSurfaceLevel(0))))
        return pixels;
    LockedRect locked;
    if (Failed(copy->LockRect(0, locked, LockReadOnly)))
        return pixels;
    pixels.resize(size_t(back->GetWidth()) * back->GetHeight());
    for (uint32_t y = 0; y < back->GetHeight(); ++y)
        std::memcpy(&pixels[size_t(y) * back->GetWidth()],
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                    back->GetWidth() * 4);
    copy->UnlockRect(0);
    return pixels;
}

// Red, green and blue within tolerance of each other.
inline bool ColourNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// A bone whose matrices the test sets.
class cTestBone : public cSkinBone
{
public:
    const cMatrix& GetInverseBindMatrix() const override { return inverseBind; }
    const cMatrix& GetSkeletonMatrix() const override { return skeleton; }
    cMatrix inverseBind;
    cMatrix skeleton;
};

class GraphicsTest : public ::testing::Test, public cConsoleHost
{
protected:
    GraphicsTest()
    {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-graphics-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data/Textures");
        std::filesystem::create_directories(folder / "Data/Materials");
        std::filesystem::current_path(folder);
        previousPresenter = SetMessageBoxPresenter(&RecordBox);
        Boxes().clear();

        console.Initialise();
        console.SetHost(this);
        interpreter = QNEW cInterpreter;
        fileSystem = QNEW cFileSystem;
        game.name = "Game";
        game.className = "GAME";
        game.AddChild(interpreter);
        game.AddChild(fileSystem);
        interpreter->SetRoot(&game);
    }
    ~GraphicsTest() override
    {
        DestroyRenderer();
        game.RemoveChild(fileSystem);
        game.RemoveChild(interpreter);
        delete fileSystem;
        delete interpreter;
        console.SetHost(nullptr);
        console.Shutdown();
        SetMessageBoxPresenter(previousPresenter);
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // The renderer with its device and resource manager, as the engine makes them.
    void CreateRenderer(uint32_t clientWidth = 640, uint32_t clientHeight = 480)
    {
        graphics.SetWindowClientSize(clientWidth, clientHeight);
        renderer = QNEW cRenderer(windows);
        renderer->SetClock(&clock);
        ASSERT_TRUE(renderer->Initialise(&graphics));
        ASSERT_TRUE(renderer->CreateDevice("Vexmoor", int32_t(clientWidth), int32_t(clientHeight), true));
        game.AddChild(renderer);
        manager = renderer->GetResourceManager();
        creationLines = TakePrinted();
        creationCalls = Log().Lines();
        Log().Clear();
    }
    void DestroyRenderer()
    {
        if (!renderer)
            return;
        game.RemoveChild(renderer);
        delete renderer;
        renderer = nullptr;
        manager = nullptr;
    }

    void OnLinePrinted(const cString& composed) override { printed.push_back(composed.Text()); }
    static std::vector<std::string>& Boxes()
    {
        static std::vector<std::string> boxes;
        return boxes;
    }
    static void RecordBox(const char* caption, const char* text)
    {
        Boxes().push_back(std::string(caption) + " " + text);
    }

    cRenderCallLog& Log() { return *graphics.GetLog(); }
    cNullRenderDevice& Device() { return *static_cast<cNullRenderDevice*>(renderer->GetDevice()); }
    // Lines printed since the last call.
    std::vector<std::string> TakePrinted()
    {
        std::vector<std::string> lines;
        lines.swap(printed);
        return lines;
    }
    // Device calls logged since the last call.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> lines = Log().Lines();
        Log().Clear();
        return lines;
    }
    size_t CountCalls(const std::string& prefix) const
    {
        return graphics.GetLog()->LinesStartingWith(prefix).size();
    }
    void Run(const char* line) { interpreter->Execute(cString(line)); }
    void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary) << bytes;
        ForgetPathCache();
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    MessageBoxPresenter previousPresenter = nullptr;
    cConsole console;
    cModule game;
    cInterpreter* interpreter = nullptr;
    cFileSystem* fileSystem = nullptr;
    cManualClock clock;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    cRenderer* renderer = nullptr;
    cResourceManager* manager = nullptr;
    std::vector<std::string> printed;
    // What the device received and the console printed while the renderer was made.
    std::vector<std::string> creationCalls;
    std::vector<std::string> creationLines;
};
