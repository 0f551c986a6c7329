// cBody: construction and destruction, properties and commands, the two frame walks and the connection graph.
#include "scene/cBody.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "scene/BodyCast.h"

#include <algorithm>
#include <cstring>

namespace
{
// Pairs a command id with its script text for the table below.
struct BodyCommandTemplate
{
    cBody::eBodyCommand id;
    const char* text;
};

// Each template's word is the script command, the rest its default arguments.
constexpr BodyCommandTemplate kBodyCommands[] = {
    {cBody::kCommandConnectTo, "ConnectTo entity"},
    {cBody::kCommandDisconnectFrom, "DisconnectFrom entity"},
};
// This keeps the table in step with the command enum: adding a command without a template fails to
// compile.
static_assert(sizeof kBodyCommands / sizeof kBodyCommands[0] == cBody::kBodyCommandCount);

const char* const kDefaultMaterial = "SYSTEM/lighted";

// Material properties take consecutive ids from kPropertyMaterial0 up to kBodyPropertyEnd, not
// including it; the slot is the id minus kPropertyMaterial0.
bool IsMaterialProperty(int id)
{
    return id >= cBody::kPropertyMaterial0 && id < cBody::kBodyPropertyEnd;
}

// memcmp compares vectors correctly only when there is no padding between or after the three
// floats.
static_assert(sizeof(cVector) == 3 * sizeof(float), "vectors are compared as their bytes");

// Equal to the bit: -0 is not 0, and a NaN is the same NaN.
bool SameBits(const cVector& a, const cVector& b)
{
    return std::memcmp(&a, &b, sizeof(cVector)) == 0;
}
} // namespace

// Builds a body without the Position and Direction properties; the command table is added once per
// class, not once per object.
cBody::cBody(WithoutPlaceProperties)
{
    className = "BODY";
    if (!HasClassCommands())
        AddBodyCommands();
}

cBody::cBody() : cBody(WithoutPlaceProperties{})
{
    // If registration gives back no property, no initial value is stored.
    if (cProperty* position = RegisterProperty("Position", kPropertyPosition, 0.0f))
        StorePropertyVector(*position, GetPosition());
    if (cProperty* direction = RegisterProperty("Direction", kPropertyDirection, 0.0f))
        StorePropertyVector(*direction, GetDirection());
}

// The connection lists are copied first because Disconnect removes entries from the lists being
// walked. Both directions are cleared so that no other body keeps a pointer to this one. The body
// then deletes its own models.
cBody::~cBody()
{
    const cArray<cBody*> outgoing = Connections;
    for (cBody* target : outgoing)
        Disconnect(this, target);
    const cArray<cBody*> incoming = ConnectedFrom;
    for (cBody* source : incoming)
        Disconnect(source, this);
    DestroyChildren();
    for (cBodyModel* model : Models)
        delete model;
    Models.Clear();
}

void cBody::DestroyChildren()
{
    // Each child takes its own subtree with it.
    while (children.Count() > 0)
    {
        // Children are taken from the end, and each is unlinked from this body and has its parent
        // cleared before it is deleted.
        cModule* child = children.At(children.Count() - 1);
        children.Remove(child);
        child->parent = nullptr;
        delete child;
    }
    children.Clear();
}

void cBody::AddBodyCommands()
{
    for (const BodyCommandTemplate& command : kBodyCommands)
        AddCommand(command.id, command.text);
}

// ---- Properties and commands ----

void cBody::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertyPosition)
    {
        StorePropertyVector(property, GetPosition());
        return;
    }
    if (property.id == kPropertyDirection)
    {
        StorePropertyVector(property, GetDirection());
        return;
    }
    if (IsMaterialProperty(property.id))
    {
        // Material text comes from the first model only; with no models the property keeps the
        // text it has.
        if (Models.Count() > 0)
            property.text = Models[0]->GetMaterialName(property.id - kPropertyMaterial0);
        return;
    }
    cModule::UpdateProperty(property);
}

void cBody::CommitProperty(cProperty& property)
{
    if (property.id == kPropertyPosition)
    {
        SetPosition(PropertyVector(property));
        return;
    }
    if (property.id == kPropertyDirection)
    {
        SetDirection(PropertyVector(property));
        return;
    }
    if (IsMaterialProperty(property.id))
    {
        if (Models.Count() > 0)
            Models[0]->SetMaterialByName(property.id - kPropertyMaterial0, property.text);
        return;
    }
    cModule::CommitProperty(property);
}

