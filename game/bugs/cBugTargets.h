// cBugTargets: the searches a bug makes for an enemy to fight and for a walker to bomb.
#pragma once

class ceBug;

// Both look through the group "Bugs". A bug whose class is still loading, a trapped bug, a tick and a
// bug whose kind of movement does not match its class (a flier on the ground, a walker in the air) is
// never a target.
class cBugTargets
{
public:
    // The nearest enemy the bug can reach: in melee reach (both radii plus meleeReach), or, when it can
    // be attacked, within rangedReach inside the forward cone whose cosine is rangedCosine; heroes that
    // fight across the layers reach within airReach. Null when none qualifies.
    static ceBug* FindTarget(const ceBug& bug, float meleeReach, float rangedReach, float rangedCosine,
                             float airReach);
    // The walker of the other side within reach with the most "InitialHealth" (the first of equals).
    static ceBug* FindBombTarget(const ceBug& bug, float reach);

private:
    static bool IsCandidate(const ceBug& bug, const ceBug& other);
    static bool Qualifies(const ceBug& bug, const ceBug& other, float distanceSquared, float meleeReach,
                          float rangedReach, float rangedCosine, float airReach);
    static bool CrossesLayers(const ceBug& bug, const ceBug& other, float airReach);
};
