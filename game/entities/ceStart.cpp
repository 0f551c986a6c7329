// ceStart: side and lane index, the reversed-level flip, the glow and smoke timers and their emitters.
#include "game/entities/ceStart.h"
#include "base/SaturatedInt.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/cWorldHost.h"
#include "graphics/cpeSimplePointEmitter.h"

namespace
{
// Particle speed along the lane, in units per second.
constexpr float kEmitterSpeed = 20.0f;
// What rounding leaves of a timer after its last step is no time at all.
constexpr float kTimeEpsilon = 1e-5f;

float CountDown(float timer, float step)
{
    // For example, 0.1 minus a step of 0.1 gives exactly 0 instead of a tiny leftover that would
    // keep the timer running.
    return timer - step > kTimeEpsilon ? timer - step : 0.0f;
}
} // namespace

ceStart::ceStart()
{
    className = "START";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterProperty("SideID", kPropertySideID, 0.0f);
    RegisterProperty("Index", kPropertyIndex, 0.0f);
    // Both emitters are owned by the start and deleted in the destructor.
    Glow = QNEW cpeSimplePointEmitter;
    Smoke = QNEW cpeSimplePointEmitter;
}

ceStart::~ceStart()
{
    delete Glow;
    delete Smoke;
}

void ceStart::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertySideID)
    {
        property.Set(0, float(Side));
        return;
    }
    if (property.id == kPropertyIndex)
    {
        property.Set(0, float(Index));
        return;
    }
    ceWayPoint::UpdateProperty(property);
}

void ceStart::CommitProperty(cProperty& property)
{
    if (property.id == kPropertySideID)
    {
        Side = SaturatedInt32(property.Get(0));
        // The flip needs a host. When restoring a save, the side is kept as stored. Any side other
        // than 0 flips to 0, so 2 also becomes 0.
        if (Host && Host->IsLevelReversed() && !Host->IsRestoringSave())
            Side = Side == 0 ? 1 : 0;
        return;
    }
    if (property.id == kPropertyIndex)
    {
        Index = SaturatedInt32(property.Get(0));
        return;
    }
    ceWayPoint::CommitProperty(property);
}

void ceStart::Init()
{
    ceWayPoint::Init();
    JoinGroup("Starts");
}

cBody* ceStart::Spawn(const cString& bodyName)
{
    ceStart* start = SpawnNamed<ceStart>(bodyName);
    // The host is copied so the spawned start applies the same reversed-level flip when its SideID
    // is committed.
    start->Host = Host;
    return start;
}

void ceStart::ResetEmitters()
{
    // References returned earlier by GlowEmitter or SmokeEmitter point at these deleted emitters
    // after this call.
    delete Glow;
    delete Smoke;
    Glow = QNEW cpeSimplePointEmitter;
    Smoke = QNEW cpeSimplePointEmitter;
    GlowTimer = 0.0f;
    SmokeTimer = 0.0f;
}

bool ceStart::AimEmitter(cpeSimplePointEmitter& emitter)
{
    const cBody* next = NextAlongLane();
    if (!next)
        return false;
    const cVector from = GetPosition();
    const cVector to = next->GetPosition();
    // Particles appear 30% of the way from the start toward the next point, spread within 2 units.
    emitter.SetEmitPosition(to * 0.3f + from * 0.7f, 2.0f, cpeSimplePointEmitter::kBall);
    // They fly along the lane at speed 20, with 5 units of velocity spread.
    emitter.SetEmitVelocity((to - from).Normalised() * kEmitterSpeed, 5.0f, cpeSimplePointEmitter::kBall);
    return true;
}

void ceStart::SpawnGlow()
{
    if (AimEmitter(*Glow))
        GlowTimer = kGlowTime;
}

void ceStart::StartSmoke()
{
    // A start without neighbours burns too (its hive is down), only its smoke stays unaimed.
    AimEmitter(*Smoke);
    SmokeTimer = kSmokeTime;
}

void ceStart::Update(float step, float animationStep)
{
    if (GlowTimer > 0.0f)
    {
        GlowTimer = CountDown(GlowTimer, step);
        // The rate fades linearly: 100 at 2 s left, 50 at 1 s, and 0 when the timer ends.
        Glow->Rate = 50.0f * GlowTimer;
        Glow->Update(step);
    }
    if (SmokeTimer > 0.0f)
    {
        SmokeTimer = CountDown(SmokeTimer, step);
        // Smoke stays at rate 50 while more than 5 s remain, then fades; at 2.5 s left it is 25.
        Smoke->Rate = SmokeTimer > 5.0f ? 50.0f : 10.0f * SmokeTimer;
        Smoke->Update(step);
    }
    ceWayPoint::Update(step, animationStep);
}
