// cMissionEnd: the rules that end a running mission in victory or defeat, and what the end does.
#include "game/mission/cMissionEnd.h"

#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"
#include "game/progress/cProfile.h"
#include "script/cInterpreter.h"
#include "sound/cSoundManager.h"

#include <cstring>

namespace
{
// The type's own goal or time limit, before the player's hive is looked at.
MissionVerdict JudgeObjective(const MissionFacts& facts)
{
    const bool timeUp = facts.timed && facts.timeLeft <= 0.0f;
    const bool enemyDestroyed = facts.enemyHive && facts.enemyHitPoints <= 0.0f;
    if (facts.type == "gather" && facts.goalNectar > 0.0f && float(facts.nectar) >= facts.goalNectar)
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_MISSIONCOMPLETE");
    if (facts.type == "battle" && enemyDestroyed)
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_ENEMYDESTROYED");
    if (facts.type == "defense" && (timeUp || enemyDestroyed))
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_SURVIVED");
    if (facts.type == "rescue" && facts.rescued)
        return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_RESCUED");
    if (facts.type == "rescue" && timeUp)
        return MissionVerdict::Of(MissionVerdict::kDefeat, "GUI_TIMEUP");
    return MissionVerdict();
}
} // namespace

bool MissionVerdict::operator==(const MissionVerdict& other) const
{
    return outcome == other.outcome && std::strcmp(reason, other.reason) == 0 && winner == other.winner &&
           damagedSide == other.damagedSide;
}

MissionVerdict cMissionEnd::Judge(const MissionFacts& facts)
{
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
        if (facts.hive[side] && facts.hitPoints[side] <= 0.0f)
            return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_SYWINS", 1 - side);
    }
    if (!facts.timed || facts.timeLeft > 0.0f)
        return MissionVerdict();
    if (facts.hitPoints[0] == facts.hitPoints[1])
        return MissionVerdict::Of(MissionVerdict::kDefeat, "GUI_TIMEUP");
    const int weaker = facts.hitPoints[0] < facts.hitPoints[1] ? 0 : 1;
    return MissionVerdict::Of(MissionVerdict::kVictory, "GUI_SYWINS", 1 - weaker, weaker);
}

void cMissionEnd::Reset()
{
    Decided = Won = Rescued = false;
    Reason.Clear();
    ResultText.Clear();
}

MissionFacts cMissionEnd::Gather(cGame& game) const
{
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
        facts.hive[side] = player && player->GetMaxHitPoints() > 0.0f;
        facts.hitPoints[side] = player ? player->GetHitPoints() : 0.0f;
        if (player && side == 0)
            facts.nectar = player->GetNectarCount();
    }
    return facts;
}

bool cMissionEnd::Update(cGame& game)
{
    cLevel* level = game.GetLevel();
    if (Decided || !level)
        return false;
    const MissionFacts facts = Gather(game);
    const MissionVerdict verdict = Judge(facts);
    if (verdict.outcome == MissionVerdict::kUndecided)
        return false;
    cGameWorld* world = game.GetWorld();
    if (verdict.damagedSide >= 0 && world && world->GetPlayer(verdict.damagedSide))
        world->GetPlayer(verdict.damagedSide)->DamageHive(MissionVerdict::kTimeOutDamage);
    Reason = verdict.reason;
    cString text = game.GetInterpreter()->GetText(Reason);
    if (text.IsEmpty())
        text = Reason;
    if (verdict.winner >= 0)
    {
        cProfile* profile = game.GetProfile(verdict.winner);
        text = (profile ? profile->GetStringProperty("PlayerName") : cString()) + " " + text;
    }
    if (verdict.outcome == MissionVerdict::kVictory)
        Victory(game, text, verdict.winner <= 0);
    else
        Defeat(game, text);
    return true;
}

// In two-player games the victory belongs to a side: side 0's player counts as the local one.
void cMissionEnd::Victory(cGame& game, const cString& text, bool localWon)
{
    Won = localWon;
    const cePlayer* player = game.GetWorld() ? game.GetWorld()->GetPlayer(0) : nullptr;
    if (!game.IsTwoPlayer() && player && player->GetMaxHitPoints() != 0.0f &&
        player->GetHitPoints() >= kIntactHiveHitPoints && game.GetLevel()->GetType() != "rescue")
        game.AwardMedal(kIntactHiveMedal);
    Finish(game, "sfx/victory_03", text);
}

void cMissionEnd::Defeat(cGame& game, const cString& text)
{
    Won = false;
    Finish(game, "sfx/lose_03", text);
}

void cMissionEnd::Finish(cGame& game, const char* soundName, const cString& text)
{
    Decided = true;
    ResultText = text;
    if (cSoundManager* sound = game.GetWorld() ? game.GetWorld()->GetSoundManager() : nullptr)
        sound->PlaySound(soundName, 1.0f, 0.0f, 1.0f, false);
    game.GetLevel()->SetMissionDecided(true);
    game.Log(cString("Mission ") + (Won ? "won: " : "lost: ") + Reason + " (" + text + ")");
}
