// cMissionEnd: the rules that end a running mission in victory or defeat.
#pragma once

#include "base/cString.h"

#include <cstdint>

class cGame;

// What the end rules read of a running mission, gathered each frame from the level and the players.
struct MissionFacts
{
    cString type;            // the level's "Type"
    bool twoPlayer = false;  // two people share the machine: the hives of both players decide
    int32_t gatheredNectar = 0; // the nectar player 0 gathered since the mission began
    float goalNectar = 0.0f;    // "GoalNectar"; 0 or less: no gathering goal
    bool enemyHive = false;  // the level has an enemy hive ("EnemyBaseSize" above 0)
    float enemyHitPoints = 0.0f;
    bool hive[2] = {};       // the player of the side has a hive (its size above 0)
    float hitPoints[2] = {}; // the players' hive hit points
    bool timed = false;      // the level counts its "DefenseTime" down
    float timeLeft = 0.0f;   // the mission timer
    bool rescued = false;    // a trapped bug was rescued
    cString endText;         // the credits ended the campaign with this text id
};

// The result the rules give: undecided, or a victory or defeat with its reason's text id. In two-player
// games a victory names the side that won, and a time-out names the weaker hive that pays for it.
struct MissionVerdict
{
    enum eOutcome
    {
        kUndecided = 0,
        kVictory = 1,
        kDefeat = 2,
    };
    static constexpr float kTimeOutDamage = 10.0f;

    int outcome = kUndecided;
    const char* reason = ""; // a literal, or the facts' end text
    int winner = -1;         // two-player: the side whose player won
    int damagedSide = -1;    // two-player time-out: the side whose hive loses kTimeOutDamage

    static MissionVerdict Of(int outcome, const char* reason = "", int winner = -1, int damagedSide = -1)
    {
        MissionVerdict verdict;
        verdict.outcome = outcome;
        verdict.reason = reason;
        verdict.winner = winner;
        verdict.damagedSide = damagedSide;
        return verdict;
    }

    bool operator==(const MissionVerdict& other) const;
};

// The in-game interface asks it every frame while the mission plays (mode 4) and ends the mission by the
// verdict; the rules read the level and the players and change nothing. A rescue reported during the
// mission counts until the next mission resets it.
class cMissionEnd
{
public:
    // The rules alone, by the level's type; the order decides which of two conditions met at once wins.
    static MissionVerdict Judge(const MissionFacts& facts);

    void Reset() { Rescued = false; }
    void BugRescued() { Rescued = true; }
    bool IsRescued() const { return Rescued; }
    // The facts of the game's running mission.
    MissionFacts Gather(cGame& game) const;
    // The verdict on the game's running mission; undecided without a level.
    MissionVerdict Check(cGame& game) const;

private:
    static MissionVerdict JudgeTwoPlayer(const MissionFacts& facts);

    bool Rescued = false;
};
