// cGameWorld: the body that holds every entity of a mission or of the menu's background scene.
#pragma once

#include "base/cArray.h"
#include "game/bugs/cLaneRoster.h"
#include "graphics/cLayer.h"
#include "scene/cBody.h"
#include "scene/cPhysicsSet.h"
#include "ui/cEventHandler.h"
#include "ui/cInterfaceLocator.h"

#include <atomic>
#include <cstdint>
#include <functional>

class cClock;
class cGameInterface;
class cLayer;
class cLightSource;
class cParticleSystem;
class cpeField;
class cSoundChannel;
class cSoundManager;
class cWorldHost;
class cInterpreter;
class ceBug;
class ceCamera;
class ceGameGizmo;
class ceParticleHolder;
class cePlayer;
class ceLight;
class ceMouseRayCast;
class ceStart;

// The game creates one world and keeps it for the whole run. A world load (on the job thread) runs
// Clear, CreateEntityClasses the first time, ResetFog, CreateParticleHolders, the world file as a script
// with the world as the current module, then SetupAfterLoad; the world is then set up until the next
// Clear. Every entity is a child of the world, spawned by class name from the class table.
//
// Time: Update(frameTime, frameTime) runs the simulation in fixed steps of kStep seconds; a frame longer
// than kMaxFrameTime advances nothing. The save text (SaveWorldText) is the world file format: the
// world's properties, one "SpawnEntity" line per saved entity, then one block per saved entity.
//
// The in-game interface (cGameInterface) is the world's screen: the world is the handler of the events on
// its surface (a press on a start arrow sends the selected class) and hands every event on to it; the
// world tells it the hover text and the player's sends. It answers "uiwhere StartArrow:<side>:<index>"
// with the point where that arrow projects on screen.
class cGameWorld : public cBody, public cEventHandler, public cInterfaceLocator
{
public:
    // Command ids of the class word "GAMEWORLD", after those of the body.
    enum eWorldCommand
    {
        kCommandSpawnEntity = 2,
        kCommandDespawnEntity = 3,
    };
    enum eWorldProperty
    {
        kPropertyFogType = 11,
        kPropertyFogColor = 12,
        kPropertyFogStart = 13,
        kPropertyFogEnd = 14,
        kPropertyOffset = 15,
        kPropertyWidth = 16,
        kPropertyHeight = 17,
        kPropertyFlyHeight = 18,
        kPropertyMaxCamDistance = 19,
        kPropertyMinCamDistance = 20,
        kPropertyMinAngle = 21,
        kPropertyMaxYaw = 22,
        kPropertyWindParticle = 23,
        kPropertyDustParticle = 24,
        kPropertyDustType = 25,
        kPropertyAmbientSfx = 26,
    };
    static constexpr float kStep = 0.01f;
    // The most bugs a side may have.
    static constexpr int kMaxBugs = 20;
    static constexpr float kMaxFrameTime = 0.2f;
    static constexpr int kLayerSortKey = 128;
    static constexpr int kParticleFieldCount = 5;
    // The cells of the bugs' places in the target search.
    static constexpr float kTargetCell = 50.0f;

