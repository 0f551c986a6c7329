// cPhysicsSet: the entity list, the step, the contact pass and the impulse resolution.
#include "scene/cPhysicsSet.h"

#include "scene/cPhysicsEntity.h"

#include <cmath>

namespace
{
// Every component within +-1e18: products of two such stay far from overflow.
bool Modest(const cVector& v)
{
    constexpr float kModest = 1e18f;
    return std::fabs(v.x) <= kModest && std::fabs(v.y) <= kModest && std::fabs(v.z) <= kModest;
}

const cMatrix kNoTurn = cMatrix::Zero();

// One side of a contact as the impulses see it: immovable sides have no inverse mass or inertia.
struct ContactSide
{
    cPhysicsEntity* entity;
    bool responds;
    bool turns;     // a dynamic entity that rotates: only such an entity has an inertia to turn against
    cVector offset; // from the entity's position to the contact point
    float inverseMass;
    const cMatrix* inverseInertia;

    ContactSide(cPhysicsEntity* e, bool respondsToOther, const cVector& point)
        : entity(e), responds(respondsToOther), turns(e->IsDynamic() && e->IsRotationEnabled()),
          offset(point - e->GetPhysicsPosition()),
          inverseMass(e->IsDynamic() && e->GetMass() != 0.0f ? 1.0f / e->GetMass() : 0.0f),
          inverseInertia(turns ? &e->GetInverseWorldInertia() : &kNoTurn)
    {
    }

    cVector Velocity() const
    {
        return entity->IsDynamic() ? entity->GetVelocity() + offset.Cross(entity->GetAngularVelocity())
                                   : cVector();
    }
    // What an impulse along the unit direction k does to the speed at the contact point. Against the
    // zero inertia of a side that does not turn, with finite operands, every step yields a zero: +0 or -0,
    // which an addition to the masses' sum cannot tell apart unless that sum is zero too, and then no
    // impulse follows either way. So the product is skipped there.
    float Response(const cVector& k) const
    {
        if (!turns && Modest(offset) && Modest(k))
            return 0.0f;
        const cVector turn = inverseInertia->TransformPoint(offset.Cross(k));
        return k.Dot(turn.Cross(offset));
    }
};

// The impulse that removes speed along k: -speed / K(k). Two sides that cannot move have no K; no impulse.
float ImpulseFor(float speed, const ContactSide& a, const ContactSide& b, const cVector& k)
{
    const float denominator = a.inverseMass + b.inverseMass + a.Response(k) + b.Response(k);
    return denominator > 0.0f ? -speed / denominator : 0.0f;
}

// A dynamic entity without mass would take an impulse of infinite effect.
bool HasMasslessDynamicSide(const cPhysicsEntity& a, const cPhysicsEntity& b)
{
    return (a.IsDynamic() && a.GetMass() == 0.0f) || (b.IsDynamic() && b.GetMass() == 0.0f);
}
} // namespace

cPhysicsSet::~cPhysicsSet()
{
    Clear();
}

void cPhysicsSet::AddEntity(cPhysicsEntity* entity)
{
    if (!entity || entity->OwningSet == this)
        return;
    if (entity->OwningSet)
        entity->OwningSet->RemoveEntity(entity);
    Entities.Add(entity);
    entity->OwningSet = this;
    GiveSlot(entity);
    entity->ComputeBoundingBox();
    if (!entity->IsStatic())
        Hash.InsertObject(entity);
}

void cPhysicsSet::RemoveEntity(cPhysicsEntity* entity)
{
    if (!entity || entity->OwningSet != this)
        return;
    const int index = Entities.Find(entity);
    if (index >= 0)
        Entities.Remove(index);
    entity->OwningSet = nullptr;
    if (!entity->IsStatic())
        cHashSpace::RemoveObject(entity);
    TakeSlot(entity);
    // Sensors keep their contacts from one step to the next, and read them in between (a pick ray picks
    // from them): none may keep a contact with an entity that left, which may be deleted next.
    entity->Contacts.Clear();
    for (cPhysicsEntity* sensor : Entities)
    {
        cArray<Contact>& kept = sensor->Contacts;
        for (int i = kept.Count() - 1; i >= 0; --i)
        {
            if (kept[i].A == entity || kept[i].B == entity)
                kept.Remove(i);
        }
    }
}

void cPhysicsSet::Clear()
{
    for (cPhysicsEntity* entity : Entities)
    {
        if (!entity->IsStatic())
            cHashSpace::RemoveObject(entity);
        entity->OwningSet = nullptr;
        entity->PhysicsSlot = -1;
        entity->Contacts.Clear();
    }
    Entities.Clear();
    ContactList.Clear();
    Packed.Clear();
    FreeSlots.Clear();
    Hash.Clear();
}

// A freed slot is taken again first; which entity gets which slot never shows outside the set.
void cPhysicsSet::GiveSlot(cPhysicsEntity* entity)
{
    if (FreeSlots.Count() > 0)
    {
        entity->PhysicsSlot = FreeSlots[FreeSlots.Count() - 1];
        FreeSlots.Remove(-1);
        return;
    }
    entity->PhysicsSlot = Packed.Count();
    Packed.Add(PackedEntity{});
}

void cPhysicsSet::TakeSlot(cPhysicsEntity* entity)
{
    if (entity->PhysicsSlot >= 0)
        FreeSlots.Add(entity->PhysicsSlot);
    entity->PhysicsSlot = -1;
}

