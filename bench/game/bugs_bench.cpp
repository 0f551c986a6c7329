// Cost of 200 bugs walking and flying their lanes (no combat): simulated seconds per second of processor
// time against the same world without bugs, and the tracked bytes each bug takes. Then a battle in the
// same run: 100 fighters a side on three lanes until one hive falls, against the walk.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/bugs/ceBug.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/mission/cePlayer.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Main's exit status needs CountBugs to equal this after SendBugs, and the per-bug byte figure
// divides the growth in tracked bytes by it.
constexpr int kBugs = 200;
// SendBugs gives the flier script to the first 50 spawn indices (i < kFliers) and the walker
// script to the other 150.
constexpr int kFliers = 50;
constexpr int kLanes = 4;
// Each lane has 40 waypoints 60 units apart, so the last waypoint is at y = 2400 and the side 1
// start one spacing past it at 2460.
constexpr int kPointsPerLane = 40;
constexpr float kPointSpacing = 60.0f;
constexpr double kFrame = 1.0 / 60.0; // the game's usual frame
// Play truncates seconds / kFrame to whole frames, so each round is about 1200 updates of one
// sixtieth of a second.
constexpr double kSimulated = 20.0;   // seconds of play measured per round
constexpr int kRounds = 3;
constexpr int kBattleLanes = 3;
constexpr int kBattleBugsPerSide = 100;
// PlayBattle stops here even when no hive has fallen; the loop checks frames * kFrame before each
// update.
constexpr double kBattleLimit = 600.0; // simulated seconds at most
// SendArmies resets both the enemy hive (host.enemyHive) and player 0's hit points to this value
// before each battle.
constexpr float kHive = 10.0f;

// std::clock counts the process's processor time, not wall time; callers only ever take
// differences of two readings.
double ProcessorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Sums bytes in use over every tracked class; main reads it before and after SendBugs and takes
// the difference.
int64_t TrackedBytes()
{
    int64_t bytes = 0;
    for (int i = 0; i < kTrackedClassCount; ++i)
        bytes += GetTrackedClassStats(i).bytesInUse;
    return bytes;
}

// A one-player mission being played.
class cPlayingHost : public cWorldHost
{
public:
    // The overrides describe a single-player level that is running, not a menu, not reversed and
    // not restored from a save.
    bool IsTwoPlayer() const override { return false; }
    bool IsMenuLevel() const override { return false; }
    bool IsLevelReversed() const override { return false; }
    bool IsRestoringSave() const override { return false; }
    bool IsLevelRunning() const override { return true; }
    // Clamped at zero, so HiveFell's <= 0 test holds once damage exceeds what is left: 10 minus 12
    // gives 0, not -2.
    void DamageEnemyHive(float damage) override { enemyHive = std::max(enemyHive - damage, 0.0f); }

    float enemyHive = kHive;
};

// One bone whose one-second swing strikes half-way, for the fighters.
const char* const kBoneModel = "*MESH body\r\n*VERTICES 3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n*INDICES 1\r\n"
                               "0 1 2\r\n*PARENT Scene_Root\r\n";
const char* const kSwing = "*BONE body\r\n*LOCALPOS\r\n0 0 0 0\r\n15 0 1 0\r\n*LOCALROT\r\n0 0 0 0\r\n"
                           "15 0 0 0\r\n";
// Shared by both fighter scripts; the constructor appends InitialHealth 40 for side 0's script and
// 30 for side 1's, and that difference is the only one between the sides.
const char* const kFighter = "sp \"Model\" \"Bench/bone\"\r\nsp \"AnimNormalAttack\" \"Bench/swing\"\r\n"
                             "sp \"Speed\" 10\r\nsp \"Radius\" 3\r\nsp \"AnimBaseSpeed\" 0.5\r\n"
                             "sp \"MeleeDamage\" 10\r\nsp \"MeleeDistance\" 2\r\nsp \"AttackWaitMin\" 0.2\r\n"
                             "sp \"AttackWaitMax\" 0.4\r\n";

