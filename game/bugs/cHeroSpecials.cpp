// cHeroSpecials: the wasp hero's swoop and spike, the toxic hero's poison ball.
#include "game/bugs/cHeroSpecials.h"

#include "game/bugs/cBugCombat.h"
#include "game/bugs/cBugTargets.h"
#include "game/bugs/ceBug.h"
#include "game/bugs/ceProjectile.h"

namespace
{
// With a target, the spike's aim offset is (0, 0, -3): 3 units up, since up is -z.
constexpr float kAimAboveTarget = 3.0f;
// Without a target a hero's projectile flies at a point this far ahead and homes in from there.
constexpr float kAheadDistance = 50.0f;
// The launch colour of the toxic ball.
constexpr uint32_t kToxicBallColour = 0xff9f30ff;
} // namespace

cVector cHeroSpecials::AheadOf(const ceBug& bug, const ceProjectile& projectile)
{
    // Facing (1, 0, 0) with the projectile at (10, 0, 0) gives (60, 0, 0).
    return projectile.GetPosition() + bug.GetDirection() * kAheadDistance;
}

void cHeroSpecials::WaspStrike(ceBug& bug, int& next)
{
    ceBug* target = cBugTargets::FindTarget(bug, 0.0f, 0.0f, 0.0f, bug.AirDistance);
    const int current = bug.CurrentAnimation();
    const bool swinging = current == ceBug::kAnimNormalAttack || current == ceBug::kAnimSpecialAttack;
    // Not yet swinging: the attack ends if no target is in reach. Otherwise the animation is
    // chosen by whether the target flies, and that choice later sets the kind of shot.
    if (!swinging)
    {
        if (!target)
        {
            cBugCombat::EndAttack(bug, next);
            return;
        }
        const int slot = target->IsFlying() ? ceBug::kAnimSpecialAttack : ceBug::kAnimNormalAttack;
        bug.PlayAnimation(slot, 0.5f, bug.AttackSpeed);
        return;
    }
    // Read back from the animation, not from the target, so the kind of shot stays fixed through
    // the swing even if the target is lost.
    const bool againstFlier = current == ceBug::kAnimSpecialAttack;
    // With no target the wasp keeps its course.
    if (target)
        SteerWasp(bug, *target, againstFlier);
    const float shotTime = againstFlier ? kWaspAirShotTime : kWaspGroundShotTime;
    // Fires when the animation passes the shot time: 3.0 against a flier, 4.1 against a walker.
    if (cBugCombat::CrossedHitFrame(bug, shotTime))
        LaunchWaspSpike(bug, target, againstFlier);
    // Checked after the shot, so a shot on the last frame still goes out before the attack ends.
    if (bug.AnimationEnded())
        cBugCombat::EndAttack(bug, next);
}

// At a flier it flies straight at it at full speed; from a walker it turns away and flies on at half.
void cHeroSpecials::SteerWasp(ceBug& bug, const ceBug& target, bool againstFlier)
{
    const cVector toTarget = target.GetPosition() - bug.GetPosition();
    if (againstFlier)
    {
        if (!toTarget.IsZero())
            bug.SetTargetDirection(toTarget.Normalised());
        bug.SetTargetSpeed(bug.Speed);
        return;
    }
    // Only the flat part is reversed: a target at (10, 0, -2) from the wasp gives away (-10, 0,
    // 0). The wasp then neither climbs nor dives.
    const cVector away(-toTarget.x, -toTarget.y, 0.0f);
    // Zero when the target is straight above or below: the direction is left as it is.
    if (!away.IsZero())
        bug.SetTargetDirection(away.Normalised());
    bug.SetTargetSpeed(bug.Speed * 0.5f);
}

void cHeroSpecials::LaunchWaspSpike(ceBug& bug, ceBug* target, bool againstFlier)
{
    // Heroes carry one slot. While it is empty nothing fires: no sound, no reload.
    ceProjectile* spike = bug.Held.Take(0);
    if (!spike)
        return;
    ceProjectile::LaunchData data;
    data.shooter = &bug;
    data.target = target;
    data.sound = bug.GetStringProperty("ProjectileSfx");
    data.kind = againstFlier ? ceProjectile::kAirSpike : ceProjectile::kGroundSpike;
    data.speed = kHeroShotSpeed;
    data.lifetime = againstFlier ? 4.0f : 3.0f;
    // Without a target it aims 50 units ahead of the spike.
    data.aimOffset = target ? cVector(0.0f, 0.0f, -kAimAboveTarget) : AheadOf(bug, *spike);
    data.damage = bug.SpecialDamage;
    // AirDistance 40 gives a homing reach of 80.
    data.homingReach = 2.0f * bug.AirDistance;
    spike->Launch(data);
    cBugCombat::PlayAttackSound(bug, "AttackBSfx", 0.6f);
    // Restarts the reload, which delays refilling the slot in cHeldProjectiles::Update.
    bug.ReloadTimer = bug.Reload;
}

void cHeroSpecials::ToxicBall(ceBug& bug, int& next)
{
    // The toxic hero stands still through its whole attack.
    bug.SetTargetSpeed(0.0f);
    if (bug.CurrentAnimation() != ceBug::kAnimSpecialAttack)
    {
        bug.PlayAnimation(ceBug::kAnimSpecialAttack, 0.5f, bug.AttackSpeed);
        return;
    }
    // The slot is taken only on the frame the shot time is crossed; an empty slot gives no ball.
    ceProjectile* ball = cBugCombat::CrossedHitFrame(bug, kToxicShotTime) ? bug.Held.Take(0) : nullptr;
    if (ball)
    {
        // Thrown forward; on its way it homes in on the nearest walker of the other side.
        ceProjectile::LaunchData data;
        data.shooter = &bug;
        data.colour = kToxicBallColour;
        data.sound = bug.GetStringProperty("ProjectileSfx");
        data.kind = ceProjectile::kGroundAreaSpike;
        data.speed = kHeroShotSpeed;
        data.lifetime = 5.0f;
        data.aimOffset = AheadOf(bug, *ball);
        data.damage = bug.SpecialDamage;
        data.persistent = true;
        // AirDistance 40 gives 90, wider than the wasp's flat 2x at that value.
        data.homingReach = bug.AirDistance + 50.0f;
        ball->Launch(data);
        cBugCombat::PlayAttackSound(bug, "AttackBSfx", 0.6f);
        bug.ReloadTimer = bug.Reload;
    }
    if (bug.AnimationEnded())
        cBugCombat::EndAttack(bug, next);
}
