// Cost of a whole frame of the game: the meadow battle with 20 bugs a side, the in-game interface and the
// particles, as the game's tick runs it (simulation, animation, skinning, interface and the renderer's
// submission). On the null devices against the 16.7 ms of a 60 Hz frame; on the OpenGL device against
// the same frame's GL calls, recorded and played back straight to the driver.
//
// Runs in the build's run folder, whose Data the tools made. On the null devices times are the thread's
// processor time, the best of a few rounds of frames, so that other programs sharing the machine slow
// the run down less. On OpenGL (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise, 1024 x 768)
// the driver draws on threads of its own, so times are wall-clock and every frame ends with glFinish,
// which counts the drawing alike for both sides; the rounds of the game and of the playback alternate.
#include "cGLCallRecorder.h"

#include "game/bugs/ceBug.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cRenderer.h"
#include "platform/cClock.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cRenderDevice.h"
#include "platform/video/cSdlWindowSystem.h"
#include "script/cInterpreter.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBugsPerSide = 20;
constexpr int kLanes = 3;
constexpr int kRounds = 3;
constexpr int kFramesPerRound = 120;
constexpr int kGLRounds = 5;
constexpr int kGLFramesPerRound = 10;
constexpr int kSettleFrames = 2000; // the loading screen and the introduction at most
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char* const kClasses[] = {"ant", "wasp", "stagbeetle", "spider", "bee"};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game's own output stays out of the benchmark's.
class cQuietGame : public cGame
{
public:
    void OnLinePrinted(const cString&) override {}
};

// SDL's offscreen window never has the focus, without which the game lets no time pass: here it has it.
class cFocusedGame : public cQuietGame
{
public:
    bool IsWindowInFront() const override { return true; }
};

// A game in the meadow battle, bugs met, driven by a clock of its own.
class cBattle
{
public:
    // Starts the game (on the systems given, when given) and the battle; IsPlaying tells whether it began.
    cBattle(cQuietGame* newGame, cWindowSystem* windows, cGraphicsSystem* graphics) : game(newGame)
    {
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        if (windows)
            game->SetWindowSystem(windows);
        if (graphics)
            game->SetGraphicsSystem(graphics);
        game->Initialise();
        if (!game->IsInitialised() || !game->GetRenderer() || !game->GetRenderer()->GetDevice())
            return;
        game->SetProfile(0, "profile0");
        game->GetInterpreter()->Execute("LoadLevel level_02", nullptr);
        int settle = 0;
        while (settle++ < kSettleFrames &&
               !(game->GetGameInterface() &&
                 game->GetGameInterface()->GetMode() == cGameInterface::kModePlaying))
            Tick();
        cGameWorld* world = game->GetWorld();
        playing = world && settle < kSettleFrames;
        for (int i = 0; playing && i < 2 * kBugsPerSide; ++i)
        {
            const int side = i % 2;
            ceBug* bug = world->SpawnBug(kClasses[(i / 2) % 5], side, (i / 2) % kLanes, false, true);
            if (bug)
                bug->AdvanceAlongLane(1 + (i / 2) % 3);
        }
        // The classes load and the bugs meet before the frames are timed.
        for (int i = 0; playing && i < 300; ++i)
            Tick();
    }
    // The game goes before the window system and the device it draws with.
    ~cBattle()
    {
        game->Shutdown();
        delete game;
    }

    bool IsPlaying() const { return playing; }
    cGame& Game() { return *game; }
    void Tick()
    {
        clock.Advance(kFrame);
        game->Tick();
    }
    int CountBugs() const
    {
        const cGameWorld* world = game->GetWorld();
        int bugs = 0;
        for (int i = 0; world && i < world->children.Count(); ++i)
            bugs += dynamic_cast<const ceBug*>(world->children.At(i)) != nullptr;
        return bugs;
    }

private:
    cManualClock clock;
    cQuietGame* game;
    bool playing = false;
};

// The best time per frame of a round of frames.
double BestOf(double best, const std::function<void()>& frame, int frames, double (*now)())
{
    const double start = now();
    for (int i = 0; i < frames; ++i)
        frame();
    return std::min(best, (now() - start) / frames);
}

// ---- The null devices ----

// False when the battle did not start.
bool NullFrame(double& seconds, int& bugs)
{
    // A null device of its own, as if someone watched: the skins are moved on the processor each frame, as
    // a device that cannot blend them would have it (the engine's own null device moves none).
    cNullGraphicsSystem graphics;
    graphics.GetLog()->SetKeepingLines(false);
    cBattle battle(new cQuietGame, nullptr, &graphics);
    if (!battle.IsPlaying())
        return false;
    seconds = 1e30;
    for (int round = 0; round < kRounds; ++round)
        seconds = BestOf(
            seconds, [&] { battle.Tick(); }, kFramesPerRound, ThreadSeconds);
    bugs = battle.CountBugs();
    return true;
}

// ---- The OpenGL device ----

// The back buffer's picture, ARGB, top row first.
std::vector<uint32_t> ReadBackBuffer(cRenderDevice& device)
{
    std::vector<uint32_t> pixels;
    cRenderSurface* back = device.GetBackBuffer();
    const uint32_t width = back->GetWidth();
    const uint32_t height = back->GetHeight();
    std::unique_ptr<cRenderTexture> copy;
    if (Failed(device.CreateTexture(width, height, 1, 0, RenderFormat::A8R8G8B8, MemoryPool::SystemMemory,
                                    copy)) ||
        Failed(device.GetRenderTargetData(back, copy->GetSurfaceLevel(0))))
        return pixels;
    LockedRect locked;
    if (Failed(copy->LockRect(0, locked, LockReadOnly)))
        return pixels;
    pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * width],
                    static_cast<const uint8_t*>(locked.bits) + y * size_t(locked.pitch), size_t(width) * 4);
    copy->UnlockRect(0);
    return pixels;
}

