// cHeroSpecials: the special attacks of the wasp hero and the toxic hero, both shooting what they carry.
#pragma once

class ceBug;
class ceProjectile;
class cVector;

// Both heroes shoot the projectile they carry (see cHeldProjectiles) at a fixed time of their attack
// animation. The wasp hero swoops at a flier and fires a homing spike at it, or turns away from a walker
// and drops a ground spike behind; the toxic hero stands and lobs its poison ball forward, where it bursts
// over every walker of the other side around.
class cHeroSpecials
{
public:
    static constexpr float kWaspAirShotTime = 3.0f;
    static constexpr float kWaspGroundShotTime = 4.1f;
    static constexpr float kToxicShotTime = 1.0f;
    static constexpr float kHeroShotSpeed = 100.0f;

    // State 7 of "wasphero" and "wasphero_tick".
    static void WaspStrike(ceBug& bug, int& next);
    // State 7 of "toxichero" and "toxichero_tick".
    static void ToxicBall(ceBug& bug, int& next);

private:
    static void SteerWasp(ceBug& bug, const ceBug& target, bool againstFlier);
    static void LaunchWaspSpike(ceBug& bug, ceBug* target, bool againstFlier);
    static cVector AheadOf(const ceBug& bug, const ceProjectile& projectile);
};
