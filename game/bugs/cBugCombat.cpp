// cBugCombat: melee, shots, gas, webs, bombs and spikes; damage, hurt, death, essence, hive damage and kills.
#include "game/bugs/cBugCombat.h"

#include "game/bugs/cBugTargets.h"
#include "game/bugs/cHeroSpecials.h"
#include "game/bugs/ceBug.h"
#include "game/bugs/ceProjectile.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceCamera.h"
#include "game/entities/ceEssence.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceNectar.h"
#include "game/entities/ceStart.h"
#include "game/mission/MedalRules.h"
#include "game/mission/cePlayer.h"
#include "graphics/cAnimatedObject.h"
#include "script/cInterpreter.h"
#include "sound/cSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Spike launch times of the classes that shoot spikes at fliers.
const float kCaterpillarTimes[] = {0.5f, 0.7f, 0.9f, 1.1f};
const float kPoisonpillarTimes[] = {2.0f, 2.33f, 2.67f, 3.0f, 3.6f};
} // namespace

// ---- Damage and kills ----

void cBugCombat::DealDamage(ceBug& target, float amount, float freeze, float poison, ceBug* poisoner)
{
    // Because a bug brought to zero health is set to hurt below, this return makes any further hit
    // on it, in the same tick or later, change nothing.
    const int state = target.BugState;
    if (state == ceBug::kStateHurt || state == ceBug::kStateDead || state == ceBug::kStateTrapped ||
        target.IsTick)
        return;
    // Set even by a zero-amount call. Die reads this flag to decide whether a side-0 bug reached
    // the hive without a battle.
    target.HadConflict = true;
    // Freezing keeps the longer of the two timers rather than adding them. For example, a timer at
    // 3 hit with a freeze of 2 stays at 3.
    target.FreezeTimer = std::max(target.FreezeTimer, freeze);
    // A dose replaces the poison only when it is longer, and the poisoner changes with it. A
    // shorter dose from another bug leaves the earlier poisoner recorded.
    if (poison > target.PoisonTimer)
    {
        target.PoisonTimer = poison;
        target.Poisoner = poisoner;
    }
    // For these classes the poison timer is cleared after it was set, so the dose never runs on
    // them. Damage and freezing still apply.
    const bool immune = target.IsClass("toxichero_tick") || target.IsClass("toxichero") ||
                        target.IsClass("toxicbug") || target.IsClass("stinkbug");
    if (immune)
        target.PoisonTimer = 0.0f;
    // A bigbangbug loses exactly its current health, whatever the amount, including 0.
    // ChooseMovingAttack relies on this to set one off with a zero-damage call.
    target.CurrentHealth -= target.IsClass("bigbangbug") ? target.CurrentHealth : amount;
    // Zero health turns the bug hurt at once. Its gas, poison and anything it holds are dropped
    // here, before the clamp below.
    if (target.CurrentHealth <= 0.0f)
    {
        target.Effects.SetGas(false);
        target.BugState = ceBug::kStateHurt;
        target.PoisonTimer = 0.0f;
        target.Held.Release(target);
    }
    // Overkill is clamped so that health, and the ring derived from it, never go below zero.
    target.CurrentHealth = std::max(target.CurrentHealth, 0.0f);
    // This is checked on every call, so a bee at 5 health or less keeps SpecialDamage as its melee
    // damage from then on.
    if (target.IsClass("bee") && target.CurrentHealth <= 5.0f)
        target.MeleeDamage = target.SpecialDamage; // its last sting is deadly
    // The ring shrinks with the health fraction and never below 0.2. For example, 30 of 60 health
    // gives half of kRingSize plus 0.2. A zero initial health gives 0.2 without dividing.
    target.Look.ringTarget = target.InitialHealth != 0.0f
                                 ? target.CurrentHealth * cBugLook::kRingSize / target.InitialHealth + 0.2f
                                 : 0.2f;
    // Only a real hit shows sparks and refreshes the combat timer with a 6-second guard. The
    // zero-amount call used to trigger a bigbangbug only sets a 2-second guard.
    if (amount != 0.0f)
    {
        target.Effects.Hit(target, amount);
        target.CombatTimer = kCombatSeconds;
        target.GuardTimer = 6.0f;
    }
    else
    {
        target.GuardTimer = 2.0f;
    }
}

// CreditKill does not check the victim itself. Each caller calls it only after seeing the victim's
// HealthFraction at zero, and DealDamage then ignores the hurt victim, so one kill is credited
// once.
void cBugCombat::CreditKill(ceBug& killer, ceBug& victim)
{
    // The win text starts on a line of its own, above the killer.
    const cString winText = killer.GetStringProperty("WinText");
    if (!winText.IsEmpty())
        killer.ShowCaption("\n" + ceBug::Text(winText), 5.0f, 0.0f, 0.0f);
    // The kill is counted before CountKill, so CountKill's medal check sees the new total.
    ++killer.Kills;
    CountKill(killer, victim);
}

