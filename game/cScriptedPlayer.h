// cScriptedPlayer: a stand-in for a side's player that sends bugs by a simple rule, for headless runs.
#pragma once

class cGameWorld;
class ceBug;
class ceBugInfo;
class ceStart;

// Each call it sends at most one bug: the cheapest class of the player's own that is ready and paid for,
// from the start of the lane it has sent the fewest bugs on (the lowest lane on a tie). It holds back
// while the side has its chosen number of bugs, so that nectar can pile up on a gathering mission.
class cScriptedPlayer
{
public:
    static constexpr int kLanes = 4;
    static constexpr int kMaxBugs = 20;

    explicit cScriptedPlayer(int side = 0, int maxBugs = kMaxBugs) : Side(side), MaxBugs(maxBugs) {}

    // The bug sent, or null when the rule sends none now.
    ceBug* Update(cGameWorld& world);
    int GetSentCount() const;

private:
    ceBugInfo* CheapestReadyClass(cGameWorld& world) const;
    ceStart* QuietestStart(cGameWorld& world) const;

    int Side = 0;
    int MaxBugs = kMaxBugs;
    int Sent[kLanes] = {};
};
