// cPhysicsEntity: properties, integration of the momenta, impulses, collision groups and the base contact
// rule.
#include "scene/cPhysicsEntity.h"

#include "base/cConsole.h"
#include "scene/cPhysicsSet.h"
#include "script/cInterpreter.h"

#include <cmath>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

namespace
{
// Joined by Init and left by the destructor, so the entity is listed under this name from Init
// until it is deleted.
const char* const kPhysicsGroup = "PhysicsEntities";

bool IsFinite(const cVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

const char* ShapeTypeName(eShapeType shape)
{
    static const char* const names[] = {"None", "Sphere", "Point", "Plane", "Line"};
    const int index = int(shape);
    // An index outside the table also reads as "None": a value cast from 7 gives "None", not a
    // read past the array.
    return index >= 0 && index < int(sizeof names / sizeof names[0]) ? names[index] : "None";
}

cPhysicsEntity::cPhysicsEntity(eShapeType shape) : ShapeType(shape)
{
    RegisterProperty("Mass", kPropertyMass, 0.0f);
    // Each momentum property is filled with the member's current value, which starts at zero; a
    // null return skips that step.
    if (cProperty* linear = RegisterProperty("LinearMomentum", kPropertyLinearMomentum, 0.0f))
        StorePropertyVector(*linear, LinearMomentum);
    if (cProperty* angular = RegisterProperty("AngularMomentum", kPropertyAngularMomentum, 0.0f))
        StorePropertyVector(*angular, AngularMomentum);
}

cPhysicsEntity::~cPhysicsEntity()
{
    // A set still listing the entity would step a deleted object.
    if (OwningSet)
        OwningSet->RemoveEntity(this);
    LeaveGroup(kPhysicsGroup);
}

void cPhysicsEntity::UpdateProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyMass:
        property.Set(0, Mass);
        return;
    case kPropertyLinearMomentum:
        StorePropertyVector(property, LinearMomentum);
        return;
    case kPropertyAngularMomentum:
        StorePropertyVector(property, AngularMomentum);
        return;
    default:
        cBoundedObject::UpdateProperty(property);
    }
}

void cPhysicsEntity::CommitProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyMass:
        // SetMass also marks the inertia dirty, so the next Integrate recomputes and inverts it.
        SetMass(property.Get(0)); // no value reads as 0
        return;
    case kPropertyLinearMomentum:
        // Only the momentum changes here; Velocity follows at the end of the next Integrate.
        LinearMomentum = PropertyVector(property);
        return;
    case kPropertyAngularMomentum:
        AngularMomentum = PropertyVector(property);
        return;
    default:
        cBoundedObject::CommitProperty(property);
    }
}

void cPhysicsEntity::Init()
{
    JoinGroup(kPhysicsGroup);
}

void cPhysicsEntity::SetPosition(const cVector& position)
{
    // The integrated position is set first because Integrate writes the body's position from it;
    // otherwise the next step would put the body back.
    PhysicsPosition = position;
    cBoundedObject::SetPosition(position);
}

void cPhysicsEntity::Kill()
{
    // The contact pass skips entities that are not collidable, so a killed entity neither looks
    // for contacts nor is tested as a neighbour.
    Collidable = false;
    cBoundedObject::Kill();
}

void cPhysicsEntity::ComputeInertia()
{
    // The base computes nothing, so BodyInertia keeps its value and Integrate still inverts it.
    ConsolePrint("ComputeInertia function is not implemented.", kLogProblem, "PhysicsEntity");
}

void cPhysicsEntity::TestContact(Contact& contact, cPhysicsEntity* other, bool swap)
{
    StartContact(contact, other);
    if (swap)
    {
        // The other entity answers with swap false, so a test goes back and forth once at most:
        // two base entities give one logged problem.
        other->TestContact(contact, this, false);
        return;
    }
    ConsolePrint("TestContact not implemented", kLogProblem, "PhysicsEntity");
}

// ---- Motion ----

void cPhysicsEntity::Update(float step, float animationStep)
{
    // Integration runs first so the body's update reads this step's position row.
    Integrate(step);
    cBoundedObject::Update(step, animationStep);
}

