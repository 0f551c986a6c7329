// cpsGrains: wind-blown grains that drift through a box around the system, wrapping at its sides and fading toward the ground.
#pragma once

#include "graphics/cpsDynamic.h"

// Grains never expire. Each new slot becomes a grain at a random place in the world box, 8 to 15 units
// big, with one of four sprite frames, a random drift of up to 4 units per second along each axis and a
// random turn. Every step a grain wraps into the box along each axis, its alpha falls from 255 at the
// top (smallest z) to 0 at the ground (largest z), and its drift jitters.
class cpsGrains : public cpsDynamic
{
public:
    cpsGrains();

    void Update(float step) override;
    void InitParticles(int first, int last) override;

private:
    void Spawn(int slot);
    void Wrap(Particle& particle) const;
};
