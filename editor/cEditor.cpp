// cEditor: the commands, the refresh of markers and grids, the update, the mouse and keys, the reports.
#include "editor/cEditor.h"

#include "base/NumberFormat.h"
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "editor/EditorGestures.h"
#include "editor/cEditorObject.h"
#include "editor/ceGrid.h"
#include "engine/cQorn.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceCamera.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceMouseRayCast.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cEditorLink.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "platform/ipc/EditorLinkFormat.h"
#include "platform/video/cRenderDevice.h"
#include "platform/video/cRenderTexture.h"
#include "script/cCommand.h"
#include "ui/cText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace
{
struct CommandTemplate
{
    cEditor::eEditorCommand id;
    const char* text;
};

// "sep" is the short word of "SetEntityProperty"; "SendTree", "CreateAt" and "DeleteSelected" are the
// editor's own, after those the editor program was first given.
const CommandTemplate kCommands[] = {
    {cEditor::kCommandGetScreen, "GetScreen"},
    {cEditor::kCommandEditMode, "EditMode 1"},
    {cEditor::kCommandFunctionMode, "FunctionMode 0"},
    {cEditor::kCommandSetEntityProperty, "SetEntityProperty 0"},
    {cEditor::kCommandSetEntityProperty, "sep 0"},
    {cEditor::kCommandSendSelectInfo, "SendSelectInfo"},
    {cEditor::kCommandSelectEntity, "SelectEntity null"},
    {cEditor::kCommandSetCreateParams, "SetCreateParams WAYPOINT Unnamed"},
    {cEditor::kCommandDisconnectSelected, "DisconnectSelected"},
    {cEditor::kCommandSendTree, "SendTree"},
    {cEditor::kCommandCreateAt, "CreateAt 0 0 0"},
    {cEditor::kCommandDeleteSelected, "DeleteSelected"},
};

// The tools by value.
const char* const kFunctionModes[] = {"fm_none",   "fm_select", "fm_camera", "fm_move",
                                      "fm_rotate", "fm_create", "fm_connect"};

struct ViewSwitch
{
    const char* name;
    float value;
};

// The view switches by id.
const ViewSwitch kViewSwitches[cEditor::kViewSwitchCount] = {
    {"View_Entities", 1.0f},   {"View_EntityNames", 1.0f}, {"View_Physics", 0.0f},
    {"View_Models", 1.0f},     {"View_Helpers", 1.0f},     {"View_HelperObjects", 0.0f},
    {"View_Wireframe", 0.0f},  {"View_Textures", 1.0f},    {"View_Materials", 1.0f},
    {"View_Particles", 1.0f},  {"View_Lighting", 1.0f},    {"View_PostProcessing", 1.0f},
    {"View_SubObjects", 0.0f}, {"View_Nulls", 1.0f},       {"View_Connections", 1.0f},
    {"EnableKeys", 1.0f},
};

// Classes a designer does not create: the world makes them, or the editor does.
const char* const kUncreatableClasses[] = {"PARTICLEHOLDER", "MOUSERAYCAST", "GRID", "CAMERA"};

// Entities without markers besides the pick ray.
bool IsUnmarkedClass(const cString& entityClass)
{
    return entityClass == "PARTICLEHOLDER" || entityClass == "CAMERA";
}

const char* const kLineEnd = "\r\n";

void CollectChildren(cModule& root, std::vector<cModule*>& found)
{
    for (int i = 0; i < root.children.Count(); ++i)
        found.push_back(root.children.At(i));
}

// Every module below the root, each before its children, in child order.
void CollectBelow(cModule& root, std::vector<cModule*>& found)
{
    for (int i = 0; i < root.children.Count(); ++i)
    {
        cModule* child = root.children.At(i);
        found.push_back(child);
        CollectBelow(*child, found);
    }
}
} // namespace

cEditor::cEditor()
{
    link = cQorn::Get();
    overlayLayer = QNEW cLayer;
    overlayLayer->SetName("EditorLayer");
    overlayLayer->sortKey = kOverlaySortKey;
    overlayLayer->SetVisible(false);
    if (cRenderer* renderer = cRenderer::Get())
        renderer->AddLayer(overlayLayer);
    if (!HasClassCommands())
        RegisterCommands();
    RegisterViewSwitches();
}

cEditor::~cEditor()
{
    cGameInterface* display = world ? world->GetGameInterface() : nullptr;
    if (display && display->GetHandler() == this)
        display->SetHandler(world);
    Reset();
    if (cRenderer* renderer = cRenderer::Get())
        renderer->RemoveLayer(overlayLayer);
    delete overlayLayer;
}

void cEditor::RegisterCommands()
{
    for (const CommandTemplate& command : kCommands)
        AddCommand(command.id, command.text);
    for (int mode = kModeNone; mode <= kModeConnect; ++mode)
        AddConstant(mode, kFunctionModes[mode]);
}

