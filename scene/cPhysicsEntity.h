// cPhysicsEntity: a bounded body moved by momentum, with the flags and filters of the contact pass.
#pragma once

#include "base/cArray.h"
#include "scene/PhysicsContact.h"
#include "scene/cBoundedObject.h"
#include "script/cGroup.h"

#include <cstdint>

class cPhysicsSet;

// What a shape is, for the contact tests that dispatch on the other entity's shape.
enum class eShapeType
{
    None,
    Sphere,
    Point,
    Plane,
    Line,
};
// "None", "Sphere", "Point", "Plane", "Line".
const char* ShapeTypeName(eShapeType shape);

// Motion: the momenta P and L are what impulses and forces change; the velocities follow from them at
// the end of each Update (v = P / Mass), so an impulse shows in the velocity one step later. Update
// integrates with the velocity of the previous step, then adds forces. An entity of mass 0 never moves
// by integration. Rotation is integrated only with RotationEnabled (no game entity enables it);
// otherwise the angular momentum is cleared every step and the orientation is left to SetDirection.
//
// Contacts: the physics set (cPhysicsSet) finds them among hash neighbours and resolves them by
// impulses. CanCollide(X, Y) is the one-way filter: X looks for contacts, Y may be hit, and Y belongs to
// one of X's collision groups when X has any. A sensor (RecordContacts) keeps its contacts in Contacts
// and is not pushed; a non-dynamic entity acts as immovable in impulses.
class cPhysicsEntity : public cBoundedObject
{
public:
    // Property ids, after those of the body.
    enum ePhysicsProperty
    {
        kPropertyMass = 11,
        kPropertyLinearMomentum = 12,
        kPropertyAngularMomentum = 13,
    };

    cPhysicsEntity() : cPhysicsEntity(eShapeType::None) {}
    ~cPhysicsEntity() override;

    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // Joins "PhysicsEntities", by which the world knows to add the entity to its physics set.
    void Init() override;
    // Moves the integrated position, the body and the world box together.
    void SetPosition(const cVector& position) override;
    using cBoundedObject::SetPosition;
    // Integrates by step seconds, then updates the body.
    void Update(float step, float animationStep) override;
    // Also stops the entity colliding.
    void Kill() override;

    virtual void ComputeInertia();
    // Looks for a contact of this entity with other; the result has A = this unless the test was handed
    // to other (swap), which then answers with A = other.
    virtual void TestContact(Contact& contact, cPhysicsEntity* other, bool swap);

    // Forces and impulses.
    void AddForce(const cVector& force) { Force += force; }
    void AddTorque(const cVector& torque) { Torque += torque; }
    void AddAcceleration(const cVector& acceleration) { Force += acceleration * Mass; }
    // offset: the point of application relative to the physics position.
    void ApplyImpulse(const cVector& impulse, const cVector& offset);
    void ApplyImpulseAtWorldPoint(const cVector& impulse, const cVector& point);
    cVector VelocityAtPoint(const cVector& offset) const { return Velocity + offset.Cross(AngularVelocity); }
    cVector VelocityAtWorldPoint(const cVector& point) const
    {
        return VelocityAtPoint(point - PhysicsPosition);
    }

    // State.
    void SetVelocity(const cVector& velocity);
    const cVector& GetVelocity() const { return Velocity; }
    void SetAngularVelocity(const cVector& angularVelocity);
    const cVector& GetAngularVelocity() const { return AngularVelocity; }
    void SetLinearMomentum(const cVector& momentum) { LinearMomentum = momentum; }
    const cVector& GetLinearMomentum() const { return LinearMomentum; }
    void SetAngularMomentum(const cVector& momentum) { AngularMomentum = momentum; }
    const cVector& GetAngularMomentum() const { return AngularMomentum; }
    const cVector& GetPhysicsPosition() const { return PhysicsPosition; }
    const cMatrix& GetOrientation() const { return Orientation; }
    void SetMass(float mass);
    float GetMass() const { return Mass; }
    void SetLinearDamping(float damping) { LinearDamping = damping; }
    void SetAngularDamping(float damping) { AngularDamping = damping; }
    float GetFriction() const { return Friction; }
    void SetFriction(float friction) { Friction = friction; }
    float GetRestitution() const { return Restitution; }
    void SetRestitution(float restitution) { Restitution = restitution; }
    const cMatrix& GetInverseWorldInertia() const { return InverseWorldInertia; }
    void SetInverseWorldInertia(const cMatrix& inverse) { InverseWorldInertia = inverse; }

    // Flags.
    bool IsDynamic() const { return Dynamic; }
    void SetDynamic(bool dynamic) { Dynamic = dynamic; }
    bool IsRotationEnabled() const { return RotationEnabled; }
    void SetRotationEnabled(bool enabled) { RotationEnabled = enabled; }
    bool IsCollidable() const { return Collidable; }
    void SetCollidable(bool collidable) { Collidable = collidable; }
    bool IsHittable() const { return Hittable; }
    void SetHittable(bool hittable) { Hittable = hittable; }
    bool IsRecordingContacts() const { return RecordContacts; }
    void SetRecordContacts(bool record) { RecordContacts = record; }
    // A shape changed: bounding sphere and box are recomputed before the next integration.
    void MarkBoundsDirty() { BoundsDirty = true; }

    // This step's contacts of a sensor.
    const cArray<Contact>& GetContacts() const { return Contacts; }
    eShapeType GetShapeType() const { return ShapeType; }

    // Collides from now on only with members of the named group (and of the others listed).
    void AddCollisionGroup(const cString& groupName);
    int GetCollisionGroupCount() const { return CollisionGroups.Count(); }
    static bool CanCollide(const cPhysicsEntity& x, const cPhysicsEntity& y);

protected:
    // For the shape classes: an entity built with a shape is of that shape's class, so the contact tests
    // may take it as one.
    explicit cPhysicsEntity(eShapeType shape);
    // A contact test starts with no hit, this entity as A and the other as B.
    void StartContact(Contact& contact, cPhysicsEntity* other)
    {
        contact.Hit = false;
        contact.A = this;
        contact.B = other;
    }

    // Flags first, beside the world box: the contact pass reads them together with it.
    bool Collidable = true;
    bool Hittable = true;
    bool RecordContacts = false;
    bool Dynamic = true;
    bool RotationEnabled = false;
    bool InertiaDirty = true;
    bool BoundsDirty = true;

    const eShapeType ShapeType = eShapeType::None;
    float Friction = 0.0f;
    float Restitution = 0.1f;
    float LinearDamping = 0.0f;
    float AngularDamping = 0.0f;
    float Mass = 0.0f;
    cVector PhysicsPosition;
    cVector LinearMomentum;
    cVector AngularMomentum;
    cVector Velocity;
    cVector AngularVelocity;
    cVector Force;
    cVector Torque;
    cMatrix Orientation; // upper 3x3 used
    cMatrix BodyInertia;
    cMatrix InverseBodyInertia;
    cMatrix InverseWorldInertia;

private:
    friend class cPhysicsSet;

    void Integrate(float step);
    void IntegrateOrientation(float step);

    cArray<Contact> Contacts;
    cSearchableListOf<cGroup> CollisionGroups; // not owned; empty: every hittable entity
    cPhysicsSet* OwningSet = nullptr;          // the set that lists the entity
};