// Pixels whose channels differ by more than 2 of 255.
int CountDiffering(const std::vector<uint32_t>& one, const std::vector<uint32_t>& other)
{
    if (one.size() != other.size())
        return int(std::max(one.size(), other.size()));
    int differing = 0;
    for (size_t i = 0; i < one.size(); ++i)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            if (std::abs(int((one[i] >> shift) & 0xFF) - int((other[i] >> shift) & 0xFF)) > 2)
            {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

struct GLResult
{
    double frame = 1e30;
    double replay = 1e30;
};

// The game's frames and the playback of one of them, alternating; false, with the reason printed, without
// OpenGL 3.3 or the battle.
bool GLFrame(const std::filesystem::path& user, GLResult& result)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Full screen, the back buffer has the size asked for; a window would be shrunk to fit the desktop.
    std::ofstream(user / "Tessaverde/Vexmoor/config.qsc", std::ios::binary)
        << "screensize " << kWidth << " " << kHeight << "\r\nfullscreen 1\r\ncustomcursors 0\r\n";
    cSdlWindowSystem windows;
    cGLGraphicsSystem graphics;
    cBattle battle(new cFocusedGame, &windows, &graphics);
    cRenderer* renderer = battle.Game().GetRenderer();
    if (!renderer || !renderer->GetDevice())
    {
        std::printf("no OpenGL 3.3 device: %s\n", graphics.GetError().c_str());
        return false;
    }
    if (!battle.IsPlaying())
    {
        std::printf("the meadow battle did not start on OpenGL\n");
        return false;
    }
    cRenderDevice& device = *renderer->GetDevice();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    cGLCallRecorder recorder;
    auto ours = [&]
    {
        battle.Tick();
        glFinish();
    };
    auto record = [&]
    {
        if (!recorder.Attach())
            return false;
        recorder.Start();
        ours();
        recorder.Stop();
        recorder.Detach();
        return true;
    };
    auto replay = [&]
    {
        recorder.Play();
        SDL_GL_SwapWindow(window);
        glFinish();
    };
    if (!record())
    {
        std::printf("the driver does not give out every GL function the engine calls\n");
        return false;
    }
    const std::vector<uint32_t> picture = ReadBackBuffer(device);
    replay();
    const int differing = CountDiffering(picture, ReadBackBuffer(device));
    const PresentParameters& shown = device.GetPresentParameters();
    std::printf("OpenGL on %s, %u x %u, driver %s: %d bugs\n", SDL_GetCurrentVideoDriver(),
                shown.backBufferWidth, shown.backBufferHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), battle.CountBugs());
    std::printf(
        "one frame: %zu GL calls played back (%llu draws, %.1f kB of buffer, texture and uniform data), "
        "%llu passed over\n",
        recorder.GetKeptCount(), static_cast<unsigned long long>(recorder.GetDrawCount()),
        double(recorder.GetDataBytes()) / 1024.0,
        static_cast<unsigned long long>(recorder.GetPassedOverCount()));
    std::printf("the pictures: the playback differs from the game's frame in %d of %zu pixels\n", differing,
                picture.size());
    if (differing != 0)
        std::printf("the playback does not draw the frame: its time is no measure of the frame's GL work\n");
    for (int round = 0; round < kGLRounds; ++round)
    {
        result.frame = BestOf(result.frame, ours, kGLFramesPerRound, WallSeconds);
        // The playback is of the frame just before it, so the GL state it leaves is the one the game's
        // next frame expects.
        record();
        result.replay = BestOf(result.replay, replay, kGLFramesPerRound, WallSeconds);
    }
    return true;
}
} // namespace

int main()
{
    namespace fs = std::filesystem;
    fs::current_path(QORN_RUN_FOLDER);
    const fs::path user = fs::temp_directory_path() / ("qorn-frame-bench-" + std::to_string(getpid()));
    fs::create_directories(user / "Tessaverde/Vexmoor");
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    std::ofstream(user / "Tessaverde/Vexmoor/profile0.qsc", std::ios::binary)
        << "sp \"PlayerName\" \"Bench\"\r\n";

    double nullSeconds = 0.0;
    int bugs = 0;
    const bool null = NullFrame(nullSeconds, bugs);
    GLResult gl;
    const bool opengl = null && GLFrame(user, gl);
    fs::remove_all(user);
    if (!null)
    {
        std::printf("the meadow battle did not start\n");
        std::printf("goal frame-fraction-battle-40: not measured (want < 0.1)\n");
        std::printf("goal gl-frame-vs-raw-replay: not measured (want < 1.5)\n");
        return 1;
    }
    std::printf("a frame of the meadow battle with %d bugs on the null devices: %.3f ms\n", bugs,
                nullSeconds * 1e3);
    if (opengl)
        std::printf("on OpenGL: the game's frame %.3f ms, its GL calls played back %.3f ms\n", gl.frame * 1e3,
                    gl.replay * 1e3);
    std::printf("goal frame-fraction-battle-40: %.4f (want < 0.1)\n", nullSeconds / kFrame);
    if (opengl)
        std::printf("goal gl-frame-vs-raw-replay: %.2f (want < 1.5)\n", gl.frame / gl.replay);
    else
        std::printf("goal gl-frame-vs-raw-replay: not measured, no OpenGL (want < 1.5)\n");
    return 0;
}