void cEditor::RegisterViewSwitches()
{
    for (int id = 0; id < kViewSwitchCount; ++id)
        viewSwitches[id] = RegisterProperty(kViewSwitches[id].name, id, kViewSwitches[id].value);
}

float cEditor::GetViewSwitch(int id) const
{
    return id >= 0 && id < kViewSwitchCount && viewSwitches[id] ? viewSwitches[id]->Get(0) : 0.0f;
}

// ---- Properties and commands ----

void cEditor::UpdateProperty(cProperty& property)
{
    // The editor's own "Name" shares id 0 with "View_Entities": it is neither refreshed nor applied.
    if (property.id >= 0 && property.id < kViewSwitchCount)
        return;
    cEditorMode::UpdateProperty(property);
}

void cEditor::CommitProperty(cProperty& property)
{
    if (property.id < 0 || property.id >= kViewSwitchCount)
    {
        cEditorMode::CommitProperty(property);
        return;
    }
    if (&property == viewSwitches[kViewWireframe])
    {
        if (cRenderer* renderer = cRenderer::Get())
            renderer->SetWireframe(property.Get(0) == 1.0f);
        return;
    }
    if (&property == viewSwitches[kViewSubObjects])
        Refresh();
}

void cEditor::OnCommand(cCommand& call)
{
    RefreshIfChanged();
    switch (call.id)
    {
    case kCommandGetScreen:
        SendScreen();
        return;
    case kCommandEditMode:
        editMode = call.Argument(0).IntegerValue();
        Refresh();
        return;
    case kCommandFunctionMode:
        functionMode = call.Argument(0).IntegerValue();
        if (functionMode == kModeCreate && world)
            SendEntityTypes();
        Refresh();
        return;
    case kCommandSetEntityProperty:
        SetEntityProperty(call);
        return;
    case kCommandSendSelectInfo:
        SendEntityProperties();
        return;
    case kCommandSelectEntity:
        SelectEntity(call.Argument(0).text);
        return;
    case kCommandSetCreateParams:
        SetCreateParams(call.Argument(0).text, call.Argument(1).text);
        return;
    case kCommandDisconnectSelected:
        DisconnectSelected();
        return;
    case kCommandSendTree:
        SendTree();
        return;
    case kCommandCreateAt:
        CreateAt(cVector(call.Argument(0).value, call.Argument(1).value, call.Argument(2).value));
        return;
    case kCommandDeleteSelected:
        DeleteSelected();
        return;
    default:
        cEditorMode::OnCommand(call);
    }
}

void cEditor::SetCreateParams(const cString& entityClass, const cString& entityName)
{
    createClass = entityClass;
    createName = entityName;
}

// ---- The world ----

void cEditor::SetWorld(cGameWorld* edited)
{
    world = edited;
    if (world && !world->FindEntityClass("GRID"))
        world->RegisterEntityClass("GRID", QNEW ceGrid);
    Refresh();
}

void cEditor::Reset()
{
    while (objects.Count() > 0)
        RemoveEditorObject(objects[objects.Count() - 1]);
    // Forgotten first: the world tells the editor of every entity it despawns.
    cBody* const helpers[] = {supportGrid, mainGrid, selectRay};
    supportGrid = mainGrid = nullptr;
    selectRay = nullptr;
    for (cBody* helper : helpers)
    {
        if (helper && world)
            world->Despawn(helper);
    }
}

void cEditor::OnEntityRemoved(cBody* entity)
{
    if (!entity)
        return;
    if (entity == mainGrid)
        mainGrid = nullptr;
    if (entity == supportGrid)
        supportGrid = nullptr;
    if (entity == selectRay)
        selectRay = nullptr;
    if (objects.Count() == 0)
        return;
    // The entity and everything below it go; their markers are found by pointer.
    std::vector<cModule*> leaving(1, entity);
    CollectBelow(*entity, leaving);
    const std::unordered_set<const cModule*> gone(leaving.begin(), leaving.end());
    for (int index = objects.Count() - 1; index >= 0; --index)
    {
        if (gone.count(objects[index]->GetEntity()))
        {
            RemoveEditorObject(objects[index]);
            markersLeft = true;
        }
    }
}

void cEditor::Refresh()
{
    treeDirty = markersLeft;
    markersLeft = false;
    if (!world || !IsEditing())
    {
        ShowGrids(false);
        Reset();
        // Buttons and keys let go outside edit mode are never heard of: nothing may stay held.
        ForgetPress();
        shiftHeld = false;
        treeDirty = true;
    }
    else if (world->HasEntityClasses())
    {
        SpawnHelpers();
        ShowGrids(true);
        RemoveStaleMarkers();
        AddMarkers();
    }
    // The editor's own spawns and despawns above need no second refresh.
    if (world)
        seenChanges = world->GetEntityChangeCount();
    if (treeDirty)
        SendTree();
}

