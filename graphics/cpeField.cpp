// cpeField: the push of a field on the moving particles of its systems.
#include "graphics/cpeField.h"

#include "graphics/cpsDynamic.h"

void cpeField::Update(float step)
{
    for (cParticleSystem* system : Systems)
    {
        // Only moving systems have velocities to push.
        cpsDynamic* moving = dynamic_cast<cpsDynamic*>(system);
        if (!moving)
            continue;
        for (int slot = 0; slot < moving->GetCapacity(); ++slot)
        {
            if (!moving->GetParticle(slot).alive)
                continue;
            cVector& velocity = moving->GetMotion(slot).velocity;
            velocity += FieldAcceleration * step;
            if (Drag != 0.0f)
                velocity += (WindVelocity - velocity) * (Drag * step);
        }
    }
}
