// The class balance: every pair of the catalogue's classes fights with equal nectar on a lane, headless.
#include "game/bugs/ceBug.h"
#include "tests/game/bugs/LaneWorld.h"
#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cBuiltModel.h"
#include "tools/datagen/cInsectAnimator.h"
#include "tools/datagen/cInsectBuilder.h"
#include "tools/datagen/cSourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string kDataFolder = std::string(QORN_RUN_DIR) + "/Data";

// The catalogue in its fixed order.
const char* const kCatalogue[] = {
    "ant",         "militant",         "bee",        "wildbee",   "littlebeetle",
    "rhinobeetle", "stagbeetle",       "stinkbug",   "toxicbug",  "spider",
    "caterpillar", "poisonpillar",     "bigbangbug", "wasp",      "bomberbee",
    "waterbeetle", "giantwaterbeetle", "beetlehero", "toxichero", "wasphero"};
constexpr int kClasses = int(std::size(kCatalogue));

// A fight lasts at most this many ticks of 0.01 s: long enough for the slowest walkers to meet in the
// middle of the lane and fight it out.
constexpr int kFightTicks = 4000;
// Squads are sent one bug after the other, this many ticks apart, as a player would send them.
constexpr int kSendInterval = 40;
// A side wins when the nectar it still has on the field (or got to the hive) exceeds the other's by
// this share of a squad's worth; closer outcomes are draws.
constexpr float kWinMargin = 0.15f;
// Price follows strength: with equal nectar no fighting class may win many more fights than it loses,
// or lose many more than it wins. The gatherers are held only to having wins or draws besides their
// losses: part of their price buys the nectar they carry home, and this lane has no flowers.
constexpr int kLargestNetScore = 11;
const char* const kGatherers[] = {"ant", "militant", "bee", "wildbee"};

// A number a class script sets ("Scripts/BugInfos/" or "Scripts/Bugs/").
float NumberIn(const std::string& script, const std::string& property)
{
    std::string text;
    if (!cSourceFile::Read(kDataFolder + "/Scripts/" + script + ".qsc", text))
        return 0.0f;
    for (std::string line : cSourceFile::SplitLines(text))
    {
        for (char& c : line)
            c = c == '"' ? ' ' : c;
        std::istringstream words(line);
        std::string command;
        std::string name;
        float value = 0.0f;
        if (words >> command >> name >> value && name == property)
            return value;
    }
    return 0.0f;
}

float PriceOf(const std::string& bugClass)
{
    return NumberIn("BugInfos/" + bugClass, "Price");
}

// Squads of about equal nectar: the dearer class sends the fewest bugs (one to three) that let the
// cheaper one match their price within a tenth by a whole number of its own.
void SquadSizes(float priceA, float priceB, int& countA, int& countB)
{
    const bool aDearer = priceA >= priceB;
    const float dear = aDearer ? priceA : priceB;
    const float cheap = aDearer ? priceB : priceA;
    int dearCount = 1;
    int cheapCount = int(std::lround(dear / cheap));
    for (int k = 1; k <= 3; ++k)
    {
        dearCount = k;
        cheapCount = std::max(1, int(std::lround(float(k) * dear / cheap)));
        if (std::fabs(float(cheapCount) * cheap - float(k) * dear) <= 0.1f * float(k) * dear)
            break;
    }
    countA = aDearer ? dearCount : cheapCount;
    countB = aDearer ? cheapCount : dearCount;
}

// One lane 280 units long with points 35 apart; fliers wander over it.
std::string FightWorld()
{
    std::vector<Point> points;
    const int segments = 8;
    for (int i = 0; i <= segments; ++i)
    {
        Point point;
        point.name = i == 0 ? "home" : i == segments ? "away" : "wp" + std::to_string(i);
        point.x = 0.0f;
        point.y = 35.0f * float(i);
        if (i < segments)
            point.next = {i + 1 == segments ? "away" : "wp" + std::to_string(i + 1)};
        point.side = i == 0 ? 0 : i == segments ? 1 : -1;
        points.push_back(point);
    }
    return "sp \"Offset\" 0 140 0\r\nsp \"Width\" 120\r\nsp \"Height\" 260\r\nsp \"FlyHeight\" 50\r\n" +
           WorldText(points);
}

// What became of one bug of a fight.
struct Fighter
{
    int side = 0;
    float worth = 0.0f;   // its price
    bool wasHurt = false; // seen hurt or without health: a death after this is in battle
    bool reached = false; // it died at the enemy hive, having walked the whole lane
    bool gone = false;    // dead or at the hive
    float health = 1.0f;  // its health fraction when last seen alive
};

class ClassBalanceTest : public LaneTest
{
protected:
    ClassBalanceTest() { files.SetBaseFolder(QORN_RUN_DIR); }

