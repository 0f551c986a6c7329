// cEditor: construction, the commands, the refresh of markers and grids, the update and the reports.
#include "editor/cEditor.h"

#include "base/TrackedAllocator.h"
#include "editor/cEditorObject.h"
#include "editor/ceGrid.h"
#include "engine/cQorn.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceMouseRayCast.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cEditorLink.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "script/cCommand.h"
#include "ui/cText.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{
struct CommandTemplate
{
    cEditor::eEditorCommand id;
    const char* text;
};

// "sep" is the short word of "SetEntityProperty"; "SendTree" is the editor's own, after those the
// editor program was first given.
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

// The pixels of the texture "input" of the material "SYSTEM/RenderTarget", which a script makes: the
// engine itself makes none, so normally nothing is sent.
void cEditor::SendScreen()
{
    const cWorldHost* host = world ? world->GetHost() : nullptr;
    cRenderer* renderer = cRenderer::Get();
    if ((host && host->IsLoading()) || !renderer || !renderer->GetResourceManager())
        return;
    cMaterial* material = renderer->GetResourceManager()->GetMaterial("SYSTEM/RenderTarget", false);
    cTexture* texture = material ? material->FindLocalTexture("input") : nullptr;
    if (!texture || !texture->Lock(true))
        return;
    const int width = texture->GetWidth();
    const int height = texture->GetHeight();
    const int rowBytes = width * cRenderer::FormatBytesPerPixel(texture->GetFormat());
    const uint8_t* bits = texture->GetLockBits();
    std::vector<uint8_t> pixels(size_t(rowBytes) * size_t(height > 0 ? height : 0));
    // Rows one by one: a texture's rows need not follow each other without a gap.
    for (int row = 0; row < height && bits && rowBytes > 0; ++row)
        std::memcpy(pixels.data() + size_t(row) * size_t(rowBytes),
                    bits + int64_t(row) * texture->GetLockPitch(), size_t(rowBytes));
    texture->Unlock();
    if (link)
        link->SendToEditor(cString::Format("image %d %d", width, height).Text(), pixels.data(),
                           int(pixels.size()));
}