void cPhysicsEntity::Integrate(float step)
{
    // The inertia is redone when the shape or the mass changed; BoundsDirty stays set until the
    // second check below has used it.
    if (BoundsDirty || InertiaDirty)
    {
        ComputeInertia();
        InverseBodyInertia = BodyInertia.Inverse();
        InertiaDirty = false;
    }
    if (BoundsDirty)
    {
        ComputeBoundingSphere();
        ComputeBoundingBox();
        BoundsDirty = false;
    }
    AngularVelocity = InverseBodyInertia.TransformPoint(AngularMomentum);
    // The velocity is the previous step's: with step 0.01 and Velocity (2, 0, 0), x grows by 0.02.
    PhysicsPosition += Velocity * step;
    if (RotationEnabled)
        IntegrateOrientation(step);
        // Row 3 in one 16-byte store (its fourth float rewritten as it was): the body's update reads the row
        // back soon, and a load spanning two narrower stores waits for them to reach the cache.
#ifdef __SSE__
    float* const row = LocalMatrix.m[3];
    // _mm_set_ps takes its lanes last to first, so the row becomes x, y, z and then its old fourth
    // value.
    _mm_storeu_ps(row, _mm_set_ps(row[3], PhysicsPosition.z, PhysicsPosition.y, PhysicsPosition.x));
#else
    LocalMatrix.SetRow(3, PhysicsPosition);
#endif
    PlaceBounds(PhysicsPosition.x, PhysicsPosition.y, PhysicsPosition.z);
    if (LinearDamping != 0.0f)
        LinearMomentum *= std::fmax(0.0f, 1.0f - step * LinearDamping);
    if (AngularDamping != 0.0f)
        AngularMomentum *= std::fmax(0.0f, 1.0f - step * AngularDamping);
    // Forces are added after damping and then cleared, so a steady force must be added again
    // before every step.
    LinearMomentum += Force * step;
    AngularMomentum += Torque * step;
    Force = cVector();
    Torque = cVector();
    if (RotationEnabled)
    {
        if (!IsFinite(LinearMomentum))
            LinearMomentum = cVector();
        if (!IsFinite(AngularMomentum))
            AngularMomentum = cVector();
    }
    else
    {
        AngularMomentum = cVector();
    }
    // With mass 2 and momentum (4, 0, 0) the velocity is (2, 0, 0); mass 0 gives zero velocity
    // whatever the momentum.
    Velocity = Mass != 0.0f ? LinearMomentum / Mass : cVector();
}

// Each axis turns by the angular velocity, then the axes are made orthonormal again from the first.
void cPhysicsEntity::IntegrateOrientation(float step)
{
    for (int row = 0; row < 3; ++row)
    {
        const cVector axis = Orientation.GetRow(row);
        // This first-order step stretches the axes and bends them apart, which the rebuild below
        // undoes.
        Orientation.SetRow(row, axis + axis.Cross(AngularVelocity) * step);
    }
    const cVector side = Orientation.GetRow(0).Normalised();
    cVector forward = Orientation.GetRow(1);
    // The part of forward along side is taken away before normalising, leaving it perpendicular to
    // side.
    forward = (forward - side * forward.Dot(side)).Normalised();
    Orientation.SetRow(0, side);
    Orientation.SetRow(1, forward);
    // The third axis is rebuilt from the other two, so its handedness follows the order side, then
    // forward.
    Orientation.SetRow(2, side.Cross(forward));
    for (int row = 0; row < 3; ++row)
        LocalMatrix.SetRow(row, Orientation.GetRow(row));
}

void cPhysicsEntity::ApplyImpulse(const cVector& impulse, const cVector& offset)
{
    LinearMomentum += impulse;
    // Velocity is not changed here; the impulse shows in it after the next Integrate.
    AngularMomentum += impulse.Cross(offset);
}

void cPhysicsEntity::ApplyImpulseAtWorldPoint(const cVector& impulse, const cVector& point)
{
    ApplyImpulse(impulse, point - PhysicsPosition);
}

void cPhysicsEntity::SetVelocity(const cVector& velocity)
{
    Velocity = velocity;
    // With mass 0 the momentum becomes zero, so the next Integrate resets the velocity to zero.
    LinearMomentum = velocity * Mass;
}

void cPhysicsEntity::SetAngularVelocity(const cVector& angularVelocity)
{
    AngularVelocity = angularVelocity;
    // The body inertia is used here, not the world inertia.
    AngularMomentum = BodyInertia.TransformPoint(angularVelocity);
}

void cPhysicsEntity::SetMass(float mass)
{
    Mass = mass;
    InertiaDirty = true;
}

// ---- Collision filter ----

void cPhysicsEntity::AddCollisionGroup(const cString& groupName)
{
    cInterpreter* interpreter = cInterpreter::Get();
    // A group already listed under that name is not added again.
    if (!interpreter || CollisionGroups.Find(groupName))
        return;
    // The pointer comes from the interpreter and is not owned by the entity.
    CollisionGroups.Insert(interpreter->GetGroup(groupName));
}

bool cPhysicsEntity::CanCollide(const cPhysicsEntity& x, const cPhysicsEntity& y)
{
    // The filter is one-way: only x's Collidable and y's Hittable count.
    if (!x.Collidable || !y.Hittable)
        return false;
    if (x.CollisionGroups.Count() == 0)
        return true;
    // Usually y is a member of the very group object x collides with: found by address before the
    // search by name (which also finds a group of the same name elsewhere).
    for (int i = 0; i < x.CollisionGroups.Count(); ++i)
    {
        const cGroup* group = x.CollisionGroups.At(i);
        for (int j = 0; j < y.groups.Count(); ++j)
        {
            if (y.groups.At(j) == group)
                return true;
        }
    }
    // The search by name runs only after the search by address has failed.
    for (int i = 0; i < x.CollisionGroups.Count(); ++i)
    {
        if (y.IsInGroup(x.CollisionGroups.At(i)->name))
            return true;
    }
    return false;
}
