// cpeField: the push of a field on the moving particles of its systems.
#include "graphics/cpeField.h"

#include "graphics/TinyProduct.h"
#include "graphics/cpsDynamic.h"

void cpeField::Update(float step)
{
    // The same products for every particle: made once, they come out the same as made each time.
    const cVector push = FieldAcceleration * step;
    const cVector wind = WindVelocity;
    const bool dragging = Drag != 0.0f;
    const float dragStep = Drag * step;
    for (cParticleSystem* system : Systems)
    {
        // Only moving systems have velocities to push.
        cpsDynamic* moving = dynamic_cast<cpsDynamic*>(system);
        if (!moving)
            continue;
        const int count = moving->GetLiveCount();
        for (int index = 0; index < count; ++index)
        {
            cVector& velocity = moving->GetMotion(moving->GetLiveSlot(index)).velocity;
            velocity += push;
            if (!dragging)
                continue;
            // A velocity that has settled on the wind differs from it by a subnormal amount on every pass.
            const cVector gap = wind - velocity;
            velocity += cVector(TinyProduct(gap.x, dragStep), TinyProduct(gap.y, dragStep),
                                TinyProduct(gap.z, dragStep));
        }
    }
}