void cBody::RegisterMaterialProperties(int slotCount)
{
    // Requests for more slots than kMaxMaterialProperties are capped there.
    const int count = slotCount < kMaxMaterialProperties ? slotCount : kMaxMaterialProperties;
    for (int slot = 0; slot < count; ++slot)
    {
        // At most ten slots, so one digit follows the word.
        static_assert(kMaxMaterialProperties <= 10);
        // Builds the name in place; slot 3 gives "Material3".
        const char propertyText[] = {'M', 'a', 't', 'e', 'r', 'i', 'a', 'l', char('0' + slot), '\0'};
        // Names that are already registered are skipped, so calling this again adds no duplicates.
        if (!properties.Find(propertyText))
            RegisterStringProperty(propertyText, kPropertyMaterial0 + slot, kDefaultMaterial);
    }
}

void cBody::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandConnectTo:
        // An unknown name, or a sibling that is not a body, gives null, and Connect and Disconnect
        // ignore null.
        Connect(this, FindSibling(call.Argument(0).text));
        return;
    case kCommandDisconnectFrom:
        Disconnect(this, FindSibling(call.Argument(0).text));
        return;
    default:
        cModule::OnCommand(call);
    }
}

cBody* cBody::FindSibling(const cString& siblingName) const
{
    if (!parent)
        return nullptr;
    // Siblings are the other children of the same parent, found by name; a child that is not a
    // body gives null.
    return dynamic_cast<cBody*>(parent->FindChild(siblingName));
}

void cBody::Save(cString& output, const cString& indent, bool recursive)
{
    if (!saveEnabled)
        return;
    // Only outgoing links are written, one line per link, before the module's own output; a target
    // named Door writes ConnectTo "Door" followed by CRLF. Each incoming link is written by its
    // source.
    for (const cBody* target : Connections)
    {
        output += indent;
        output += "ConnectTo \"";
        output += target->name;
        output += "\"\r\n";
    }
    cModule::Save(output, indent, recursive);
}

// ---- Transform ----

void cBody::SetPosition(const cVector& position)
{
    FinishPose();
    // Row 3 of the local matrix holds the translation.
    LocalMatrix.SetRow(3, position);
}

void cBody::SetLocalMatrix(const cMatrix& matrix)
{
    FinishPose();
    LocalMatrix = matrix;
    SetPosition(matrix.GetRow(3));
}

bool cBody::DirectionAlreadySet(const cVector& direction) const
{
    // Both the requested direction and the three rotation rows must match bit for bit. A matrix
    // changed by any other path since the last SetDirection forces the basis to be worked out
    // again.
    if (!DirectionKnown || !SameBits(direction, DirectionAsked))
        return false;
    for (int row = 0; row < 3; ++row)
    {
        if (!SameBits(LocalMatrix.GetRow(row), DirectionRows[row]))
            return false;
    }
    return true;
}

void cBody::SetDirection(const cVector& direction)
{
    FinishPose();
    if (DirectionAlreadySet(direction))
        return;
    // A zero direction counts as +Y. Forward (0,1,0) gives side (1,0,0), third (0,0,-1) and row 2
    // (0,0,1), which is the identity rotation.
    cVector forward = direction.IsZero() ? cVector(0, 1, 0) : direction;
    forward.Normalise();
    cVector side = cVector(0, 0, -1).Cross(forward);
    // Facing straight up or down leaves no side axis to derive; any one keeps the rotation whole.
    if (side.IsZero())
        side = cVector(1, 0, 0);
    side.Normalise();
    const cVector third = forward.Cross(side);
    LocalMatrix.SetRow(0, side);
    LocalMatrix.SetRow(1, forward);
    LocalMatrix.SetRow(2, -third);
    DirectionKnown = true;
    DirectionAsked = direction;
    // The rows are remembered as they were written, so DirectionAlreadySet can tell whether
    // anything has changed them since.
    DirectionRows[0] = LocalMatrix.GetRow(0);
    DirectionRows[1] = LocalMatrix.GetRow(1);
    DirectionRows[2] = LocalMatrix.GetRow(2);
}

// ---- The frame walks ----