    cGameWorld();
    ~cGameWorld() override;

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    void Update(float step, float animationStep) override;
    void OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                          cInterfaceObject* other) override;
    // "StartArrow:<side>:<index>": the projected point of that start's arrow; enabled while the start is
    // ready, drawn while the point lies in front of the camera and on screen, its text the lane letter
    // when the arrow shows it. "Entity:<name>": the projected point of that child of the world, its
    // text the name.
    bool Locate(const cString& placeName, ElementPlace& place) override;

    // The load sequence in one call: Clear, the entity classes the first time, ResetFog,
    // CreateParticleHolders, then fill (which runs the world file with the world as the current module),
    // then SetupAfterLoad.
    void Load(const std::function<void()>& fill);
    // The load sequence with the text as the world file; the interpreter's current module is kept.
    void LoadText(cInterpreter& interpreter, const char* text, int length);

    // The steps of the load sequence.
    void CreateEntityClasses();
    bool HasEntityClasses() const { return ClassesCreated; }
    // Fog type 0, colour 0xff000000, start 0, end 1000, dust colour 0, the renderer's own ambient: the state
    // before a world file.
    void ResetFog();
    // The mission's light: fog colour and start, and the ambient colour of the world's layer.
    void SetFog(uint32_t colour, float start);
    // The ambient light of the world's lit models (the mission's light sets it): the layer's ambient scale.
    void SetAmbientColour(uint32_t colour);
    uint32_t GetAmbientColour() const { return AmbientColour; }
    uint32_t GetFogColour() const { return FogColor; }
    float GetFogStart() const { return FogStart; }
    void CreateParticleHolders();
    void Clear();
    void SetupAfterLoad();

    // The class table: one prototype per class name, owned by the world. A later class (bugs, flowers)
    // registers its prototype here; a name already taken is refused with a warning.
    void RegisterEntityClass(const cString& entityClassName, cBody* prototype);
    cBody* FindEntityClass(const cString& entityClassName) const;
    // The prototypes in the name order of their classes.
    const cSearchableListOf<cBody>& GetEntityClasses() const { return Classes; }

    // Entities.
    cBody* SpawnEntity(const cString& entityName, const cString& entityClassName);
    void Despawn(cBody* body);
    void DespawnEntity(const cString& entityName);
    ceStart* FindStart(int side, int index) const;
    // A bug of the class for the side at the start of its lane (trapped bugs belong to side 0 and wait
    // two points along it); null without that start or while it burns. Silent: no start sound. The
    // bug's class loads on the job thread.
    ceBug* SpawnBug(const cString& bugClassName, int side, int lane, bool trapped, bool silent);
    // The player of the start's side sends its selected class from it: the class reloads, its price is
    // paid and the selection is cleared. A busy start (glowing or burning), a side of 20 bugs, a class not
    // ready, or a price the player cannot pay is refused with the refusal sound. The bug sent, or null.
    ceBug* SendSelectedBug(ceStart* start);
    // The side the player at this machine clicks for: 1 for the mouse player of a two-player game.
    int LocalSide() const;
    cParticleSystem* FindParticleHolder(const cString& holderName) const;

    // The world file text. toWorldFolder: an editor's world (no nectar); otherwise a mission save.
    void SaveWorldText(cString& output, bool toWorldFolder);
    // Whether an entity belongs in a world file of that kind.
    bool IsSavedEntity(cBody* entity, bool toWorldFolder) const;

    // Flags and settings.
    void SetHost(cWorldHost* worldHost);
    // The in-game interface (not owned): reset with each load, told the hover text and the player's sends.
    void SetGameInterface(cGameInterface* display) { Display = display; }
    cGameInterface* GetGameInterface() const { return Display; }
    // Counts the loads that set the world up: the in-game interface starts a mission at each new one.
    uint32_t GetLoadCount() const { return LoadCount; }
    // The clock Clear polls while an update runs on the other thread; the sound manager of the ambience.
    void SetClock(cClock* waitClock) { Clock = waitClock; }
    void SetSoundManager(cSoundManager* sound) { Sound = sound; }
    cSoundManager* GetSoundManager() const { return Sound; }
    cWorldHost* GetHost() const { return Host; }
    cLaneRoster& GetLaneRoster() { return Roster; }
    bool IsSetUp() const { return SetUp; }
    bool IsUpdating() const { return Updating; }
    bool IsPaused() const { return Paused; }
    // How many times faster than real time the world runs (the player's game speed); the camera keeps
    // to real time. 1 by default; never saved.
    void SetSpeed(float speed) { Speed = speed > 0.0f ? speed : 1.0f; }
    float GetSpeed() const { return Speed; }
    void SetPaused(bool paused) { Paused = paused; }
    bool IsEditing() const { return Editing; }
    void SetEditing(bool editing) { Editing = editing; }
    bool IsMenuMode() const { return MenuMode; }
    // The camera follows the body (a bug the level sends with a caption) until the bug is done showing
    // itself or the player takes the camera (moves the mouse, holds the camera, selects a class). Both
    // players' selected classes are cleared.
    void SetFollowTarget(cBody* target);
    cBody* GetFollowTarget() const { return FollowTarget; }
    cBody* GetHoveredEntity() const { return Hovered; }
    // The mouse in interface units (0..virtual width, 0..1200); the game feeds the interface's cursor.
    void SetMouse(float x, float y);
    cVector GetMouse() const { return cVector(MouseX, MouseY, 0.0f); }
    // The width of the interface's space (1600 without a screen).
    float GetVirtualWidth() const;
    // Raised by every spawn, despawn and clear: an editor that keeps markers of the entities refreshes
    // them when it changed. The world's own lists keep a flag of their own.
    uint32_t GetEntityChangeCount() const { return EntityChangeCount.load(); }
    void SetCameraHeld(bool held) { CameraHeld = held; }
    const cString& GetFileName() const { return FileName; }
    void SetFileName(const cString& fileName) { FileName = fileName; }
    uint32_t& RandomSeed() { return Seed; }

    // Accessors.
    cLayer* GetLayer() const { return Layer; }
    cPhysicsSet& GetPhysicsSet() { return Physics; }
    const cArray<cLightSource*>& GetLights() const { return Lights; }
    ceCamera* GetCamera() const { return Camera; }
    ceLight* GetExplosionLight() const { return ExplosionLight; }
    ceLight* GetProjectileLight() const { return ProjectileLight; }
    ceMouseRayCast* GetMouseRay() const { return MouseRay; }
    // Player 0, or player 1 in two-player games; null when there is none.
    cePlayer* GetPlayer(int index) const;
    cpeField* GetParticleField(int index) const { return Fields[index]; }
    // Changes whenever the particle holders are made or one goes: emitters that feed the world's systems
    // look them up again when it does.
    uint32_t GetParticleLinks() const { return ParticleLinks; }
    // The colour of the dust walkers raise; 0: the ground raises none.
    uint32_t GetDustColour() const { return DustColor; }
    int GetBugCount(int side) const { return BugCount[side & 1]; }
    float GetWidth() const { return Width; }
    float GetHeight() const { return Height; }
    const cVector& GetOffset() const { return Offset; }
    float GetFlyHeight() const { return FlyHeight; }
    float GetAccumulator() const { return float(Accumulator); }
    float GetRunningTime() const { return RunningTime; }
    int GetStepCount() const { return StepCount; }
    float GetZoom() const { return Zoom; }
    float GetYaw() const { return Yaw; }

