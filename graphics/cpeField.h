// cpeField: an effector that accelerates the particles of its systems and drags them toward the wind.
#pragma once

#include "base/cVector.h"
#include "graphics/cParticleEffector.h"

// Each step every living particle of a moving system gains FieldAcceleration x step, then, with a drag,
// (WindVelocity - velocity) x Drag x step. The default pulls downward: up is -z.
class cpeField : public cParticleEffector
{
public:
    void Update(float step) override;

    cVector FieldAcceleration{0.0f, 0.0f, 15.0f};
    cVector WindVelocity;
    float Drag = 0.5f;
};