// Side 1's kills count for player 1 (when there is one); side 0's for player 0, with its medals.
void cBugCombat::CountKill(ceBug& killer, const ceBug& victim)
{
    // With no world, or no player for the killer's side, nothing is counted here. The killer's own
    // Kills was still raised.
    cGameWorld* world = killer.World();
    cePlayer* player = world ? world->GetPlayer(killer.Side) : nullptr;
    if (!player)
        return;
    cePlayer::Counters& counters = player->GetCounters();
    // battlesWon grows for either side's player. The return below keeps streaks, medals and
    // air/bombing counts to side 0.
    ++counters.battlesWon;
    if (killer.Side != 0)
        return;
    // Die resets this streak whenever a side-0 bug dies.
    ++counters.winsInRow;
    AwardCounterMedal(killer, counters, &cePlayer::Counters::battlesWon);
    AwardCounterMedal(killer, counters, &cePlayer::Counters::winsInRow);
    // The two tests exclude each other. A flier killing a flier counts as an air battle, and a
    // flier killing a walker counts as bombed.
    if (killer.CanFly() && victim.CanFly())
    {
        ++counters.airBattlesWon;
        AwardCounterMedal(killer, counters, &cePlayer::Counters::airBattlesWon);
    }
    if (killer.CanFly() && !victim.CanFly())
    {
        ++counters.bombed;
        AwardCounterMedal(killer, counters, &cePlayer::Counters::bombed);
    }
    // This medal is requested at every kill once the killer's own Kills has reached the threshold.
    if (killer.Kills >= MedalRules::kKillsForMedal)
        AwardMedal(killer, MedalRules::kKillsMedal);
}

// Without a host no medal is requested.
void cBugCombat::AwardMedal(ceBug& bug, int medal)
{
    if (cWorldHost* host = bug.Host())
        host->AwardMedal(medal);
}

// The counter's medal, once the counter has reached the threshold the medal rules give it.
void cBugCombat::AwardCounterMedal(ceBug& bug, const cePlayer::Counters& counters,
                                   int32_t cePlayer::Counters::*counter)
{
    // EarnedBy gives a negative value when the counter picked by the member pointer has earned
    // nothing.
    const int medal = MedalRules::EarnedBy(counters, counter);
    if (medal >= 0)
        AwardMedal(bug, medal);
}

// ---- Helpers ----

bool cBugCombat::CrossedHitFrame(const ceBug& bug, float hitTime)
{
    // This is true only in the tick whose animation time passes hitTime. For example, with the
    // last time at 0.48, now at 0.53 and a hit at 0.5, it fires. The next tick starts from 0.53
    // and does not. Without a model, now is -1 and no hit frame ever fires.
    const float now = bug.ModelHolder ? bug.ModelHolder->GetAnimationTime() : -1.0f;
    return bug.LastAnimationTime < hitTime && hitTime <= now;
}

// Reach is measured between centres, so radii count. For example, radii of 3 and 4 with 5 extra
// reach 12 units.
bool cBugCombat::InMeleeReach(const ceBug& bug, const ceBug& target, float extra)
{
    return bug.Distance(target) <= bug.RadiusValue + target.RadiusValue + extra;
}

void cBugCombat::Face(ceBug& bug, const ceBug& target)
{
    // When the two positions coincide, the bug keeps its old heading instead of normalising a zero
    // vector.
    const cVector toTarget = target.GetPosition() - bug.GetPosition();
    if (!toTarget.IsZero())
        bug.SetTargetDirection(toTarget.Normalised());
}

// Every attack that gives up or finishes returns to standing and waits the class's AttackWait
// before acting again.
void cBugCombat::EndAttack(ceBug& bug, int& next)
{
    next = ceBug::kStateStanding;
    bug.Wait = bug.AttackWait();
}

// Row 3 of the node's world matrix is its position. Without the node, the fallback is 3 units
// above the bug, since up is -z.
cVector cBugCombat::NodePosition(const ceBug& bug, const char* nodeName)
{
    const cBone* node = bug.ModelHolder ? bug.ModelHolder->FindNode(nodeName) : nullptr;
    return node ? node->GetWorldMatrix().GetRow(3) : bug.GetPosition() - cVector(0.0f, 0.0f, 3.0f);
}

// This returns null when there is no world or the spawned entity is not a projectile. Every caller
// skips that shot.
ceProjectile* cBugCombat::SpawnProjectile(ceBug& bug, const char* nodeName)
{
    cGameWorld* world = bug.World();
    ceProjectile* projectile =
        world ? dynamic_cast<ceProjectile*>(world->SpawnEntity("Projectile", "PROJECTILE")) : nullptr;
    if (projectile)
        projectile->SetPosition(NodePosition(bug, nodeName));
    return projectile;
}

