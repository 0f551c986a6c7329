// cpeSimplePointEmitter: an emitter that places particles at a point and sends them off with a velocity, both scattered at random.
#pragma once

#include "base/cVector.h"
#include "graphics/cpeEmitter.h"

#include <cstdint>

// A spread scatters by an offset of up to the spread's length: mode 0 in a ball, mode 1 in a disc in the
// xy plane, mode 2 on a ring of exactly that radius in the xy plane. A new particle lives between half
// and all of the system's template lifetime. The random draws come from the emitter's own seed, in the
// order: position length (unless mode 2), elevation (mode 0 only), azimuth, the same for the velocity,
// then the lifetime.
class cpeSimplePointEmitter : public cpeEmitter
{
public:
    enum eSpreadMode
    {
        kBall = 0,
        kDisc = 1,
        kRing = 2,
    };

    void Emit(cParticleSystem& system, int count) override;

    void SetEmitPosition(const cVector& position, float spread, int mode);
    void SetEmitVelocity(const cVector& velocity, float spread, int mode);

    cVector EmitPosition;
    cVector EmitVelocity;
    float PositionSpread = 0.0f;
    float VelocitySpread = 0.0f;
    uint32_t Seed = 0xea38a250;
    int32_t VelocityMode = kBall;
    int32_t PositionMode = kBall;

private:
    // A random offset of a spread in its mode.
    cVector Scatter(float spread, int mode);
};
