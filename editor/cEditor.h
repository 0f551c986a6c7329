// cEditor: the editor mode: markers, grids, selection and the reports to the external editor.
#pragma once

#include "base/cArray.h"
#include "base/cSearchableList.h"
#include "game/cEditorMode.h"
#include "ui/cEventHandler.h"

#include <cstdint>

class cBody;
class cCommand;
class cEditorLink;
class cEditorObject;
class cLayer;
class ceGrid;
class ceMouseRayCast;

// The external editor drives it with script lines ("*/Editor/EditMode 1", "*/Editor/SelectEntity WP1",
// ...) and it answers with the reports "treedata", "entitytypelist", "entityproperties" and "image"
// (and the resource manager's "materiallist"). What every caller must know:
//
// - Edit mode off (the start): no markers, no grids, no pick ray; every refresh reports an empty tree.
//   On (any value but 0): the refresh that follows spawns "MainGrid", "SupportGrid" (both "GRID") and
//   "SelectRayCast" in the world and a marker (cEditorObject) for every entity shown, and from the next
//   update the world's clock stands still. A refresh runs whenever the world's entities changed, when
//   the mode, the tool or "View_SubObjects" change, and reports the tree when markers came or went.
// - Markers are the editor's own: named "EO_" + the entity's path below the world joined by "|", kept
//   in creation order, never children of the world. A marker never outlives its entity: the world tells
//   the editor of every entity that leaves it (OnEntityRemoved), and the refresh drops the markers of
//   entities no longer shown by comparing pointers, never by reading a marker's entity.
// - The selection is a name-sorted list of markers; "primary" is the one the property commands address
//   first (no primary: the world itself).
// - While editing, the editor is the handler of the in-game display's events instead of the world, so
//   that the world's own clicks (sending bugs) stay out of the designer's way.
// - Main thread, except Reset and OnEntityRemoved, which a world load runs on the job thread while the
//   game loads (and so does not update the editor).
class cEditor : public cEditorMode, public cEventHandler
{
public:
    // Command ids of the class word "EDITOR".
    enum eEditorCommand
    {
        kCommandGetScreen = 0,
        kCommandEditMode = 1,
        kCommandFunctionMode = 2,
        kCommandSetEntityProperty = 3,
        kCommandSendSelectInfo = 4,
        kCommandSelectEntity = 5,
        kCommandSetCreateParams = 6,
        kCommandDisconnectSelected = 7,
        kCommandSendTree = 8,
    };
    // The tools ("fm_none" ... "fm_connect").
    enum eFunctionMode
    {
        kModeNone = 0,
        kModeSelect = 1,
        kModeCamera = 2,
        kModeMove = 3,
        kModeRotate = 4,
        kModeCreate = 5,
        kModeConnect = 6,
    };
    // The ids of the view switches, which are the editor's properties.
    enum eViewSwitch
    {
        kViewEntities = 0,
        kViewEntityNames = 1,
        kViewPhysics = 2,
        kViewModels = 3,
        kViewHelpers = 4,
        kViewHelperObjects = 5,
        kViewWireframe = 6,
        kViewTextures = 7,
        kViewMaterials = 8,
        kViewParticles = 9,
        kViewLighting = 10,
        kViewPostProcessing = 11,
        kViewSubObjects = 12,
        kViewNulls = 13,
        kViewConnections = 14,
        kEnableKeys = 15,
        kViewSwitchCount = 16,
    };
    static constexpr int kOverlaySortKey = 192;

    cEditor();
    ~cEditor() override;

    void OnCommand(cCommand& call) override;
    // Ids 0 to 15 are the view switches: their stored value is what reads return; writing
    // "View_Wireframe" sets the renderer's fill mode, writing "View_SubObjects" refreshes. The rest
    // (none by default) go to the module.
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;

