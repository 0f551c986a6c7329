// qorn-console: the headless console; runs script lines from standard input against the real engine tree.
//
// Every line read is typed into the engine's console followed by return, one line per tick; every
// console line is written to standard output the moment it is printed. "@wait SECONDS" ticks the
// engine for that much simulated time instead, and the lines of cPlayerInput (@mouse, @down, @up,
// @click, @key, @type) act as a player's mouse and keyboard. The engine ends at the end of input or on
// "quit".
//
// Runs repeat exactly: time is simulated for both threads. The job thread runs in turns at one point of
// each tick (after the frame is drawn), its sleeps and polls wait for simulated time, and the tick count
// that seeds random generators is the simulated clock's. Before a typed line the console ticks until
// the queued jobs are done, as a player waits for a world to load before typing. After "quit" it ticks
// until the game's fade to black has ended.
//
// "--replay FILE" plays a replay headless as fast as it can before the script: each checked tick prints
// "Replay tick N: checksum XXXXXXXX", then "Replay matches." or, at the first checksum that differs, the
// tick, both checksums and the entities that differ (the exit status is then 1). A replay that cannot be
// read, or whose level no longer exists, plays nothing and says why. The replay's frames keep their own
// lengths whatever "--step" says; "--step" only paces the loading before them.
//
// "--editor" runs the game as if the external editor had been listening at start-up: every message the
// engine sends it is printed as "[editor] TAG (N bytes)" and "[editor] | LINE" lines (the console's own
// "consoleoutput" messages excepted), and "@editor LINE" lines send it script lines.
#include "base/TrackedAllocator.h"
#include "editor/cEditor.h"
#include "game/cGame.h"
#include "game/mission/cReplay.h"
#include "platform/cClock.h"
#include "platform/ipc/cRecordingEditorChannel.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "tools/console/cPlayerInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
struct Options
{
    double step = 0.01;
    // The in-memory display's size in pixels (its desktop mode and the window's client area); 0 keeps
    // the null display's own (1920 x 1200, a window of 1024 x 768).
    int screenWidth = 0;
    int screenHeight = 0;
    bool editor = false;
    const char* replay = nullptr;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc)
        {
            options.step = std::atof(argv[++i]);
            if (options.step <= 0.0)
                return false;
            continue;
        }
        if (std::strcmp(argv[i], "--screen") == 0 && i + 2 < argc)
        {
            options.screenWidth = std::atoi(argv[++i]);
            options.screenHeight = std::atoi(argv[++i]);
            if (options.screenWidth < 64 || options.screenHeight < 64 || options.screenWidth > 16384 ||
                options.screenHeight > 16384)
                return false;
            continue;
        }
        if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc)
        {
            options.replay = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--editor") == 0)
        {
            options.editor = true;
            continue;
        }
        return false;
    }
    return true;
}

// One simulated tick: the clock moves on by the step first, the editor link is served as the game's
// loop serves it.
bool TickOnce(cGame& game, cManualClock& clock, double step)
{
    clock.Advance(step);
    game.PumpEditorLink();
    return game.Tick();
}

// Ticks until the condition no longer holds; a run that never gets there is reported, not endless.
template <typename Condition>
bool TickWhile(cGame& game, cManualClock& clock, double step, Condition condition, const char* what)
{
    constexpr double kLimitSeconds = 600.0;
    for (double waited = 0.0; condition(); waited += step)
    {
        if (waited > kLimitSeconds)
        {
            std::fprintf(stderr, "qorn-console: %s did not end within %.0f simulated seconds\n", what,
                         kLimitSeconds);
            return false;
        }
        if (TickOnce(game, clock, step))
            return true;
    }
    return false;
}

bool ReadReplay(const char* path, cReplay& replay)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string error = "it cannot be read";
    if (file && replay.Read(text.str().data(), text.str().size(), error))
        return true;
    std::printf("Cannot play replay '%s': %s.\n", path, error.c_str());
    return false;
}