// Attack sounds play at the class's pitch, a little varied, except in the menu's background battle. The
// pitch is drawn whether or not a sound plays, so that a run without sound fights as one with it.
void cBugCombat::PlayAttackSound(ceBug& bug, const char* soundProperty, float volume)
{
    const float pitch = bug.Random(bug.AttackPitch, 1.4f * bug.AttackPitch);
    const cString soundName = bug.GetStringProperty(soundProperty);
    cGameWorld* world = bug.World();
    cSoundManager* sound = world ? world->GetSoundManager() : nullptr;
    if (soundName.IsEmpty() || !sound || bug.InMenuLevel())
        return;
    cWorldHost* host = bug.Host();
    // Pan follows the screen position. For example, x = 500 gives 0.5, clamped to [-1, 1], and is
    // mirrored when the level is reversed.
    const float pan = std::clamp(bug.GetPosition().x / 1000.0f, -1.0f, 1.0f);
    sound->PlaySound(soundName, volume, host && host->IsLevelReversed() ? -pan : pan, pitch, false);
}

// ---- State 5: melee ----

void cBugCombat::MeleeAttack(ceBug& bug, int& next)
{
    // The combat timer is refreshed on each tick spent in melee.
    bug.CombatTimer = kCombatSeconds;
    bug.HadConflict = true;
    bug.SetActiveMode(0);
    // A charger and a flier keep moving while they swing; other bugs stop.
    if (!bug.Charging && !bug.Flying)
        bug.SetTargetSpeed(0.0f);
    ceBug* target = cBugTargets::FindTarget(bug, bug.MeleeDistance, 0.0f, 0.0f, 0.0f);
    // A walker with nothing in reach gives up. A flier keeps swinging, and HitInMelee skips a null
    // target.
    if (!target && !bug.Flying)
    {
        EndAttack(bug, next);
        return;
    }
    // Charge damage grows with current speed: velocity × SpecialDamage / (4 × Speed). At full
    // Speed it is a quarter of SpecialDamage. Clearing Charging limits it to one hit per charge.
    if (target && bug.Charging)
    {
        const float damage = bug.GetVelocity().Length() * bug.SpecialDamage / (bug.Speed * 4.0f);
        DealDamage(*target, damage, 0.0f, 0.0f, nullptr);
        bug.Charging = false;
        PlayAttackSound(bug, "AttackSfx", 0.8f);
    }
    // An attackable target out of reach ends a walker's attack, while a flier keeps swinging
    // without turning. A target in reach, or one not attackable, is faced.
    if (target && target->IsAttackable() && !InMeleeReach(bug, *target, bug.MeleeDistance))
    {
        if (!bug.Flying)
        {
            EndAttack(bug, next);
            return;
        }
    }
    else if (target)
    {
        Face(bug, *target);
    }
    // The first tick in this state only starts the swing; hits are looked for from the next tick
    // on.
    if (bug.CurrentAnimation() == ceBug::kAnimNormalAttack)
        HitInMelee(bug, target, next);
    else
        bug.PlayAnimation(ceBug::kAnimNormalAttack, 0.5f, bug.AttackSpeed);
}

void cBugCombat::HitInMelee(ceBug& bug, ceBug* target, int& next)
{
    // A -1 entry is an unused hit frame. Several real frames give several hits per swing, and a
    // target already at zero is not hit again.
    for (float hitTime : bug.AttackHitFrame)
    {
        if (hitTime == -1.0f || !CrossedHitFrame(bug, hitTime) || !target || target->HealthFraction() <= 0.0f)
            continue;
        PlayAttackSound(bug, "AttackSfx", 0.6f);
        DealDamage(*target, bug.MeleeDamage, 0.0f, 0.0f, nullptr);
        if (target->HealthFraction() <= 0.0f)
            CreditKill(bug, *target);
        // The bee's DealDamage on itself is not ignored because it is in an attack state, not
        // hurt. Its whole health takes it to zero and hurt.
        if (bug.IsClass("bee"))
        {
            // A bee dies by its sting.
            DealDamage(bug, bug.CurrentHealth, 0.0f, 0.0f, nullptr);
            next = ceBug::kStateHurt;
            return;
        }
    }
    // The attack ends only with the animation, so hit frames after a kill still run out the swing.
    if (bug.AnimationEnded())
        EndAttack(bug, next);
}

// ---- State 6: ranged ----

void cBugCombat::RangedAttack(ceBug& bug, int& next)
{
    bug.SetTargetSpeed(0.0f);
    bug.HadConflict = true;
    bug.SetActiveMode(0);
    // The search uses the melee and ranged distances and RangedRange, not the air distance.
    ceBug* target =
        cBugTargets::FindTarget(bug, bug.MeleeDistance, bug.RangedDistance, bug.RangedRange, 0.0f);
    if (!target)
    {
        // Losing the target turns the gas off, so the cloud does not linger into standing.
        bug.Effects.SetGas(false);
        EndAttack(bug, next);
        return;
    }
    Face(bug, *target);
    if (bug.IsClass("spider"))
        SpinWebs(bug, *target, next);
    else if (bug.IsClass("toxicbug") || bug.IsClass("toxichero") || bug.IsClass("toxichero_tick"))
        Gas(bug, next);
    else
        Shoot(bug, *target, next);
}