    // The share of each side's nectar still fighting (by health) or spent on the enemy hive at the end.
    struct Outcome
    {
        float share[2] = {0.0f, 0.0f};
        int ticks = 0;
    };

    Outcome Fight(const std::string& classA, int countA, const std::string& classB, int countB)
    {
        Load(FightWorld());
        std::map<ceBug*, Fighter> fighters;
        const float priceA = PriceOf(classA);
        const float priceB = PriceOf(classB);
        Outcome outcome;
        int tick = 0;
        for (; tick < kFightTicks; ++tick)
        {
            const int wave = tick / kSendInterval;
            if (tick % kSendInterval == 0 && wave < std::max(countA, countB))
            {
                if (wave < countA)
                    fighters[Send(classA.c_str(), 0)] = Fighter{0, priceA};
                if (wave < countB)
                    fighters[Send(classB.c_str(), 1)] = Fighter{1, priceB};
            }
            Tick();
            Observe(fighters);
            if (wave >= std::max(countA, countB) &&
                (Standing(fighters, 0) == 0 || Standing(fighters, 1) == 0))
                break;
        }
        outcome.ticks = tick;
        for (const auto& [bug, fighter] : fighters)
        {
            const float kept = fighter.reached ? 1.0f : fighter.gone ? 0.0f : fighter.health;
            outcome.share[fighter.side] += kept * fighter.worth;
        }
        outcome.share[0] /= priceA * float(countA);
        outcome.share[1] /= priceB * float(countB);
        return outcome;
    }

    // Follows every bug still in the world; bugs are removed a while after they die.
    void Observe(std::map<ceBug*, Fighter>& fighters)
    {
        for (ceBug* bug : Bugs())
        {
            auto found = fighters.find(bug);
            if (found == fighters.end() || found->second.gone)
                continue;
            Fighter& fighter = found->second;
            const int state = bug->GetBugState();
            if (state == ceBug::kStateHurt && bug->HealthFraction() <= 0.0f)
                fighter.wasHurt = true;
            if (state == ceBug::kStateDead || bug->IsKilled())
            {
                fighter.gone = true;
                fighter.reached = !fighter.wasHurt;
                continue;
            }
            fighter.health = bug->HealthFraction();
        }
    }

    static int Standing(const std::map<ceBug*, Fighter>& fighters, int side)
    {
        int standing = 0;
        for (const auto& entry : fighters)
            standing += entry.second.side == side && !entry.second.gone;
        return standing;
    }
};

// Every pair of classes fights once with equal nectar (the price is what a player pays for a bug, so
// equal nectar is the fair match-up), the row class on side 0. The table shows who won: "W" the row
// class, "L" the column class, "." a draw (neither could hurt the other enough). No class beats every
// other or loses to every other, and no fighting class wins or loses far more often than the other way
// round.
TEST_F(ClassBalanceTest, EveryClassHasWinsAndLossesWithEqualNectar)
{
    char table[kClasses][kClasses];
    int wins[kClasses] = {};
    int losses[kClasses] = {};
    for (int a = 0; a < kClasses; ++a)
    {
        table[a][a] = '-';
        for (int b = a + 1; b < kClasses; ++b)
        {
            int countA = 0;
            int countB = 0;
            SquadSizes(PriceOf(kCatalogue[a]), PriceOf(kCatalogue[b]), countA, countB);
            ASSERT_GT(countA, 0);
            const Outcome outcome = Fight(kCatalogue[a], countA, kCatalogue[b], countB);
            const float lead = outcome.share[0] - outcome.share[1];
            const int winner = lead > kWinMargin ? a : lead < -kWinMargin ? b : -1;
            table[a][b] = winner == a ? 'W' : winner == b ? 'L' : '.';
            table[b][a] = winner == b ? 'W' : winner == a ? 'L' : '.';
            if (winner >= 0)
            {
                ++wins[winner];
                ++losses[winner == a ? b : a];
            }
            std::printf("%-16s x%d vs %-16s x%d: %.2f to %.2f after %.1f s\n", kCatalogue[a], countA,
                        kCatalogue[b], countB, double(outcome.share[0]), double(outcome.share[1]),
                        double(outcome.ticks) / 100.0);
        }
    }
    std::printf("\nWin table (rows beat columns with equal nectar):\n%-19s", "");
    for (int b = 0; b < kClasses; ++b)
        std::printf("%c", 'a' + b);
    std::printf("  price wins losses\n");
    for (int a = 0; a < kClasses; ++a)
    {
        std::printf("%c %-17s", 'a' + a, kCatalogue[a]);
        for (int b = 0; b < kClasses; ++b)
            std::printf("%c", table[a][b]);
        std::printf("  %5g %4d %6d\n", double(PriceOf(kCatalogue[a])), wins[a], losses[a]);
    }
    for (int a = 0; a < kClasses; ++a)
    {
        SCOPED_TRACE(kCatalogue[a]);
        EXPECT_LT(wins[a], kClasses - 1) << "beats every other class";
        EXPECT_LT(losses[a], kClasses - 1) << "loses to every other class";
        const bool gatherer = std::find(std::begin(kGatherers), std::end(kGatherers),
                                        std::string(kCatalogue[a])) != std::end(kGatherers);
        if (!gatherer)
        {
            EXPECT_LE(std::abs(wins[a] - losses[a]), kLargestNetScore)
                << "its price does not follow its strength";
        }
    }
}