// Plays the replay to its end or to its first checksum that differs: 0 when it matches, 1 otherwise.
int PlayReplay(cGame& game, cManualClock& clock, double step, const cReplay& replay, const char* path)
{
    cReplaySession& session = game.GetReplaySession();
    std::string differing;
    session.SetCheckListener(
        [&](const cReplay::Checksum& played, const cReplay::Checksum* recorded)
        {
            std::printf("Replay tick %d: checksum %08x\n", played.tick, played.total);
            if (!recorded || recorded->total == played.total || !differing.empty())
                return;
            differing = "Replay differs at tick " + std::to_string(played.tick) + ": checksum ";
            char sums[64];
            std::snprintf(sums, sizeof sums, "%08x, recorded %08x", played.total, recorded->total);
            differing += sums;
            for (const std::string& entity : cReplay::DifferingEntities(*recorded, played))
                differing += "\n  differs: " + entity;
        });
    cString reason;
    if (!game.PlayReplay(replay, false, reason))
    {
        std::printf("Cannot play replay '%s': %s.\n", path, reason.Text());
        return 1;
    }
    // The loading before the first frame, then every frame; a run that gets nowhere is reported.
    const long limit = long(replay.GetTickCount()) + 100000;
    bool quit = false;
    for (long tick = 0; !quit && !session.IsFinished() && !session.HasDiverged() && tick < limit; ++tick)
        quit = TickOnce(game, clock, step);
    session.SetCheckListener(nullptr);
    std::fflush(stdout);
    if (!differing.empty())
    {
        std::printf("%s\n", differing.c_str());
        return 1;
    }
    if (!session.IsFinished())
    {
        std::printf("Replay ended at tick %d of %d.\n", session.GetTick(), replay.GetTickCount());
        return 1;
    }
    std::printf("Replay matches.\n");
    return 0;
}

// The line goes straight into the console, open or not; the console stays as it was.
void TypeLine(cConsole& console, const std::string& line)
{
    const bool wasOpen = console.IsInputEnabled();
    console.SetInputEnabled(true);
    for (unsigned char c : line)
        console.OnKey(c);
    console.OnKey(13);
    console.SetInputEnabled(wasOpen);
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: qorn-console [--step SECONDS] [--screen WIDTH HEIGHT] [--editor] "
                             "[--replay FILE] < script\n");
        return 2;
    }
    cManualClock clock;
    cReplay replay;
    if (options.replay && !ReadReplay(options.replay, replay))
        return 1;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    if (options.screenWidth > 0)
    {
        const uint32_t width = uint32_t(options.screenWidth);
        const uint32_t height = uint32_t(options.screenHeight);
        graphics.SetDisplayMode({width, height, 60, RenderFormat::X8R8G8B8});
        graphics.SetWindowClientSize(width, height);
    }
    cRecordingEditorChannel editorLink(true);
    editorLink.SetPrintStream(stdout);
    cGame* game = QNEW cGame;
    game->SetEditorMaker([]() -> cEditorMode* { return QNEW cEditor; });
    if (options.editor)
        game->SetEditorChannel(&editorLink);
    game->SetClock(&clock);
    game->SetWindowSystem(&windows);
    game->SetGraphicsSystem(&graphics);
    // The console prints the game's lines and shows no frames.
    game->SetFramesSeen(false);
    game->SetConsoleMirror(stdout);
    game->SetJobsInTurns(true);
    game->Initialise();
    int status = 0;
    if (game->IsInitialised() && options.replay)
        status = PlayReplay(*game, clock, options.step, replay, options.replay);
    if (game->IsInitialised() && status == 0)
    {
        cPlayerInput player(*game, windows, [&]() { return TickOnce(*game, clock, options.step); });
        std::string line;
        bool quit = false;
        while (!quit && std::getline(std::cin, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("@wait", 0) == 0 && (line.size() == 5 || line[5] == ' '))
            {
                const double seconds = line.size() > 5 ? std::atof(line.c_str() + 5) : 0.0;
                for (double waited = 0.0; !quit && waited + 1e-9 < seconds; waited += options.step)
                    quit = TickOnce(*game, clock, options.step);
                continue;
            }
            const cPlayerInput::eResult played = player.Handle(line, quit);
            if (played == cPlayerInput::kUnreadable)
                std::fprintf(stderr, "qorn-console: cannot read '%s'\n", line.c_str());
            if (played != cPlayerInput::kNotPlayerInput)
                continue;
            cJobHandler* jobs = game->GetJobHandler();
            quit = TickWhile(
                *game, clock, options.step, [&] { return jobs->HasPendingJobs(); }, "the queued jobs");
            if (quit)
                break;
            TypeLine(*game->GetConsole(), line);
            quit = TickOnce(*game, clock, options.step);
            if (!quit)
                quit = TickWhile(
                    *game, clock, options.step,
                    [&] { return game->GetRequestedState() == cGame::StateQuitting; }, "the quit");
        }
    }
    game->Shutdown();
    delete game;
    return status;
}
