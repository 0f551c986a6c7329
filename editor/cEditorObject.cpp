// cEditorObject: the marker's geometry, its looks by entity kind and state, and how it follows its entity.
#include "editor/cEditorObject.h"

#include "base/TrackedAllocator.h"
#include "graphics/cRadialPoly.h"
#include "ui/cText.h"
#include "ui/cTextModel.h"

#include <cmath>
#include <cstring>

namespace
{
// What the marker looks like for a kind of entity; the first row that fits the entity is taken.
struct MarkerKind
{
    const char* className;      // the entity's class word, or null for any
    const char* otherClassName; // a second class word of the same kind, or null
    const char* group;          // a group the entity belongs to, or null for any
    int corners;                // of the ring; 0 keeps them
    uint32_t colour;            // RGB; each state puts its own alpha on it
    float ringWidth;
    float scale;
};

const MarkerKind kKinds[] = {
    {"ANIMATEDOBJECT", nullptr, nullptr, 0, 0xFF40FF, 4.0f, 0.5f},
    {"BODY", "BONE", nullptr, 0, 0xC000C0, 4.0f, 0.1f},
    {nullptr, nullptr, "Helpers", 4, 0x0000FF, 2.5f, 1.0f},
    {nullptr, nullptr, "Nulls", 3, 0xFF8000, 3.0f, 0.5f},
    {nullptr, nullptr, nullptr, 6, 0x80FF80, 4.0f, 1.0f},
};

// A colour of a state: the kind's colour with an alpha, or a fixed colour.
struct Paint
{
    bool fromKind;
    uint32_t value; // the alpha for the kind's colour, or the colour
};
constexpr Paint kClear{false, 0};
constexpr Paint kHalf{true, 0x80};
constexpr Paint kFull{true, 0xFF};
constexpr Paint kSelected{false, 0xFFFFFF80};
constexpr Paint kSelectedHalf{false, 0x80FFFF80};

// The states that change the inner rings and the label; the label takes the second ring's colour.
struct StateLook
{
    int state;
    Paint ring0;
    Paint ring1;
    float glyphWidth; // times the kind's scale
    float glyphHeight;
};

const StateLook kStates[] = {
    {1, kClear, kHalf, 2.0f, 3.0f},
    {2, kHalf, kFull, 3.0f, 4.5f},
    {3, kClear, kSelected, 2.0f, 3.0f},
    {6, kSelectedHalf, kSelected, 3.0f, 4.5f},
};

constexpr uint32_t kVelocityColour = 0xFFFF8000;
constexpr uint32_t kConnectionColour = 0xFFFF0000;
constexpr uint32_t kFirstLookColour = 0xFF80FF80;
constexpr uint32_t kFirstRingColour = 0x8080FF80;
// The marker's radius before its first look, and the label's height at scale 1.
constexpr float kFirstRadius = 4.0f;
constexpr float kLabelHeight = 16.0f;

const MarkerKind& KindOf(const cBody* entity)
{
    constexpr int last = int(sizeof kKinds / sizeof kKinds[0]) - 1;
    if (!entity)
        return kKinds[last];
    for (const MarkerKind& kind : kKinds)
    {
        const bool classFits = !kind.className || entity->className == kind.className ||
                               (kind.otherClassName && entity->className == kind.otherClassName);
        if (classFits && (!kind.group || entity->IsInGroup(kind.group)))
            return kind;
    }
    return kKinds[last];
}

uint32_t Apply(const Paint& paint, uint32_t colour)
{
    return paint.fromKind ? (paint.value << 24) | (colour & 0xFFFFFFu) : paint.value;
}

// A triangle of three explicit corners: the tip at (0, 1) and the base at (+-0.5, -0.5), times the radii
// of the rings. The corners run the way the ring's regular ones run, so that both face the camera.
cRadialPoly* MakeTriangle(cBody& owner, uint32_t centreColour)
{
    cRadialPoly* triangle = QNEW cRadialPoly;
    triangle->SetSegments(3);
    triangle->SetUseDirections(true);
    triangle->SetDirection(0, cVector(0.0f, 1.0f, 0.0f));
    triangle->SetDirection(1, cVector(-0.5f, -0.5f, 0.0f));
    triangle->SetDirection(2, cVector(0.5f, -0.5f, 0.0f));
    triangle->SetCentreColour(centreColour);
    triangle->SetMaterialAll(cEditorObject::kMaterial);
    owner.AddModel(triangle);
    return triangle;
}

// A turn about the vertical axis that takes +y to the horizontal direction (x, y); none for no direction.
cMatrix TurnTowards(float x, float y)
{
    cMatrix turn;
    const float length = std::sqrt(x * x + y * y);
    if (!(length > 0.0f))
        return turn;
    const cVector forward(x / length, y / length, 0.0f);
    turn.SetRow(0, cVector(forward.y, -forward.x, 0.0f));
    turn.SetRow(1, forward);
    turn.SetRow(2, cVector(0.0f, 0.0f, 1.0f));
    return turn;
}
} // namespace

