// cpeEmitter: an effector that makes particles in its systems at a rate per second, or in bursts.
#pragma once

#include "graphics/cParticleEffector.h"

#include <cstdint>

// The rate accumulates over the steps and whole particles are emitted as they fill up, so a rate of 2.5
// at steps of 0.1 seconds emits one particle every fourth step. How a particle is placed is up to the
// subclass (Emit); the base emits nothing.
class cpeEmitter : public cParticleEffector
{
public:
    void Update(float step) override;
    // Emits count particles into the system.
    virtual void Emit(cParticleSystem& system, int count) {}
    // Emits count particles into every system at once.
    void EmitBurst(int count);

    float Rate = 0.0f;   // particles per second
    uint32_t Colour = 0; // 0: new particles take their colour from the system's curve
    float Size = 1.0f;

protected:
    float Accumulator = 0.0f;
};
