// Tests of the rules that end a mission: each level type's goal, time limit and fallen hives.
#include "game/mission/cMissionEnd.h"

#include <gtest/gtest.h>

namespace
{
// One row of a table: the label streamed into the failure message, the facts handed to Judge, and
// the verdict Judge must return for them.
struct Case
{
    const char* what;
    MissionFacts facts;
    MissionVerdict expected;
};

// Builds a baseline in which nothing has ended yet. The nectar goal is 100 and gatheredNectar
// keeps its default. The enemy hive stands at 40, both player hives stand at 30, and the mission
// is timed with 60 left. Each row then changes only the fact it tests.
MissionFacts Facts(const char* type)
{
    MissionFacts facts;
    facts.type = type;
    facts.goalNectar = 100.0f;
    facts.enemyHive = true;
    facts.enemyHitPoints = 40.0f;
    // Index 0 is the player's own hive, the one ownHiveDown knocks out. In two-player games
    // indexes 0 and 1 are the two sides.
    facts.hive[0] = facts.hive[1] = true;
    facts.hitPoints[0] = facts.hitPoints[1] = 30.0f;
    facts.timed = true;
    facts.timeLeft = 60.0f;
    return facts;
}

// Copies the baseline for the given type and applies one change to it, so a row states only how it
// differs. Several lambdas use the comma operator to change two fields in one expression.
template <typename Change>
MissionFacts With(const char* type, Change change)
{
    MissionFacts facts = Facts(type);
    change(facts);
    return facts;
}

// Winner and damagedSide default to -1 and reason to empty, so a verdict that names no side
// compares equal only when Judge also names none.
MissionVerdict Expect(int outcome, const char* reason = "", int winner = -1, int damagedSide = -1)
{
    return MissionVerdict::Of(outcome, reason, winner, damagedSide);
}

// A default-built verdict is what Judge must return while the mission goes on.
const MissionVerdict kUndecided;
constexpr int kWin = MissionVerdict::kVictory;
constexpr int kLose = MissionVerdict::kDefeat;
} // namespace

TEST(cMissionEndTest, EveryTypeEndsByItsOwnRulesAndAFallenHiveLoses)
{
    // Each of these sets one value to exactly zero, the edge at which a hive counts as fallen or
    // the time as spent.
    auto ownHiveDown = [](MissionFacts& f) { f.hitPoints[0] = 0.0f; };
    auto enemyDown = [](MissionFacts& f) { f.enemyHitPoints = 0.0f; };
    auto timeUp = [](MissionFacts& f) { f.timeLeft = 0.0f; };
    // Several rows pin down precedence. In battle, an enemy hive that falls together with the
    // player's own still gives victory, so the enemy is checked first. The credits endText wins
    // over a fallen own hive. The "menu" type never ends. A gather goal of 0 disables winning by
    // nectar even with 500 gathered.
    const Case cases[] = {
        {"gather short of its goal", Facts("gather"), kUndecided},
        {"gather reaching its goal", With("gather", [](MissionFacts& f) { f.gatheredNectar = 100; }),
         Expect(kWin, "GUI_MISSIONCOMPLETE")},
        {"gather ignores the enemy hive and the time",
         With("gather", [&](MissionFacts& f) { enemyDown(f), timeUp(f); }), kUndecided},
        {"gather without a goal never wins by nectar",
         With("gather", [](MissionFacts& f) { f.goalNectar = 0.0f, f.gatheredNectar = 500; }), kUndecided},
        {"gather, own hive fallen", With("gather", ownHiveDown), Expect(kLose, "GUI_PLDESTROYED")},
        {"battle going on", Facts("battle"), kUndecided},
        {"battle, enemy hive destroyed", With("battle", enemyDown), Expect(kWin, "GUI_ENEMYDESTROYED")},
        {"battle, both hives fallen: the enemy's first",
         With("battle", [&](MissionFacts& f) { enemyDown(f), ownHiveDown(f); }),
         Expect(kWin, "GUI_ENEMYDESTROYED")},
        {"battle without an enemy hive is not won at once",
         With("battle", [](MissionFacts& f) { f.enemyHive = false, f.enemyHitPoints = 0.0f; }), kUndecided},
        {"battle, own hive fallen", With("battle", ownHiveDown), Expect(kLose, "GUI_PLDESTROYED")},
        {"defense, time left", Facts("defense"), kUndecided},
        {"defense, time out", With("defense", timeUp), Expect(kWin, "GUI_SURVIVED")},
        {"defense, enemy hive destroyed", With("defense", enemyDown), Expect(kWin, "GUI_SURVIVED")},
        {"defense without a time limit",
         With("defense", [](MissionFacts& f) { f.timed = false, f.timeLeft = 0.0f; }), kUndecided},
        {"defense, own hive fallen with time left", With("defense", ownHiveDown),
         Expect(kLose, "GUI_PLDESTROYED")},
        {"rescue going on", Facts("rescue"), kUndecided},
        {"rescue, a bug rescued", With("rescue", [](MissionFacts& f) { f.rescued = true; }),
         Expect(kWin, "GUI_RESCUED")},
        {"rescue, time out", With("rescue", timeUp), Expect(kLose, "GUI_TIMEUP")},
        {"rescue ignores the enemy hive", With("rescue", enemyDown), kUndecided},
        {"rescue, own hive fallen", With("rescue", ownHiveDown), Expect(kLose, "GUI_PLDESTROYED")},
        {"challenge, time and enemy do not end it",
         With("challenge", [&](MissionFacts& f) { enemyDown(f), timeUp(f); }), kUndecided},
        {"challenge, own hive fallen", With("challenge", ownHiveDown), Expect(kLose, "GUI_PLDESTROYED")},
        {"a player without a hive cannot lose it",
         With("battle", [](MissionFacts& f) { f.hive[0] = false, f.hitPoints[0] = 0.0f; }), kUndecided},
        {"the campaign's credits end in victory",
         With("battle", [&](MissionFacts& f) { f.endText = "GUI_THEEND", ownHiveDown(f); }),
         Expect(kWin, "GUI_THEEND")},
        {"the menu's battle never ends", With("menu", [&](MissionFacts& f) { enemyDown(f), ownHiveDown(f); }),
         kUndecided},
    };
    // Every row is judged on its own, and the row's label names the one that failed.
    for (const Case& c : cases)
        EXPECT_EQ(cMissionEnd::Judge(c.facts), c.expected) << c.what;
}