cEditorObject::cEditorObject(cBody* shown) : entity(shown)
{
    className = "EDITOROBJECT";
    if (!HasClassCommands())
        AddBodyCommands();
    SetRadius(kFirstRadius);
    SetDynamic(false);

    marker = QNEW cRadialPoly;
    marker->SetSegments(6);
    marker->SetCentreColour(0);
    marker->SetRing(0, 3.0f, 0.0f, 0);
    marker->SetRing(1, 0.5f, 0.0f, kFirstRingColour);
    marker->SetRing(2, 0.5f, 0.0f, 0);
    marker->SetMaterialAll(kMaterial);
    AddModel(marker);

    directionArrow = MakeTriangle(*this, kFirstLookColour);
    directionArrow->SetRing(0, 2.0f, 0.0f, kFirstLookColour);
    directionArrow->SetRing(1, 2.0f, 0.0f, 0);
    if (entity && entity->IsInGroup("PhysicsEntities"))
    {
        velocityArrow = MakeTriangle(*this, kVelocityColour);
        velocityArrow->SetRing(0, 4.0f, 0.0f, kVelocityColour);
        velocityArrow->SetRing(1, 4.0f, 0.0f, 0);
    }

    // A text lying flat in the y-up world: its lines run bottom-up, its body is placed by the marker.
    label = QNEW cText;
    label->name = "Label";
    label->DisableFitAndSync();
    label->SetBottomUp();
    label->CreateModels();
    label->SetFont(kFont);
    // The interface's own material is drawn by the interface alone; in the world the label is drawn as
    // the marker is.
    label->GetModel()->SetMaterialAll(kMaterial);
    label->SetSize(kLabelWidth, kLabelHeight);
    label->SetText(LabelText(entity));

    SetHighlight(1);
    AddCollisionGroup("RayCasts");
}

cEditorObject::~cEditorObject()
{
    delete label;
}

void cEditorObject::Init()
{
    JoinGroup("EOs");
}

cString cEditorObject::PathOf(const cBody* entity, const cModule* world, char separator)
{
    if (!entity)
        return cString();
    cString path = entity->name;
    const char joint[2] = {separator, 0};
    for (const cModule* above = entity->GetParent(); above && above != world; above = above->GetParent())
        path = above->name + joint + path;
    return path;
}

cString cEditorObject::LabelText(const cBody* entity)
{
    return entity ? entity->name + "[" + entity->className + "]" : cString();
}

// ---- Looks ----

void cEditorObject::SetHighlight(int state)
{
    if (state == highlight)
        return;
    highlight = state;
    const MarkerKind& kind = KindOf(entity);
    const float s = kind.scale;
    if (kind.corners > 0)
        marker->SetSegments(kind.corners);
    for (const StateLook& look : kStates)
    {
        if (look.state != state)
            continue;
        marker->SetRing(0, (kind.ringWidth - 1.0f) * s, 0.0f, Apply(look.ring0, kind.colour));
        marker->SetRing(1, 0.5f * s, 0.0f, Apply(look.ring1, kind.colour));
        const uint32_t labelColour = Apply(look.ring1, kind.colour);
        label->SetStyle(cText::kAlignCentre, labelColour, look.glyphWidth * s, look.glyphHeight * s, 0.125f,
                        labelColour, 0.0f);
    }
    marker->SetRing(2, 0.5f * s, 0.0f, 0);
    label->SetSize(kLabelWidth, kLabelHeight * s);
    marker->Build();
    const uint32_t opaque = 0xFF000000u | kind.colour;
    directionArrow->SetCentreColour(opaque);
    directionArrow->SetRing(0, 2.0f * s, 0.0f, opaque);
    directionArrow->SetRing(1, 2.0f * s, 0.0f, 0);
    SetRadius(kind.ringWidth * s);
}

