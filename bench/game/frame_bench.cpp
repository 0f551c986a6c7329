// Cost of a whole frame of the game on the null devices: the meadow battle with 20 bugs a side, the in-game
// interface and the particles, as the game's tick runs it (simulation, animation, skinning, interface and
// the renderer's submission), against the 16.7 ms of a 60 Hz frame.
//
// Runs in the build's run folder, whose Data the tools made. Times are the thread's processor time, the
// best of a few rounds of frames, so that other programs sharing the machine slow the run down less.
#include "game/bugs/ceBug.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/ui/cGameInterface.h"
#include "platform/cClock.h"
#include "script/cInterpreter.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBugsPerSide = 20;
constexpr int kLanes = 3;
constexpr int kRounds = 3;
constexpr int kFramesPerRound = 120;
constexpr int kSettleFrames = 2000; // the loading screen and the introduction at most
const char* const kClasses[] = {"ant", "wasp", "stagbeetle", "spider", "bee"};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The game's own output stays out of the benchmark's.
class cQuietGame : public cGame
{
public:
    void OnLinePrinted(const cString&) override {}
};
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

    cManualClock clock;
    cQuietGame* game = new cQuietGame;
    game->SetClock(&clock);
    game->SetJobsInTurns(true);
    game->Initialise();
    game->SetProfile(0, "profile0");
    const auto tick = [&]
    {
        clock.Advance(kFrame);
        game->Tick();
    };
    game->GetInterpreter()->Execute("LoadLevel level_02", nullptr);
    int settle = 0;
    while (settle++ < kSettleFrames &&
           !(game->GetGameInterface() && game->GetGameInterface()->GetMode() == cGameInterface::kModePlaying))
        tick();
    cGameWorld* world = game->GetWorld();
    const bool playing = world && settle < kSettleFrames;
    for (int i = 0; playing && i < 2 * kBugsPerSide; ++i)
    {
        const int side = i % 2;
        ceBug* bug = world->SpawnBug(kClasses[(i / 2) % 5], side, (i / 2) % kLanes, false, true);
        if (bug)
            bug->AdvanceAlongLane(1 + (i / 2) % 3);
    }
    // The classes load and the bugs meet before the frames are timed.
    for (int i = 0; playing && i < 300; ++i)
        tick();
    double best = 1e30;
    for (int round = 0; playing && round < kRounds; ++round)
    {
        const double start = ThreadSeconds();
        for (int frame = 0; frame < kFramesPerRound; ++frame)
            tick();
        best = std::min(best, (ThreadSeconds() - start) / kFramesPerRound);
    }
    int bugs = 0;
    for (int i = 0; world && i < world->children.Count(); ++i)
        bugs += dynamic_cast<const ceBug*>(world->children.At(i)) != nullptr;
    game->Shutdown();
    delete game;
    fs::remove_all(user);
    if (!playing)
    {
        std::printf("the meadow battle did not start\n");
        std::printf("goal frame-fraction-battle-40: not measured (want < 0.1)\n");
        return 1;
    }
    std::printf("a frame of the meadow battle with %d bugs on the null devices: %.3f ms\n", bugs, best * 1e3);
    std::printf("goal frame-fraction-battle-40: %.4f (want < 0.1)\n", best / kFrame);
    return 0;
}