TEST(cMissionEndTest, TwoPlayerGamesEndWhenAHiveFallsOrTheTimeRunsOut)
{
    // timed stays true from Facts. Only the two sides' hit points and the time left vary.
    auto twoPlayer = [](const char* type, float hive0, float hive1, float timeLeft)
    {
        MissionFacts facts = Facts(type);
        facts.twoPlayer = true;
        facts.hitPoints[0] = hive0;
        facts.hitPoints[1] = hive1;
        facts.timeLeft = timeLeft;
        return facts;
    };
    // At time out, the sides' hit points decide. With 30 against 20, side 0 wins and side 1 is
    // reported as damagedSide. With 5 against 20, side 1 wins and side 0 is damaged. Equal hives
    // give defeat with the timeup reason. When both hives fall at once, side 0's loss is counted
    // first, so side 1 wins. The level's enemy hive is ignored.
    const Case cases[] = {
        {"both hives standing", twoPlayer("multibattle", 30, 20, 10), kUndecided},
        {"side 0's hive fallen: side 1 wins", twoPlayer("multibattle", 0, 20, 10),
         Expect(kWin, "GUI_SYWINS", 1)},
        {"side 1's hive fallen: side 0 wins", twoPlayer("multirandom", 30, 0, 10),
         Expect(kWin, "GUI_SYWINS", 0)},
        {"both fallen at once: side 0's counts first", twoPlayer("multibattle", 0, 0, 10),
         Expect(kWin, "GUI_SYWINS", 1)},
        {"time out, side 1 weaker", twoPlayer("multibattle", 30, 20, 0), Expect(kWin, "GUI_SYWINS", 0, 1)},
        {"time out, side 0 weaker", twoPlayer("multirandom", 5, 20, 0), Expect(kWin, "GUI_SYWINS", 1, 0)},
        {"time out, equal hives", twoPlayer("multibattle", 20, 20, 0), Expect(kLose, "GUI_TIMEUP")},
        {"the enemy hive of the level does not count",
         With("multibattle", [](MissionFacts& f) { f.twoPlayer = true, f.enemyHitPoints = 0.0f; }),
         kUndecided},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cMissionEnd::Judge(c.facts), c.expected) << c.what;
}