// ---- Following the entity ----

void cEditorObject::Update(float step, float animationStep)
{
    if (!entity)
        return;
    const cMatrix& world = entity->GetWorldMatrix();
    const cVector position = world.GetRow(3);
    SetLocalMatrix(cMatrix());
    SetPosition(position);
    PlaceLabel(position);
    // Ring and direction turn with the entity.
    cMatrix turn = world;
    turn.SetRow(3, cVector(0.0f, 0.0f, 0.0f));
    marker->LocalMatrix() = turn;
    directionArrow->LocalMatrix() = turn;
    FollowVelocity();
    FollowConnections();
    cpSphere::Update(step, animationStep);
}

// Centred on the entity, lying on the ground below the ring.
void cEditorObject::PlaceLabel(const cVector& position)
{
    label->SetLocalMatrix(cMatrix());
    label->SetPosition(cVector(position.x - kLabelWidth / 2.0f, position.y - GetRadius(), position.z));
    const cString text = LabelText(entity);
    if (text != label->GetText())
        label->SetText(text);
}

// A trail pointing away from where the entity goes, 0.1 x its speed long; no length while it stands.
void cEditorObject::FollowVelocity()
{
    if (!velocityArrow)
        return;
    const cPhysicsEntity* moving = dynamic_cast<const cPhysicsEntity*>(entity);
    const cVector velocity = moving ? moving->GetVelocity() : cVector();
    // The tip lies at the outer ring: the sum of the two ring widths.
    constexpr float tipRadius = 8.0f;
    const float stretch = 0.1f * velocity.Length() / tipRadius;
    cMatrix trail = TurnTowards(-velocity.x, -velocity.y);
    for (int row = 0; row < 3; ++row)
        trail.SetRow(row, trail.GetRow(row) * stretch);
    velocityArrow->LocalMatrix() = trail;
}

// One arrow per outgoing connection, from the marker to the connected entity: its tip at the horizontal
// distance and the height difference of the target, turned towards it.
void cEditorObject::FollowConnections()
{
    const cArray<cBody*>& connections = entity->GetConnections();
    while (connectionArrows.Count() > connections.Count())
    {
        cRadialPoly* surplus = connectionArrows[connectionArrows.Count() - 1];
        RemoveModel(surplus);
        delete surplus;
        connectionArrows.Remove(-1);
        arrowOffsets.Remove(-1);
    }
    while (connectionArrows.Count() < connections.Count())
    {
        cRadialPoly* arrow = MakeTriangle(*this, 0);
        arrow->SetRing(0, 0.9f, 0.0f, kConnectionColour);
        arrow->SetRing(1, 0.1f, 0.0f, 0);
        // Base corners one unit each side of the marker's centre.
        arrow->SetDirection(1, cVector(-1.0f, 0.0f, 0.0f));
        arrow->SetDirection(2, cVector(1.0f, 0.0f, 0.0f));
        connectionArrows.Add(arrow);
        // No offset yet: the first update points it.
        arrowOffsets.Add(cVector(NAN, NAN, NAN));
    }
    const cVector from = entity->GetWorldMatrix().GetRow(3);
    for (int index = 0; index < connections.Count(); ++index)
    {
        const cVector offset = connections[index]->GetWorldMatrix().GetRow(3) - from;
        const cVector& last = arrowOffsets[index];
        if (offset.x == last.x && offset.y == last.y && offset.z == last.z)
            continue;
        arrowOffsets[index] = offset;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        cRadialPoly* arrow = connectionArrows[index];
        arrow->SetDirection(0, cVector(0.0f, distance, offset.z));
        arrow->LocalMatrix() = TurnTowards(offset.x, offset.y);
    }
}
