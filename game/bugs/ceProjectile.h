// ceProjectile: a missile of the game: a shot, a spike, a bomb or a spider's web, from launch to impact.
#pragma once

#include "base/cString.h"
#include "game/bugs/cProjectileLook.h"
#include "scene/cpSphere.h"

#include <cstdint>

class ceBug;
class cGameWorld;

// A bug spawns a projectile (entity class "PROJECTILE") and launches it at a target. It flies by kind:
// a shot follows its target's moving aim point; spikes home in on the nearest enemy of their layer
// (fliers for kinds 2 and 3, walkers for 4 and 5) and sink without one; a web flies onto its victim,
// holds it frozen for six seconds, then flies off. At the end it explodes: one bug, or every bug of the
// other side of one layer within 35 units (the area kinds 3 and 4), takes its damage; then it is gone.
//
// Projectiles move themselves (they are not part of the physics set, so they push no bug) and are not
// saved with the world. A persistent projectile that never arrives is removed once it leaves the
// world's bounds.
class ceProjectile : public cpSphere
{
public:
    enum eKind
    {
        kShot = 0,
        kAirSpike = 2,
        kAirAreaSpike = 3,
        kGroundAreaSpike = 4,
        kGroundSpike = 5,
        kWebFlying = 6,
        kWebStuck = 7,
        kWebLeaving = 8,
    };
    static constexpr float kRadius = 2.5f;
    static constexpr float kTargetSize = 5.0f;
    static constexpr float kAreaReach = 35.0f;
    static constexpr float kAreaPoisonSeconds = 10.0f;
    static constexpr float kWebSeconds = 6.0f;
    // Particles thrown out by a hit and by a miss.
    static constexpr int kHitBurst = 20;
    static constexpr int kMissBurst = 8;

    struct LaunchData
    {
        ceBug* shooter = nullptr;
        ceBug* target = nullptr;
        uint32_t colour = 0xffff80ff;
        cString sound;
        int kind = kShot;
        float speed = 55.0f;
        float lifetime = 60.0f;
        cVector aimOffset;
        float damage = 0.0f;
        bool persistent = false;
        float homingReach = 0.0f;
    };

    ceProjectile();

    // Joins "Projectiles"; the ball's radius is 2.5.
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    void Launch(const LaunchData& data);
    // A model in place of the ball ("Props/caterpillar_spike" for a caterpillar's spike), at the scale.
    void ShowModel(const cString& modelName, float scale) { Look.ShowModel(*this, modelName, scale); }
    // The impact: damage, sound and light; then the projectile is killed.
    void Explode();
    // Drops every reference to a body that is going away.
    void Forget(const cBody* body);

    int GetKind() const { return Kind; }
    int GetSide() const { return Side; }
    ceBug* GetTarget() const { return Target; }
    ceBug* GetShooter() const { return Shooter; }
    const cVector& GetAimPoint() const { return AimPoint; }
    float GetDamage() const { return Damage; }
    float GetSize() const { return Size; }
    uint32_t GetColour() const { return Colour; }
    const cProjectileLook& GetLook() const { return Look; }

private:
    cGameWorld* World();
    float NextRandom();
    void DropDeadBugs();
    bool Fly(float step);
    void FlyShot(const cVector& toAim, float distance, float step);
    void FlySpike(float distance, float step);
    void FlyWeb(const cVector& toAim, float distance, float step);
    void HomeIn(bool fliers);
    bool IsOutOfBounds();
    void ExplodeOverArea();
    void HitTarget();
    void PlayImpactSound(const cString& soundName, float volume, float pitch);
    void FlashLight(float intensity, float range);
    float SmokeRate() const;

    int32_t Kind = kShot;
    float Speed = 0.0f;
    float Lifetime = 0.0f;
    bool Persistent = false;
    float Damage = 0.0f;
    float HomingReach = 0.0f;
    int32_t Side = 0;
    ceBug* Shooter = nullptr;
    ceBug* Target = nullptr;
    cVector AimOffset;
    cVector AimPoint;
    cVector StartPosition;
    uint32_t Colour = 0xffff80ff;
    cString Sound;
    float Time = 0.0f;
    float Size = 0.0f;
    float TargetSize = kTargetSize;
    float StuckTime = 0.0f;
    uint32_t Seed = 0;
    int WebFrame = 0;
    cGameWorld* WorldBody = nullptr;
    cProjectileLook Look;
};
