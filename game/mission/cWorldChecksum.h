// cWorldChecksum: a checksum of the simulated state of a mission, and one of each simulated entity.
#pragma once

#include "game/mission/cReplay.h"

class cGameWorld;
class cLevel;

// Walks the world's children in their order and sums what the simulation decides: every bug's,
// projectile's, flower's, drop's, start's and player's position with its health, state and counters, then
// the level's timers and hive. What only the screen shows (the camera, lights, particles, arrows) and what
// never moves (way points, statics) stay out, so that watching with another view sums the same.
// Entities of one name are told apart by their order ("ant#3" is the fourth "ant").
class cWorldChecksum
{
public:
    static cReplay::Checksum Compute(const cGameWorld& world, const cLevel* level, int tick);
};