// Entities spawned since the last refresh get their markers before a command or an event needs them.
void cEditor::RefreshIfChanged()
{
    if (world && IsEditing() && world->GetEntityChangeCount() != seenChanges)
        Refresh();
}

void cEditor::SpawnHelpers()
{
    if (!mainGrid)
    {
        mainGrid = static_cast<ceGrid*>(world->SpawnEntity("MainGrid", "GRID"));
        treeDirty = true;
    }
    if (!supportGrid)
    {
        supportGrid = static_cast<ceGrid*>(world->SpawnEntity("SupportGrid", "GRID"));
        if (supportGrid)
        {
            supportGrid->SetProperty("Spacing", 0, 1.0f);
            supportGrid->SetProperty("Size", 0, 50.0f);
            supportGrid->SetStringProperty("Color", "FF202050");
            supportGrid->SetStringProperty("ColorHighlight", "FF404060");
        }
        treeDirty = true;
    }
    if (!selectRay)
    {
        selectRay = static_cast<ceMouseRayCast*>(world->SpawnEntity("SelectRayCast", "MOUSERAYCAST"));
        if (selectRay)
        {
            // It looks through the world's camera, picks markers alone and meets the grids too.
            selectRay->SetLayer(world->GetLayer());
            selectRay->AddCollisionGroup("EOs");
            selectRay->AddCollisionGroup("Helpers");
            selectRay->AddPickGroup("EOs");
        }
        treeDirty = true;
    }
}

void cEditor::ShowGrids(bool show)
{
    for (ceGrid* grid : {mainGrid, supportGrid})
    {
        if (grid)
            grid->SetVisible(show);
    }
}

// A marker stays while its entity is shown: a child of the world, or with "View_SubObjects" anything
// below it. Entities are compared by address; a marker's entity is never read here.
void cEditor::RemoveStaleMarkers()
{
    std::vector<cModule*> shown;
    if (IsShown(kViewSubObjects))
        CollectBelow(*world, shown);
    else
        CollectChildren(*world, shown);
    const std::unordered_set<const cModule*> present(shown.begin(), shown.end());
    for (int index = objects.Count() - 1; index >= 0; --index)
    {
        if (!present.count(objects[index]->GetEntity()))
        {
            RemoveEditorObject(objects[index]);
            treeDirty = true;
        }
    }
}

void cEditor::AddMarkers()
{
    std::vector<cModule*> shown;
    if (IsShown(kViewSubObjects))
        CollectBelow(*world, shown);
    else
        CollectChildren(*world, shown);
    std::unordered_set<const cBody*> marked;
    for (const cEditorObject* marker : objects)
        marked.insert(marker->GetEntity());
    for (cModule* module : shown)
    {
        cBody* entity = dynamic_cast<cBody*>(module);
        if (entity && !marked.count(entity))
            AddEditorObject(entity);
    }
}

cEditorObject* cEditor::FindObject(const cBody* entity) const
{
    for (cEditorObject* marker : objects)
    {
        if (marker->GetEntity() == entity)
            return marker;
    }
    return nullptr;
}

cEditorObject* cEditor::AddEditorObject(cBody* entity)
{
    if (!entity || !world || entity == static_cast<cBody*>(selectRay) || IsUnmarkedClass(entity->className) ||
        FindObject(entity))
        return nullptr;
    cEditorObject* marker = QNEW cEditorObject(entity);
    marker->name = "EO_" + cEditorObject::PathOf(entity, world, '|');
    marker->Init();
    if (cLayer* layer = world->GetLayer())
    {
        layer->AddBody(marker);
        layer->AddBody(marker->GetLabel());
    }
    objects.Add(marker);
    world->GetPhysicsSet().AddEntity(marker);
    treeDirty = true;
    return marker;
}

void cEditor::RemoveEditorObject(cEditorObject* marker)
{
    const int index = objects.Find(marker);
    if (!marker || index < 0)
        return;
    if (world && world->HasEntityClasses())
    {
        if (cLayer* layer = world->GetLayer())
        {
            layer->RemoveBody(marker);
            layer->RemoveBody(marker->GetLabel());
        }
        world->GetPhysicsSet().RemoveEntity(marker);
    }
    objects.Remove(index);
    selection.Remove(marker);
    if (primary == marker)
        primary = nullptr;
    if (pressedObject == marker)
        pressedObject = nullptr;
    if (selectRay && selectRay->GetPicked() == marker)
        selectRay->ForgetPicked();
    delete marker;
}

// ---- The frame ----

