// ceProjectile: launching, the flight of each kind, homing, webs and the impact.
#include "game/bugs/ceProjectile.h"

#include "game/SpawnNamed.h"
#include "game/bugs/cBugCombat.h"
#include "game/bugs/ceBug.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceLight.h"
#include "script/cInterpreter.h"
#include "sound/cSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsGone(const ceBug* bug)
{
    // A null bug does not count as gone; a bug with no initial health counts as gone whatever its
    // fraction.
    return bug && (bug->HealthFraction() <= 0.0f || bug->GetInitialHealth() == 0.0f);
}
} // namespace

ceProjectile::ceProjectile()
{
    className = "PROJECTILE";
    if (!HasClassCommands())
        AddBodyCommands();
    SetRadius(kRadius);
}

void ceProjectile::Init()
{
    // Not cpSphere::Init: a projectile moves itself and is no part of the physics set.
    JoinGroup("Projectiles");
    SetRadius(kRadius);
    // Size starts at 0 and grows toward this in Update, so a new projectile swells into view.
    TargetSize = kTargetSize;
    Look.Create(*this);
}

cBody* ceProjectile::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceProjectile>(bodyName);
}

cGameWorld* ceProjectile::World()
{
    // The parent is cached only when it is a game world; otherwise the cast is retried on every
    // call.
    if (!WorldBody)
        WorldBody = dynamic_cast<cGameWorld*>(GetParent());
    return WorldBody;
}

float ceProjectile::NextRandom()
{
    // The multiply-and-add wraps modulo 2^32 in unsigned arithmetic, and dividing by 2^32 puts the
    // result in [0, 1).
    Seed = Seed * 69069u + 1u;
    return float(double(Seed) / 4294967296.0);
}

void ceProjectile::Launch(const LaunchData& data)
{
    Shooter = data.shooter;
    Target = data.target;
    Colour = data.colour;
    Sound = data.sound;
    Kind = data.kind;
    Speed = data.speed;
    Lifetime = data.lifetime;
    AimOffset = data.aimOffset;
    Damage = data.damage;
    Persistent = data.persistent;
    HomingReach = data.homingReach;
    Side = Shooter ? Shooter->GetSide() : 0;
    Time = 0.0f;
    StartPosition = GetPosition();
    // Without a target the offset itself serves as the absolute aim point.
    AimPoint = Target ? Target->GetPosition() + AimOffset : AimOffset;
    Look.SetColour(Colour);
    if (Kind != kWebFlying)
        return;
    // Each web looks different: its size, its picture (one of four) and how it lies.
    Seed = uint32_t(std::lround(AimOffset.x * 1000.0f));
    // Gives a size from 5 up to, but not including, 20.
    TargetSize = kTargetSize + 15.0f * NextRandom();
    // This draw is discarded; it only advances the seed before the frame is taken from its bits.
    NextRandom();
    // Bits 1 and 2 of the seed give a frame from 0 to 3.
    WebFrame = int((Seed >> 1) & 3u);
    const float x = NextRandom() * 100.0f - 50.0f;
    const float y = NextRandom() * 100.0f - 50.0f;
    // x and y fall in [-50, 50) and z in [-30, 0), so the web never faces upward.
    const float z = NextRandom() * 30.0f - 30.0f;
    SetDirection(cVector(x, y, z));
    Look.ShowWeb(WebFrame);
}

void ceProjectile::Forget(const cBody* body)
{
    if (Shooter == body)
        Shooter = nullptr;
    if (Target == body)
        Target = nullptr;
}

void ceProjectile::DropDeadBugs()
{
    if (IsGone(Shooter))
        Shooter = nullptr;
    if (IsGone(Target))
        Target = nullptr;
}

void ceProjectile::Update(float step, float animationStep)
{
    if (Killed)
        return;
    // Size closes the gap by twice the step each tick: from 0 toward 5 with a step of 0.1, it
    // reaches 1. The factor is capped at 1, so a step of 0.5 or more snaps to the target size.
    Size += (TargetSize - Size) * std::min(2.0f * step, 1.0f);
    Look.Show(Size, step);
    // Dead bugs are dropped before flying, so a projectile whose target died flies on to the last
    // aim point and takes the miss path.
    DropDeadBugs();
    if (!Fly(step))
        return;
    if (Persistent && IsOutOfBounds())
        Kill();
    cBody::Update(step, animationStep);
}