private:
    void RegisterWorldProperties();
    void ApplySkyColour();
    void ApplySetupFog();
    void FindStarts(cArray<ceStart*>& starts, ceCamera** camera = nullptr) const;
    void AttachStartEmitters();
    void AttachStartEmitters(const cArray<ceStart*>& starts);
    void CreateMissingEntities();
    void PlaceStartArrows(const cArray<ceStart*>& starts);
    void SetUpCamera();
    void RunSteps(float frameTime, float animationStep);
    void UpdateChildren(float step, float animationStep);
    // The typed lists of the children the frame walks, built again after the children changed.
    void RefreshEntityLists();
    static void ForgetListed(cArray<cBody*>& list, const cBody* body);
    void DespawnKilled();
    void BurnFallenHives();
    bool HasFallenHive(int side) const;
    void RefreshStartArrows();
    void RefreshHoverText();
    bool LocatePoint(const cVector& point, ElementPlace& place) const;
    void OnKeyboardPlayer(int character);
    void SteerCamera(float frameTime);
    void EndFinishedFollow();
    bool PlayerTookCamera() const;
    void UpdateAmbience(float frameTime);
    void FinishFrame();
    void CountBugs();
    void ApplyWindParticle();
    void ApplyProperty(cProperty& property);
    void ResetParticleFields();
    void RelinkParticleSystems();
    void ForgetEntity(cBody* body);
    void ForgetInGameEntities(const cBody* body);
    void RenumberReversedStarts(const cArray<ceStart*>& starts);
    void AwardGatherersMedal(const ceBug& bug, const cString& bugClass);
    cBody* SpawnFixed(cBody* existing, const char* entityName, const char* entityClassName);
    float NextRandom();
    bool IsTwoPlayer() const;
    bool IsMenuLevel() const;
    bool IsReversed() const;

    cSearchableListOf<cBody> Classes;
    cLaneRoster Roster;
    cArray<cBody*> Bodies;  // every child that is a body
    cArray<cBody*> Arrows;  // the start arrows (ceGameGizmo)
    cArray<cBody*> Holders; // the particle holders (ceParticleHolder)
    int ListedChildCount = -1;
    cLayer* Layer = nullptr;
    cPhysicsSet Physics;
    cArray<cLightSource*> Lights;
    cpeField* Fields[kParticleFieldCount] = {};
    uint32_t ParticleLinks = 0;
    cWorldHost* Host = nullptr;
    cGameInterface* Display = nullptr;
    cClock* Clock = nullptr;
    cSoundManager* Sound = nullptr;

    ceCamera* Camera = nullptr;
    ceLight* ExplosionLight = nullptr;
    ceLight* ProjectileLight = nullptr;
    cBody* Players[2] = {};
    ceMouseRayCast* MouseRay = nullptr;
    cBody* FollowTarget = nullptr;
    cBody* Hovered = nullptr;
    cSoundChannel* Ambience = nullptr;

    double Accumulator = 0.0;
    float RunningTime = 0.0f;
    int StepCount = 0;
    uint32_t LoadCount = 0;
    int32_t BugCount[2] = {};
    bool ClassesCreated = false;
    bool SetUp = false;
    bool Updating = false;
    bool Paused = false;
    float Speed = 1.0f;
    bool Editing = false;
    bool MenuMode = false;
    bool EntitiesChanged = false;
    std::atomic<uint32_t> EntityChangeCount{0};
    bool WindWarned = false;
    bool CameraHeld = false;
    uint32_t Seed = 0;

    // Camera and ambience.
    float MouseX = 0.0f;
    float MouseY = 600.0f;
    // Where the mouse was when the follow began: moving it takes the camera back.
    float FollowMouseX = 0.0f;
    float FollowMouseY = 0.0f;
    float Zoom = 0.0f;
    float TargetZoom = 0.0f;
    float Yaw = 0.0f;
    float TargetYaw = 0.0f;
    float AmbientVolume = 0.0f;
    float AmbientTarget = 0.5f;
    float AmbientSpeed = 0.1f;

    // Property values.
    int FogType = 0;
    uint32_t FogColor = 0xFF000000;
    float FogStart = 0.0f;
    float FogEnd = 1000.0f;
    cVector Offset{0.0f, -50.0f, 0.0f};
    float Width = 280.0f;
    float Height = 200.0f;
    float FlyHeight = 60.0f;
    float MaxCamDistance = 300.0f;
    float MinCamDistance = 150.0f;
    float MinAngle = 0.8975979f;
    float MaxYaw = 1.5f;
    cString WindParticle;
    uint32_t DustColor = 0;
    uint32_t AmbientColour = cLayer::kDefaultAmbientScale;
    float DustType = 0.0f;
    cString AmbientSfx = "sfx/ambient_field_01";
    cString FileName;
};
