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
// nectar can pile up.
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

private:
    ceBugInfo* ChooseClass(cePlayer& player, bool cheapest) const;
    ceStart* QuietestStart(cGameWorld& world) const;

    eRule Rule = kGathering;
    int Side = 0;
    int MaxBugs = kMaxBugs;
    int Sent[kLanes] = {};
};
