// cMissionEnd: the rules that end a running mission in victory or defeat, and what the end does.
#pragma once

#include "base/cString.h"

#include <cstdint>

class cGame;

// What the end rules read of a running mission, gathered each frame from the level and the players.
struct MissionFacts
{
    cString type;            // the level's "Type"
    bool twoPlayer = false;  // two people share the machine: the hives of both players decide
    int32_t nectar = 0;      // player 0's nectar
    float goalNectar = 0.0f; // "GoalNectar"; 0 or less: no gathering goal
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

// The in-game interface asks it every frame while the mission plays; until the interface exists the
// game does. The first result stands: later ones are ignored until the next mission resets it. The end
// plays the victory or defeat sound, awards a one-player victory with a sound hive its medal, marks
// the level's mission decided (bugs no longer hurt hives) and logs the result line.
class cMissionEnd
{
public:
    static constexpr int kIntactHiveMedal = 2;
    // A victory keeps the hive intact enough for its medal with this many hit points left.
    static constexpr float kIntactHiveHitPoints = 10.0f;

    // The rules alone, by the level's type; the order decides which of two conditions met at once wins.
    static MissionVerdict Judge(const MissionFacts& facts);

    void Reset();
    void BugRescued() { Rescued = true; }
    // Reads the running mission of the game, judges it and ends it; true when it ended in this call.
    bool Update(cGame& game);

    bool IsDecided() const { return Decided; }
    // The local player won (in two-player games: side 0's player).
    bool IsWon() const { return Won; }
    // The reason as shown: its text, led by the winner's name in two-player games.
    const cString& GetResultText() const { return ResultText; }
    const cString& GetReason() const { return Reason; }

private:
    static MissionVerdict JudgeTwoPlayer(const MissionFacts& facts);
    MissionFacts Gather(cGame& game) const;
    void Victory(cGame& game, const cString& text, bool localWon);
    void Defeat(cGame& game, const cString& text);
    void Finish(cGame& game, const char* soundName, const cString& text);

    bool Decided = false;
    bool Won = false;
    bool Rescued = false;
    cString Reason;
    cString ResultText;
};