// One step of flight; false once the projectile has exploded.
bool ceProjectile::Fly(float step)
{
    // Direction and distance are taken before the kind moves the aim point, so each step moves
    // toward the previous aim point.
    cVector toAim = AimPoint - GetPosition();
    const float distance = toAim.Length();
    if (distance > 0.0f)
        toAim = toAim / distance;
    // Only moving, non-persistent projectiles age and trail smoke; a persistent one never times
    // out here.
    if (Speed != 0.0f && !Persistent)
    {
        Time += step;
        Look.Trail(World(), GetPosition(), SmokeRate(), step);
        if (Time > Lifetime)
        {
            // Clearing the target makes a timed-out shot or web miss; area spikes still explode
            // over their area.
            Target = nullptr;
            if (Kind >= kAirSpike && Kind <= kGroundSpike)
                Look.FadeSmoke();
            Explode();
            return false;
        }
    }
    // Kinds 6 to 8 and any unlisted kind fly as webs.
    switch (Kind)
    {
    case kShot:
        FlyShot(toAim, distance, step);
        break;
    case kAirSpike:
    case kAirAreaSpike:
    case kGroundAreaSpike:
    case kGroundSpike:
        FlySpike(distance, step);
        break;
    default:
        FlyWeb(toAim, distance, step);
        break;
    }
    if (Killed)
        return false;
    // Shots and spikes turn to face their flight; webs keep the direction Launch gave them.
    if (Kind <= kGroundSpike && !toAim.IsZero())
        SetDirection(toAim);
    return true;
}

void ceProjectile::FlyShot(const cVector& toAim, float distance, float step)
{
    if (Target)
        AimPoint = Target->GetPosition() + AimOffset;
    SetPosition(GetPosition() + toAim * (Speed * step));
    // The 3-unit test uses the distance from before this step's move.
    if (distance < 3.0f)
        Explode();
}

void ceProjectile::FlySpike(float distance, float step)
{
    // Air kinds home in on fliers and ground kinds on walkers; it runs every step, so a nearer
    // enemy takes over as the target.
    HomeIn(Kind == kAirSpike || Kind == kAirAreaSpike);
    if (Target)
    {
        const cVector lead = Target->GetPosition() + Target->GetVelocity() * 0.3f + AimOffset;
        // The aim point leads the target by 0.3 seconds of its velocity and blends toward it by
        // Speed times step times 0.04: at speed 55 with a 0.02 step that is 4.4 percent per step.
        AimPoint = AimPoint + (lead - AimPoint) * std::min(Speed * step * 0.04f, 1.0f);
    }
    else
    {
        AimPoint.z += 40.0f * step;
    }
    const cVector toAim = AimPoint - GetPosition();
    // The move is capped at the distance to the old aim point so the spike does not overshoot it.
    const float move = std::min(Speed * step, distance);
    if (!toAim.IsZero())
        SetPosition(GetPosition() + toAim.Normalised() * move);
    const cVector homing = Target ? Target->GetPosition() + AimOffset : AimPoint;
    // Reaches are 16 for an air spike, 20 for an air area spike and 8 for both ground kinds,
    // measured to the target itself rather than the leading aim point.
    const float reach = Kind == kAirSpike ? 16.0f : (Kind == kAirAreaSpike ? 20.0f : 8.0f);
    if ((homing - GetPosition()).Length() < reach)
        Explode();
}

// The nearest enemy of the layer within reach becomes the target.
void ceProjectile::HomeIn(bool fliers)
{
    cGroup* bugs = ceBug::AllBugs();
    // A homing reach of 0 finds no one. The strict comparison keeps the first bug found among
    // equally near ones.
    float best = HomingReach * HomingReach;
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        ceBug* bug = dynamic_cast<ceBug*>(bugs->members.At(i));
        if (!bug || bug->GetSide() == Side || !bug->IsAttackable() || bug->IsFlying() != fliers)
            continue;
        const float distance = (bug->GetPosition() - GetPosition()).LengthSquared();
        if (distance >= best)
            continue;
        best = distance;
        Target = bug;
        AimOffset = cVector(0.0f, 0.0f, -3.0f);
    }
}

void ceProjectile::FlyWeb(const cVector& toAim, float distance, float step)
{
    if (Kind == kWebFlying)
    {
        if (Target)
            AimPoint = Target->GetPosition() + AimOffset;
        SetPosition(GetPosition() + toAim * (Speed * step));
        // Within 1 unit the web sticks and deals its damage once, with a six-second freeze.
        if (distance >= 1.0f)
            return;
        Kind = kWebStuck;
        StuckTime = kWebSeconds;
        if (Target)
            cBugCombat::DealDamage(*Target, Damage, kWebSeconds, 0.0f, nullptr);
        return;
    }
    if (Kind == kWebStuck)
    {
        StuckTime = std::max(StuckTime - step, 0.0f);
        if (StuckTime > 0.0f)
            return;
        Kind = kWebLeaving;
        if (Target)
            AimPoint = Target->GetPosition() + (AimPoint - Target->GetPosition()) * 3.0f;
        return;
    }
    SetPosition(GetPosition() + toAim * (Speed * step));
    // A leaving web shrinks away; with its target cleared, the miss path plays no burst for it.
    TargetSize = 0.0f;
    if (distance < 3.0f)
    {
        Target = nullptr;
        Explode();
    }
}