void cBody::Update(float step, float animationStep)
{
    if (Killed)
    {
        // A killed body becomes removable only on a step whose animation step is positive, and its
        // children stop updating.
        if (animationStep > 0.0f)
            Removable = true;
        return;
    }
    if (Suspended)
        return;
    // AnimatedModels lets a body with no animated models skip the model loop.
    if (Visible && animationStep != 0.0f && AnimatedModels > 0)
    {
        for (cBodyModel* model : Models)
        {
            if (model->IsAnimated())
                model->Update(animationStep);
        }
    }
    for (int i = 0; i < children.Count(); ++i)
    {
        if (cBody* child = AsBody(children.At(i)))
            child->Update(step, animationStep);
    }
}

void cBody::Render(const cMatrix& parentMatrix, bool queue)
{
    if (Killed || Suspended)
        return;
    FinishPose();
    // Children are given this world matrix before the visibility check, so a hidden body still
    // places its children.
    WorldMatrix = LocalMatrix * parentMatrix;
    for (int i = 0; i < children.Count(); ++i)
    {
        if (cBody* child = AsBody(children.At(i)))
            child->Render(WorldMatrix, queue);
    }
    if (!Visible)
        return;
    for (cBodyModel* model : Models)
        model->Render(WorldMatrix, queue);
}

void cBody::Kill()
{
    Killed = true;
    Visible = false;
}

cBody* cBody::Spawn(const cString& bodyName)
{
    Log("Cannot spawn Body '" + bodyName + "'. Spawn function not implemented.", kLogError);
    return nullptr;
}

cBody* cBody::NextActiveChild(bool restart)
{
    if (!Visible || Suspended)
        return nullptr;
    // The cursor is a member, so only one walk over the children can run at a time; restart begins
    // it again at the first child.
    childCursor = restart ? 0 : childCursor + 1;
    for (; childCursor < children.Count(); ++childCursor)
    {
        cBody* child = AsBody(children.At(childCursor));
        if (child && child->Visible && !child->Suspended)
            return child;
    }
    return nullptr;
}

std::vector<cBody*> cBody::ChildrenInKeyOrder() const
{
    std::vector<cBody*> order;
    order.reserve(size_t(children.Count()));
    for (int i = 0; i < children.Count(); ++i)
    {
        if (cBody* child = AsBody(children.At(i)))
            order.push_back(child);
    }
    // The sort is stable, so children with equal sortKey keep their order among the children.
    std::stable_sort(order.begin(), order.end(),
                     [](const cBody* a, const cBody* b) { return a->sortKey < b->sortKey; });
    return order;
}

// ---- Models ----

void cBody::AddModel(cBodyModel* model)
{
    if (!model)
        return;
    // A model has one owner that deletes it: listing it twice, or in two bodies, would delete it twice.
    if (cBody* previous = model->GetOwner())
        previous->RemoveModel(model);
    Models.Add(model);
    // This counter is kept in step with Models so that Update can skip the model loop.
    AnimatedModels += model->IsAnimated() ? 1 : 0;
    model->SetOwner(this);
    saveEnabled = true;
}

void cBody::RemoveModel(cBodyModel* model)
{
    // Every listing of the model is removed, and the animated count goes down once for each one.
    for (int index = Models.Find(model); index >= 0; index = Models.Find(model))
    {
        Models.Remove(index);
        AnimatedModels -= model->IsAnimated() ? 1 : 0;
    }
    // Ownership is cleared only if this body still holds it.
    if (model && model->GetOwner() == this)
        model->SetOwner(nullptr);
}

// ---- Connections ----

void cBody::Connect(cBody* from, cBody* to)
{
    // Null ends and duplicate links are ignored, so each directed link exists at most once.
    if (!from || !to || from->Connections.Find(to) >= 0)
        return;
    from->Connections.Add(to);
    to->ConnectedFrom.Add(from);
}

void cBody::Disconnect(cBody* from, cBody* to)
{
    if (!from || !to)
        return;
    const int index = from->Connections.Find(to);
    if (index < 0)
        return;
    from->Connections.Remove(index);
    // The back link is removed if it is there; the forward link has already gone.
    const int back = to->ConnectedFrom.Find(from);
    if (back >= 0)
        to->ConnectedFrom.Remove(back);
}

void cBody::ConnectBothWays(cBody* a, cBody* b)
{
    // This makes two independent directed links, and each one can later be removed by itself.
    Connect(a, b);
    Connect(b, a);
}

void cBody::DisconnectBothWays(cBody* a, cBody* b)
{
    Disconnect(a, b);
    Disconnect(b, a);
}