// Long straight lanes between the two sides' starts, far apart.
std::string LaneWorld(int lanes)
{
    // Builds the world script in two passes: the first spawns every start and waypoint by name,
    // and the second sets each one up in a "> name ... <" block.
    std::string text;
    for (int lane = 0; lane < lanes; ++lane)
    {
        text += "SpawnEntity \"A" + std::to_string(lane) + "\" \"START\"\r\n";
        text += "SpawnEntity \"B" + std::to_string(lane) + "\" \"START\"\r\n";
        for (int point = 0; point < kPointsPerLane; ++point)
            text += "SpawnEntity \"W" + std::to_string(lane) + "_" + std::to_string(point) +
                    "\" \"WAYPOINT\"\r\n";
    }
    const auto place = [](float x, float y)
    { return "\tsp \"Position\" " + std::to_string(x) + " " + std::to_string(y) + " 0\r\n"; };
    // One spacing past the last waypoint: 60 * (40 + 1) = 2460.
    const float length = kPointSpacing * float(kPointsPerLane + 1);
    for (int lane = 0; lane < lanes; ++lane)
    {
        const std::string id = std::to_string(lane);
        // Lanes lie 80 units apart in x, so lane 2 of 4 runs along x = 160.
        const float x = float(lane) * 80.0f;
        // Side 0's start connects to its lane's first waypoint; its Index is the lane number.
        text += "> \"A" + id + "\"\r\n\tConnectTo \"W" + id + "_0\"\r\n" + place(x, 0.0f) +
                "\tsp \"SideID\" 0\r\n\tsp \"Index\" " + id + "\r\n\t<\r\n";
        // Side 1's start has no ConnectTo, so the chain of waypoints ends at it.
        text += "> \"B" + id + "\"\r\n" + place(x, length) + "\tsp \"SideID\" 1\r\n\tsp \"Index\" " + id +
                "\r\n\t<\r\n";
        for (int point = 0; point < kPointsPerLane; ++point)
        {
            // Each waypoint connects to the next one and the last connects to side 1's start: for
            // lane 1, W1_39 connects to B1.
            const std::string next =
                point + 1 < kPointsPerLane ? "W" + id + "_" + std::to_string(point + 1) : "B" + id;
            text += "> \"W" + id + "_" + std::to_string(point) + "\"\r\n\tConnectTo \"" + next + "\"\r\n" +
                    place(x, kPointSpacing * float(point + 1)) + "\t<\r\n";
        }
    }
    return text;
}

