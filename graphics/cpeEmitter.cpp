// cpeEmitter: the accumulation of the rate into whole particles.
#include "graphics/cpeEmitter.h"

#include "graphics/cParticleSystem.h"

void cpeEmitter::Update(float step)
{
    Accumulator += Rate * step;
    // Beyond the int range (or not a number) the rate cannot be honoured; the accumulator starts over.
    if (!(Accumulator < 2147483647.0f && Accumulator > -2147483647.0f))
    {
        Accumulator = 0.0f;
        return;
    }
    const int count = int(Accumulator);
    if (count == 0)
        return;
    EmitBurst(count);
    Accumulator -= float(count);
}

void cpeEmitter::EmitBurst(int count)
{
    if (count <= 0)
        return;
    for (cParticleSystem* system : Systems)
    {
        // A burst larger than the pool would only overwrite itself.
        Emit(*system, count < system->GetCapacity() ? count : system->GetCapacity());
    }
}