    // cEditorMode
    // Registers "GRID" in the world's class table (once), then refreshes.
    void SetWorld(cGameWorld* edited) override;
    // Removes every marker, then despawns the grids and the pick ray: before every world load.
    void Reset() override;
    void Update(float seconds) override;
    bool IsEditing() const override { return editMode != 0; }
    void OnEntityRemoved(cBody* entity) override;

    // cEventHandler: the events on the edited world's surface. The mouse and keyboard tools act on them;
    // until they do, nothing happens.
    void OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                          cInterfaceObject* other) override
    {
    }

    // Brings markers, grids and the pick ray in line with the world and the view switches.
    void Refresh();
    // A marker for the entity, or null for the pick ray itself, an entity that has one already, and
    // particle holders and cameras.
    cEditorObject* AddEditorObject(cBody* entity);
    void RemoveEditorObject(cEditorObject* marker);

    // The reports.
    void SendTree();
    void SendEntityTypes();
    void SendEntityProperties();
    void SendScreen();

    // What the commands do.
    void SetEntityProperty(const cCommand& call);
    void SelectEntity(const cString& path);
    void SetCreateParams(const cString& entityClass, const cString& entityName);
    void DisconnectSelected();
    // A selected marker leaves the selection (the last by name becomes primary), another one joins it
    // as the primary: what a shift-click does.
    void ToggleSelected(cEditorObject* marker);
    void ClearSelection();

    // Where the reports go (by default the engine; none in tests without one).
    void SetLink(cEditorLink* newLink) { link = newLink; }

    int GetEditMode() const { return editMode; }
    int GetFunctionMode() const { return functionMode; }
    float GetViewSwitch(int id) const;
    int GetObjectCount() const { return objects.Count(); }
    cEditorObject* GetObject(int index) const { return objects[index]; }
    // The marker of the entity, or null.
    cEditorObject* FindObject(const cBody* entity) const;
    const cSearchableListOf<cEditorObject>& GetSelection() const { return selection; }
    cEditorObject* GetPrimary() const { return primary; }
    ceGrid* GetMainGrid() const { return mainGrid; }
    ceGrid* GetSupportGrid() const { return supportGrid; }
    ceMouseRayCast* GetSelectRay() const { return selectRay; }
    cLayer* GetOverlayLayer() const { return overlayLayer; }
    const cString& GetCreateClass() const { return createClass; }
    const cString& GetCreateName() const { return createName; }

private:
    void RegisterCommands();
    void RegisterViewSwitches();
    bool IsShown(int id) const { return GetViewSwitch(id) != 0.0f; }
    void SpawnHelpers();
    void ShowGrids(bool show);
    void RemoveStaleMarkers();
    void AddMarkers();
    void UpdateMarker(cEditorObject& marker, float seconds);
    // Whether the entity's kind is hidden by the view switches.
    bool IsHiddenKind(const cBody& entity) const;
    // The marker takes the name of its entity's path again, keeping its place in the selection.
    void RenameMarker(cEditorObject& marker);
    void AppendBlock(cString& text, cBody& entity) const;
    void Send(const char* tag, const cString& text) const;
    static void Assign(cModule& target, const cCommand& call);

    cLayer* overlayLayer = nullptr;
    cArray<cEditorObject*> objects;
    int32_t editMode = 0;
    int32_t functionMode = kModeNone;
    ceGrid* mainGrid = nullptr;
    ceGrid* supportGrid = nullptr;
    ceMouseRayCast* selectRay = nullptr;
    cSearchableListOf<cEditorObject> selection;
    cEditorObject* primary = nullptr;
    cString createName = "Unnamed";
    cString createClass = "WAYPOINT";
    bool treeDirty = false;
    // Markers went with their entities since the last refresh.
    bool markersLeft = false;
    // The world's change count the markers were last brought in line with.
    uint32_t seenChanges = 0;
    cProperty* viewSwitches[kViewSwitchCount] = {};
    cEditorLink* link = nullptr;
};
