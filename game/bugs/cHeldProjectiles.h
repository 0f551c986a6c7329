// cHeldProjectiles: the spikes and balls a bug carries on its model until it shoots them.
#pragma once

#include "base/cString.h"
#include "base/cVector.h"

class cBody;
class ceBug;
class ceProjectile;

// Caterpillars, poisonpillars and the two heroes carry their projectiles on model nodes: an empty slot is
// filled once the bug has reloaded, and every tick each held projectile is put back on its node and
// launched again as a harmless held shot, so that it rides along. The attack takes a slot's projectile
// and launches it for real; a bug that dies throws the rest away.
class cHeldProjectiles
{
public:
    static constexpr int kMaxSlots = 5;
    // Where a held projectile aims: far above, so that one whose bug is gone flies out of the world.
    static constexpr float kHoldAimHeight = 2000.0f;

    // The slots, model and nodes of a class; none for classes that carry nothing.
    void SetClass(const cString& bugClassName);
    int GetSlots() const { return Slots; }
    ceProjectile* At(int slot) const { return slot >= 0 && slot < Slots ? Held[slot] : nullptr; }
    // The model node of a slot ("Spike1", "spike_1", "blow", "blow_2").
    cString NodeName(int slot) const;
    // The model the class's projectiles show ("Props/caterpillar_spike"), or null for a plain ball.
    const char* GetModel() const { return Model; }

    // Before the bug's state machine: fills empty slots once reloaded, and keeps each projectile on its
    // node.
    void Update(ceBug& bug);
    // The slot's projectile, now the caller's to launch; the slot is empty.
    ceProjectile* Take(int slot);
    // Throws every held projectile away from the bug (it dies); the slots are empty.
    void Release(ceBug& bug);
    // Drops a projectile that is going away.
    void Forget(const cBody* body);

private:
    cVector HoldPosition(const ceBug& bug, int slot) const;
    void Hold(ceBug& bug, ceProjectile& projectile, int slot) const;

    int Slots = 0;
    const char* Model = nullptr;
    const char* NodePrefix = "";
    bool NumberedNodes = false;
    // The wasp hero holds its spike at its own place when the node is missing; the others 3 units up.
    bool HeldAtBug = false;
    float HoldSpeed = 65.0f;
    float HoldLifetime = 3.0f;
    ceProjectile* Held[kMaxSlots] = {};
};
