// cMissionEnd: the rules that end a running mission in victory or defeat, and the facts they read.
#include "game/mission/cMissionEnd.h"

#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"

#include <cstring>

namespace
{
// The type's own goal or time limit, before the player's hive is looked at.
MissionVerdict JudgeObjective(const MissionFacts& facts)
{
    // A level with no time limit never times out; a timed one is up once its counter reaches zero
    // or goes below.
    const bool timeUp = facts.timed && facts.timeLeft <= 0.0f;
    const bool enemyDestroyed = facts.enemyHive && facts.enemyHitPoints <= 0.0f;
    // A goal of zero or less never wins, so a gather level without "GoalNectar" ends only by
    // losing the hive. Example: goal 500 and 500 gathered is a victory.
    if (facts.type == "gather" && facts.goalNectar > 0.0f && float(facts.gatheredNectar) >= facts.goalNectar)
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_MISSIONCOMPLETE");
    if (facts.type == "battle" && enemyDestroyed)
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_ENEMYDESTROYED");
    if (facts.type == "defense" && (timeUp || enemyDestroyed))
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_SURVIVED");
    // Rescue is checked before the time-out, so a rescue in the tick the time runs out still wins.
    if (facts.type == "rescue" && facts.rescued)
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_RESCUED");
    if (facts.type == "rescue" && timeUp)
        return MissionVerdict::Of(MissionVerdict::kDefeat, "GUI_TIMEUP");
    return MissionVerdict();
}
} // namespace

// Reasons are compared by their text, not by pointer, so verdicts built from different copies of
// the same text are equal.
bool MissionVerdict::operator==(const MissionVerdict& other) const
{
    return outcome == other.outcome && std::strcmp(reason, other.reason) == 0 && winner == other.winner &&
           damagedSide == other.damagedSide;
}

MissionVerdict cMissionEnd::Judge(const MissionFacts& facts)
{
    // The order is: menu levels never end, then the credits' end text wins, then the two-player
    // rules. Only after those does a one-player mission reach its goal check, which comes before
    // its own hive. Destroying the enemy in the tick the player's hive falls therefore counts as
    // victory.
    if (facts.type == "menu")
        return MissionVerdict();
    if (!facts.endText.IsEmpty())
        return MissionVerdict::Of(MissionVerdict::kVictory, facts.endText.Text());
    if (facts.twoPlayer)
        return JudgeTwoPlayer(facts);
    const MissionVerdict objective = JudgeObjective(facts);
    if (objective.outcome != MissionVerdict::kUndecided)
        return objective;
    if (facts.hive[0] && facts.hitPoints[0] <= 0.0f)
        return MissionVerdict::Of(MissionVerdict::kDefeat, "GUI_PLDESTROYED");
    return MissionVerdict();
}

// A fallen hive loses; at the time-out the weaker hive pays 10 hit points and the stronger one wins.
MissionVerdict cMissionEnd::JudgeTwoPlayer(const MissionFacts& facts)
{
    for (int side = 0; side < 2; ++side)
    {
        // Side 0 is looked at first, so if both hives fall together, side 1 wins.
        if (facts.hive[side] && facts.hitPoints[side] <= 0.0f)
            return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_SYWINS", 1 - side);
    }
    if (!facts.timed || facts.timeLeft > 0.0f)
        return MissionVerdict();
    // Equal hit points at the time-out give a defeat with no winner.
    if (facts.hitPoints[0] == facts.hitPoints[1])
        return MissionVerdict::Of(MissionVerdict::kDefeat, "GUI_TIMEUP");
    // Example: 30 against 50 gives weaker 0, so side 1 wins and side 0 is passed as the fourth
    // argument.
    const int weaker = facts.hitPoints[0] < facts.hitPoints[1] ? 0 : 1;
    return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_SYWINS", 1 - weaker, weaker);
}

MissionFacts cMissionEnd::Gather(cGame& game) const
{
    // Without a world, no side has a hive, both hit points are 0, and the gathered nectar keeps
    // its default.
    MissionFacts facts;
    cLevel* level = game.GetLevel();
    cGameWorld* world = game.GetWorld();
    facts.type = level->GetType();
    facts.twoPlayer = game.IsTwoPlayer();
    facts.goalNectar = level->GetProperty("GoalNectar");
    facts.enemyHive = level->HasEnemyHive();
    facts.enemyHitPoints = level->GetEnemyHitPoints();
    facts.timed = level->HasTimeLimit();
    facts.timeLeft = level->GetMissionTimer();
    facts.rescued = Rescued;
    facts.endText = level->GetEndText();
    for (int side = 0; side < 2; ++side)
    {
        const cePlayer* player = world ? world->GetPlayer(side) : nullptr;
        // A player counts as having a hive only when its maximum hit points are above zero.
        facts.hive[side] = player && player->GetMaxHitPoints() > 0.0f;
        facts.hitPoints[side] = player ? player->GetHitPoints() : 0.0f;
        if (player && side == 0)
            facts.gatheredNectar = player->GetCounters().totalGatheredNectar;
    }
    return facts;
}

MissionVerdict cMissionEnd::Check(cGame& game) const
{
    const cLevel* level = game.GetLevel();
    if (!level)
        return MissionVerdict();
    const MissionFacts facts = Gather(game);
    MissionVerdict verdict = Judge(facts);
    // The credits' end text is read from the level, which outlives the facts the verdict was judged on.
    if (!facts.endText.IsEmpty() && verdict.reason == facts.endText.Text())
        verdict.reason = level->GetEndText().Text();
    return verdict;
}
