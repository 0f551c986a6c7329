// cBugEffects: dust and splashes, sparks, bubbles, frost, death smoke, the fuse and the white flash of a bug.
#include "game/bugs/cBugEffects.h"

#include "base/TrackedAllocator.h"
#include "game/bugs/ceBug.h"
#include "game/cGameWorld.h"
#include "game/entities/ceWayPoint.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cBone.h"
#include "graphics/cParticleSystem.h"
#include "graphics/cSprite.h"
#include "scene/BodyCast.h"

#include <algorithm>

namespace
{
// The world's up is -z.
const cVector kUp(0.0f, 0.0f, -1.0f);
constexpr uint32_t kSplashColour = 0xc0d0e8ff;

void Shape(cpeSimplePointEmitter& emitter, uint32_t colour, float size, const cVector& velocity, float spread)
{
    emitter.Colour = colour;
    emitter.Size = size;
    emitter.SetEmitVelocity(velocity, spread, cpeSimplePointEmitter::kBall);
}

bool IsWater(const cBody* point)
{
    const ceWayPoint* waypoint = CachedCast<const ceWayPoint>(point);
    return waypoint && waypoint->IsWater();
}
} // namespace

void cBugEffects::Create(ceBug& bug)
{
    flash = QNEW cSprite;
    flash->SetTextureAll(0, "GUI/gizmos/glow_star_01");
    flash->SetMaterialAll("SYSTEM/zadditive");
    flash->SetColour(0xffffffff);
    flash->SetVisible(false);
    bug.AddModel(flash);
    Shape(dust, 0, 1.5f, kUp * 4.0f, 4.0f);
    Shape(sparks, kSparkColour, 0.6f, cVector(), 12.0f);
    Shape(poison, kPoisonColour, 0.8f, kUp * 8.0f, 3.0f);
    Shape(frost, kFrostColour, 1.2f, cVector(), 1.5f);
    Shape(deathSmoke, kSmokeColour, 2.0f, kUp * 10.0f, 4.0f);
    Shape(fuse, 0xffffc040, 0.4f, kUp * 20.0f, 8.0f);
    Shape(fuseSmoke, 0x60808080, 1.0f, kUp * 6.0f, 2.0f);
    Shape(gas, kGasColour, 1.5f, cVector(), 6.0f);
}

// The systems are found once, and again only after the world remade or lost one.
bool cBugEffects::Link(cGameWorld* world)
{
    if (!world)
        return false;
    if (linked && links == world->GetParticleLinks())
        return hasSystems;
    cParticleSystem* smoke = world->FindParticleHolder("ps_holesmoke");
    cParticleSystem* spark = world->FindParticleHolder("ps_spark");
    cParticleSystem* haze = world->FindParticleHolder("ps_projectilesmoke");
    const std::pair<cpeSimplePointEmitter*, cParticleSystem*> feeds[] = {
        {&dust, smoke}, {&sparks, spark},    {&poison, haze},      {&frost, haze},
        {&fuse, spark}, {&fuseSmoke, smoke}, {&deathSmoke, smoke}, {&gas, haze}};
    for (const auto& [emitter, system] : feeds)
    {
        emitter->ClearSystems();
        emitter->AddSystem(system);
    }
    links = world->GetParticleLinks();
    linked = true;
    hasSystems = smoke || spark || haze;
    return hasSystems;
}

void cBugEffects::Run(cpeSimplePointEmitter& emitter, float rate, const cVector& at, float step)
{
    emitter.Rate = rate;
    if (rate <= 0.0f)
        return;
    emitter.EmitPosition = at;
    emitter.Update(step);
}

void cBugEffects::Update(ceBug& bug, float step, float animationStep)
{
    ShowFlash(bug, animationStep);
    if (!Link(bug.World()))
        return;
    UpdateDust(bug, step);
    UpdateAilments(bug, step);
    UpdateDeathSmoke(bug, animationStep);
    UpdateFuse(bug, step);
    UpdateGas(bug, step);
}

// A walker on a lane raises dust in the world's dust colour, or splashes through water.
void cBugEffects::UpdateDust(ceBug& bug, float step)
{
    float rate = 0.0f;
    const bool walking =
        !bug.Flying && bug.FollowPathOn && bug.WaypointFrom && bug.WaypointTo && bug.CurrentHealth > 0.0f;
    const float speed = walking ? bug.MovementSpeed() : 0.0f;
    if (speed > 0.5f && IsWater(bug.WaypointFrom))
    {
        dust.Colour = kSplashColour;
        rate = IsWater(bug.WaypointTo) ? 8.0f * speed + 75.0f : 4.0f * speed + 10.0f;
    }
    else if (speed > 0.5f && bug.World()->GetDustColour() != 0)
    {
        dust.Colour = bug.World()->GetDustColour();
        rate = 1.5f * speed;
    }
    dust.PositionSpread = bug.RadiusValue;
    dust.PositionMode = cpeSimplePointEmitter::kDisc;
    Run(dust, rate, bug.GetPosition(), step);
}

// Green bubbles rise from a poisoned bug; a pale haze hangs around a frozen one.
void cBugEffects::UpdateAilments(ceBug& bug, float step)
{
    const bool alive = bug.CurrentHealth > 0.0f;
    const cVector middle = bug.GetPosition() + kUp * bug.RadiusValue;
    poison.PositionSpread = frost.PositionSpread = bug.RadiusValue;
    Run(poison, alive && bug.PoisonTimer > 0.0f ? 70.0f : 0.0f, middle, step);
    Run(frost, alive && bug.FreezeTimer > 0.0f ? 8.0f * bug.RadiusValue : 0.0f, middle, step);
}