class cBench : public cConsoleHost
{
public:
    // Writes the bug scripts and the fighter model and animation into a temporary Data tree, then
    // builds the file system, the interpreter and the world under root, and finally loads the
    // four-lane walk world.
    cBench()
    {
        console.Initialise();
        console.SetHost(this);
        // The process id in the folder name gives each concurrent run a folder of its own.
        folder = std::filesystem::temp_directory_path() / ("qorn-bugs-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "Data/Scripts/Bugs");
        std::ofstream(folder / "Data/Scripts/Bugs/benchwalker.qsc", std::ios::binary)
            << "sp \"Speed\" 10\r\nsp \"Radius\" 3\r\nsp \"AnimBaseSpeed\" 0.5\r\n";
        std::ofstream(folder / "Data/Scripts/Bugs/benchflier.qsc", std::ios::binary)
            << "sp \"Speed\" 20\r\nsp \"Radius\" 3\r\nsp \"CanFly\" 1\r\nsp \"WaveAmplitude\" 4\r\n"
               "sp \"AnimBaseSpeed\" 0.5\r\n";
        std::filesystem::create_directories(folder / "Data/Models/Bench");
        std::ofstream(folder / "Data/Models/Bench/bone.q3dt", std::ios::binary) << kBoneModel;
        std::ofstream(folder / "Data/Models/Bench/swing.qant", std::ios::binary) << kSwing;
        std::ofstream(folder / "Data/Scripts/Bugs/benchfighter.qsc", std::ios::binary)
            << kFighter << "sp \"InitialHealth\" 40\r\n";
        std::ofstream(folder / "Data/Scripts/Bugs/benchenemy.qsc", std::ios::binary)
            << kFighter << "sp \"InitialHealth\" 30\r\n";
        // The file system is pointed at the temporary folder, where the Data written above lies.
        files = QNEW cFileSystem;
        files->SetBaseFolder(folder.c_str());
        interpreter = QNEW cInterpreter;
        root.name = "Game";
        root.AddChild(interpreter);
        interpreter->SetRoot(&root);
        world = QNEW cGameWorld;
        root.AddChild(world);
        world->SetHost(&host);
        Load(LaneWorld(kLanes));
    }
    // The game's load sequence.
    void Load(const std::string& text)
    {
        // Each load starts from root, including the second load that SendArmies makes after the
        // walk.
        interpreter->SetCurrent(&root);
        world->LoadText(*interpreter, text.data(), int(text.size()));
    }
    ~cBench() override
    {
        // The world is cleared and taken off root before it is deleted, and the interpreter
        // likewise, so root keeps no pointer to a deleted child.
        world->Clear();
        root.RemoveChild(world);
        delete world;
        root.RemoveChild(interpreter);
        delete interpreter;
        delete files;
        // The console host is unset before this object goes, and the temporary folder is removed
        // last.
        console.SetHost(nullptr);
        std::filesystem::remove_all(folder);
    }
    void OnLinePrinted(const cString& composed) override
    {
        // The count is printed in main's summary line of the walk.
        ++messages;
        std::fprintf(stderr, "%s\n", composed.Text());
    }

    // Both sides send on every lane; each bug is put some points along its lane so that the lanes fill.
    void SendBugs()
    {
        // Example: i = 57 is a walker (57 >= 50) of side 57 % 2 = 1 on lane 28 % 4 = 0, moved 57 /
        // 8 = 7 points along; the advance runs 0 to 19 and wraps at i = 160.
        for (int i = 0; i < kBugs; ++i)
        {
            const bool flier = i < kFliers;
            ceBug* bug =
                world->SpawnBug(flier ? "benchflier" : "benchwalker", i % 2, (i / 2) % kLanes, false, true);
            // A failed spawn is skipped, which leaves CountBugs short of kBugs and makes main exit
            // with 1.
            if (bug)
                bug->AdvanceAlongLane((i / (2 * kLanes)) % (kPointsPerLane / 2));
        }
        // One frame runs straight after spawning, so the tracked bytes main reads after SendBugs
        // include that first update's allocations.
        world->Update(float(kFrame), float(kFrame));
    }
    // A digest of every bug's place, heading and health: equal digests in two builds mean the same play.
    uint64_t Digest() const
    {
        // FNV-style offset basis and prime, but each float is mixed as one whole 32-bit word
        // rather than byte by byte.
        uint64_t digest = 1469598103934665603ull;
        const auto mix = [&digest](float value)
        {
            uint32_t bits = 0;
            // memcpy reads the float's bit pattern, so equal digests need bit-equal values, not
            // merely close ones.
            std::memcpy(&bits, &value, sizeof bits);
            digest = (digest ^ bits) * 1099511628211ull;
        };
        // Children that are not bugs are skipped; the digest also depends on the order of the
        // world's children.
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(world->children.At(i));
            if (!bug)
                continue;
            const cVector place = bug->GetPosition();
            const cVector heading = bug->GetDirection();
            for (float value : {place.x, place.y, place.z, heading.x, heading.y, heading.z})
                mix(value);
            mix(bug->GetCurrentHealth());
        }
        return digest;
    }
    int CountBugs() const
    {
        int count = 0;
        for (int i = 0; i < world->children.Count(); ++i)
            count += dynamic_cast<const ceBug*>(world->children.At(i)) != nullptr;
        return count;
    }
    // Fighters of both sides spread along three lanes; side 0's are a little stronger, so that they win
    // through and bring the enemy hive down.
    void SendArmies()
    {
        // Loads a three-lane world for the battle; the hive and player 0's hit points are reset
        // here, not in the constructor.
        Load(LaneWorld(kBattleLanes));
        host.enemyHive = kHive;
        world->GetPlayer(0)->SetHitPoints(kHive);
        for (int i = 0; i < 2 * kBattleBugsPerSide; ++i)
        {
            const int side = i % 2;
            ceBug* bug = world->SpawnBug(side == 0 ? "benchfighter" : "benchenemy", side,
                                         (i / 2) % kBattleLanes, false, true);
            if (bug)
                bug->AdvanceAlongLane((i / (2 * kBattleLanes)) % (kPointsPerLane / 2));
        }
        world->Update(float(kFrame), float(kFrame));
    }
    // True when either side has lost: the enemy hive is down, or player 0's own hit points are.
    bool HiveFell() const { return host.enemyHive <= 0.0f || world->GetPlayer(0)->GetHitPoints() <= 0.0f; }
    // Simulated seconds until a hive falls (or the limit), and the processor seconds they took.
    double PlayBattle(double& processor)
    {
        const double start = ProcessorSeconds();
        int frames = 0;
        // Tested before every frame, so a hive already down gives zero frames and 0 simulated
        // seconds.
        while (!HiveFell() && frames * kFrame < kBattleLimit)
        {
            world->Update(float(kFrame), float(kFrame));
            ++frames;
        }
        processor = ProcessorSeconds() - start;
        // Frames times kFrame, so it reaches at most the first whole frame at or past the 600 s
        // limit.
        return frames * kFrame;
    }