// Twenty webs at once, scattered around the target.
void cBugCombat::SpinWebs(ceBug& bug, ceBug& target, int& next)
{
    // The first tick only starts the animation. The webs use the fixed time 1.15 below, not the
    // class's hit frames.
    if (bug.CurrentAnimation() != ceBug::kAnimSpecialAttack)
    {
        bug.PlayAnimation(ceBug::kAnimSpecialAttack, 0.5f, bug.AttackSpeed);
        return;
    }
    if (CrossedHitFrame(bug, 1.15f) && target.IsAttackable())
    {
        // Each axis is scattered within ±1.5 target radii. For example, a radius of 4 gives
        // offsets in ±6.
        const float scatter = 1.5f * target.RadiusValue;
        for (int i = 0; i < 20; ++i)
        {
            ceProjectile* web = SpawnProjectile(bug, "blow");
            if (!web)
                continue;
            ceProjectile::LaunchData data;
            data.shooter = &bug;
            data.target = &target;
            data.sound = bug.GetStringProperty("ProjectileSfx");
            data.kind = ceProjectile::kWebFlying;
            data.speed = bug.Random(40.0f, 70.0f);
            data.lifetime = 60.0f;
            data.aimOffset = cVector(bug.Random(-scatter, scatter), bug.Random(-scatter, scatter),
                                     bug.Random(-scatter, scatter));
            // Each web carries a twentieth, so the twenty together amount to SpecialDamage.
            data.damage = bug.SpecialDamage / 20.0f;
            web->Launch(data);
        }
        PlayAttackSound(bug, "AttackBSfx", 0.6f);
        // Setting the reload keeps ChooseMovingAttack, which needs ReloadTimer at 0, from sending
        // the spider back here at once.
        bug.ReloadTimer = bug.Reload;
    }
    if (bug.AnimationEnded())
        EndAttack(bug, next);
}

// Between the first and the second hit frame the cloud poisons every enemy in the cone ahead.
void cBugCombat::Gas(ceBug& bug, int& next)
{
    if (bug.CurrentAnimation() != ceBug::kAnimNormalAttack)
    {
        bug.PlayAnimation(ceBug::kAnimNormalAttack, 0.5f, bug.AttackSpeed);
        return;
    }
    // The sound plays once, at the first hit frame, while the cloud runs on.
    if (CrossedHitFrame(bug, bug.AttackHitFrame[0]))
        PlayAttackSound(bug, "AttackSfx", 0.6f);
    const float now = bug.ModelHolder ? bug.ModelHolder->GetAnimationTime() : -1.0f;
    // The cloud runs from just after frame 0 up to and including frame 1. For example, frames 0.4
    // and 1.2 gas from 0.4 to 1.2 of the animation.
    const bool cloud = now > bug.AttackHitFrame[0] && now <= bug.AttackHitFrame[1];
    bug.Effects.SetGas(cloud);
    if (cloud)
        GasCloud(bug);
    if (!bug.AnimationEnded())
        return;
    // Turning the gas off at the end keeps the emitter from running into the standing state.
    bug.Effects.SetGas(false);
    EndAttack(bug, next);
}

void cBugCombat::GasCloud(ceBug& bug)
{
    cGroup* bugs = ceBug::AllBugs();
    // Damage is RangedDamage times the tick's animation step, so it adds up with the time an enemy
    // spends in the cloud.
    const float step = bug.AnimationStep;
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        ceBug* other = dynamic_cast<ceBug*>(bugs->members.At(i));
        if (!other || other->Side == bug.Side || !other->IsAttackable())
            continue;
        const cVector toOther = other->GetPosition() - bug.GetPosition();
        const float distance = toOther.Length();
        // Beyond RangedDistance, or at zero distance, the bug is skipped; skipping zero also
        // avoids dividing by it.
        if (distance >= bug.RangedDistance || distance == 0.0f)
            continue;
        // The unit vector to the other bug must point more along the heading than RangedRange. For
        // example, 0.5 keeps bugs within 60 degrees of a unit heading.
        if ((toOther / distance).Dot(bug.GetDirection()) <= bug.RangedRange)
            continue;
        // Each tick in the cloud offers kPoisonSeconds of poison, which DealDamage takes only if
        // it is longer than what is left.
        DealDamage(*other, bug.RangedDamage * step, 0.0f, kPoisonSeconds, &bug);
        if (other->HealthFraction() <= 0.0f)
            CreditKill(bug, *other);
    }
}

