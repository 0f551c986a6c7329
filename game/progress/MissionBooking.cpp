// MissionBooking: the one-player and two-player booking of a finished mission, and the challenge time.
#include "game/progress/MissionBooking.h"

#include "game/mission/cLevel.h"
#include "game/progress/cProfile.h"

namespace
{
void Add(cProfile& profile, const char* property, float amount)
{
    // Reads the property's current value at index 0 and writes back the sum, so each booked amount
    // adds to what the profile already holds.
    profile.SetProperty(property, 0, profile.GetProperty(property) + amount);
}

void BookOnePlayer(const MissionRecord& record, cProfile& profile, const cSearchableListOf<cLevel>& levels,
                   cLevel* currentLevel)
{
    // A challenge books neither "TotalWins" nor "TotalLosses", but still books essence, play time
    // and medals, and on a win it completes the level.
    const bool challenge = record.type == "challenge";
    Add(profile, "TotalEssence", float(record.essence));
    Add(profile, "PlayTime", record.playTime);
    for (int medal = 0; medal < MissionRecord::kMedals; ++medal)
    {
        if (record.medals[size_t(medal)])
            profile.AddMedal(medal, 1);
    }
    // The mission is finished: a mission saved before cannot be continued any more.
    profile.SetMissionInProgress(false);
    if (!record.won)
    {
        if (!challenge)
            Add(profile, "TotalLosses", 1.0f);
        return;
    }
    if (!challenge)
        Add(profile, "TotalWins", 1.0f);
    // Only a won mission saves the profile here, through CompleteLevelAndUnlock; a lost one
    // returns before any save.
    profile.CompleteLevelAndUnlock(record.levelName, levels, currentLevel);
}

void BookTwoPlayer(const MissionRecord& record, cProfile& first, cProfile* second)
{
    // The second profile may be null, and the loop skips it; the first is always booked.
    cProfile* players[2] = {&first, second};
    for (int side = 0; side < 2; ++side)
    {
        cProfile* profile = players[side];
        if (!profile)
            continue;
        Add(*profile, "PlayTime", record.playTime);
        // A draw books the play time and nothing else.
        if (record.draw)
            continue;
        // record.won is seen from side 0, so side 1 wins exactly when side 0 did not: won=false
        // books a loss for the first profile and a win for the second.
        const bool won = side == 0 ? record.won : !record.won;
        if (won)
        {
            Add(*profile, "TotalWinsMulti", 1.0f);
            Add(*profile, "CurrentWinsMulti", 1.0f);
        }
        else
        {
            Add(*profile, "TotalLossesMulti", 1.0f);
        }
    }
}
} // namespace

namespace MissionBooking
{
void Book(const MissionRecord& record, cProfile& first, cProfile* second,
          const cSearchableListOf<cLevel>& levels, cLevel* currentLevel)
{
    // The flag picks one branch; second is used only by the two-player booking, and levels and
    // currentLevel only by the one-player booking.
    if (record.twoPlayer)
    {
        BookTwoPlayer(record, first, second);
        return;
    }
    BookOnePlayer(record, first, levels, currentLevel);
}

cString ChallengeTime(float seconds)
{
    // For 125.678 seconds, t = 12567, which gives 12567/6000 = 2, 125 % 60 = 5 and 67, so
    // "2:05.67"; zero or negative time gives "0:00.00", and minutes are not limited to 59.
    const int t = seconds > 0.0f ? int(seconds * 100.0f) : 0;
    return cString::Format("%d:%02d.%02d", t / 6000, (t / 100) % 60, t % 100);
}
} // namespace MissionBooking
