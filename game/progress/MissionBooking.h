// MissionBooking: what a finished mission puts into the players' profiles, booked once after the mission.
#pragma once

#include "base/cSearchableList.h"
#include "base/cString.h"

#include <array>
#include <cstdint>

class cLevel;
class cProfile;

// The outcome of a finished mission as the results screen books it.
struct MissionRecord
{
    static constexpr int kMedals = 10;

    cString levelName;
    cString type; // the level's "Type"
    bool twoPlayer = false;
    bool won = false;      // the local player (two players: the first) won
    bool draw = false;     // two players: the time ran out with both hives standing
    int32_t essence = 0;   // player 0's essence of the mission
    float playTime = 0.0f; // seconds played and not booked yet (a save books its part)
    std::array<bool, kMedals> medals{};
};

// The rules of booking, in one place for the results screen and its tests:
// - one player: the essence goes to "TotalEssence"; a win adds to "TotalWins", completes the level and
//   unlocks what follows it (and a rescue's class), a loss adds to "TotalLosses" (a challenge counts
//   neither); each medal earned adds 1 to its counter; the play time is added; the saved mission, if any,
//   is over;
// - two players: a draw adds only the play time to both; otherwise each adds the play time, the winner a
//   win to "TotalWinsMulti" and "CurrentWinsMulti", the loser a loss to "TotalLossesMulti".
namespace MissionBooking
{
// first is the profile of player slot 0; second that of slot 1 (two players; may be none). levels are the
// game's levels (for the unlocks) and currentLevel the finished mission's level.
void Book(const MissionRecord& record, cProfile& first, cProfile* second,
          const cSearchableListOf<cLevel>& levels, cLevel* currentLevel);
// The time of a challenge, t = seconds × 100 truncated, as "m:ss.hh".
cString ChallengeTime(float seconds);
} // namespace MissionBooking