    // Processor seconds for the simulated time, in frames of the game's usual length.
    double Play(double seconds)
    {
        // Truncated, not rounded: a fraction of a frame is dropped.
        const int frames = int(seconds / kFrame);
        const double start = ProcessorSeconds();
        for (int i = 0; i < frames; ++i)
            world->Update(float(kFrame), float(kFrame));
        return ProcessorSeconds() - start;
    }

    std::filesystem::path folder;
    cConsole console;
    cModule root;
    cPlayingHost host;
    cFileSystem* files = nullptr;
    cInterpreter* interpreter = nullptr;
    cGameWorld* world = nullptr;
    int messages = 0;
};
} // namespace

// With "walk" or "battle" as its argument the program plays only that part, once, for a profiler.
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    cBench bench;
    // Profiling mode plays one pass of the chosen part, prints only its digest and always exits
    // with 0.
    if (only == "walk" || only == "battle")
    {
        if (only == "walk")
        {
            bench.SendBugs();
            bench.Play(kSimulated);
        }
        else
        {
            bench.SendArmies();
            double processor = 0.0;
            bench.PlayBattle(processor);
        }
        std::printf("digest: %016llx\n", (unsigned long long)bench.Digest());
        return 0;
    }
    // Starting at 1e30 lets the first round's time replace it; the best of three rounds is kept.
    double empty = 1e30;
    for (int round = 0; round < kRounds; ++round)
        empty = std::min(empty, bench.Play(kSimulated));
    const int64_t before = TrackedBytes();
    bench.SendBugs();
    // Integer division: for example, 2,048,000 bytes over 200 bugs is 10240 bytes, printed as
    // 10.00 KiB.
    const int64_t perBug = (TrackedBytes() - before) / kBugs;
    const int bugs = bench.CountBugs();
    double busy = 1e30;
    // The rounds carry on from one another, so the bugs keep walking through all three of them.
    for (int round = 0; round < kRounds; ++round)
        busy = std::min(busy, bench.Play(kSimulated));
    std::printf(
        "%d bugs (%d flying) for %.0f s of play: %.1f ms of processor time; the world without them %.1f ms; "
        "%d messages\n",
        bugs, kFliers, kSimulated, busy * 1e3, empty * 1e3, bench.messages);
    // The walk's digest: the rounds played the same frames, so it changes only when the play does.
    std::printf("digest of the walk: %016llx\n", (unsigned long long)bench.Digest());
    // Simulated seconds per processor second: 20 s played in 10 ms gives 2000.
    std::printf("goal realtime-factor-200-bugs: %.1f (want > 1000)\n", kSimulated / busy);
    std::printf("goal kib-per-bug: %.2f (want < 64)\n", double(perBug) / 1024.0);

    bench.SendArmies();
    const int fighters = bench.CountBugs();
    double processor = 0.0;
    const double battle = bench.PlayBattle(processor);
    const double walkFactor = kSimulated / busy;
    // The max keeps the division finite when the clock reports no processor time.
    const double battleFactor = battle / std::max(processor, 1e-9);
    std::printf("%d fighters on %d lanes: a hive %s after %.1f s of play, %.1f ms of processor time\n",
                fighters, kBattleLanes, bench.HiveFell() ? "fell" : "stood", battle, processor * 1e3);
    std::printf("digest of the battle: %016llx\n", (unsigned long long)bench.Digest());
    std::printf("goal realtime-factor-battle-200: %.1f (want > 500)\n", battleFactor);
    // Example: a walk factor of 2000 against a battle factor of 800 gives a slowdown of 2.50.
    std::printf("goal battle-vs-walk-slowdown: %.2f (want < 2)\n", walkFactor / battleFactor);
    // Exits with 0 only when all 200 walkers were counted and the battle ended with a hive down.
    return bugs == kBugs && bench.HiveFell() ? 0 : 1;
}
