// cTickRider: the tick that rides the heroes: sitting on its carrier, and its jumps from carrier to carrier.
#pragma once

class cBody;
class ceBug;
class cVector;

// The campaign's last enemy is a chain of heroes carrying one tick. Whenever its carrier is hurt the tick
// jumps on an arc to a fresh hero hatched for its side: from the wasp hero to the beetle hero, from the
// beetle hero to the toxic hero. When the toxic hero falls the tick jumps down onto the nearest way point,
// walks home, and the campaign ends: the mission is decided and the credits start.
class cTickRider
{
public:
    static constexpr float kCarrierJumpSeconds = 5.0f;
    static constexpr float kLastJumpSeconds = 3.5f;
    static constexpr float kJumpHeight = 400.0f;
    static constexpr float kWayPointSearchReach = 10000.0f;
    static constexpr unsigned kJumpAlertColour = 0xc0a0b0;

    // State 12: on the carrier, until the carrier is hurt.
    static void Ride(ceBug& tick, int& next);
    // State 13: the arc onto the new carrier, or down onto the way point.
    static void Jump(ceBug& tick, int& next, float animationStep);

private:
    static void JumpOff(ceBug& tick, const ceBug& carrier, int& next);
    static void StartJump(ceBug& tick, float seconds);
    static cVector Landing(const ceBug& tick);
    static void Land(ceBug& tick, const cVector& landing, int& next);
    static void EndCampaign(ceBug& tick);
    static cBody* NearestWayPoint(const ceBug& tick);
};