void cEditor::Update(float seconds)
{
    if (world)
    {
        world->SetEditing(IsEditing());
        if (cGameInterface* display = world->GetGameInterface())
            display->SetHandler(IsEditing() ? static_cast<cEventHandler*>(this) : world);
    }
    if (world && world->GetEntityChangeCount() != seenChanges)
        Refresh();
    overlayLayer->SetVisible(true);
    if (selectRay && world)
    {
        const cVector mouse = world->GetMouse();
        selectRay->SetMouse(mouse.x, mouse.y, world->GetVirtualWidth());
    }
    for (cEditorObject* marker : objects)
        UpdateMarker(*marker, seconds);
    if (!world || !world->HasEntityClasses())
        return;
    if (IsEditing() && functionMode >= kModeCamera && functionMode <= kModeConnect)
        FlyCamera(seconds);
    if (IsEditing() && functionMode >= kModeMove && functionMode <= kModeConnect)
        Manipulate();
    // Nothing is drawn in the overlay; it looks through the world's camera all the same.
    if (cLayer* worldLayer = world->GetLayer())
    {
        overlayLayer->View() = worldLayer->View();
        overlayLayer->Projection() = worldLayer->Projection();
    }
}

bool cEditor::IsHiddenKind(const cBody& entity) const
{
    if (entity.IsInGroup("Helpers"))
        return !IsShown(kViewHelperObjects);
    return entity.IsInGroup("Nulls") && !IsShown(kViewNulls);
}

void cEditor::UpdateMarker(cEditorObject& marker, float seconds)
{
    cText* label = marker.GetLabel();
    bool markerShown = IsShown(kViewEntities);
    bool labelShown = markerShown && IsShown(kViewEntityNames);
    if (markerShown && marker.GetEntity() && IsHiddenKind(*marker.GetEntity()))
        markerShown = labelShown = false;
    marker.SetVisible(markerShown);
    label->SetVisible(labelShown);
    // A hidden marker cannot be picked.
    marker.SetCollidable(markerShown);
    const cMatrix identity;
    marker.Update(seconds, seconds);
    marker.Render(identity, true);
    if (selectRay)
    {
        const bool selected = &marker == primary || selection.Contains(&marker);
        const bool picked = selectRay->GetPicked() == &marker;
        marker.SetHighlight(selected ? (picked ? 6 : 3) : (picked ? 2 : 1));
    }
    label->Update(seconds, seconds);
    label->Render(identity, true);
}

// ---- Selection and properties ----

void cEditor::SelectEntity(const cString& path)
{
    const cString wanted = "EO_" + path;
    cEditorObject* found = nullptr;
    for (cEditorObject* marker : objects)
    {
        if (marker->name == wanted)
        {
            found = marker;
            break;
        }
    }
    ClearSelection();
    primary = found;
    if (found)
        selection.Insert(found);
    SendEntityProperties();
}

void cEditor::ToggleSelected(cEditorObject* marker)
{
    if (!marker || objects.Find(marker) < 0)
        return;
    if (selection.Contains(marker))
    {
        primary = nullptr;
        selection.Remove(marker);
        if (selection.Count() > 0)
            primary = selection.At(selection.Count() - 1);
        return;
    }
    selection.Insert(marker);
    primary = marker;
}

void cEditor::ClearSelection()
{
    selection.Clear();
    primary = nullptr;
}

void cEditor::Assign(cModule& target, const cCommand& call)
{
    const cString& propertyName = call.Argument(0).text;
    if (!target.HasProperty(propertyName))
        return;
    if (target.HasStringProperty(propertyName))
    {
        target.SetStringProperty(propertyName, call.Argument(1).text);
        return;
    }
    for (int index = 1; index < call.ArgumentCount(); ++index)
        target.SetProperty(propertyName, index - 1, call.Argument(index).value);
}

// The primary's entity (without one, the world) takes the value, then every other selected entity. A
// name gives the markers the entities' new paths; several entities given one name end with unique
// names through the world's list of children.
void cEditor::SetEntityProperty(const cCommand& call)
{
    if (!world)
        return;
    const bool naming = call.Argument(0).text == "Name";
    cBody* target = primary ? primary->GetEntity() : nullptr;
    if (!target)
    {
        // Paths and code find the world by its name: it keeps it.
        if (!naming)
            Assign(*world, call);
        return;
    }
    // An empty name would make the entity unreachable by path.
    if (naming && call.Argument(1).text.IsEmpty())
        return;
    Assign(*target, call);
    cArray<cEditorObject*> others;
    for (int index = 0; index < selection.Count(); ++index)
    {
        cEditorObject* marker = selection.At(index);
        if (marker->GetEntity() && marker->GetEntity() != target)
            others.Add(marker);
    }
    for (cEditorObject* marker : others)
        Assign(*marker->GetEntity(), call);
    if (!naming)
        return;
    // Markers of the renamed entities and of what lies below them follow their paths.
    for (cEditorObject* marker : objects)
        RenameMarker(*marker);
    SendEntityProperties();
}