// How fast a walker's feet push back while they touch the ground, in world units per second of the
// walk animation played at speed 1: each foot's toe (the shin's farthest vertex, at the scale the game
// loads the model with) followed through the walk's keys; the lower half of its path is the stance.
float FootSpeed(const cInsectRig& rig, float scaleFactor)
{
    cInsectSkeleton skeleton;
    cBuiltModel model = cInsectBuilder::Build(rig, skeleton);
    cInsectAnimator::Animate(rig, skeleton, model);
    const cAnimation& walk = model.animations[0];
    const auto nodeMatrix = [&](int node, size_t key)
    {
        cMatrix matrix;
        for (int at = node; at >= 0; at = model.nodes[size_t(at)].parent)
        {
            const cAnimationKey& pose = walk.tracks[size_t(at)][key];
            matrix = matrix * PoseMatrix(pose.rotation, pose.translation);
        }
        return matrix;
    };
    float sum = 0.0f;
    int spans = 0;
    for (const cInsectSkeleton::Leg& leg : skeleton.legs)
    {
        cVector toe;
        for (const cMeshVertex& vertex : model.nodes[size_t(leg.shin)].mesh.vertices)
            toe = vertex.position.LengthSquared() > toe.LengthSquared() ? vertex.position : toe;
        std::vector<cVector> path;
        for (size_t key = 0; key < walk.tracks[size_t(leg.shin)].size(); ++key)
            path.push_back(nodeMatrix(leg.shin, key).TransformPoint(toe * scaleFactor));
        std::vector<float> heights;
        for (const cVector& point : path)
            heights.push_back(point.y);
        std::sort(heights.begin(), heights.end());
        const float stance = heights[heights.size() / 2];
        for (size_t key = 1; key < path.size(); ++key)
        {
            if (path[key].y > stance || path[key - 1].y > stance)
                continue;
            const float seconds =
                walk.tracks[size_t(leg.shin)][key].time - walk.tracks[size_t(leg.shin)][key - 1].time;
            sum += std::fabs(path[key].z - path[key - 1].z) / seconds;
            ++spans;
        }
    }
    return spans ? sum / float(spans) : 0.0f;
}

// A walker's feet do not slide: at its full speed the walk animation runs at the rate at which its
// feet, pushing back on the ground, carry it forward that fast ("Speed" x "AnimRatio" +
// "AnimBaseSpeed" against "Speed" / foot speed), within a fifth. Fliers beat their wings and the
// caterpillars crawl on their segments, so only the legged walkers are held to it.
TEST(WalkAnimationTest, WalkersFeetKeepUpWithTheirSpeed)
{
    cBlockFile insects;
    ASSERT_TRUE(insects.Load(std::string(QORN_DATA_SOURCES) + "/models/insects.txt")) << insects.GetError();
    for (const char* bugClass : kCatalogue)
    {
        const cBlockFile::Block* block = insects.Find(bugClass);
        ASSERT_NE(block, nullptr) << bugClass;
        cInsectRig rig;
        std::string error;
        ASSERT_TRUE(rig.Read(insects, *block, error)) << error;
        cInsectSkeleton probe;
        cInsectBuilder::Build(rig, probe);
        if (rig.flier || !probe.segments.empty())
            continue;
        const std::string script = std::string("Bugs/") + bugClass;
        const float speed = NumberIn(script, "Speed");
        const float rate = speed * NumberIn(script, "AnimRatio") + NumberIn(script, "AnimBaseSpeed");
        const float footSpeed = FootSpeed(rig, NumberIn(script, "ScaleFactor"));
        ASSERT_GT(footSpeed, 0.0f) << bugClass;
        const float wanted = speed / footSpeed;
        std::printf("%-16s speed %5g: walk rate %.3f, feet want %.3f (AnimRatio for it %.4f)\n", bugClass,
                    double(speed), double(rate), double(wanted),
                    double((wanted - NumberIn(script, "AnimBaseSpeed")) / speed));
        EXPECT_NEAR(rate / wanted, 1.0f, 0.2f) << bugClass << ": the feet slide";
    }
}
} // namespace