void cPhysicsSet::Step()
{
    for (cPhysicsEntity* entity : Entities)
    {
        if (!entity->IsStatic())
            Hash.Rehash(entity);
    }
    DetectContacts();
    ResolveContacts();
}

// ---- Detection ----

void cPhysicsSet::DetectContacts()
{
    for (cPhysicsEntity* entity : Entities)
    {
        entity->Contacts.Clear();
        PackedEntity& packed = Packed[entity->PhysicsSlot];
        packed.BoxMin = entity->WorldBoxMin;
        packed.BoxMax = entity->WorldBoxMax;
        packed.Collidable = entity->Collidable;
        packed.Tested = false;
    }
    for (cPhysicsEntity* entity : Entities)
    {
        if (!entity->Collidable)
            continue;
        // From here on every pair with this entity counts as tested.
        Packed[entity->PhysicsSlot].Tested = true;
        if (entity->IsStatic())
            DetectFromStatic(entity);
        else
            DetectFromMoving(entity);
    }
}

// Only hash neighbours whose boxes touch (borders included); each pair once.
void cPhysicsSet::DetectFromMoving(cPhysicsEntity* entity)
{
    const PackedEntity& own = Packed[entity->PhysicsSlot];
    const cArray<cBoundedObject*>& neighbours = entity->GetNeighbours();
    const int32_t* const slots = entity->GetNeighbourSlots().Data();
    const int count = neighbours.Count();
    for (int i = 0; i < count; ++i)
    {
        const PackedEntity& other = Packed[slots[i]];
        if (other.Tested || !other.Collidable)
            continue;
        if (own.BoxMin.x <= other.BoxMax.x && other.BoxMin.x <= own.BoxMax.x &&
            own.BoxMin.y <= other.BoxMax.y && other.BoxMin.y <= own.BoxMax.y &&
            own.BoxMin.z <= other.BoxMax.z && other.BoxMin.z <= own.BoxMax.z)
            TestPair(entity, static_cast<cPhysicsEntity*>(neighbours[i]), false);
    }
}

// A static entity is tested against every entity, without a box test; two statics once.
void cPhysicsSet::DetectFromStatic(cPhysicsEntity* entity)
{
    for (cPhysicsEntity* other : Entities)
    {
        if (other->Collidable && !(other->IsStatic() && Packed[other->PhysicsSlot].Tested))
            TestPair(entity, other, true);
    }
}

// A pair in which at least one side may collide with the other.
void cPhysicsSet::TestPair(cPhysicsEntity* entity, cPhysicsEntity* other, bool alwaysResolve)
{
    if (!cPhysicsEntity::CanCollide(*entity, *other) && !cPhysicsEntity::CanCollide(*other, *entity))
        return;
    Contact contact;
    entity->TestContact(contact, other, true);
    if (contact.Hit)
        Record(contact, alwaysResolve);
}

// Sensors keep their contacts; a contact is resolved when no side is a sensor, or when a static side
// found it (statics always push).
void cPhysicsSet::Record(const Contact& contact, bool alwaysResolve)
{
    const bool aRecords = contact.A->RecordContacts;
    const bool bRecords = contact.B->RecordContacts;
    if (aRecords)
        contact.A->Contacts.Add(contact);
    if (bRecords)
        contact.B->Contacts.Add(contact);
    if (alwaysResolve || (!aRecords && !bRecords))
        ContactList.Add(contact);
}

// ---- Resolution ----

void cPhysicsSet::ResolveContacts()
{
    for (const Contact& contact : ContactList)
        Resolve(contact);
    ContactList.Clear();
}

void cPhysicsSet::Resolve(const Contact& contact)
{
    cPhysicsEntity* a = contact.A;
    cPhysicsEntity* b = contact.B;
    const cVector n = contact.Normal;
    const ContactSide sideA(a, cPhysicsEntity::CanCollide(*a, *b), contact.Point);
    const ContactSide sideB(b, cPhysicsEntity::CanCollide(*b, *a), contact.Point);
    if (!sideA.responds && !sideB.responds)
        return;
    const cVector u = sideA.Velocity() - sideB.Velocity();
    const float vn = u.Dot(n);
    if (vn < 0.0f || std::isnan(vn))
        return; // already separating
    if (!HasMasslessDynamicSide(*a, *b))
    {
        const float friction = a->GetFriction() * b->GetFriction();
        const float restitution = 1.0f - (1.0f - a->GetRestitution()) * (1.0f - b->GetRestitution());
        cVector tangent = u - n * vn;
        const float slide = tangent.Length();
        tangent.Normalise();
        const float tangential = ImpulseFor(slide, sideA, sideB, tangent);
        const float normal = ImpulseFor((1.0f + restitution) * vn, sideA, sideB, n);
        // Both are 0 or negative: the one nearer zero stays within Coulomb's limit.
        const float frictional = std::fmax(friction * normal, tangential);
        if (sideA.responds)
            a->ApplyImpulse(tangent * frictional, sideA.offset);
        if (sideB.responds)
            b->ApplyImpulse(-(tangent * frictional), sideB.offset);
        if (sideA.responds)
            a->ApplyImpulse(n * normal, sideA.offset);
        if (sideB.responds)
            b->ApplyImpulse(-(n * normal), sideB.offset);
    }
    const float depth = std::fabs(contact.Depth);
    const float share = sideA.responds && sideB.responds ? depth / 2.0f : depth;
    if (sideA.responds)
        a->SetPosition(a->GetPhysicsPosition() - n * share);
    if (sideB.responds)
        b->SetPosition(b->GetPhysicsPosition() + n * share);
}
