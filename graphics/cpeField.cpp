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
        for (int index = 0; index < moving->GetLiveCount(); ++index)
        {
            cVector& velocity = moving->GetMotion(moving->GetLiveSlot(index)).velocity;
            velocity += FieldAcceleration * step;
            if (Drag != 0.0f)
                velocity += (WindVelocity - velocity) * (Drag * step);
        }
    }
}
