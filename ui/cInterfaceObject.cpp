// cInterfaceObject: properties, hit testing, the default events, dragging, the move animation and drawing.
#include "ui/cInterfaceObject.h"

#include "graphics/cRectangle.h"
#include "graphics/cSprite.h"
#include "ui/cElementHost.h"

namespace
{
// The screen's height in interface units; its width comes from the host alone.
constexpr float kInterfaceHeight = 1200.0f;

// Gives the host's width as a float, or 0 while no element host exists, so an element built before
// then starts with width 0.
float ScreenWidth()
{
    const cElementHost* host = cElementHost::Get();
    return host ? float(host->GetWidth()) : 0.0f;
}
} // namespace

cInterfaceObject::cInterfaceObject()
{
    className = "INTERFACEOBJECT";
    name = "InterfaceObject0000";
    sortKey = kDefaultSortKey;
    DrawSolid = true;
    // A new element covers the whole screen as it stands at construction: the host's width by 1200
    // units.
    Size = {ScreenWidth(), kInterfaceHeight};
    RegisterProperties();
}

cInterfaceObject::~cInterfaceObject()
{
    // Telling the host lets it drop the element as hovered, pressed or focused, so no later event
    // reaches a deleted object.
    if (cElementHost* host = cElementHost::Get())
        host->ForgetElement(this);
}

// ---- Properties ----

void cInterfaceObject::RegisterProperties()
{
    // Both properties start at 0; the size property then takes the constructor's full-screen Size,
    // so reading it before any change gives the real size.
    positionProperty = RegisterProperty("IPosition", kPropertyIPosition, 0.0f);
    sizeProperty = RegisterProperty("Size", kPropertySize, 0.0f);
    if (positionProperty)
        positionProperty->Set(1, 0.0f);
    if (sizeProperty)
    {
        sizeProperty->Set(0, Size.x);
        sizeProperty->Set(1, Size.y);
    }
}

// Fills the property from IPosition or Size before it is read; any other property goes to the
// body.
void cInterfaceObject::UpdateProperty(cProperty& property)
{
    // The ids overlap those of the module ("Name" is 0) and the body ("Position" is 1).
    if (&property == positionProperty || &property == sizeProperty)
    {
        // The two properties are told apart by identity, because their ids collide with the
        // module's and the body's.
        const InterfacePoint& value = &property == positionProperty ? IPosition : Size;
        property.Set(0, value.x);
        property.Set(1, value.y);
        return;
    }
    cBody::UpdateProperty(property);
}

void cInterfaceObject::CommitProperty(cProperty& property)
{
    if (&property == positionProperty)
    {
        // Commits go through the setters so the element is marked Dirty and the next draw lays it
        // out again.
        SetPosition2D(property.Get(0), property.Get(1));
        return;
    }
    if (&property == sizeProperty)
    {
        SetSize(property.Get(0), property.Get(1));
        return;
    }
    cBody::CommitProperty(property);
}

// ---- Models and layout ----

void cInterfaceObject::CreateModels()
{
    // Only marks the element created; subclasses build their models first, then call this.
    Created = true;
}

void cInterfaceObject::DestroyModels()
{
    if (!Created)
        return;
    // Models are taken from the end, so the indices of those still held stay valid while each is
    // removed and deleted.
    while (GetModelCount() > 0)
    {
        cBodyModel* model = GetModel(GetModelCount() - 1);
        RemoveModel(model);
        delete model;
    }
    Created = false;
}

void cInterfaceObject::Layout()
{
    // With FitModels, each rectangle and sprite model is stretched to Size; models of any other
    // kind keep their own size.
    if (FitModels)
    {
        for (int index = 0; index < GetModelCount(); ++index)
        {
            cBodyModel* model = GetModel(index);
            if (cRectangle* rectangle = dynamic_cast<cRectangle*>(model))
                rectangle->SetSize(Size.x, Size.y);
            else if (cSprite* sprite = dynamic_cast<cSprite*>(model))
                sprite->SetSize(Size.x, Size.y);
        }
    }
    Dirty = false;
}

