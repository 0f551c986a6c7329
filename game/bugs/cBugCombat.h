// cBugCombat: what bugs do to each other: the attack states, damage, poison and freezing, hurt, death and
// kills.
#pragma once

#include "game/bugs/ceBug.h"
#include "game/mission/cePlayer.h"

#include <cstdint>

class ceBug;
class ceProjectile;
class cVector;

// The bug's state machine hands its attack, hurt and dead states here; projectiles and poison end in
// DealDamage and CreditKill. A swing hits when its animation passes one of the class's hit frames
// ("AttackHitFrame") during the tick, so a class without an attack animation never hits.
class cBugCombat
{
public:
    static constexpr float kCombatSeconds = 5.0f;
    static constexpr float kPoisonSeconds = 10.0f;

    // Health lost (a "bigbangbug" loses all of it at any hit), freezing and poison gained; at 0 the bug
    // is hurt to death. Ignored on a hurt, dead or trapped bug and on a tick.
    static void DealDamage(ceBug& target, float amount, float freeze, float poison, ceBug* poisoner);
    // The killer's label and kill, and its side's counters and medals.
    static void CreditKill(ceBug& killer, ceBug& victim);

    // The states.
    static void MeleeAttack(ceBug& bug, int& next);
    static void RangedAttack(ceBug& bug, int& next);
    static void SpecialAttack(ceBug& bug, int& next);
    static void Hurt(ceBug& bug, int& next);
    static void LieDead(ceBug& bug, float animationStep);
    // Dead: the counters, the bang, the essence of an enemy, the dropped nectar. byHive: the bug blew
    // up at the enemy hive.
    static void Die(ceBug& bug, bool byHive);
    static void DropNectar(ceBug& bug);
    // The end of the lane: the enemy hive takes the bug's damage once (unless the mission is decided).
    static void ReachHive(ceBug& bug, int& next);

    // A walker on its lane meets a target (found by the search): the attack it starts, if any.
    static void ChooseMovingAttack(ceBug& bug, ceBug& target, const ceBug::TargetSearch& search, int& next);
    // A flier in the air has a target: its special attack, or a chase into melee.
    // A bomber looks for walkers to bomb whether or not it has a target in the air.
    static void ChooseFlyingAttack(ceBug& bug, ceBug* target, int& next);

private:
    friend class cHeroSpecials;
    friend class cTickRider;

    static bool CrossedHitFrame(const ceBug& bug, float hitTime);
    static bool InMeleeReach(const ceBug& bug, const ceBug& target, float extra);
    static void Face(ceBug& bug, const ceBug& target);
    static void HitInMelee(ceBug& bug, ceBug* target, int& next);
    static void Gas(ceBug& bug, int& next);
    static void GasCloud(ceBug& bug);
    static void SpinWebs(ceBug& bug, ceBug& target, int& next);
    static void Shoot(ceBug& bug, ceBug& target, int& next);
    static void Bomb(ceBug& bug, int& next);
    static void ShootSpikes(ceBug& bug, int& next);
    static ceProjectile* SpawnProjectile(ceBug& bug, const char* nodeName);
    static void FlashExplosionLight(ceBug& bug);
    static cVector NodePosition(const ceBug& bug, const char* nodeName);
    static void PlayAttackSound(ceBug& bug, const char* soundProperty, float volume);
    static void CountKill(ceBug& killer, const ceBug& victim);
    static void DropEssence(ceBug& bug);
    static void BlowUp(ceBug& bug);
    static void EndAttack(ceBug& bug, int& next);
    static void AwardMedal(ceBug& bug, int medal);
    static void AwardCounterMedal(ceBug& bug, const cePlayer::Counters& counters,
                                  int32_t cePlayer::Counters::*counter);
};