// A shot at each hit frame of the attack.
void cBugCombat::Shoot(ceBug& bug, ceBug& target, int& next)
{
    if (bug.CurrentAnimation() != ceBug::kAnimNormalAttack)
    {
        bug.PlayAnimation(ceBug::kAnimNormalAttack, 0.5f, bug.AttackSpeed);
        return;
    }
    for (float hitTime : bug.AttackHitFrame)
    {
        if (hitTime == -1.0f || !CrossedHitFrame(bug, hitTime))
            continue;
        ceProjectile* shot = SpawnProjectile(bug, "blow");
        if (!shot)
            continue;
        ceProjectile::LaunchData data;
        data.shooter = &bug;
        data.target = &target;
        data.sound = bug.GetStringProperty("ProjectileSfx");
        // The shot aims 5 units above the target's position, since up is -z.
        data.aimOffset = cVector(0.0f, 0.0f, -5.0f);
        data.damage = bug.RangedDamage;
        shot->Launch(data);
        PlayAttackSound(bug, "AttackSfx", 0.6f);
    }
    if (bug.AnimationEnded())
        EndAttack(bug, next);
}

// ---- State 7: special attacks ----

void cBugCombat::SpecialAttack(ceBug& bug, int& next)
{
    // A class with none of these specials ends the attack at once.
    bug.HadConflict = true;
    bug.SetActiveMode(0);
    if (bug.IsClass("bomberbee"))
        Bomb(bug, next);
    else if (bug.IsClass("caterpillar") || bug.IsClass("poisonpillar"))
        ShootSpikes(bug, next);
    else if (bug.IsClass("wasphero") || bug.IsClass("wasphero_tick"))
        cHeroSpecials::WaspStrike(bug, next);
    else if (bug.IsClass("toxichero") || bug.IsClass("toxichero_tick"))
        cHeroSpecials::ToxicBall(bug, next);
    else
        EndAttack(bug, next);
}

// The bomber flies on at half speed over the strongest walker below and drops a bomb at each hit frame.
void cBugCombat::Bomb(ceBug& bug, int& next)
{
    // The bomber slows to half speed but keeps flying while it bombs.
    bug.SetTargetSpeed(bug.Speed * 0.5f);
    ceBug* target = cBugTargets::FindBombTarget(bug, bug.AirDistance);
    // A gathering walker is never bombed, and losing the target returns the bomber to moving, not
    // standing.
    if (!target || target->CanGather())
    {
        next = ceBug::kStateMoving;
        return;
    }
    // The turn uses only x and y, so the bomber keeps its height while heading over the target.
    const cVector across = target->GetPosition() - bug.GetPosition();
    if (!cVector(across.x, across.y, 0.0f).IsZero())
        bug.SetTargetDirection(cVector(across.x, across.y, 0.0f).Normalised());
    if (bug.CurrentAnimation() != ceBug::kAnimSpecialAttack)
    {
        bug.PlayAnimation(ceBug::kAnimSpecialAttack, 0.5f, bug.AttackSpeed);
        return;
    }
    for (float hitTime : bug.AttackHitFrame)
    {
        // Bombs stop at hit frames where the target is no longer attackable.
        if (hitTime == -1.0f || !CrossedHitFrame(bug, hitTime) || !target->IsAttackable())
            continue;
        ceProjectile* bomb = SpawnProjectile(bug, "BombDrop");
        if (!bomb)
            continue;
        ceProjectile::LaunchData data;
        data.shooter = &bug;
        data.target = target;
        data.colour = 0xffff8000;
        data.sound = bug.GetStringProperty("ProjectileSfx");
        data.speed = 40.0f;
        data.aimOffset = cVector(0.0f, 0.0f, -3.0f);
        data.damage = bug.SpecialDamage;
        bomb->Launch(data);
        PlayAttackSound(bug, "AttackSfx", 0.6f);
        // The reload restarts with each bomb dropped.
        bug.ReloadTimer = bug.Reload;
    }
    // The bomber ends straight into moving, without the AttackWait of EndAttack.
    if (bug.AnimationEnded())
        next = ceBug::kStateMoving;
}

// Caterpillars shoot their spikes at fliers at fixed times of the special attack: homing spikes, or,
// from a poisonpillar, spikes that poison every flier around where they burst.
void cBugCombat::ShootSpikes(ceBug& bug, int& next)
{
    // The caterpillar stands still while it shoots.
    bug.SetTargetSpeed(0.0f);
    const bool poison = bug.IsClass("poisonpillar");
    // The search looks only within the air distance.
    ceBug* target = cBugTargets::FindTarget(bug, 0.0f, 0.0f, 0.0f, bug.AirDistance);
    if (bug.CurrentAnimation() != ceBug::kAnimSpecialAttack)
    {
        bug.PlayAnimation(ceBug::kAnimSpecialAttack, 0.5f, bug.AttackSpeed);
        return;
    }
    // The count matches the length of the chosen table. Index i also picks the i-th held spike and
    // sets its lifetime.
    const float* times = poison ? kPoisonpillarTimes : kCaterpillarTimes;
    const int count = poison ? 5 : 4;
    for (int i = 0; i < count; ++i)
    {
        if (!CrossedHitFrame(bug, times[i]))
            continue;
        // A spike already taken, or never held, is skipped.
        ceProjectile* spike = bug.Held.Take(i);
        if (!spike)
            continue;
        ceProjectile::LaunchData data;
        data.shooter = &bug;
        data.target = target;
        data.colour = poison ? 0xff9f30ff : 0xffcf9f6f;
        data.sound = bug.GetStringProperty("ProjectileSfx");
        data.kind = poison ? ceProjectile::kAirAreaSpike : ceProjectile::kAirSpike;
        data.speed = 60.0f;
        // Later spikes live longer. For example, the fourth (i = 3) lives 4.5 seconds.
        data.lifetime = 3.0f + 0.5f * float(i);
        // The launch offset is the spike's offset from the bug, scaled by 50. For example, a spike
        // 0.2 units to the side aims 10 units off.
        data.aimOffset = (spike->GetPosition() - bug.GetPosition()) * 50.0f;
        data.damage = bug.SpecialDamage;
        data.persistent = true;
        data.homingReach = bug.AirDistance;
        spike->Launch(data);
        PlayAttackSound(bug, "AttackBSfx", 0.6f);
        bug.ReloadTimer = bug.Reload;
    }
    if (bug.AnimationEnded())
        EndAttack(bug, next);
}