void cInterfaceObject::Render(const cMatrix& parentMatrix, bool queue)
{
    // Layout runs before the body is placed, so a change of Size or IPosition made this frame is
    // drawn in the same frame.
    if (Dirty)
        Layout();
    if (SyncBodyPosition)
        SetPosition(IPosition.x, IPosition.y, 0.0f);
    // A killed or suspended element draws neither itself nor its children.
    if (Killed || Suspended)
        return;
    WorldMatrix = LocalMatrix * parentMatrix;
    // Children render first, each with this element's world matrix as parent, then the element's
    // own models.
    for (cBody* child : ChildrenInKeyOrder())
        child->Render(WorldMatrix, queue);
    if (!Visible)
        return;
    for (int index = 0; index < GetModelCount(); ++index)
        GetModel(index)->Render(WorldMatrix, queue);
}

// ---- Hit testing ----

cInterfaceObject* cInterfaceObject::HitTest(float x, float y)
{
    if (!Visible || Suspended)
        return nullptr;
    // Edges count as inside: at IPosition (100, 50) and Size (200, 40), x = 300 hits and x = 300.1
    // misses.
    if (x < IPosition.x || y < IPosition.y || x > IPosition.x + Size.x || y > IPosition.y + Size.y)
        return nullptr;
    const std::vector<cBody*> order = ChildrenInKeyOrder();
    // Children are tried from the highest sort key down, so the one drawn on top wins; their test
    // point is shifted into this element's space.
    for (size_t index = order.size(); index-- > 0;)
    {
        cInterfaceObject* child = dynamic_cast<cInterfaceObject*>(order[index]);
        if (!child)
            continue;
        if (cInterfaceObject* hit = child->HitTest(x - IPosition.x, y - IPosition.y))
            return hit;
    }
    // A MouseTransparent element is never the hit itself, even when the point lies inside it.
    return MouseTransparent ? nullptr : this;
}

cInterfaceObject* cInterfaceObject::GetParentElement() const
{
    return dynamic_cast<cInterfaceObject*>(parent);
}

InterfacePoint cInterfaceObject::ToOwnCoordinates(float x, float y) const
{
    InterfacePoint own{x, y};
    // Subtracts the element's own position and every ancestor's: at (10, 20) inside a parent at
    // (100, 0), the interface point (150, 40) becomes (40, 20).
    for (const cInterfaceObject* element = this; element; element = element->GetParentElement())
    {
        own.x -= element->IPosition.x;
        own.y -= element->IPosition.y;
    }
    return own;
}

// ---- Events ----

void cInterfaceObject::SendEvent(int event, float a, float b, cInterfaceObject* other)
{
    // Without a handler the event is dropped.
    if (Handler)
        Handler->OnInterfaceEvent(this, event, Id, a, b, other);
}

void cInterfaceObject::OnMouseMove(float x, float y)
{
    SendEvent(kEventMouseMove, x, y);
}

void cInterfaceObject::OnMouseEnter()
{
    SendEvent(kEventMouseEnter);
}

void cInterfaceObject::OnMouseLeave()
{
    SendEvent(kEventMouseLeave);
}

void cInterfaceObject::OnMouseDown(int button)
{
    SendEvent(kEventMouseDown, float(button));
}

void cInterfaceObject::OnMouseUp(int button)
{
    SendEvent(kEventMouseUp, float(button));
}

void cInterfaceObject::OnClick(int button)
{
    SendEvent(kEventClick, float(button));
}

void cInterfaceObject::OnDoubleClick()
{
    SendEvent(kEventDoubleClick);
}

void cInterfaceObject::OnDrag(float dx, float dy)
{
    // The right and bottom clamps come after the left and top ones: with bounds 1600 wide, Size.x
    // 400, IPosition.x 1300 and dx 50, x becomes 1350, then 1600 - 400 = 1200.
    if (Draggable)
    {
        const InterfacePoint bounds = ParentSize();
        float x = IPosition.x + dx;
        float y = IPosition.y + dy;
        if (x < 0.0f)
            x = 0.0f;
        if (x + Size.x > bounds.x)
            x = bounds.x - Size.x;
        if (y < 0.0f)
            y = 0.0f;
        if (y + Size.y > bounds.y)
            y = bounds.y - Size.y;
        SetPosition2D(x, y);
    }
    // The drag is forwarded with the raw delta whether or not the element moved.
    SendEvent(kEventDrag, dx, dy);
}

void cInterfaceObject::OnDragOver(cInterfaceObject* dragged)
{
    SendEvent(kEventDragOver, 0.0f, 0.0f, dragged);
}

void cInterfaceObject::OnDrop(cInterfaceObject* dropped)
{
    SendEvent(kEventDrop, 0.0f, 0.0f, dropped);
}