void cEditor::RenameMarker(cEditorObject& marker)
{
    const cString wanted = "EO_" + cEditorObject::PathOf(marker.GetEntity(), world, '|');
    if (marker.name == wanted)
        return;
    // The selection is sorted by name: the marker leaves it under its old name and comes back.
    const bool selected = selection.Contains(&marker);
    if (selected)
        selection.Remove(&marker);
    marker.SetName(wanted);
    if (selected)
        selection.Insert(&marker);
}

void cEditor::DisconnectSelected()
{
    for (int index = 0; index < selection.Count(); ++index)
    {
        cBody* entity = selection.At(index)->GetEntity();
        if (!entity)
            continue;
        const cArray<cBody*> outgoing = entity->GetConnections();
        for (int connection = outgoing.Count() - 1; connection >= 0; --connection)
            cBody::Disconnect(entity, outgoing[connection]);
    }
}

// ---- Creating and deleting ----

cBody* cEditor::CreateAt(const cVector& point)
{
    if (!world || !world->HasEntityClasses())
        return nullptr;
    cBody* entity = world->SpawnEntity(createName, createClass);
    if (!entity)
        return nullptr;
    entity->SetPosition(point);
    cEditorObject* marker = AddEditorObject(entity);
    pressedObject = marker;
    if (!shiftHeld)
        selection.Clear();
    else if (marker && !selection.Contains(marker))
        selection.Insert(marker);
    primary = marker;
    // The new entity's world matrix is current before its marker or a report reads it.
    entity->Render(world->GetWorldMatrix(), false);
    SendTree();
    SendEntityProperties();
    MoveSupportGridTo(primary);
    return entity;
}

// The world makes its cameras, players and effect lights once, at set-up; helpers are the editor's or
// the world's own; a part below an entity goes only with its entity.
bool cEditor::IsDeletable(const cBody& entity) const
{
    return entity.GetParent() == world && !entity.IsInGroup("Helpers") && entity.className != "CAMERA" &&
           entity.className != "PLAYER" && &entity != world->GetExplosionLight() &&
           &entity != world->GetProjectileLight();
}

void cEditor::DeleteSelected()
{
    if (!world)
        return;
    std::vector<cEditorObject*> chosen;
    for (int index = 0; index < selection.Count(); ++index)
        chosen.push_back(selection.At(index));
    for (cEditorObject* marker : chosen)
    {
        // An earlier despawn may have taken this marker with its entity (a part of it).
        if (objects.Find(marker) < 0 || !marker->GetEntity() || !IsDeletable(*marker->GetEntity()))
            continue;
        cBody* entity = marker->GetEntity();
        RemoveEditorObject(marker);
        world->Despawn(entity);
    }
    selection.Clear();
    primary = nullptr;
    // The despawns are the editor's own: they need no refresh of their own.
    seenChanges = world->GetEntityChangeCount();
    markersLeft = false;
    SendTree();
}

// ---- Input ----

void cEditor::OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                               cInterfaceObject* other)
{
    (void)element;
    (void)other;
    if (!world || id != 0)
        return;
    RefreshIfChanged();
    switch (event)
    {
    case kEventMouseMove:
        world->SetMouse(a, b);
        return;
    case kEventMouseDown:
        OnButtonDown(int(a));
        return;
    case kEventMouseUp:
        OnButtonUp(int(a));
        return;
    case kEventWheel:
        OnWheel(a);
        return;
    case kEventKeyDown:
        OnKeyDown(int(a));
        return;
    case kEventKeyUp:
        if (int(a) == kScanLeftShift || int(a) == kScanRightShift)
            shiftHeld = false;
        return;
    default:
        return;
    }
}

void cEditor::ForgetPress()
{
    for (bool& held : buttonHeld)
        held = false;
    pressedObject = nullptr;
    dragging = false;
    createdOnPress = false;
}

bool cEditor::PointOnSupportGrid(cVector& point)
{
    cLayer* layer = world ? world->GetLayer() : nullptr;
    if (!selectRay || !supportGrid || !layer)
        return false;
    const cVector mouse = world->GetMouse();
    selectRay->SetMouse(mouse.x, mouse.y, world->GetVirtualWidth());
    selectRay->AimThrough(layer->View().Inverse());
    // The grid may have been moved since the world last drew it.
    supportGrid->Render(world->GetWorldMatrix(), false);
    Contact contact;
    supportGrid->TestContact(contact, selectRay, false);
    if (!contact.Hit)
        return false;
    point = contact.Point;
    return true;
}