// Far outside the map, or deep below its ground.
bool ceProjectile::IsOutOfBounds()
{
    cGameWorld* world = World();
    if (!world)
        return false;
    // The test is relative to the world's offset. Without a world nothing is out of bounds.
    const cVector from = GetPosition() - world->GetOffset();
    return std::fabs(from.x) > world->GetWidth() * 2.0f || std::fabs(from.y) > world->GetHeight() * 2.0f ||
           from.z > 100.0f || from.z < -1000.0f;
}

void ceProjectile::Explode()
{
    // This keeps a projectile from landing a second impact once it has been killed.
    if (Killed)
        return;
    if (Kind == kAirAreaSpike || Kind == kGroundAreaSpike)
        ExplodeOverArea();
    else if (!Target)
    {
        if (Sound == "sfx/attack_antiairhit" || Kind == kGroundSpike)
            PlayImpactSound("sfx/attack_antiairmiss", 0.6f, 1.0f);
        if (Kind != kWebLeaving)
            Look.Burst(World(), GetPosition(), kMissBurst, 2.0f, false);
    }
    else
        HitTarget();
    Kill();
}

void ceProjectile::ExplodeOverArea()
{
    PlayImpactSound(Sound, 1.0f, 0.8f + 0.5f * NextRandom());
    FlashLight(4.0f, 80.0f);
    const bool fliers = Kind == kAirAreaSpike;
    cGroup* bugs = ceBug::AllBugs();
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        ceBug* bug = dynamic_cast<ceBug*>(bugs->members.At(i));
        // The layer here is chosen by CanFly rather than IsFlying, unlike HomeIn. Only living bugs
        // of the other side take the damage and ten seconds of poison, which is credited to the
        // shooter.
        if (!bug || bug->GetSide() == Side || bug->CanFly() != fliers || bug->HealthFraction() <= 0.0f)
            continue;
        if ((bug->GetPosition() - GetPosition()).LengthSquared() >= kAreaReach * kAreaReach)
            continue;
        cBugCombat::DealDamage(*bug, Damage, 0.0f, kAreaPoisonSeconds, Shooter);
        if (Shooter && bug->HealthFraction() <= 0.0f)
            cBugCombat::CreditKill(*Shooter, *bug);
    }
    Look.Burst(World(), GetPosition(), 30, 3.0f, true);
    Look.Burst(World(), GetPosition(), 50, 3.0f, true);
    Target = nullptr;
}

void ceProjectile::HitTarget()
{
    // Damage lands only on a living target; a kill is credited only while the shooter is still
    // known.
    if (Target->HealthFraction() > 0.0f)
    {
        cBugCombat::DealDamage(*Target, Damage, 0.0f, 0.0f, nullptr);
        if (Shooter && Target->HealthFraction() <= 0.0f)
            cBugCombat::CreditKill(*Shooter, *Target);
    }
    Target = nullptr;
    PlayImpactSound(Sound, 1.0f, 0.8f + 0.5f * NextRandom());
    FlashLight(3.0f, 50.0f);
    Look.Burst(World(), GetPosition(), kHitBurst, 3.0f, false);
}

void ceProjectile::PlayImpactSound(const cString& soundName, float volume, float pitch)
{
    cGameWorld* world = World();
    cWorldHost* host = world ? world->GetHost() : nullptr;
    cSoundManager* sound = world ? world->GetSoundManager() : nullptr;
    if (!sound || soundName.IsEmpty() || (host && host->IsMenuLevel()))
        return;
    // Pan is x divided by 1000, clamped: x = 500 gives 0.5, or -0.5 in a reversed level. Menu
    // levels and empty sound names stay silent.
    const float pan = std::clamp(GetPosition().x / 1000.0f, -1.0f, 1.0f);
    sound->PlaySound(soundName, volume, host && host->IsLevelReversed() ? -pan : pan, pitch, false);
}

void ceProjectile::FlashLight(float intensity, float range)
{
    cGameWorld* world = World();
    ceLight* light = world ? world->GetProjectileLight() : nullptr;
    if (!light)
        return;
    light->SetPosition(GetPosition());
    light->Flash(0.3f, Colour, intensity, range);
}

// Shots and spikes smoke by their speed, a flying web a little less; a web on its victim or leaving it
// keeps a steady white haze.
float ceProjectile::SmokeRate() const
{
    if (Kind == kWebStuck || Kind == kWebLeaving)
        return 5.0f;
    // A shot at speed 55 smokes at 68.75.
    return Kind == kWebFlying ? Speed : 1.25f * Speed;
}