void cInterfaceObject::OnWheel(int16_t delta)
{
    SendEvent(kEventWheel, float(delta));
}

void cInterfaceObject::OnKeyDown(int scanCode)
{
    SendEvent(kEventKeyDown, float(scanCode));
}

void cInterfaceObject::OnKeyUp(int scanCode)
{
    SendEvent(kEventKeyUp, float(scanCode));
}

void cInterfaceObject::OnChar(int character)
{
    SendEvent(kEventCharacter, float(character));
}

InterfacePoint cInterfaceObject::ParentSize() const
{
    if (const cInterfaceObject* parentElement = GetParentElement())
        return parentElement->Size;
    // A top-level element is bounded by the whole screen.
    return {ScreenWidth(), kInterfaceHeight};
}

// ---- The move animation ----

void cInterfaceObject::MoveTo(bool hideAtEnd, float x, float y, float duration, float delay)
{
    // Without hideAtEnd the element is shown as the move starts, not when it ends.
    if (!hideAtEnd)
        Suspended = false;
    move.start = IPosition;
    move.target = {x, y};
    move.elapsed = 0.0f;
    move.duration = duration;
    // A negative delay counts as none.
    move.delay = delay > 0.0f ? delay : 0.0f;
    move.hideAtEnd = hideAtEnd;
    move.mode = kMoveEaseOut;
    // With no duration and no delay the element lands at once; a delay with no duration lands it
    // on the first step past the delay.
    if (duration <= 0.0f && move.delay == 0.0f)
        EndMove();
}

void cInterfaceObject::Update(float step, float animationStep)
{
    if (move.mode != kMoveNone)
        StepMove(step);
    cBody::Update(step, animationStep);
}

void cInterfaceObject::StepMove(float step)
{
    if (move.delay > 0.0f)
    {
        move.delay -= step;
        if (move.delay > 0.0f)
            return;
        // What the delay did not use of this step moves the element already.
        step = -move.delay;
        move.delay = 0.0f;
    }
    move.elapsed += step;
    // Passing the duration snaps to the exact target rather than the eased value.
    if (move.elapsed > move.duration || move.duration <= 0.0f)
    {
        EndMove();
        return;
    }
    const float g = 1.0f - move.elapsed / move.duration;
    // The share left at the start is (1 - t) squared: at half the duration the element has covered
    // three quarters, x 75 on a move from 0 to 100.
    const float fromStart = g * g;
    IPosition.x = fromStart * move.start.x + (1.0f - fromStart) * move.target.x;
    IPosition.y = fromStart * move.start.y + (1.0f - fromStart) * move.target.y;
    Dirty = true;
}

void cInterfaceObject::EndMove()
{
    IPosition = move.target;
    Suspended = move.hideAtEnd;
    Dirty = true;
    // Resetting the animation sets the mode to none, so IsMoving turns false and Update stops
    // stepping.
    move = MoveAnimation();
}

// ---- Setters ----

void cInterfaceObject::SetPosition2D(float x, float y)
{
    IPosition = {x, y};
    Dirty = true;
}

void cInterfaceObject::SetSize(float width, float height)
{
    Size = {width, height};
    Dirty = true;
}

void cInterfaceObject::SetImageGrow(float width, float height)
{
    ImageGrow = {width, height};
    Dirty = true;
}

void cInterfaceObject::SetEnabled(bool enabled)
{
    // Setting the same value again leaves the element clean.
    if (Enabled == enabled)
        return;
    Enabled = enabled;
    Dirty = true;
}

void cInterfaceObject::SetFocused(bool focused)
{
    cElementHost* host = cElementHost::Get();
    // Taking focus sets the flag and tells the host; giving it up clears the host's focus only
    // when this element holds it.
    if (focused)
    {
        Focused = true;
        if (host)
            host->SetFocus(this);
        return;
    }
    Focused = false;
    if (host && host->GetFocused() == this)
        host->SetFocus(nullptr);
}

void cInterfaceObject::DisableFitAndSync()
{
    FitModels = false;
    SyncBodyPosition = false;
}

void cInterfaceObject::SetTooltipTitleColors(uint32_t top, uint32_t bottom)
{
    TooltipTitleColors[0] = top;
    TooltipTitleColors[1] = bottom;
}

void cInterfaceObject::SetTooltipBodyColors(uint32_t top, uint32_t bottom)
{
    TooltipBodyColors[0] = top;
    TooltipBodyColors[1] = bottom;
}