// From the moment its health is gone until it is removed, a bug smokes: more in the air.
void cBugEffects::UpdateDeathSmoke(ceBug& bug, float animationStep)
{
    const int state = bug.BugState;
    const bool dying =
        (state == ceBug::kStateHurt || state == ceBug::kStateDead) && bug.CurrentHealth <= 0.0f;
    const float rate = dying ? (bug.Flying ? 10.0f : 3.0f) * bug.RadiusValue : 0.0f;
    deathSmoke.Size = 2.0f;
    deathSmoke.PositionSpread = bug.RadiusValue * 0.5f;
    Run(deathSmoke, rate, bug.GetPosition() + kUp * bug.RadiusValue, animationStep);
}

// A bigbangbug's fuse sparks from its "spark" node, wildly while it is hurt; otherwise it smokes thinly.
void cBugEffects::UpdateFuse(ceBug& bug, float step)
{
    if (!bug.IsBigBang || bug.CurrentHealth <= 0.0f)
        return;
    const bool hurt = bug.BugState == ceBug::kStateHurt;
    const cBone* node = bug.ModelHolder ? bug.ModelHolder->FindNode("spark") : nullptr;
    const cVector at =
        node ? node->GetWorldMatrix().GetRow(3) : bug.GetPosition() + kUp * (2.0f * bug.RadiusValue);
    fuse.Size = hurt ? 0.7f : 0.4f;
    Run(fuse, hurt ? 100.0f : 30.0f, at, step);
    Run(fuseSmoke, hurt ? 0.0f : 5.0f, at, step);
}

// The cloud pours forward out of the "blow" node ("blow_1" of the toxic heroes; 3 units above the bug
// without it).
void cBugEffects::UpdateGas(ceBug& bug, float step)
{
    if (bug.BugState != ceBug::kStateRangedAttack || bug.CurrentHealth <= 0.0f)
        gasOn = false;
    if (!gasOn)
    {
        gas.Rate = 0.0f;
        return;
    }
    const bool hero = bug.IsClass("toxichero") || bug.IsClass("toxichero_tick");
    const cBone* node = bug.ModelHolder ? bug.ModelHolder->FindNode(hero ? "blow_1" : "blow") : nullptr;
    const cVector at = node ? node->GetWorldMatrix().GetRow(3) : bug.GetPosition() + kUp * 3.0f;
    gas.EmitVelocity = bug.GetDirection() * 25.0f;
    gas.PositionSpread = 0.5f;
    Run(gas, kGasRate, at, step);
}

// The pop of a bug that has just died (its size follows the pop timer), else the flash of a hit.
void cBugEffects::ShowFlash(ceBug& bug, float animationStep)
{
    if (!flash)
        return;
    hitFlash = std::max(hitFlash - animationStep, 0.0f);
    const float radius = bug.RadiusValue;
    const float t = bug.PopTimer;
    float size = 0.0f;
    if (t > 0.0f && bug.BugState == ceBug::kStateDead)
    {
        if (bug.IsClass("bigbangbug"))
            size = t <= 1.3f ? radius * t * 40.0f : (1.7f - t) * radius * 140.0f;
        else
            size = t <= 0.4f ? radius * t * 20.0f : (0.65f - t) * radius * 80.0f;
    }
    else if (hitFlash > 0.0f)
        size = radius * 4.0f * hitFlash / kHitFlashSeconds;
    // A bug at peace leaves its hidden flash alone (resizing would rebuild it).
    if (size <= 0.0f && !flashShown)
        return;
    flashShown = size > 0.0f;
    flash->SetVisible(flashShown);
    flash->SetSize(size, size);
    flash->SetPosition(0.0f, 0.0f, -radius);
}

void cBugEffects::Hit(ceBug& bug, float damage)
{
    // The steady trickle of poison neither sparks nor flashes; the bubbles show it.
    const int count = std::min(int(damage), 12);
    if (count <= 0)
        return;
    hitFlash = kHitFlashSeconds;
    if (!Link(bug.World()))
        return;
    sparks.SetEmitPosition(bug.GetPosition() + kUp * bug.RadiusValue, bug.RadiusValue * 0.5f,
                           cpeSimplePointEmitter::kBall);
    sparks.EmitVelocity = bug.GetDirection() * -20.0f + kUp * 5.0f;
    sparks.EmitBurst(count);
}

void cBugEffects::Die(ceBug& bug, bool exploder)
{
    const cVector at = bug.GetPosition() + kUp * bug.RadiusValue;
    if (exploder)
        Blast(bug, at, std::max(bug.AirDistance / 6.0f, 2.0f), 60, 80);
    else
        Blast(bug, at, 2.0f * bug.RadiusValue, 25, 50);
}

void cBugEffects::HitHive(ceBug& bug, const cVector& at)
{
    Blast(bug, at, 2.0f * bug.RadiusValue, 25, 50);
}

// A puff of smoke of the given size and sparks flying out of one point.
void cBugEffects::Blast(ceBug& bug, const cVector& at, float smokeSize, int smoke, int spark)
{
    if (!Link(bug.World()))
        return;
    deathSmoke.Size = smokeSize;
    deathSmoke.SetEmitPosition(at, bug.RadiusValue, cpeSimplePointEmitter::kBall);
    deathSmoke.EmitBurst(smoke);
    sparks.SetEmitPosition(at, bug.RadiusValue * 0.5f, cpeSimplePointEmitter::kBall);
    sparks.EmitVelocity = kUp * 10.0f;
    sparks.EmitBurst(spark);
}
