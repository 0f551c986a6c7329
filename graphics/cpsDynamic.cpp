// cpsDynamic: the motion records beside the pool and the step that ages and moves the particles.
#include "graphics/cpsDynamic.h"

void cpsDynamic::SetCapacity(int capacity)
{
    // The motions are sized first, so that InitParticles of the new slots finds them.
    Motions.SetCount(capacity < 0 ? 0 : (capacity > kMaxCapacity ? kMaxCapacity : capacity));
    cParticleSystem::SetCapacity(capacity);
}

void cpsDynamic::InitParticles(int first, int last)
{
    cParticleSystem::InitParticles(first, last);
    for (int slot = first; slot < last && slot < Motions.Count(); ++slot)
        Motions[slot] = ParticleMotion();
}

void cpsDynamic::AddParticle(const Particle& particle, const ParticleMotion& motion)
{
    const int slot = PlaceParticle(particle);
    if (slot >= 0)
        Motions[slot] = motion;
}

void cpsDynamic::Update(float step)
{
    // From the end, so that a death's swap brings in an entry already stepped.
    for (int index = LiveSlots.Count() - 1; index >= 0; --index)
    {
        const int slot = LiveSlots[index];
        Particle& particle = Particles[slot];
        ParticleMotion& motion = Motions[slot];
        motion.age += step;
        if (motion.lifetime > 0.0f && motion.age > motion.lifetime)
        {
            KillLive(index);
            continue;
        }
        if (motion.angularSpeed != 0.0f)
            particle.angle += motion.angularSpeed * step;
        if (!motion.velocity.IsZero())
            particle.position += motion.velocity * step;
    }
    dirty = true;
}