// The ray's own pick runs in the world's update, a tick behind the events: a press right after a move
// must find what lies under the mouse now, so the editor asks the markers itself.
cEditorObject* cEditor::PickMarker()
{
    cLayer* layer = world ? world->GetLayer() : nullptr;
    if (!selectRay || !layer)
        return nullptr;
    const cVector mouse = world->GetMouse();
    selectRay->SetMouse(mouse.x, mouse.y, world->GetVirtualWidth());
    selectRay->AimThrough(layer->View().Inverse());
    const cVector start = selectRay->GetPhysicsPosition();
    cEditorObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (cEditorObject* marker : objects)
    {
        if (!marker->IsVisible() || !marker->IsCollidable())
            continue;
        Contact contact;
        selectRay->TestContact(contact, marker, false);
        if (!contact.Hit)
            continue;
        float distance = (contact.Point - start).LengthSquared();
        if (!std::isfinite(distance))
            distance = (marker->GetPhysicsPosition() - start).LengthSquared();
        if (!nearest || distance < nearestDistance)
        {
            nearest = marker;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void cEditor::OnButtonDown(int button)
{
    if (button < 0 || button >= kButtonCount)
        return;
    buttonHeld[button] = true;
    pressMouse = world->GetMouse();
    pressedObject = nullptr;
    dragging = false;
    createdOnPress = false;
    // Without a tool a press selects nothing, so it must not empty the selection unreported either.
    if (selectRay && functionMode != kModeNone)
        pressedObject = PickMarker();
    if (pressedObject)
    {
        cBody* entity = pressedObject->GetEntity();
        if (functionMode == kModeConnect && button == 2 && primary && primary != pressedObject &&
            primary->GetEntity() && entity)
            cBody::Connect(primary->GetEntity(), entity);
        if (!selection.Contains(pressedObject) && !shiftHeld)
            ClearSelection();
        if (entity)
        {
            pressPosition = entity->GetPosition();
            pressDirection = entity->GetDirection();
        }
    }
    if (functionMode == kModeCreate && button == 0 && !pressedObject && selectRay)
    {
        cVector point;
        createdOnPress = PointOnSupportGrid(point) && CreateAt(point);
    }
}

void cEditor::OnButtonUp(int button)
{
    if (button < 0 || button >= kButtonCount)
        return;
    buttonHeld[button] = false;
    if (functionMode == kModeNone)
        return;
    ClickSelect(button);
    SendEntityProperties();
    dragging = false;
}

// A release on the marker that was pressed, without a drag, selects it alone; with shift it toggles it
// (the right button with shift selects nothing: it connects). The release of a press that created an
// entity leaves it the primary outside the selection, however long the button was held.
void cEditor::ClickSelect(int button)
{
    if (!selectRay || dragging || createdOnPress || !pressedObject || (button == 2 && shiftHeld))
        return;
    if (PickMarker() != pressedObject)
        return;
    if (!shiftHeld)
        ClearSelection();
    ToggleSelected(pressedObject);
    MoveSupportGridTo(primary);
}

void cEditor::MoveSupportGridTo(const cEditorObject* marker)
{
    if (supportGrid && marker && marker->GetEntity())
        supportGrid->SetPosition(marker->GetEntity()->GetPosition());
}

void cEditor::OnWheel(float delta)
{
    ceCamera* camera = world->GetCamera();
    if (!camera || functionMode < kModeCamera || functionMode > kModeConnect)
        return;
    const cVector step =
        EditorGestures::CameraToWorld(camera->GetLocalMatrix(), EditorGestures::WheelStepInCameraAxes(delta));
    camera->SetPosition(camera->GetPosition() + step);
}

void cEditor::OnKeyDown(int code)
{
    if (!IsShown(kEnableKeys))
        return;
    ConsolePrint(FloatToString(float(code), 1, 2));
    if (code == kScanLeftShift || code == kScanRightShift)
    {
        shiftHeld = true;
    }
    else if (code == kScanBackspace)
    {
        ClearSelection();
        SendEntityProperties();
    }
    else if (code == kScanDelete)
    {
        DeleteSelected();
    }
}

// ---- The update's flight and drags ----

// The speed follows the mouse's distance from the press point, so a still mouse keeps the camera going.
void cEditor::FlyCamera(float seconds)
{
    ceCamera* camera = world->GetCamera();
    if (!camera)
        return;
    const cVector mouse = world->GetMouse();
    for (int button = 0; button < 2; ++button)
    {
        if (!buttonHeld[button] || pressedObject)
            continue;
        const cVector own = EditorGestures::FlightInCameraAxes(button, mouse, pressMouse);
        const cVector flight = EditorGestures::CameraToWorld(camera->GetLocalMatrix(), own);
        camera->SetPosition(camera->GetPosition() + flight * (seconds * EditorGestures::kFlightSpeed));
        return;
    }
    if (!buttonHeld[2])
        return;
    float pitchRate = 0.0f;
    float yawRate = 0.0f;
    EditorGestures::TurnRates(mouse, pressMouse, pitchRate, yawRate);
    camera->SetAngles(camera->GetPitch() + seconds * pitchRate, camera->GetYaw() + seconds * yawRate,
                      camera->GetRoll());
}

bool cEditor::StartDrag()
{
    if (dragging)
        return true;
    if (!(buttonHeld[0] || buttonHeld[1]) || !pressedObject ||
        !EditorGestures::IsDrag(world->GetMouse(), pressMouse))
        return false;
    dragging = true;
    if (!selection.Contains(pressedObject))
        selection.Insert(pressedObject);
    primary = pressedObject;
    MoveSupportGridTo(pressedObject);
    return true;
}

void cEditor::Manipulate()
{
    if (!StartDrag())
        return;
    cBody* pressed = pressedObject ? pressedObject->GetEntity() : nullptr;
    if (!pressed)
        return;
    if (buttonHeld[0] && selectRay)
    {
        cVector point;
        if (!PointOnSupportGrid(point))
            return;
        cVector direction;
        if (functionMode == kModeMove)
            MoveSelection(point);
        else if (functionMode == kModeRotate &&
                 EditorGestures::TurnedDirection(pressDirection, point - pressed->GetPosition(), direction))
            TurnSelection(direction);
        return;
    }
    if (!buttonHeld[1])
        return;
    const float dy = world->GetMouse().y - pressMouse.y;
    if (functionMode == kModeMove)
        MoveSelection(EditorGestures::LiftedPosition(pressPosition, dy));
    else if (functionMode == kModeRotate)
        TurnSelection(EditorGestures::TiltedDirection(pressDirection, dy));
}

// Every selected entity moves as far as the pressed one goes to the target.
void cEditor::MoveSelection(const cVector& pressedTarget)
{
    cBody* pressed = pressedObject->GetEntity();
    const cVector offset = pressedTarget - pressed->GetPosition();
    for (int index = 0; index < selection.Count(); ++index)
    {
        cBody* entity = selection.At(index)->GetEntity();
        if (entity && entity != pressed)
            entity->SetPosition(entity->GetPosition() + offset);
    }
    pressed->SetPosition(pressedTarget);
}

void cEditor::TurnSelection(const cVector& direction)
{
    for (int index = 0; index < selection.Count(); ++index)
    {
        if (cBody* entity = selection.At(index)->GetEntity())
            entity->SetDirection(direction);
    }
}

// ---- Reports ----

void cEditor::Send(const char* tag, const cString& text) const
{
    if (link)
        link->SendToEditor(tag, text.Text(), text.Length());
}

void cEditor::SendTree()
{
    treeDirty = false;
    cString text;
    for (const cEditorObject* marker : objects)
        text += cEditorObject::PathOf(marker->GetEntity(), world, '|') + kLineEnd;
    Send("treedata", text);
}

void cEditor::SendEntityTypes()
{
    if (!world)
        return;
    cString text;
    const cSearchableListOf<cBody>& classes = world->GetEntityClasses();
    for (int index = 0; index < classes.Count(); ++index)
    {
        const cString& entityClass = classes.At(index)->name;
        bool creatable = true;
        for (const char* excluded : kUncreatableClasses)
            creatable = creatable && entityClass != excluded;
        if (creatable)
            text += entityClass + kLineEnd;
    }
    Send("entitytypelist", text);
}

// The entity's path below the world joined by "/" (empty for the world itself), its class word, then
// its property lines with every value as it is now.
void cEditor::AppendBlock(cString& text, cBody& entity) const
{
    text += (&entity == world ? cString() : cEditorObject::PathOf(&entity, world, '/')) + kLineEnd;
    text += entity.className + kLineEnd;
    for (int index = 0; index < entity.properties.Count(); ++index)
    {
        cProperty* property = entity.properties.At(index);
        if (property->id >= 0)
            entity.UpdateProperty(*property);
    }
    entity.SaveConnections(text);
}

void cEditor::SendEntityProperties()
{
    if (cRenderer* renderer = cRenderer::Get())
    {
        if (cResourceManager* resources = renderer->GetResourceManager())
            resources->SendMaterialList();
    }
    cBody* target = primary ? primary->GetEntity() : nullptr;
    if (!target)
        target = world;
    if (!target)
        return;
    cString text;
    AppendBlock(text, *target);
    if (target != world)
    {
        for (int index = 0; index < selection.Count(); ++index)
        {
            cBody* other = selection.At(index)->GetEntity();
            if (!other || other == target)
                continue;
            text += cString("***") + kLineEnd;
            AppendBlock(text, *other);
        }
    }
    Send("entityproperties", text);
}

namespace
{
// The texture's rows, width x bytes per pixel each, one after the other. A render target (a layer's
// copy target) cannot be locked: its pixels are fetched from the device into a copy first.
bool ReadTexturePixels(cTexture& texture, std::vector<uint8_t>& pixels)
{
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    const int rowBytes = width * cRenderer::FormatBytesPerPixel(texture.GetFormat());
    if (width <= 0 || height <= 0 || rowBytes <= 0)
        return false;
    const uint8_t* bits = nullptr;
    int64_t pitch = 0;
    std::unique_ptr<cRenderTexture> copy;
    LockedRect locked;
    if (texture.IsRenderTarget())
    {
        cRenderTexture* source = texture.GetRenderTexture();
        cRenderDevice* device = cRenderer::Get() ? cRenderer::Get()->GetDevice() : nullptr;
        if (!source || !device ||
            device->CreateTexture(uint32_t(width), uint32_t(height), 1, 0, source->GetFormat(),
                                  MemoryPool::SystemMemory, copy) != RenderResult::Ok ||
            device->GetRenderTargetData(source->GetSurfaceLevel(0), copy->GetSurfaceLevel(0)) !=
                RenderResult::Ok ||
            copy->LockRect(0, locked, LockReadOnly) != RenderResult::Ok)
            return false;
        bits = static_cast<const uint8_t*>(locked.bits);
        pitch = locked.pitch;
    }
    else
    {
        if (!texture.Lock(true))
            return false;
        bits = texture.GetLockBits();
        pitch = texture.GetLockPitch();
    }
    pixels.assign(size_t(rowBytes) * size_t(height), 0);
    // Rows one by one: a texture's rows need not follow each other without a gap.
    for (int row = 0; row < height && bits; ++row)
        std::memcpy(pixels.data() + size_t(row) * size_t(rowBytes), bits + int64_t(row) * pitch,
                    size_t(rowBytes));
    if (copy)
        copy->UnlockRect(0);
    else
        texture.Unlock();
    return bits != nullptr;
}
// Shrinks an image of 4-byte pixels whose bytes pass the limit to the largest size of the same shape that
// keeps within it, each new pixel the mean of the pixels it covers. A window's picture is far larger than
// one message of the link can carry; a smaller picture is more use to the editor than none.
void ShrinkToFit(std::vector<uint8_t>& pixels, int& width, int& height, size_t limitBytes)
{
    constexpr int kBytes = 4;
    if (pixels.size() <= limitBytes || width <= 0 || height <= 0)
        return;
    const double scale = std::sqrt(double(limitBytes / kBytes) / (double(width) * double(height)));
    const int newWidth = std::max(1, int(double(width) * scale));
    const int newHeight = std::max(1, int(double(height) * scale));
    std::vector<uint8_t> shrunk(size_t(newWidth) * size_t(newHeight) * kBytes);
    for (int y = 0; y < newHeight; ++y)
    {
        const int top = int(int64_t(y) * height / newHeight);
        const int bottom = std::max(top + 1, int(int64_t(y + 1) * height / newHeight));
        for (int x = 0; x < newWidth; ++x)
        {
            const int left = int(int64_t(x) * width / newWidth);
            const int right = std::max(left + 1, int(int64_t(x + 1) * width / newWidth));
            uint32_t sums[kBytes] = {};
            for (int row = top; row < bottom; ++row)
            {
                for (int column = left; column < right; ++column)
                {
                    const uint8_t* pixel = pixels.data() + (size_t(row) * size_t(width) + size_t(column)) * kBytes;
                    for (int channel = 0; channel < kBytes; ++channel)
                        sums[channel] += pixel[channel];
                }
            }
            const uint32_t count = uint32_t((bottom - top) * (right - left));
            uint8_t* out = shrunk.data() + (size_t(y) * size_t(newWidth) + size_t(x)) * kBytes;
            for (int channel = 0; channel < kBytes; ++channel)
                out[channel] = uint8_t((sums[channel] + count / 2) / count);
        }
    }
    pixels.swap(shrunk);
    width = newWidth;
    height = newHeight;
}
} // namespace

// The pixels of the texture "input" of the material "SYSTEM/RenderTarget", which a script makes: the
// engine itself makes none, so normally nothing is sent. A picture too large for one message of the link
// goes shrunk, its tag giving the size sent.
void cEditor::SendScreen()
{
    const cWorldHost* host = world ? world->GetHost() : nullptr;
    cRenderer* renderer = cRenderer::Get();
    if ((host && host->IsLoading()) || !renderer || !renderer->GetResourceManager())
        return;
    cMaterial* material = renderer->GetResourceManager()->GetMaterial("SYSTEM/RenderTarget", false);
    cTexture* texture = material ? material->FindLocalTexture("input") : nullptr;
    std::vector<uint8_t> pixels;
    if (!texture || !ReadTexturePixels(*texture, pixels))
        return;
    int width = texture->GetWidth();
    int height = texture->GetHeight();
    if (cRenderer::FormatBytesPerPixel(texture->GetFormat()) == 4)
        ShrinkToFit(pixels, width, height, size_t(kEditorTransferBytes - kEditorTagBytes));
    if (link)
        link->SendToEditor(cString::Format("image %d %d", width, height).Text(), pixels.data(),
                           int(pixels.size()));
}
