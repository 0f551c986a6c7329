// cInterfaceObject: a screen element: a body with a rectangle in interface space, flags and a handler.
#pragma once

#include "scene/cBody.h"
#include "ui/cEventHandler.h"

#include <cstdint>

// A point or a size in interface units.
struct InterfacePoint
{
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const InterfacePoint&) const = default;
};

// Every element of the interface is one of these: widgets, texts, the in-game interface, the menus.
//
// - Space: x to the right, y downward, the screen 1200 units high and W wide (W follows the window's
//   aspect). IPosition is the top-left corner relative to the parent element; top-level elements are
//   relative to the screen. The body position follows IPosition before every draw, so a child is
//   drawn at the sum of its ancestors' positions.
// - Hits: an element that is not Visible, or Suspended, hides itself and its children from the
//   cursor; a MouseTransparent one (the default) is never hit itself, though its children can be.
//   Edges belong to the element.
// - Order: children are drawn by ascending sort key (equal keys in name order, the order of the children
//   list) and hit-tested from the other end, so a child of a higher key lies on top of its siblings.
// - Events: the interface calls the On... operations; each forwards its event, with the element's Id,
//   to the Handler (none: dropped). Widgets override them to react first.
// - Looks: CreateModels once after construction; any change of geometry marks the element Dirty and
//   the next draw runs Layout.
// - Lifetime: the parent element (or whoever added it to the interface) owns it. Deleting an element
//   removes it from the interface, which forgets it as hovered, pressed or focused.
class cInterfaceObject : public cBody
{
public:
    static constexpr int kDefaultSortKey = 1000;
    // The material of every model of the interface's own elements.
    static constexpr const char* kInterfaceMaterial = "SYSTEM/blendedgui";
    // The ids of "IPosition" and "Size".
    enum eInterfaceProperty
    {
        kPropertyIPosition = 0,
        kPropertySize = 1,
    };
    enum eMoveMode
    {
        kMoveNone = 0,
        // Fast at the start, slowing into the target.
        kMoveEaseOut = 1,
    };

    cInterfaceObject();
    ~cInterfaceObject() override;

    // Interface objects answer no commands of their own.
    void OnCommand(cCommand& call) override {}
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // Runs the move animation, then the body's update.
    void Update(float step, float animationStep) override;
    // Lays out a dirty element and places the body at IPosition before the body draws.
    void Render(const cMatrix& parentMatrix, bool queue) override;

    // Widgets with script commands register them here.
    virtual void RegisterCommands() {}
    // "IPosition" and "Size"; the constructor calls it.
    virtual void RegisterProperties();
    // Builds the element's models; subclasses build theirs first, then call this.
    virtual void CreateModels();
    virtual void DestroyModels();
    // Rebuilds the geometry from Size; subclasses rebuild theirs first, then call this.
    virtual void Layout();

    // What happens to the element; each forwards its event to the handler.
    virtual void OnMouseMove(float x, float y);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseDown(int button);
    virtual void OnMouseUp(int button);
    virtual void OnClick(int button);
    virtual void OnDoubleClick();
    // Moves a Draggable element by (dx, dy) within its parent, then forwards the drag.
    virtual void OnDrag(float dx, float dy);
    virtual void OnDragOver(cInterfaceObject* dragged);
    virtual void OnDrop(cInterfaceObject* dropped);
    virtual void OnWheel(int16_t delta);
    virtual void OnKeyDown(int scanCode);
    virtual void OnKeyUp(int scanCode);
    virtual void OnChar(int character);

    // The element under (x, y), given relative to the parent element: a child, this one, or none.
    cInterfaceObject* HitTest(float x, float y);
    // Starts a move from the current position to (x, y) over duration seconds after delay seconds; at
    // the end the element is suspended when hideAtEnd is set. Without hideAtEnd the element shows at
    // once. A duration of 0 or less places it at once.
    void MoveTo(bool hideAtEnd, float x, float y, float duration, float delay);
    bool IsMoving() const { return move.mode != kMoveNone; }

