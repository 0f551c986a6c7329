// cScriptedPlayer: a stand-in for a side's player that sends bugs by a simple rule, for headless runs.
#pragma once

class cGameWorld;
class ceBug;
class ceBugInfo;
class cePlayer;
class ceStart;

// Each call it sends at most one bug of a class of the player's own that is ready and paid for, from the
// start of the lane it has sent the fewest bugs on (the lowest lane on a tie). Gathering, it sends the
// cheapest class; fighting, the dearest it can pay, except every third bug (the first among them), the
// cheapest, which brings nectar home. It holds back while the side has its chosen number of bugs, so that
// nectar can pile up. Given a lane to favour (a rescue's trapped bug lies on it), every fighter goes
// there, waiting while its start is busy; gatherers still spread over the lanes.
class cScriptedPlayer
{
public:
    enum eRule
    {
        kGathering = 0,
        kFighting = 1,
    };
    static constexpr int kLanes = 4;
    static constexpr int kMaxBugs = 20;
    static constexpr int kGathererEvery = 3;

    explicit cScriptedPlayer(eRule rule, int maxBugs = kMaxBugs, int side = 0)
        : Rule(rule), Side(side), MaxBugs(maxBugs)
    {
    }

    // The bug sent, or null when the rule sends none now.
    ceBug* Update(cGameWorld& world);
    int GetSentCount() const;
    // The lane fighters are sent on from now on; -1 (the default) spreads them like gatherers.
    void SetFavouredLane(int lane) { FavouredLane = lane; }

private:
    ceBugInfo* ChooseClass(cePlayer& player, bool cheapest) const;
    ceStart* QuietestStart(cGameWorld& world) const;
    ceStart* FavouredStart(cGameWorld& world) const;

    eRule Rule = kGathering;
    int Side = 0;
    int MaxBugs = kMaxBugs;
    int FavouredLane = -1;
    int Sent[kLanes] = {};
};