// ---- Choosing an attack ----

void cBugCombat::ChooseMovingAttack(ceBug& bug, ceBug& target, const ceBug::TargetSearch& search, int& next)
{
    // A reloaded spider prefers its webs to melee, since this test comes first.
    if (bug.IsClass("spider") && bug.ReloadTimer == 0.0f)
    {
        next = ceBug::kStateRangedAttack;
        return;
    }
    if (InMeleeReach(bug, target, bug.MeleeDistance) && bug.MeleeDamage != 0.0f)
    {
        // A target in reach that cannot be attacked makes the bug stand rather than swing.
        next = target.IsAttackable() ? ceBug::kStateMeleeAttack : ceBug::kStateStanding;
        return;
    }
    // The same reach test above returns whenever MeleeDamage is non-zero, so a bigbangbug gets
    // here only without melee damage. The zero-damage call takes its health to 0. Hurt then ends
    // in Die, and as an exploder it blows up.
    if (bug.IsClass("bigbangbug") && !target.Flying && InMeleeReach(bug, target, bug.MeleeDistance))
    {
        DealDamage(bug, 0.0f, 0.0f, 0.0f, nullptr);
        bug.ShowLabel(bug.GetStringProperty("WinText"), 8.0f, 0.0f, 0.0f);
        next = ceBug::kStateHurt;
        return;
    }
    // Spiders and bugs with no ranged damage never look for a ranged target.
    ceBug* ranged = !bug.IsClass("spider") && bug.RangedDamage != 0.0f ? bug.RangedTarget(search) : nullptr;
    if (ranged && ranged->IsAttackable())
        next = ceBug::kStateRangedAttack;
    else if (ranged && InMeleeReach(bug, *ranged, 2.0f))
        next = ceBug::kStateStanding;
    else if ((bug.IsClass("toxichero") || bug.IsClass("toxichero_tick")) && bug.ReloadTimer == 0.0f)
        next = ceBug::kStateSpecialAttack;
    else if (!target.Flying && bug.IsClass("rhinobeetle"))
    {
        // The label shows once, at the start of a charge. next is left as it is, so the rhino
        // keeps moving, and its next melee swing deals the charge damage.
        if (!bug.Charging)
            bug.ShowLabel("GUI_CHARGE", 4.0f, 0.0f, 0.0f);
        bug.Charging = true;
    }
    else if (target.Flying && (bug.IsClass("caterpillar") || bug.IsClass("poisonpillar")) &&
             bug.ReloadTimer == 0.0f)
        next = ceBug::kStateSpecialAttack;
}

void cBugCombat::ChooseFlyingAttack(ceBug& bug, ceBug* target, int& next)
{
    const bool reloaded = bug.ReloadTimer == 0.0f;
    // The bomber's choice returns whether or not it found something, so it never chases into
    // melee.
    if (bug.MeleeDamage == 0.0f && reloaded && bug.IsClass("bomberbee"))
    {
        ceBug* bombTarget = cBugTargets::FindBombTarget(bug, bug.AirDistance);
        if (bombTarget && !bombTarget->CanGather())
            next = ceBug::kStateSpecialAttack;
        return;
    }
    if (!target)
        return;
    // Fliers without melee damage only use the wasp hero's special; otherwise they keep flying.
    if (bug.MeleeDamage == 0.0f)
    {
        if (reloaded && target->IsAttackable() && (bug.IsClass("wasphero") || bug.IsClass("wasphero_tick")))
            next = ceBug::kStateSpecialAttack;
        return;
    }
    // The flier steers toward its target before the reach test, so it closes in while out of
    // reach.
    bug.TargetPosition = target->GetPosition();
    // Fliers engage from farther than walkers. For example, a MeleeDistance of 4 reaches the sum
    // of radii plus 10.
    if (InMeleeReach(bug, *target, 2.5f * bug.MeleeDistance))
        next = target->IsAttackable() ? ceBug::kStateMeleeAttack : ceBug::kStateStanding;
}

// ---- Hurt and death ----

