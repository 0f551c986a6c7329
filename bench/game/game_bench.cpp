// Cost of loading a world file of 5,000 entities from memory against splitting it into lines, and of a
// fixed step of a world of 2,000 physics markers.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/cGameWorld.h"
#include "script/cInterpreter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace
{
constexpr int kRounds = 5; // each figure is the best of these rounds
constexpr int kLanes = 50;
constexpr int kPointsPerLane = 60; // with the two starts of each lane: 3,100 lane markers
constexpr int kStatics = 1800;
constexpr int kLights = 100;
constexpr int kMarkers = 2000;
constexpr int kSteps = 1000;
constexpr double kFrame = 1.0 / 60.0;

// Processor time of this program: the machine is shared, and time spent waiting for a core is not the
// world's cost.
struct Clock
{
    using time_point = std::clock_t;
    static time_point now() { return std::clock(); }
};

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return double(to - from) / CLOCKS_PER_SEC;
}

void Line(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& text, const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text += buffer;
    text += "\r\n";
}

// Lanes of way points between two starts, scenery and lights, as an editor saves a world.
std::string GenerateWorld()
{
    std::string text;
    Line(text, "sp \"FogType\" 1.0000000000");
    Line(text, "sp \"Width\" 300.0000000000");
    for (int lane = 0; lane < kLanes; ++lane)
    {
        Line(text, "SpawnEntity \"S%d_0\" \"START\"", lane);
        Line(text, "SpawnEntity \"S%d_1\" \"START\"", lane);
        for (int point = 0; point < kPointsPerLane; ++point)
            Line(text, "SpawnEntity \"W%d_%d\" \"WAYPOINT\"", lane, point);
    }
    for (int i = 0; i < kStatics; ++i)
        Line(text, "SpawnEntity \"Prop%d\" \"STATIC\"", i);
    for (int i = 0; i < kLights; ++i)
        Line(text, "SpawnEntity \"Light%d\" \"LIGHT\"", i);
    for (int lane = 0; lane < kLanes; ++lane)
    {
        for (int side = 0; side < 2; ++side)
        {
            Line(text, "> \"S%d_%d\"", lane, side);
            Line(text, "\tConnectTo \"W%d_%d\"", lane, side == 0 ? 0 : kPointsPerLane - 1);
            Line(text, "\tsp \"Position\" %d.0000000000 %d.0000000000 0.0000000000", side * 400, lane * 10);
            Line(text, "\tsp \"SideID\" %d.0000000000", side);
            Line(text, "\tsp \"Index\" %d.0000000000", lane % 4);
            Line(text, "\t<");
        }
        for (int point = 0; point < kPointsPerLane; ++point)
        {
            Line(text, "> \"W%d_%d\"", lane, point);
            if (point + 1 < kPointsPerLane)
                Line(text, "\tConnectTo \"W%d_%d\"", lane, point + 1);
            Line(text, "\tsp \"Position\" %d.5000000000 %d.0000000000 0.0000000000", point * 6 + 10,
                 lane * 10);
            Line(text, "\tsp \"Water\" %d.0000000000", point % 7 == 0 ? 1 : 0);
            Line(text, "\t<");
        }
    }
    for (int i = 0; i < kStatics; ++i)
    {
        Line(text, "> \"Prop%d\"", i);
        Line(text, "\tsp \"Model\" \"0\"");
        Line(text, "\tsp \"Position\" %d.0000000000 %d.0000000000 0.0000000000", i % 400, i / 4);
        Line(text, "\t<");
    }
    for (int i = 0; i < kLights; ++i)
    {
        Line(text, "> \"Light%d\"", i);
        Line(text, "\tsp \"Direction\" 0.3000000000 0.4000000000 1.0000000000");
        Line(text, "\t<");
    }
    return text;
}

// The baseline: the same text cut into lines, each copied out.
size_t SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size())
    {
        size_t end = text.find("\r\n", from);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text, from, end - from);
        from = end + 2;
    }
    return lines.size();
}

class cBench : public cConsoleHost
{
public:
    cBench()
    {
        console.Initialise();
        console.SetHost(this);
        interpreter = QNEW cInterpreter;
        root.name = "Game";
        root.AddChild(interpreter);
        interpreter->SetRoot(&root);
        world = QNEW cGameWorld;
        root.AddChild(world);
        world->CreateEntityClasses();
    }
    ~cBench() override
    {
        root.RemoveChild(world);
        delete world;
        root.RemoveChild(interpreter);
        delete interpreter;
        console.SetHost(nullptr);
    }
    void OnLinePrinted(const cString& composed) override { ++messages; }

    // The game's load sequence.
    void Load(const std::string& text)
    {
        interpreter->SetCurrent(&root);
        world->LoadText(*interpreter, text.data(), int(text.size()));
    }

    // Start arrows spread over the map, each a sphere of the physics set.
    void PlaceMarkers()
    {
        Load("");
        for (int i = 0; i < kMarkers; ++i)
        {
            cBody* marker = world->SpawnEntity(cString::Format("Marker%d", i), "GAMEGIZMO");
            marker->SetPosition(float(i % 50) * 40.0f, float(i / 50) * 40.0f, -10.0f);
        }
    }

    cConsole console;
    cModule root;
    cInterpreter* interpreter = nullptr;
    cGameWorld* world = nullptr;
    int messages = 0;
};
} // namespace

// "bench_game load" repeats only the load, for a profiler.
int main(int argumentCount, char** arguments)
{
    cBench bench;
    const std::string text = GenerateWorld();
    if (argumentCount > 1 && std::string(arguments[1]) == "load")
    {
        for (int round = 0; round < 20; ++round)
            bench.Load(text);
        return 0;
    }
    double load = 1e30;
    double split = 1e30;
    double clear = 1e30;
    size_t lines = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        Clock::time_point start = Clock::now();
        lines = SplitLines(text);
        split = std::min(split, Seconds(start, Clock::now()));
        // Clearing the world loaded before is timed apart (the load clears again, an empty world): the
        // first load of a run has nothing to clear.
        start = Clock::now();
        bench.world->Clear();
        if (round > 0)
            clear = std::min(clear, Seconds(start, Clock::now()));
        start = Clock::now();
        bench.Load(text);
        load = std::min(load, Seconds(start, Clock::now()));
    }
    std::printf(
        "world of %d entities, %zu lines, %zu bytes: load %.2f ms (clearing it %.2f ms), line split %.3f "
        "ms, %d messages\n",
        bench.world->children.Count(), lines, text.size(), load * 1e3, clear * 1e3, split * 1e3,
        bench.messages);

    bench.PlaceMarkers();
    double step = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        const int before = bench.world->GetStepCount();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kSteps; ++i)
            bench.world->Update(float(cGameWorld::kStep), float(cGameWorld::kStep));
        const double spent = Seconds(start, Clock::now());
        step = std::min(step, spent / double(bench.world->GetStepCount() - before));
    }
    std::printf("world of %d physics markers: step %.1f us\n", bench.world->GetPhysicsSet().GetEntityCount(),
                step * 1e6);
    std::printf("goal world-load-vs-line-split: %.2f (want < 5)\n", load / split);
    std::printf("goal step-2000-frame-fraction: %.4f (want < 0.06)\n", step / kFrame);
    return 0;
}
