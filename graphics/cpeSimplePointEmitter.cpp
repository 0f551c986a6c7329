// cpeSimplePointEmitter: point emission with scattered positions, velocities and lifetimes.
#include "graphics/cpeSimplePointEmitter.h"

#include "base/RandomSeed.h"
#include "base/cMatrix.h"
#include "graphics/cParticleSystem.h"

namespace
{
constexpr float kPi = 3.1415927f;
}

void cpeSimplePointEmitter::SetEmitPosition(const cVector& position, float spread, int mode)
{
    EmitPosition = position;
    PositionSpread = spread;
    PositionMode = mode;
}

void cpeSimplePointEmitter::SetEmitVelocity(const cVector& velocity, float spread, int mode)
{
    EmitVelocity = velocity;
    VelocitySpread = spread;
    VelocityMode = mode;
}

// The length is the full spread on a ring, else the spread times one draw from Seed; the offset
// starts along x, a ball tilts it about y by kPi times a draw minus kPi/2, then every mode turns
// it about z by 2kPi times a draw minus kPi, so the draws come as length, elevation, azimuth.
cVector cpeSimplePointEmitter::Scatter(float spread, int mode)
{
    const float length = mode == kRing ? spread : spread * RandomFraction(Seed);
    cVector offset(length, 0.0f, 0.0f);
    if (mode == kBall)
        offset = cMatrix::RotationY(kPi * RandomFraction(Seed) - kPi / 2.0f).TransformDirection(offset);
    return cMatrix::RotationZ(2.0f * kPi * RandomFraction(Seed) - kPi).TransformDirection(offset);
}

void cpeSimplePointEmitter::Emit(cParticleSystem& system, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Each particle starts as the system's template, so fields not set below keep the
        // template's values.
        Particle particle = system.TemplateParticle();
        ParticleMotion motion = system.GetTemplateMotion();
        particle.position = EmitPosition;
        motion.velocity = EmitVelocity;
        // A zero spread skips Scatter and takes nothing from Seed, which shifts every later draw
        // of the sequence.
        if (PositionSpread != 0.0f)
            particle.position += Scatter(PositionSpread, PositionMode);
        if (VelocitySpread != 0.0f)
            motion.velocity += Scatter(VelocitySpread, VelocityMode);
        const float lifetime = motion.lifetime;
        // The lifetime lands between half and all of the template's: a template lifetime of 2
        // gives 1 + 1 x draw.
        motion.lifetime = lifetime / 2.0f + (lifetime - lifetime / 2.0f) * RandomFraction(Seed);
        particle.baseColour = Colour;
        particle.size = Size;
        system.AddParticle(particle, motion);
    }
}