void cBugCombat::Hurt(ceBug& bug, int& next)
{
    // A flier stays in active mode 1 and keeps its speed while hurt; a walker stops.
    bug.SetActiveMode(bug.Flying ? 1 : 0);
    if (!bug.Flying)
        bug.SetTargetSpeed(0.0f);
    bug.CombatTimer = kCombatSeconds;
    if (bug.CurrentAnimation() != ceBug::kAnimHurt)
        bug.PlayAnimation(ceBug::kAnimHurt, 0.5f, bug.IsClass("bigbangbug") ? 1.75f : 1.5f);
    // A flier's hurt lasts until it is less than 5 units up (z above -5, up being -z). A walker's
    // hurt lasts until its animation ends.
    const bool over = bug.Flying ? bug.GetPosition().z > -5.0f : bug.AnimationEnded();
    if (!over)
        return;
    // A bug that still has health goes back to standing after its attack wait.
    if (bug.CurrentHealth > 0.0f)
    {
        EndAttack(bug, next);
        return;
    }
    Die(bug, false);
    next = ceBug::kStateDead;
}

void cBugCombat::Die(ceBug& bug, bool byHive)
{
    // A flier is removed almost at once, a walker after about 2 seconds. LieDead kills the bug
    // when Wait reads 0.
    bug.Wait = bug.Flying ? 0.1f : 2.0f;
    cGameWorld* world = bug.World();
    cePlayer* ownPlayer = world ? world->GetPlayer(bug.Side) : nullptr;
    // Any death of a side-0 bug breaks that player's streak of wins.
    if (bug.Side == 0 && ownPlayer)
        ownPlayer->GetCounters().winsInRow = 0;
    bug.Held.Release(bug);
    bug.BugState = ceBug::kStateDead;
    bug.CurrentHealth = 0.0f;
    const bool exploder = bug.IsClass("bigbangbug") || bug.IsClass("toxichero_tick");
    // A bug blowing up at the hive gets bangs, a flash and the hive effect, but no loss is counted
    // and no essence is dropped. The without-battle medal counts only bugs never touched by
    // conflict.
    if (byHive)
    {
        if (!bug.InMenuLevel())
        {
            bug.PlaySound("sfx/explosion_01", 0.8f);
            bug.PlaySound("sfx/explosion_03", 0.6f);
            if (exploder)
                bug.PlaySound("sfx/explosion_06", 0.8f);
        }
        FlashExplosionLight(bug);
        bug.Effects.HitHive(bug, bug.GetPosition());
        if (bug.Side == 0 && !bug.HadConflict && ownPlayer)
        {
            ++ownPlayer->GetCounters().reachedWithoutBattle;
            AwardCounterMedal(bug, ownPlayer->GetCounters(), &cePlayer::Counters::reachedWithoutBattle);
        }
    }
    else
    {
        if (ownPlayer)
            ++ownPlayer->GetCounters().bugsLost;
        bug.Effects.Die(bug, exploder);
        // Exploders take others with them. Other bugs pop at pitch 3 / radius, so radius 3 plays
        // at 1 and radius 6 at 0.5, flash, and drop essence.
        if (exploder)
            BlowUp(bug);
        else
        {
            // Small bugs pop high, big ones boom low.
            if (!bug.InMenuLevel() && bug.RadiusValue > 0.0f)
                bug.PlaySound("sfx/explosion_01", 0.8f, 3.0f / bug.RadiusValue);
            FlashExplosionLight(bug);
            DropEssence(bug);
        }
    }
    // The pop timer sizes the death flash in ShowFlash. LieDead shrinks the radius to zero when it
    // runs out, and exploders get a longer pop.
    bug.PopTimer = exploder ? 1.5f : 0.5f;
    // Nectar is dropped on every death, by the hive or not.
    DropNectar(bug);
}

// The cargo falls where the bug died and hops to a lane point near it, where gatherers find it again.
void cBugCombat::DropNectar(ceBug& bug)
{
    // Both links are cleared so neither the bug nor the nectar keeps the other.
    ceNectar* nectar = bug.CarriedNectar;
    if (!nectar)
        return;
    bug.CarriedNectar = nullptr;
    nectar->SetCarrier(nullptr);
    nectar->SetPosition(bug.GetPosition());
    nectar->Scatter();
}