    // The element's parent element, or null for a top-level one.
    cInterfaceObject* GetParentElement() const;
    // (x, y) in the interface converted into this element's own coordinates.
    InterfacePoint ToOwnCoordinates(float x, float y) const;

    void SetPosition2D(float x, float y);
    void SetSize(float width, float height);
    const InterfacePoint& GetPosition2D() const { return IPosition; }
    const InterfacePoint& GetSize() const { return Size; }
    void SetImageGrow(float width, float height);
    const InterfacePoint& GetImageGrow() const { return ImageGrow; }
    // Marks the element dirty only when the value changes.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return Enabled; }
    // Takes the interface's focus (true), or gives it up if this element holds it (false).
    void SetFocused(bool focused);
    bool IsFocused() const { return Focused; }
    // Used by the interface alone, which keeps at most one element focused.
    void SetFocusFlag(bool focused) { Focused = focused; }
    void SetFocusable(bool focusable) { Focusable = focusable; }
    bool IsFocusable() const { return Focusable; }
    void SetMouseTransparent(bool transparent) { MouseTransparent = transparent; }
    bool IsMouseTransparent() const { return MouseTransparent; }
    void SetDraggable(bool draggable) { Draggable = draggable; }
    bool IsDraggable() const { return Draggable; }
    void SetFitModels(bool fit) { FitModels = fit; }
    bool IsCreated() const { return Created; }
    void SetHandler(cEventHandler* handler) { Handler = handler; }
    cEventHandler* GetHandler() const { return Handler; }
    void SetId(int32_t id) { Id = id; }
    int32_t GetId() const { return Id; }
    void MarkDirty() { Dirty = true; }
    bool IsDirty() const { return Dirty; }
    void SetKind(const cString& kind) { Kind = kind; }
    const cString& GetKind() const { return Kind; }
    // Stops IPosition from reaching models and body: for elements that place their models themselves.
    void DisableFitAndSync();
    // Text lines run upward.
    void SetBottomUp() { TopDown = false; }
    bool IsTopDown() const { return TopDown; }

    // Tooltip texts, already resolved to what is shown, with top and bottom colours (ARGB).
    void SetTooltipTitle(const cString& title) { TooltipTitle = title; }
    void SetTooltipBody(const cString& body) { TooltipBody = body; }
    void SetTooltipTitleColors(uint32_t top, uint32_t bottom);
    void SetTooltipBodyColors(uint32_t top, uint32_t bottom);
    const cString& GetTooltipTitle() const { return TooltipTitle; }
    const cString& GetTooltipBody() const { return TooltipBody; }
    uint32_t GetTooltipTitleColor(int index) const { return TooltipTitleColors[index & 1]; }
    uint32_t GetTooltipBodyColor(int index) const { return TooltipBodyColors[index & 1]; }

protected:
    // Forwards an event to the handler, if there is one.
    void SendEvent(int event, float a = 0.0f, float b = 0.0f, cInterfaceObject* other = nullptr);
    // The size the element's position is bounded by: the parent element's, or the screen's.
    InterfacePoint ParentSize() const;

    struct MoveAnimation
    {
        InterfacePoint start;
        InterfacePoint target;
        int mode = kMoveNone;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        bool hideAtEnd = false;
    };

    bool Enabled = true;
    InterfacePoint IPosition;
    InterfacePoint Size;
    InterfacePoint ImageGrow;
    MoveAnimation move;
    bool FitModels = false;
    bool Focusable = false;
    bool Focused = false;
    bool MouseTransparent = true;
    bool Draggable = false;
    bool Created = false;
    int32_t Id = -1;
    bool Dirty = false;
    cEventHandler* Handler = nullptr;
    bool TopDown = true;
    bool SyncBodyPosition = true;
    cString Kind = "None";
    cString TooltipTitle;
    uint32_t TooltipTitleColors[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    cString TooltipBody;
    uint32_t TooltipBodyColors[2] = {0xFFFFFFFF, 0xFFFFFFFF};

private:
    void StepMove(float step);
    void EndMove();

    // The two properties, told apart from the body's own (whose ids overlap) by identity.
    cProperty* positionProperty = nullptr;
    cProperty* sizeProperty = nullptr;
};
