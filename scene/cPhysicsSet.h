// cPhysicsSet: the physics entities of one world, their spatial hash, and the step that finds and resolves
// contacts.
#pragma once

#include "base/cArray.h"
#include "scene/PhysicsContact.h"
#include "scene/cHashSpace.h"

#include <cstdint>

class cPhysicsEntity;

// The world owns one set for its whole life and calls Step every fixed step of 0.01 s before it updates
// its entities (which integrates them): re-hash the moved entities, detect contacts among hash
// neighbours (static entities are tested against every entity), then push the contact pairs apart with
// impulses and a position correction. Sensors (entities that record contacts) only collect theirs.
//
// The set lists its entities without owning them. An entity deleted while listed leaves the set by
// itself. Main thread only.
class cPhysicsSet
{
public:
    cPhysicsSet() = default;
    cPhysicsSet(const cPhysicsSet&) = delete;
    cPhysicsSet& operator=(const cPhysicsSet&) = delete;
    ~cPhysicsSet();

    // Computes the entity's box and, unless it is static, hashes it. An entity is listed once.
    void AddEntity(cPhysicsEntity* entity);
    void RemoveEntity(cPhysicsEntity* entity);
    // Removes every entity and deletes the hash's cells.
    void Clear();
    void Step();

    void DetectContacts();
    void ResolveContacts();

    int GetEntityCount() const { return Entities.Count(); }
    cPhysicsEntity* GetEntity(int index) const { return Entities[index]; }
    cHashSpace& GetHash() { return Hash; }
    // The contacts waiting to be resolved (between DetectContacts and ResolveContacts).
    const cArray<Contact>& GetContactList() const { return ContactList; }

private:
    void DetectFromMoving(cPhysicsEntity* entity);
    void DetectFromStatic(cPhysicsEntity* entity);
    void TestPair(cPhysicsEntity* entity, cPhysicsEntity* other, bool alwaysResolve);
    void Record(const Contact& contact, bool alwaysResolve);
    static void Resolve(const Contact& contact);
    void GiveSlot(cPhysicsEntity* entity);
    void TakeSlot(cPhysicsEntity* entity);

    // What the contact pass reads of an entity, copied from it at the start of every pass. The pass
    // walks the neighbour lists through these, side by side in one array, instead of through the
    // entities spread over memory; nothing changes boxes or flags while the pass runs.
    struct PackedEntity
    {
        cVector BoxMin; // the world box
        cVector BoxMax;
        bool Collidable;
        bool Tested; // every pair with this entity is tested already in this pass
    };

    cArray<cPhysicsEntity*> Entities;
    cHashSpace Hash; // holds only the set's entities
    cArray<Contact> ContactList;
    cArray<PackedEntity> Packed; // by each entity's PhysicsSlot
    cArray<int32_t> FreeSlots;
};
