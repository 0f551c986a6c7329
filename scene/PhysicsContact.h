// PhysicsContact: the record of one contact between two physics entities, found in a step and resolved in it.
#pragma once

#include "base/cVector.h"

class cPhysicsEntity;

// Kept in memory only. The fields other than Hit mean something only when Hit is set.
struct Contact
{
    bool Hit = false;
    cPhysicsEntity* A = nullptr; // the entity whose test found the contact
    cPhysicsEntity* B = nullptr; // the other one
    cVector Point;               // in world space
    cVector Normal;              // unit length, from A toward B
    float Depth = 0.0f;          // penetration, 0 or more
};