// An enemy of a one-player mission leaves essence: one mote per point of hive damage (rounded up),
// counted at once, flying up and out along the bug's heading.
void cBugCombat::DropEssence(ceBug& bug)
{
    cGameWorld* world = bug.World();
    cePlayer* player = world ? world->GetPlayer(0) : nullptr;
    // Only side-1 bugs killed during a running one-player level drop essence, and only when they
    // carry hive damage.
    if (!player || bug.Side != 1 || !bug.LevelRunning() || bug.InMenuLevel() || bug.InTwoPlayerGame() ||
        bug.HiveDamage <= 0.0f)
        return;
    // The count is rounded up. For example, a HiveDamage of 2.5 runs i = 0, 1, 2 and gives three
    // motes.
    for (int i = 0; float(i) < bug.HiveDamage; ++i)
    {
        // Motes alternate either side along the heading: i = 0, 1, 2, 3, 4 give offsets 0, +50,
        // -50, +100, -100, all 100 units up.
        const float spread = 50.0f * float((i + 1) / 2) * (i % 2 == 1 ? 1.0f : -1.0f);
        const cVector place = bug.GetPosition() - cVector(0.0f, 0.0f, 100.0f) + bug.GetDirection() * spread;
        // The essence is added before the spawn, so a mote that fails to spawn still counts.
        player->AddEssence(1);
        ceEssence* essence = dynamic_cast<ceEssence*>(world->SpawnEntity("Essence", "ESSENCE"));
        if (!essence)
            continue;
        essence->SetPosition(bug.GetPosition());
        essence->StartFlight(place);
    }
}

// The exploders: a bigbangbug hurts every enemy walker within its air reach; the toxic hero's tick
// takes every other bug with it.
void cBugCombat::BlowUp(ceBug& bug)
{
    if (!bug.InMenuLevel())
        bug.PlaySound("sfx/explosion_06", 0.8f);
    FlashExplosionLight(bug);
    cGroup* bugs = ceBug::AllBugs();
    // The tick's blast deals each other bug its own health. DealDamage still spares hurt, dead or
    // trapped bugs and ticks.
    const bool takesAll = bug.IsClass("toxichero_tick");
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        ceBug* other = dynamic_cast<ceBug*>(bugs->members.At(i));
        if (!other || other == &bug)
            continue;
        if (takesAll)
            DealDamage(*other, other->CurrentHealth, 0.0f, 0.0f, nullptr);
        else if (other->Side != bug.Side && !other->CanFly() && bug.Distance(*other) < bug.AirDistance)
            DealDamage(*other, bug.SpecialDamage, 0.0f, 0.0f, nullptr);
    }
    cGameWorld* world = bug.World();
    if (ceCamera* camera = world ? world->GetCamera() : nullptr)
        camera->Shake(0.5f, 2.0f);
}

// The orange flash of the world's explosion light at the bug.
void cBugCombat::FlashExplosionLight(ceBug& bug)
{
    cGameWorld* world = bug.World();
    ceLight* light = world ? world->GetExplosionLight() : nullptr;
    if (!light)
        return;
    light->SetPosition(bug.GetPosition());
    // The flash reaches 10 bug radii.
    light->Flash(0.5f, 0xffff4000, 0.5f, 10.0f * bug.RadiusValue);
}

void cBugCombat::LieDead(ceBug& bug, float animationStep)
{
    bug.SetActiveMode(0);
    bug.SetTargetSpeed(0.0f);
    // The pop timer counts down by the animation step and stops at 0, where the radius is set to
    // zero.
    bug.PopTimer = std::max(bug.PopTimer - animationStep, 0.0f);
    if (bug.PopTimer == 0.0f)
        bug.SetRadius(0.0f);
    if (bug.Wait == 0.0f)
    {
        bug.Kill();
        return;
    }
    // The body moves along +z, which is downward, by 10 units per unit of step. For example, a
    // step of 0.1 moves it 1 unit.
    cVector position = bug.GetPosition();
    position.z += 10.0f * animationStep;
    bug.SetPosition(position);
}

void cBugCombat::ReachHive(ceBug& bug, int& next)
{
    cWorldHost* host = bug.Host();
    // Once the mission is decided, a bug reaching the hive is removed quietly: no damage, no bang,
    // no counters.
    if (host && host->IsMissionDecided())
    {
        bug.Held.Release(bug);
        bug.Kill();
        return;
    }
    cGameWorld* world = bug.World();
    // Hives are hurt only while the mission is played: not in its introduction, not after its result.
    if (world && host && host->IsMissionPlaying() && !bug.InMenuLevel())
    {
        // Damage goes to the other side's player. If there is none, only a side-0 bug hurts the
        // host's enemy hive, and a side-1 bug hurts nothing.
        if (cePlayer* opponent = world->GetPlayer(bug.Side == 1 ? 0 : 1))
            opponent->DamageHive(bug.HiveDamage);
        else if (bug.Side == 0 && host)
            host->DamageEnemyHive(bug.HiveDamage);
    }
    // The start at the lane's end flashes with its glow; burning (which stops sending there) is kept
    // for a hive that has fallen.
    ceStart* end = dynamic_cast<ceStart*>(bug.WaypointFrom);
    if (end)
        end->SpawnGlow();
    // The && order means only side-0 arrivals are counted. The medal is requested at each arrival
    // once the count reaches the threshold.
    if (end && bug.Side == 0 && ++end->Arrivals() >= MedalRules::kArrivalsForMedal)
        AwardMedal(bug, MedalRules::kArrivalsMedal);
    // The lane progress is zeroed after death, so the dead bug no longer counts as far along its
    // lane.
    Die(bug, true);
    bug.WaypointPercent = 0.0f;
    next = ceBug::kStateDead;
}
