// cGameWorld: the class table, spawning and despawning, the load sequence, the fixed steps and the save text.
#include "game/cGameWorld.h"
#include "base/SaturatedInt.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/bugs/ceBug.h"
#include "game/bugs/ceBugInfo.h"
#include "game/bugs/ceProjectile.h"
#include "game/cWorldHost.h"
#include "game/entities/CameraSteering.h"
#include "game/entities/ceCamera.h"
#include "game/entities/ceEssence.h"
#include "game/entities/ceFlower.h"
#include "game/entities/ceGameGizmo.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceMouseRayCast.h"
#include "game/entities/ceNectar.h"
#include "game/entities/ceParticleHolder.h"
#include "game/entities/ceStart.h"
#include "game/entities/ceStatic.h"
#include "game/entities/ceWayPoint.h"
#include "game/mission/cePlayer.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cLayer.h"
#include "graphics/cRenderer.h"
#include "graphics/cpeField.h"
#include "graphics/cpeSimplePointEmitter.h"
#include "graphics/cpsFlow.h"
#include "graphics/cpsGrains.h"
#include "platform/cClock.h"
#include "scene/BodyCast.h"
#include "script/cInterpreter.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "ui/cInterface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Pairs a class name with a function that makes a fresh prototype of that class;
// CreateEntityClasses walks the table and registers each pair.
struct EntityClass
{
    const char* name;
    cBody* (*create)();
};

// Makes one default-built entity of type T with QNEW, so a single template fills every row of the
// class table.
template <typename T>
cBody* Create()
{
    return QNEW T;
}

// The classes of this module; bugs, flowers, players and the rest register theirs as they come.
const EntityClass kEntityClasses[] = {
    {"CAMERA", Create<ceCamera>},
    {"PARTICLEHOLDER", Create<ceParticleHolder>},
    {"LIGHT", Create<ceLight>},
    {"STATIC", Create<ceStatic>},
    {"MOUSERAYCAST", Create<ceMouseRayCast>},
    {"WAYPOINT", Create<ceWayPoint>},
    {"START", Create<ceStart>},
    {"GAMEGIZMO", Create<ceGameGizmo>},
    {"PLAYER", Create<cePlayer>},
    {"FLOWER", Create<ceFlower>},
    {"NECTAR", Create<ceNectar>},
    {"ESSENCE", Create<ceEssence>},
    {"BUG", Create<ceBug>},
    {"PROJECTILE", Create<ceProjectile>},
};

// Describes one particle holder that CreateParticleHolders spawns at each load: the system kind,
// its capacity, its texture and the field it joins.
struct ParticleHolderSpec
{
    const char* name;
    bool grains;
    int capacity;
    const char* texture;
    // CreateParticleHolders indexes the field array with this value minus one, so field 1 is the
    // first slot.
    int field; // 1..5
};

const ParticleHolderSpec kParticleHolders[] = {
    {"ps_createglow0", false, 500, "particles/blob_01", 1},
    {"ps_createglow1", false, 500, "particles/blob_01", 1},
    {"ps_holesmoke", false, 1500, "GUI/gizmos/glow_star_01", 2},
    {"ps_projectilesmoke", false, 1000, "GUI/gizmos/glow_star_01", 3},
    {"ps_spark", false, 200, "GUI/gizmos/glow_star_01", 4},
    {"ps_windobject0", true, 80, "particles/pe_dandelion", 5},
};
// Names the holder whose system ApplyWindParticle keeps suspended.
const char* const kWindHolder = "ps_windobject0";

// Classes whose entities a world file never holds: the world makes them at every load, or they live
// only during a mission.
const char* const kUnsavedClasses[] = {"PARTICLEHOLDER", "CAMERA", "PLAYER", "PROJECTILE", "ESSENCE"};

// Writes eight lowercase hex digits with leading zeros, so 0xFF000000 becomes "ff000000", the same
// form as the FogColor default text.
cString HexText(uint32_t value)
{
    return cString::Format("%08x", value);
}

// Reads the text as base 16; text that starts with no hex digit gives 0.
uint32_t ParseHex(const cString& text)
{
    return uint32_t(std::strtoul(text.Text(), nullptr, 16));
}

// Moves current by the given fraction of its distance to target: from 0 toward 8 with 0.25 it
// gives 2, with 1 it lands on 8, and a fraction above 1 goes past the target.
float EaseToward(float current, float target, float fraction)
{
    return current + (target - current) * fraction;
}
} // namespace

cGameWorld::cGameWorld()
{
    name = "GameWorld";
    className = "GAMEWORLD";
    // The command and constant table belongs to the class, so it is filled only when the class has
    // none yet; later worlds reuse it.
    if (!HasClassCommands())
    {
        AddBodyCommands();
        AddCommand(kCommandSpawnEntity, "SpawnEntity entity class");
        AddCommand(kCommandDespawnEntity, "DespawnEntity entity");
        AddConstant(0, "fog_none");
        AddConstant(1, "fog_linear");
        AddConstant(2, "fog_exponential");
    }
    // The properties are registered for each instance; Position and Direction are then locked
    // because the world itself is not moved.
    RegisterWorldProperties();
    LockProperty("Position");
    LockProperty("Direction");
    // Every field slot gets its own empty field here, so later code can call through any slot
    // without a null check.
    for (cpeField*& field : Fields)
        field = QNEW cpeField;
}

cGameWorld::~cGameWorld()
{
    // Clear despawns the entities through Despawn, so the lists, physics and layer drop them
    // first; what is left is then removed last-first and deleted here.
    Clear();
    while (children.Count() > 0)
    {
        cModule* child = children.At(children.Count() - 1);
        RemoveChild(child);
        delete child;
    }
    // The class table owns its prototypes, so they are deleted with it.
    Classes.ClearAndDelete();
    // The layer is taken out of the renderer before it is deleted, so the renderer holds no
    // pointer to freed memory.
    if (Layer)
    {
        if (cRenderer* renderer = cRenderer::Get())
            renderer->RemoveLayer(Layer);
        delete Layer;
    }
    for (cpeField* field : Fields)
        delete field;
}

void cGameWorld::RegisterWorldProperties()
{
    // The default texts and numbers given here match what ResetFog sets, so a world file that
    // omits a fog property ends up with the same value either way.
    RegisterProperty("FogType", kPropertyFogType, 0.0f);
    RegisterStringProperty("FogColor", kPropertyFogColor, "ff000000");
    RegisterProperty("FogStart", kPropertyFogStart, 0.0f);
    RegisterProperty("FogEnd", kPropertyFogEnd, 1000.0f);
    // Offset is a vector, so after registering it the current Offset is written into the
    // property's parts.
    if (cProperty* offset = RegisterProperty("Offset", kPropertyOffset, 0.0f))
        StorePropertyVector(*offset, Offset);
    RegisterProperty("Width", kPropertyWidth, Width);
    RegisterProperty("Height", kPropertyHeight, Height);
    RegisterProperty("FlyHeight", kPropertyFlyHeight, FlyHeight);
    RegisterProperty("MaxCamDistance", kPropertyMaxCamDistance, MaxCamDistance);
    RegisterProperty("MinCamDistance", kPropertyMinCamDistance, MinCamDistance);
    RegisterProperty("MinAngle", kPropertyMinAngle, MinAngle);
    RegisterProperty("MaxYaw", kPropertyMaxYaw, MaxYaw);
    RegisterStringProperty("WindParticle", kPropertyWindParticle, "");
    RegisterStringProperty("DustParticle", kPropertyDustParticle, "");
    RegisterProperty("DustType", kPropertyDustType, 0.0f);
    RegisterStringProperty("AmbientSfx", kPropertyAmbientSfx, "sfx/ambient_field_01");
}

void cGameWorld::SetHost(cWorldHost* worldHost)
{
    // The START, PLAYER and FLOWER prototypes get the host as well, so entities spawned from them
    // can reach it; a class that is not registered yet is skipped.
    Host = worldHost;
    if (ceStart* prototype = dynamic_cast<ceStart*>(FindEntityClass("START")))
        prototype->SetHost(Host);
    if (cePlayer* prototype = dynamic_cast<cePlayer*>(FindEntityClass("PLAYER")))
        prototype->SetHost(Host);
    if (ceFlower* prototype = dynamic_cast<ceFlower*>(FindEntityClass("FLOWER")))
        prototype->SetHost(Host);
}

// ---- Properties and commands ----

void cGameWorld::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandSpawnEntity:
        // The two script arguments are the entity's name and its class name, in that order.
        SpawnEntity(call.Argument(0).text, call.Argument(1).text);
        return;
    case kCommandDespawnEntity:
        DespawnEntity(call.Argument(0).text);
        return;
    default:
        // Any other command id goes to the base body.
        cBody::OnCommand(call);
    }
}

void cGameWorld::UpdateProperty(cProperty& property)
{
    // Copies the world's current field into the property, so a script or editor that reads it sees
    // the live value.
    switch (property.id)
    {
    case kPropertyFogType:
        // FogType is an integer and goes out as a float: 1 becomes 1.0.
        property.Set(0, float(FogType));
        return;
    case kPropertyFogColor:
        property.text = HexText(FogColor);
        return;
    case kPropertyFogStart:
        property.Set(0, FogStart);
        return;
    case kPropertyFogEnd:
        property.Set(0, FogEnd);
        return;
    case kPropertyOffset:
        StorePropertyVector(property, Offset);
        return;
    case kPropertyWidth:
        property.Set(0, Width);
        return;
    case kPropertyHeight:
        property.Set(0, Height);
        return;
    case kPropertyFlyHeight:
        property.Set(0, FlyHeight);
        return;
    case kPropertyMaxCamDistance:
        property.Set(0, MaxCamDistance);
        return;
    case kPropertyMinCamDistance:
        property.Set(0, MinCamDistance);
        return;
    case kPropertyMinAngle:
        property.Set(0, MinAngle);
        return;
    case kPropertyMaxYaw:
        property.Set(0, MaxYaw);
        return;
    case kPropertyWindParticle:
        // An empty text reads back from a script as "0"; both mean no wind.
        property.text = WindParticle.Length() == 0 ? cString("0") : WindParticle;
        return;
    case kPropertyDustParticle:
        // The DustParticle property carries the dust colour as eight hex digits, not a particle
        // name.
        property.text = HexText(DustColor);
        return;
    case kPropertyDustType:
        property.Set(0, DustType);
        return;
    case kPropertyAmbientSfx:
        property.text = AmbientSfx;
        return;
    default:
        cBody::UpdateProperty(property);
    }
}

void cGameWorld::CommitProperty(cProperty& property)
{
    // The world's property ids run from kPropertyFogType to kPropertyAmbientSfx; any id outside
    // that range belongs to the base body.
    if (property.id < kPropertyFogType || property.id > kPropertyAmbientSfx)
    {
        cBody::CommitProperty(property);
        return;
    }
    // After the value is applied, a world that is already set up runs SetupAfterLoad again; before
    // the first setup the load sequence runs it once at its end.
    ApplyProperty(property);
    // An editor sees a change at once.
    if (SetUp)
        SetupAfterLoad();
}

void cGameWorld::ApplyProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyFogType:
        // The float is clamped into int32 range, so a huge value gives the largest int instead of
        // undefined behaviour.
        FogType = SaturatedInt32(property.Get(0));
        return;
    case kPropertyFogColor:
        // Text that is not hex gives colour 0.
        FogColor = ParseHex(property.text);
        return;
    case kPropertyFogStart:
        FogStart = property.Get(0);
        return;
    case kPropertyFogEnd:
        FogEnd = property.Get(0);
        return;
    case kPropertyOffset:
        Offset = PropertyVector(property);
        return;
    case kPropertyWidth:
        Width = property.Get(0);
        return;
    case kPropertyHeight:
        Height = property.Get(0);
        return;
    case kPropertyFlyHeight:
        FlyHeight = property.Get(0);
        return;
    case kPropertyMaxCamDistance:
        MaxCamDistance = property.Get(0);
        return;
    case kPropertyMinCamDistance:
        MinCamDistance = property.Get(0);
        return;
    case kPropertyMinAngle:
        MinAngle = property.Get(0);
        return;
    case kPropertyMaxYaw:
        MaxYaw = property.Get(0);
        return;
    case kPropertyWindParticle:
        WindParticle = property.text;
        ApplyWindParticle();
        return;
    case kPropertyDustParticle:
        DustColor = ParseHex(property.text);
        return;
    case kPropertyDustType:
        DustType = property.Get(0);
        return;
    // The range check in CommitProperty means only kPropertyAmbientSfx can reach this branch.
    default: // kPropertyAmbientSfx
        AmbientSfx = property.text;
        return;
    }
}

// No effect format for the wind exists: the name is kept (and saved), the wind particles stay off.
void cGameWorld::ApplyWindParticle()
{
    // The wind holder is suspended on every call, whatever the name, so its particles never show.
    if (cBody* holder = dynamic_cast<cBody*>(FindChild(kWindHolder)))
        holder->SetSuspended(true);
    // An empty name or "0" means no wind; WindWarned keeps the warning to one per world.
    if (WindParticle.Length() == 0 || WindParticle == "0" || WindWarned)
        return;
    WindWarned = true;
    Log("Cannot show wind particles '" + WindParticle + "'. Wind effects are not supported.", kLogWarning);
}

void cGameWorld::ResetFog()
{
    FogType = 0;
    // The same colour as the FogColor property default, and the same range as the FogStart and
    // FogEnd defaults, so a reset world matches a freshly registered one.
    FogColor = 0xFF000000;
    FogStart = 0.0f;
    FogEnd = 1000.0f;
    DustColor = 0;
    // Goes through SetAmbientColour so that the layer, if it exists, gets the default scale too.
    SetAmbientColour(cLayer::kDefaultAmbientScale);
}

void cGameWorld::SetAmbientColour(uint32_t colour)
{
    AmbientColour = colour;
    // Before CreateEntityClasses has made the layer, only the field is set; the layer gets no
    // value at this point.
    if (Layer)
        Layer->SetAmbientScale(colour);
}

void cGameWorld::SetFog(uint32_t colour, float start)
{
    FogColor = colour;
    FogStart = start;
}

// ---- The class table and spawning ----

void cGameWorld::RegisterEntityClass(const cString& entityClassName, cBody* prototype)
{
    // The table takes ownership of the prototype: a null one is ignored, and one whose name is
    // already taken is deleted, leaving the first registration in place.
    if (!prototype)
        return;
    if (Classes.Find(entityClassName))
    {
        Log("Cannot register entity class '" + entityClassName + "'. Class already exists.", kLogWarning);
        delete prototype;
        return;
    }
    // The prototype is renamed to its class name; that is the key Classes.Find matches on.
    prototype->name = entityClassName;
    Classes.Insert(prototype);
}

cBody* cGameWorld::FindEntityClass(const cString& entityClassName) const
{
    return Classes.Find(entityClassName);
}

void cGameWorld::CreateEntityClasses()
{
    // Runs once per world: a second load reuses the layer and the prototypes.
    if (ClassesCreated)
        return;
    Layer = QNEW cLayer;
    Layer->SetName("GameWorldLayer");
    Layer->sortKey = kLayerSortKey;
    // The layer stays hidden until SetupAfterLoad shows it, so a half-loaded world is never drawn.
    Layer->SetVisible(false);
    for (const EntityClass& entry : kEntityClasses)
        RegisterEntityClass(entry.name, entry.create());
    // Hands the host to the prototypes just registered; SetHost skips any class missing from the
    // table.
    SetHost(Host);
    ClassesCreated = true;
}

cBody* cGameWorld::SpawnEntity(const cString& entityName, const cString& entityClassName)
{
    // An unknown class logs a problem and gives null, so a bad world file skips that entity and
    // the load carries on.
    cBody* prototype = Classes.Find(entityClassName);
    if (!prototype)
    {
        Log("Cannot spawn entity. Body class '" + entityClassName + "' not found.", kLogProblem);
        return nullptr;
    }
    cBody* entity = prototype->Spawn(entityName);
    if (!entity)
        return nullptr;
    // The entity is initialised before it becomes a child, and only then joins the light list and
    // physics.
    entity->Init();
    AddChild(entity);
    if (ceLight* light = dynamic_cast<ceLight*>(entity))
        Lights.Add(light);
    if (entity->IsInGroup("PhysicsEntities"))
    {
        // Only members of the PhysicsEntities group that really are physics entities are handed to
        // the physics system.
        if (cPhysicsEntity* physical = dynamic_cast<cPhysicsEntity*>(entity))
            Physics.AddEntity(physical);
    }
    // The flag and the counter tell RefreshEntityLists and any other observer that the child set
    // has changed.
    EntitiesChanged = true;
    ++EntityChangeCount;
    return entity;
}

// Every pointer the world and its entities keep to the body goes before the body does.
void cGameWorld::ForgetEntity(cBody* body)
{
    // The host hears of the removal first, while the body is still whole.
    if (Host)
        Host->OnEntityRemoved(body);
    if (FollowTarget == body)
        FollowTarget = nullptr;
    if (Hovered == body)
        Hovered = nullptr;
    // The ray keeps a picked body of its own, so that pointer is dropped as well.
    if (MouseRay && MouseRay->GetPicked() == body)
        MouseRay->ForgetPicked();
    if (Camera == body)
        Camera = nullptr;
    if (ExplosionLight == body)
        ExplosionLight = nullptr;
    if (ProjectileLight == body)
        ProjectileLight = nullptr;
    if (MouseRay == body)
        MouseRay = nullptr;
    // A player slot that held the body becomes null; GetPlayer then returns null for that side.
    for (cBody*& player : Players)
    {
        if (player == body)
            player = nullptr;
    }
    ForgetInGameEntities(body);
    // A start arrow whose start goes is detached from it, so RefreshStartArrows and Locate skip it
    // instead of reading freed memory.
    if (cGroup* gizmos = cInterpreter::Get() ? cInterpreter::Get()->GetGroup("GameGizmos") : nullptr)
    {
        for (int i = 0; i < gizmos->members.Count(); ++i)
        {
            ceGameGizmo* gizmo = dynamic_cast<ceGameGizmo*>(gizmos->members.At(i));
            if (gizmo && gizmo->GetStart() == body)
                gizmo->AttachToStart(nullptr);
        }
    }
}

// Drops hang on flowers, are carried by bugs and lie near way points; bugs leave from starts: none may
// keep a body that goes.
void cGameWorld::ForgetInGameEntities(const cBody* body)
{
    cInterpreter* interpreter = cInterpreter::Get();
    // Without an interpreter there are no groups to walk, so there is nothing to do.
    if (!interpreter)
        return;
    if (cGroup* bugs = interpreter->GetGroup("Bugs"))
    {
        for (int i = 0; i < bugs->members.Count(); ++i)
        {
            if (ceBug* bug = dynamic_cast<ceBug*>(bugs->members.At(i)))
                bug->Forget(body);
        }
    }
    if (cGroup* projectiles = interpreter->GetGroup("Projectiles"))
    {
        for (int i = 0; i < projectiles->members.Count(); ++i)
        {
            if (ceProjectile* projectile = dynamic_cast<ceProjectile*>(projectiles->members.At(i)))
                projectile->Forget(body);
        }
    }
    if (cGroup* nectars = interpreter->GetGroup("Nectars"))
    {
        for (int i = 0; i < nectars->members.Count(); ++i)
        {
            if (ceNectar* nectar = dynamic_cast<ceNectar*>(nectars->members.At(i)))
                nectar->Forget(body);
        }
    }
    // Flowers keep only nectars, so they are walked only when the body being removed is a nectar.
    const ceNectar* nectar = dynamic_cast<const ceNectar*>(body);
    cGroup* flowers = nectar ? interpreter->GetGroup("Flowers") : nullptr;
    for (int i = 0; flowers && i < flowers->members.Count(); ++i)
    {
        if (ceFlower* flower = dynamic_cast<ceFlower*>(flowers->members.At(i)))
            flower->ForgetNectar(nectar);
    }
}

void cGameWorld::Despawn(cBody* body)
{
    // Only the world's own children are despawned; null or a body from elsewhere is ignored.
    if (!body || body->GetParent() != this)
        return;
    // Pointers are cleared before deletion, because ForgetEntity and the bugs' Forget calls
    // compare against the body and must see it still alive.
    ForgetEntity(body);
    if (ceLight* light = dynamic_cast<ceLight*>(body))
    {
        const int index = Lights.Find(light);
        if (index >= 0)
            Lights.Remove(index);
    }
    if (cPhysicsEntity* physical = dynamic_cast<cPhysicsEntity*>(body))
        Physics.RemoveEntity(physical);
    if (Layer)
        Layer->RemoveBody(body);
    // The cast has to run before the delete below, since a freed body cannot be asked for its
    // type.
    const bool holder = dynamic_cast<ceParticleHolder*>(body) != nullptr;
    // The typed lists get null in place of the body, not a shorter list, so a walk over Bodies by
    // index in UpdateChildren keeps its count and skips the gap.
    ForgetListed(Bodies, body);
    ForgetListed(Arrows, body);
    ForgetListed(Holders, body);
    RemoveChild(body);
    delete body;
    // The fields and the start emitters must not keep the holder's system.
    if (holder)
        RelinkParticleSystems();
    EntitiesChanged = true;
    ++EntityChangeCount;
}

void cGameWorld::DespawnEntity(const cString& entityName)
{
    // A name with no matching child, or a child that is not a body, gives null, and Despawn
    // ignores that.
    Despawn(dynamic_cast<cBody*>(FindChild(entityName)));
}

ceStart* cGameWorld::FindStart(int side, int index) const
{
    // Goes through the children in order and returns the first start with the given side and
    // index, or null.
    for (int i = 0; i < children.Count(); ++i)
    {
        ceStart* start = dynamic_cast<ceStart*>(children.At(i));
        if (start && start->GetSide() == side && start->GetIndex() == index)
            return start;
    }
    return nullptr;
}

ceBug* cGameWorld::SpawnBug(const cString& bugClassName, int side, int lane, bool trapped, bool silent)
{
    ceStart* start = FindStart(side, lane);
    // A missing start, or one burning because its hive has fallen, sends nothing.
    if (!start || start->IsBurning())
        return nullptr;
    // The bug's class name doubles as the entity name; every bug is spawned from the single BUG
    // prototype.
    ceBug* bug = dynamic_cast<ceBug*>(SpawnEntity(bugClassName, "BUG"));
    if (!bug)
        return nullptr;
    // A trapped bug always belongs to side 0, whatever lane side it leaves from.
    bug->SetSide(trapped ? 0 : side);
    bug->SetPosition(start->GetPosition());
    bug->SetDirection(start->GetDirection());
    bug->SetWaypointFrom(start);
    start->SpawnGlow();
    if (trapped)
    {
        bug->SetTrapped();
        // A trapped bug begins two steps along its lane instead of at the start.
        bug->AdvanceAlongLane(2);
    }
    if (!silent && !IsMenuLevel() && Sound)
        Sound->PlaySound("sfx/bugstart_01", 0.5f, bug->GetSide() == 1 ? 0.5f : -0.5f, 1.0f, false);
    // Called after SetSide and before the bug is counted, so the medal check sees the bug with its
    // final side.
    AwardGatherersMedal(*bug, bugClassName);
    if (cePlayer* player = GetPlayer(bug->GetSide()))
        ++player->GetCounters().bugsCreated;
    CountBugs();
    // Seeded here, not where the class loads: the job thread's moment would make runs differ.
    bug->SeedRandom(Host ? Host->TickCount() : 0u);
    bug->SetBugClass(bugClassName, true);
    return bug;
}

// Medal 1: a tenth gatherer of side 0 (besides those already out) is sent.
void cGameWorld::AwardGatherersMedal(const ceBug& bug, const cString& bugClass)
{
    // Only these four class names count as gatherers here.
    const bool gatherer =
        bugClass == "ant" || bugClass == "militant" || bugClass == "bee" || bugClass == "wildbee";
    cGroup* bugs = cInterpreter::Get() ? cInterpreter::Get()->GetGroup("Bugs") : nullptr;
    if (!gatherer || !bugs || !Host)
        return;
    int gatherers = 0;
    for (int i = 0; i < bugs->members.Count(); ++i)
    {
        const ceBug* other = dynamic_cast<const ceBug*>(bugs->members.At(i));
        // Counts living side-0 bugs able to gather, other than the new one; nine of them plus the
        // new bug make ten, and the host then awards medal 1.
        if (other && other != &bug && other->GetSide() == 0 && other->CanGather() && !other->IsKilled())
            ++gatherers;
    }
    if (gatherers >= 9)
        Host->AwardMedal(1);
}

int cGameWorld::LocalSide() const
{
    // In a two-player game the mouse player is side 1 and the keyboard player side 0; alone, the
    // player is side 0.
    return IsTwoPlayer() ? 1 : 0;
}

ceBug* cGameWorld::SendSelectedBug(ceStart* start)
{
    // With no start, no player for its side or no selected class, nothing is sent and no sound
    // plays.
    cePlayer* player = start ? GetPlayer(start->GetSide()) : nullptr;
    ceBugInfo* info = player ? player->GetSelectedBugClass() : nullptr;
    if (!info)
        return nullptr;
    // The send is refused while the start glows or burns, while the class reloads, when the player
    // cannot pay, or when the side already has kMaxBugs bugs, and the refusal sound plays.
    const bool refused = start->IsGlowing() || start->IsBurning() || !info->IsReady() ||
                         !player->CanAfford(info->GetPrice()) || GetBugCount(start->GetSide()) >= kMaxBugs;
    if (refused)
    {
        if (Sound)
            Sound->PlaySound("sfx/menu_wrong_01", 0.6f, 0.0f, 1.0f, false);
        return nullptr;
    }
    // The reload starts and the price is paid only after the spawn succeeded, so a failed spawn
    // costs the player nothing.
    ceBug* bug = SpawnBug(info->GetBugClassName(), start->GetSide(), start->GetIndex(), false, false);
    if (!bug)
        return nullptr;
    info->StartReload();
    player->Spend(info->GetPrice());
    // One click sends one bug: the class is chosen again for the next.
    player->SetSelectedBugClass(nullptr);
    if (Host)
        Host->OnPlayerSentBug(start->GetSide(), start->GetIndex(), info->GetBugClassName());
    if (Display)
        Display->PlayerSentBug(start->GetSide());
    return bug;
}

cePlayer* cGameWorld::GetPlayer(int index) const
{
    // Only the lowest bit of the index is used: -1 and 1 both mean side 1, and 2 means side 0. The
    // slot may be null, and then so is the result.
    return dynamic_cast<cePlayer*>(Players[index & 1]);
}

cParticleSystem* cGameWorld::FindParticleHolder(const cString& holderName) const
{
    // Gives the system of the named child holder, or null when no child of that name is a holder.
    const ceParticleHolder* holder = dynamic_cast<ceParticleHolder*>(FindChild(holderName));
    return holder ? holder->GetSystem() : nullptr;
}

// ---- The load sequence ----

void cGameWorld::ResetParticleFields()
{
    // Each field is deleted and made anew, so any systems it held are dropped; callers then add
    // back the systems that should stay.
    for (cpeField*& field : Fields)
    {
        delete field;
        field = QNEW cpeField;
    }
}

// After a holder went: the fields and the start emitters are built again from the holders that are left.
void cGameWorld::RelinkParticleSystems()
{
    // The counter rises on each rebuild of the links, as it does in CreateParticleHolders.
    ++ParticleLinks;
    ResetParticleFields();
    for (int i = 0; i < children.Count(); ++i)
    {
        const ceParticleHolder* holder = dynamic_cast<ceParticleHolder*>(children.At(i));
        // Adding the count before the modulo keeps the result in range: field 1 goes to slot 0,
        // and a field index of 0 wraps to the last slot instead of giving a negative slot.
        if (holder && holder->GetSystem())
            Fields[(holder->GetFieldIndex() - 1 + kParticleFieldCount) % kParticleFieldCount]->AddSystem(
                holder->GetSystem());
    }
    for (int i = 0; i < children.Count(); ++i)
    {
        // Every start drops its emitter links before AttachStartEmitters links them again to the
        // holders that remain.
        if (ceStart* start = dynamic_cast<ceStart*>(children.At(i)))
            start->ResetEmitters();
    }
    AttachStartEmitters();
}

void cGameWorld::Clear()
{
    // Clearing SetUp first stops Update from starting fixed steps on a world that is being
    // emptied.
    SetUp = false;
    Accumulator = 0.0;
    // When Update runs on another thread, Clear waits in 100-unit sleeps until the running frame
    // is done.
    while (Updating && Clock)
        Clock->Sleep(100);
    if (Layer)
    {
        Layer->RemoveBody(this);
        Layer->SetVisible(false);
    }
    FollowTarget = nullptr;
    Hovered = nullptr;
    ResetParticleFields();
    Camera = nullptr;
    ExplosionLight = nullptr;
    ProjectileLight = nullptr;
    Players[0] = Players[1] = nullptr;
    MouseRay = nullptr;
    // Everything goes: the typed lists are dropped at once instead of entry by entry.
    Bodies.Clear();
    Arrows.Clear();
    Holders.Clear();
    EntitiesChanged = true;
    ++EntityChangeCount;
    // Walks from the end so that removal does not shift the children not yet visited; the check
    // skips an index that a despawn left past the end.
    for (int i = children.Count() - 1; i >= 0; --i)
    {
        if (i < children.Count())
        {
            if (cBody* child = dynamic_cast<cBody*>(children.At(i)))
                Despawn(child);
        }
    }
    if (Layer)
        Layer->Bodies().Clear();
    Lights.Clear();
    Physics.Clear();
    // Only body children are despawned; any child of another kind is left and triggers this
    // warning.
    if (children.Count() > 0)
        Log("Warning! Some world object were not cleared!", kLogWarning);
    Paused = false;
    MenuMode = false;
}

void cGameWorld::Load(const std::function<void()>& fill)
{
    // The order matters: the classes must exist before anything is spawned, and the holders are
    // spawned before the world text so that SetupAfterLoad can link the starts' emitters to them.
    Clear();
    CreateEntityClasses();
    ResetFog();
    CreateParticleHolders();
    fill();
    SetupAfterLoad();
}

void cGameWorld::LoadText(cInterpreter& interpreter, const char* text, int length)
{
    Load(
        [&]
        {
            // For the length of the run the world is the interpreter's current module, so the
            // text's commands, SpawnEntity among them, reach this world; the previous current
            // module is restored afterwards.
            cModule* previous = interpreter.GetCurrent();
            interpreter.SetCurrent(this);
            interpreter.RunText(text, length);
            interpreter.SetCurrent(previous);
        });
}

void cGameWorld::CreateParticleHolders()
{
    if (!Layer)
        return;
    ++ParticleLinks;
    // Removing and then adding the layer leaves it in the renderer exactly once, however many
    // loads came before.
    if (cRenderer* renderer = cRenderer::Get())
    {
        renderer->RemoveLayer(Layer);
        renderer->AddLayer(Layer);
    }
    for (const ParticleHolderSpec& spec : kParticleHolders)
    {
        ceParticleHolder* holder = dynamic_cast<ceParticleHolder*>(SpawnEntity(spec.name, "PARTICLEHOLDER"));
        if (!holder)
            continue;
        // Grains systems are used where spec.grains is set, flow systems elsewhere; the holder
        // gets the system and its field number, and the system joins that field.
        cParticleSystem* system = spec.grains ? static_cast<cParticleSystem*>(QNEW cpsGrains)
                                              : static_cast<cParticleSystem*>(QNEW cpsFlow);
        system->SetCapacity(spec.capacity);
        system->SetTextureAll(0, spec.texture);
        system->SetMaterialAll("SYSTEM/xblended");
        holder->Hold(system, spec.field);
        Fields[spec.field - 1]->AddSystem(system);
    }
    // The wind holder now exists, so it can be suspended.
    ApplyWindParticle();
}

void cGameWorld::ApplySetupFog()
{
    // Only fog type 1 draws fog; every other type, 2 among them, turns it off.
    if (FogType == 1)
        Layer->SetLinearFog(FogStart, FogEnd, FogColor);
    else
        Layer->DisableFog();
    ApplySkyColour();
    // The layer reads lights from the world's Lights list, which SpawnEntity and Despawn keep
    // current.
    Layer->SetLights(&Lights);
}

// Beyond the ground the haze is all there is: a fogged world clears to its fog colour, so a low camera
// sees the meadow fade into it instead of into black.
void cGameWorld::ApplySkyColour()
{
    // Full alpha is forced onto the fog colour: 0x00336699 becomes 0xFF336699. An unfogged world
    // clears to 0.
    Layer->SetClearColour(FogType == 1 ? (FogColor | 0xFF000000u) : 0u);
}

void cGameWorld::AttachStartEmitters()
{
    cArray<ceStart*> starts;
    FindStarts(starts);
    AttachStartEmitters(starts);
}

void cGameWorld::AttachStartEmitters(const cArray<ceStart*>& starts)
{
    // A start of side 1 gets the ps_createglow1 system, any other side gets ps_createglow0; every
    // start shares the one smoke system.
    cParticleSystem* smoke = FindParticleHolder("ps_holesmoke");
    for (ceStart* start : starts)
    {
        start->GlowEmitter().AddSystem(
            FindParticleHolder(start->GetSide() == 1 ? "ps_createglow1" : "ps_createglow0"));
        start->SmokeEmitter().AddSystem(smoke);
    }
}

// The starts among the children in their order and, when camera is given, the first camera.
void cGameWorld::FindStarts(cArray<ceStart*>& starts, ceCamera** camera) const
{
    for (int i = 0; i < children.Count(); ++i)
    {
        cModule* child = children.At(i);
        if (ceStart* start = dynamic_cast<ceStart*>(child))
            starts.Add(start);
        // Only the first child that casts to a camera is kept; a later camera leaves it as it is.
        if (camera && !*camera)
            *camera = dynamic_cast<ceCamera*>(child);
    }
}

cBody* cGameWorld::SpawnFixed(cBody* existing, const char* entityName, const char* entityClassName)
{
    // An entity already present is kept, and a class that is not registered yields what was passed
    // in, so calling this a second time spawns nothing.
    if (existing || !FindEntityClass(entityClassName))
        return existing;
    return SpawnEntity(entityName, entityClassName);
}

void cGameWorld::CreateMissingEntities()
{
    Camera = static_cast<ceCamera*>(SpawnFixed(Camera, "Camera", "CAMERA"));
    // The camera's random seed follows the world's seed, so both run from the same starting value.
    if (Camera)
        Camera->RandomSeed() = Seed;
    if (!ExplosionLight || !ProjectileLight)
    {
        // Each light that is missing is spawned, moved to z = -10 and switched off; a light that
        // already exists is left as it is.
        for (ceLight** light : {&ExplosionLight, &ProjectileLight})
        {
            if (*light)
                continue;
            *light = static_cast<ceLight*>(
                SpawnEntity(light == &ExplosionLight ? "ExplosionLight" : "ProjectileLight", "LIGHT"));
            (*light)->SetPosition(cVector(0.0f, 0.0f, -10.0f));
            (*light)->SetMode(ceLight::kModeOff);
        }
    }
    // Players come with their class; until it is registered there are none.
    Players[0] = SpawnFixed(Players[0], "Player0", "PLAYER");
    // The second player exists only in a two-player game.
    if (IsTwoPlayer())
        Players[1] = SpawnFixed(Players[1], "Player1", "PLAYER");
    if (!MouseRay)
    {
        MouseRay = static_cast<ceMouseRayCast*>(SpawnEntity("GameRayCast", "MOUSERAYCAST"));
        // The ray picks only bugs and game gizmos, so hover and clicks can only reach those.
        MouseRay->AddCollisionGroup("Bugs");
        MouseRay->AddCollisionGroup("GameGizmos");
        MouseRay->SetLayer(Layer);
    }
}

void cGameWorld::RenumberReversedStarts(const cArray<ceStart*>& starts)
{
    // Only a reversed two-player level renumbers, and only side 0's starts are mirrored.
    if (!IsTwoPlayer() || !IsReversed())
        return;
    int sideZero = 0;
    for (const ceStart* start : starts)
    {
        if (start->GetSide() == 0)
            ++sideZero;
    }
    for (ceStart* start : starts)
    {
        // Mirrors the index among side 0's starts: with four of them, 0 becomes 3 and 3 becomes 0.
        if (start->GetSide() == 0)
            start->SetIndex(sideZero - start->GetIndex() - 1);
    }
}

void cGameWorld::PlaceStartArrows(const cArray<ceStart*>& starts)
{
    // The renumbering comes first, so the arrows and their letters use the final indices.
    RenumberReversedStarts(starts);
    for (ceStart* start : starts)
    {
        ceGameGizmo* arrow = static_cast<ceGameGizmo*>(SpawnEntity("StartArrow", "GAMEGIZMO"));
        arrow->AttachToStart(start);
        // The keyboard player of a two-player game sends from a lane by its letter; a lane number no
        // letter stands for (only a damaged world has one) shows a question mark.
        const int32_t lane = start->GetIndex();
        // Lane 0 is "A" and lane 2 is "C".
        const char letter[2] = {lane >= 0 && lane < 26 ? char('A' + lane) : '?', 0};
        if (IsTwoPlayer())
            arrow->SetLabel(letter);
    }
}

void cGameWorld::SetUpCamera()
{
    MenuMode = Host && Host->IsLevelMenuMode();
    // The fit distance grows as the virtual width shrinks below 1920: a MaxCamDistance of 1000 at
    // width 1600 gives 1200.
    const float fit = MaxCamDistance * 1920.0f / GetVirtualWidth();
    // Menu levels start close in at MinCamDistance with fixed angles; play starts at the fit
    // distance and MinAngle.
    Zoom = TargetZoom = MenuMode ? MinCamDistance : fit;
    Yaw = TargetYaw = 0.0f;
    if (!Camera)
        return;
    Camera->SetMode(ceCamera::kModeOrbitMoving);
    Camera->SetOrbitCentre(Offset);
    Camera->SetDistance(Zoom);
    Camera->SetAngles(MenuMode ? 0.95f : MinAngle, MenuMode ? 0.74f : 0.0f, 0.0f);
    Camera->Aim();
    // Placing the camera straight on its target point, with zero velocity and a zero-time update,
    // makes the first frame begin there instead of drifting in from where it was.
    Camera->SetPosition(Camera->GetTargetPoint());
    Camera->SetVelocity(cVector());
    Camera->Update(0.0f, 0.0f);
}

void cGameWorld::SetupAfterLoad()
{
    // Without a layer, which only exists once CreateEntityClasses has run, there is nothing to set
    // up.
    if (!Layer)
        return;
    ApplySetupFog();
    // The one-time work runs only on the first setup after a load; a later call from
    // CommitProperty only reapplies the fog and the camera.
    if (!SetUp)
    {
        // One walk over the children finds the starts and, when the world has none yet, its first
        // camera. The entities made between do not add starts: no class they are spawned from is one.
        cArray<ceStart*> starts;
        FindStarts(starts, !Camera ? &Camera : nullptr);
        AttachStartEmitters(starts);
        CreateMissingEntities();
        PlaceStartArrows(starts);
    }
    SetUpCamera();
    // The world adds itself to the layer only when the layer holds no bodies, so repeat calls do
    // not add it twice.
    if (Layer->GetBodyCount() == 0)
        Layer->AddBody(this);
    Layer->SetVisible(true);
    // LoadCount rises once per completed load, not per property commit.
    if (!SetUp)
        ++LoadCount;
    SetUp = true;
}

// ---- The frame ----

void cGameWorld::SetFollowTarget(cBody* target)
{
    FollowTarget = target;
    // The mouse position at this moment is the reference PlayerTookCamera measures against.
    FollowMouseX = MouseX;
    FollowMouseY = MouseY;
    // Following a bug drops both players' selected classes.
    for (int side = 0; side < 2; ++side)
    {
        if (cePlayer* player = GetPlayer(side))
            player->SetSelectedBugClass(nullptr);
    }
}

void cGameWorld::EndFinishedFollow()
{
    if (!FollowTarget)
        return;
    const ceBug* bug = dynamic_cast<const ceBug*>(FollowTarget);
    // Following ends when the bug reports it is done being followed, or when the player moves the
    // mouse, holds the camera or selects a class.
    if ((bug && bug->IsDoneBeingFollowed()) || PlayerTookCamera())
        FollowTarget = nullptr;
}

bool cGameWorld::PlayerTookCamera() const
{
    // A hair of slack: the pointer's own rounding is no move.
    constexpr float kMouseSlack = 1.0f;
    // The mouse has to move more than one unit on an axis: a drift of 0.5 does not end following,
    // one of 2 does.
    if (CameraHeld || std::fabs(MouseX - FollowMouseX) > kMouseSlack ||
        std::fabs(MouseY - FollowMouseY) > kMouseSlack)
        return true;
    for (int side = 0; side < 2; ++side)
    {
        const cePlayer* player = GetPlayer(side);
        if (player && player->GetSelectedBugClass())
            return true;
    }
    return false;
}

void cGameWorld::SetMouse(float x, float y)
{
    MouseX = x;
    MouseY = y;
}

float cGameWorld::GetVirtualWidth() const
{
    const cRenderer* renderer = cRenderer::Get();
    const int32_t width = renderer ? renderer->GetVirtualWidth() : 0;
    // Without a renderer, or with a width of 0 or less, 1600 is used, so the divisions by this
    // width never divide by zero.
    return width > 0 ? float(width) : 1600.0f;
}

bool cGameWorld::IsTwoPlayer() const
{
    return Host && Host->IsTwoPlayer();
}

bool cGameWorld::IsMenuLevel() const
{
    return Host && Host->IsMenuLevel();
}

bool cGameWorld::IsReversed() const
{
    return Host && Host->IsLevelReversed();
}

float cGameWorld::NextRandom()
{
    // An unsigned linear congruential step, wrapping modulo 2^32; dividing by 2^32 gives a value
    // in [0, 1). From a seed of 0 the seed becomes 1 and the result 1/2^32.
    Seed = Seed * 69069u + 1u;
    return float(double(Seed) / 4294967296.0);
}

void cGameWorld::ForgetListed(cArray<cBody*>& list, const cBody* body)
{
    // The entry becomes null rather than being removed, so the indices of a walk in progress stay
    // valid.
    for (cBody*& listed : list)
    {
        if (listed == body)
            listed = nullptr;
    }
}

void cGameWorld::RefreshEntityLists()
{
    // The lists are rebuilt when a spawn or despawn set the flag, or when the child count changed
    // without either, for example through a direct AddChild or RemoveChild.
    if (!EntitiesChanged && ListedChildCount == children.Count())
        return;
    Bodies.Clear();
    Arrows.Clear();
    Holders.Clear();
    for (int i = 0; i < children.Count(); ++i)
    {
        cBody* body = dynamic_cast<cBody*>(children.At(i));
        if (!body)
            continue;
        Bodies.Add(body);
        // Gizmos go to Arrows and holders to Holders; every body, these included, goes to Bodies.
        if (dynamic_cast<ceGameGizmo*>(body))
            Arrows.Add(body);
        else if (dynamic_cast<ceParticleHolder*>(body))
            Holders.Add(body);
    }
    ListedChildCount = children.Count();
    EntitiesChanged = false;
}

// Entities spawned during the walk wait for the next one; despawned ones are skipped.
void cGameWorld::UpdateChildren(float step, float animationStep)
{
    RefreshEntityLists();
    // The bugs act (and look for targets) in the steps with an animation step.
    if (animationStep != 0.0f)
        Roster.IndexPlaces(kTargetCell);
    // The count is taken once, so bodies spawned during the walk are not updated until the next
    // call.
    const int count = Bodies.Count();
    for (int i = 0; i < count; ++i)
    {
        if (cBody* body = Bodies[i])
            body->Update(step, animationStep);
    }
}

void cGameWorld::DespawnKilled()
{
    RefreshEntityLists();
    // The killed bodies are gathered first and despawned afterwards, so no despawn happens while
    // Bodies is being walked.
    cArray<cBody*> killed;
    for (cBody* body : Bodies)
    {
        if (body && body->IsKilled())
            killed.Add(body);
    }
    for (cBody* body : killed)
        Despawn(body);
}

void cGameWorld::Update(float step, float animationStep)
{
    // Updating is raised only for a world that is fully set up; Clear waits on it.
    if (ClassesCreated && SetUp)
        Updating = true;
    float frameTime = step;
    float animation = animationStep * Speed;
    // While paused or editing, the children still get a zero-length update and physics one step,
    // so edits show; the game clock and the animation stop.
    if (Paused || Editing)
    {
        if (SetUp)
        {
            UpdateChildren(0.0f, 0.0f);
            Physics.Step();
        }
        frameTime = 0.0f;
        animation = 0.0f;
    }
    else if (SetUp)
    {
        RunningTime += animation;
    }
    // A frame longer than kMaxFrameTime counts as zero, so a long stall does not make RunSteps
    // catch up with a burst of steps.
    if (frameTime > kMaxFrameTime)
        frameTime = 0.0f;
    // The camera answers the player's hand in real time whatever the game speed.
    const float realTime = frameTime;
    // Speed scales only the game time below; the camera keeps realTime.
    frameTime *= Speed;
    if (SetUp)
    {
        // Killed bodies go before anything else runs this frame, so none of the later steps
        // touches them.
        DespawnKilled();
        if (cInterface* interface = GetInterface())
        {
            const cVector mouse = interface->GetMousePosition();
            SetMouse(mouse.x, mouse.y);
        }
        for (cpeField* field : Fields)
            field->Update(frameTime);
        EndFinishedFollow();
        SteerCamera(realTime);
        RunSteps(frameTime, animation);
        UpdateAmbience(frameTime);
    }
    FinishFrame();
    Updating = false;
}

void cGameWorld::RunSteps(float frameTime, float animationStep)
{
    // Leftover time from earlier frames is carried in the accumulator, so steps stay fixed in
    // length whatever the frame rate.
    Accumulator += frameTime;
    // A hair of tolerance: 0.03 s of frames are three steps, whatever the rounding of the sum.
    constexpr double kTolerance = 1e-6;
    // With less than one step of time saved up, the children get an animation-only update, unless
    // editing, and no physics step.
    if (Accumulator + kTolerance < kStep)
    {
        if (!Editing)
            UpdateChildren(0.0f, animationStep);
        return;
    }
    bool first = true;
    while (Accumulator + kTolerance >= kStep)
    {
        Physics.Step();
        if (MouseRay)
            MouseRay->SetMouse(MouseX, MouseY, GetVirtualWidth());
        // Only the first step of a frame carries the animation step, so the bugs act once per
        // frame however many steps the frame takes.
        UpdateChildren(kStep, first ? animationStep : 0.0f);
        BurnFallenHives();
        RefreshStartArrows();
        Accumulator -= kStep;
        ++StepCount;
        first = false;
    }
    // The tolerance lets the last subtraction go slightly below zero; that remainder is dropped
    // instead of owed to the next frame.
    if (Accumulator < 0.0)
        Accumulator = 0.0;
}

// A hive with no hit points left sets its side's starts burning, and they burn on while it is down:
// nothing is sent from them any more, by the player or by the level.
void cGameWorld::BurnFallenHives()
{
    // Both sides are checked first; when neither hive has fallen the Starts group is not looked
    // up.
    const bool fallen[2] = {HasFallenHive(0), HasFallenHive(1)};
    if (!fallen[0] && !fallen[1])
        return;
    cGroup* starts = cInterpreter::Get() ? cInterpreter::Get()->GetGroup("Starts") : nullptr;
    for (int i = 0; starts && i < starts->members.Count(); ++i)
    {
        ceStart* start = dynamic_cast<ceStart*>(starts->members.At(i));
        // The side is masked to its lowest bit to index the pair; starts of other worlds and
        // starts already burning are skipped, so each start begins smoking once.
        if (start && start->GetParent() == this && fallen[start->GetSide() & 1] && !start->IsBurning())
            start->StartSmoke();
    }
}

// A player's hive has fallen when it had hit points and has none left; the enemy hive of a one-player
// game is the level's.
bool cGameWorld::HasFallenHive(int side) const
{
    if (const cePlayer* player = GetPlayer(side))
        return player->GetMaxHitPoints() > 0.0f && player->GetHitPoints() <= 0.0f;
    // With no player 1, side 1's hive is the level's, and the host answers for it.
    return side == 1 && Host && Host->IsEnemyHiveDown();
}

// Each arrow shows its start: waiting while it glows, burning while it smokes, otherwise ready; only the
// local player's arrows react to the mouse.
void cGameWorld::RefreshStartArrows()
{
    // The hover is whatever the mouse ray picked last, which may be a bug, an arrow or nothing.
    Hovered = MouseRay ? MouseRay->GetPicked() : nullptr;
    const int localSide = LocalSide();
    RefreshEntityLists();
    for (cBody* listed : Arrows)
    {
        ceGameGizmo* arrow = static_cast<ceGameGizmo*>(listed);
        const ceStart* start = arrow ? arrow->GetStart() : nullptr;
        if (!start)
            continue;
        // The states have a priority: burning, then waiting, then highlighted, else normal; an
        // arrow of the other side never highlights.
        int state = ceGameGizmo::kStateNormal;
        if (start->IsBurning())
            state = ceGameGizmo::kStateBurning;
        else if (start->IsGlowing())
            state = ceGameGizmo::kStateWaiting;
        else if (start->GetSide() == localSide && Hovered == arrow)
            state = ceGameGizmo::kStateHighlighted;
        // The state is set only when it changes.
        if (arrow->GetGizmoState() != state)
            arrow->SetGizmoState(state);
    }
    // The hover text is refreshed each step, right after Hovered is.
    RefreshHoverText();
}

// The hovered bug's name and health, or the hovered start's state, as the in-game interface's tooltip.
void cGameWorld::RefreshHoverText()
{
    if (!Display)
        return;
    cString text;
    if (const ceBug* bug = dynamic_cast<const ceBug*>(Hovered))
    {
        const cString nameText = Host ? Host->BugNameText(bug->GetBugClassName()) : bug->GetBugClassName();
        const float health =
            bug->GetInitialHealth() > 0.0f ? bug->GetCurrentHealth() / bug->GetInitialHealth() : 0.0f;
        // Rounds to the nearest percent: 30 of 40 health gives " 75%".
        text = Display->Text(nameText) + cString::Format(" %d%%", int(100.0f * health + 0.5f));
    }
    else if (const ceGameGizmo* arrow = dynamic_cast<const ceGameGizmo*>(Hovered))
    {
        const ceStart* start = arrow->GetStart();
        const char* id = "GUI_STARTHERE";
        if (start && start->IsBurning())
            id = "GUI_BURNING";
        else if (start && start->IsGlowing())
            id = "GUI_WAIT";
        text = Display->Text(id);
    }
    // Neither a bug nor an arrow hovered leaves the text empty, which clears the tooltip.
    Display->SetHoverText(text);
}

void cGameWorld::SteerCamera(float frameTime)
{
    if (!Camera)
        return;
    if (Editing)
    {
        // In the editor the camera is freed and no steering runs.
        Camera->SetMode(ceCamera::kModeFree);
        return;
    }
    CameraSteeringInput in;
    in.mouseX = MouseX;
    in.mouseY = MouseY;
    in.virtualWidth = GetVirtualWidth();
    in.minCamDistance = MinCamDistance;
    in.maxCamDistance = MaxCamDistance;
    in.width = Width;
    in.height = Height;
    in.maxYaw = MaxYaw;
    in.minAngle = MinAngle;
    in.offset = Offset;
    in.menuMode = MenuMode;
    in.following = FollowTarget != nullptr;
    if (FollowTarget)
        in.followPosition = FollowTarget->GetPosition();
    in.cameraHeld = CameraHeld;
    in.twoPlayer = IsTwoPlayer();
    const cePlayer* first = GetPlayer(0);
    in.classSelected = first && first->GetSelectedBugClass();
    in.reversed = IsReversed();
    // The plain steering function turns this snapshot of inputs into target values; the world
    // eases toward them below.
    const CameraSteeringTargets target = ::SteerCamera(in);
    TargetZoom = target.zoom;
    // Each frame covers 1.5 times the frame time of the gap: at 0.1 s that is 15 percent.
    Zoom = EaseToward(Zoom, TargetZoom, 1.5f * frameTime);
    if (FollowTarget)
        Zoom = EaseToward(Zoom, MinCamDistance - FollowTarget->GetPosition().z, 2.0f * frameTime);
    TargetYaw = target.yaw;
    Yaw = EaseToward(Yaw, TargetYaw, 1.5f * frameTime);
    // The fog range follows the zoom; when the fit equals MinCamDistance the ratio below would
    // divide by zero, so the fog is then left as it was.
    if (FogType == 1 && target.fit != MinCamDistance)
    {
        // g is 0 at MinCamDistance and 1 at the fit distance on a 1920-wide screen, so zooming
        // fully out pushes the fog start 150 and the fog end 100 further away.
        const float g = (Zoom - MinCamDistance) / (target.fit - MinCamDistance) * 1920.0f / in.virtualWidth;
        Layer->SetLinearFog(target.fit + FogStart - MaxCamDistance - 100.0f + 150.0f * g,
                            target.fit + FogEnd - MaxCamDistance - 100.0f + 100.0f * g, FogColor);
        ApplySkyColour();
    }
    else if (FogType != 1)
    {
        Layer->DisableFog();
    }
    Camera->SetMode(ceCamera::kModeOrbitMoving);
    // The orbit centre eases toward the target position at the same 1.5 rate as zoom and yaw.
    Camera->SetOrbitCentre(Camera->GetOrbitCentre() +
                           (target.position - Camera->GetOrbitCentre()) * (1.5f * frameTime));
    Camera->SetDistance(Zoom);
    // With fixed angles the eased yaw is ignored and only the target's yaw turn is used.
    if (target.fixedAngles)
        Camera->SetAngles(target.pitch, target.yawTurn, 0.0f);
    else
        Camera->SetAngles(target.pitch, Yaw + target.yawTurn, 0.0f);
    Camera->Aim();
}

void cGameWorld::UpdateAmbience(float frameTime)
{
    // Without a sound manager or an ambient name nothing plays.
    if (!Sound || AmbientSfx.Length() == 0)
        return;
    // A loop that is missing or has stopped is started again at the current volume; the volume
    // moves only from the next frame on.
    if (!Ambience || !Ambience->IsPlaying())
    {
        Ambience = Sound->PlaySound(AmbientSfx, AmbientVolume, 0.0f, 1.0f, true);
        return;
    }
    const float move = AmbientSpeed * frameTime;
    // The volume steps toward its target without passing it: from 0.5 toward 0.8 at speed 0.1 over
    // 0.5 s it becomes 0.55.
    if (AmbientVolume < AmbientTarget)
        AmbientVolume = AmbientVolume + move < AmbientTarget ? AmbientVolume + move : AmbientTarget;
    else
        AmbientVolume = AmbientVolume - move > AmbientTarget ? AmbientVolume - move : AmbientTarget;
    if (AmbientVolume == AmbientTarget)
    {
        // On reaching the target a new target is drawn in [0.2, 1.0) and a new speed in [0.05,
        // 0.30), so the ambience keeps rising and falling.
        AmbientTarget = 0.2f + 0.8f * NextRandom();
        AmbientSpeed = 0.05f + 0.25f * NextRandom();
    }
    Ambience->SetVolume(AmbientVolume);
}

void cGameWorld::FinishFrame()
{
    if (SetUp && Camera)
    {
        // The holders turn their particles to face the camera, and the layer gets the same view
        // matrix that LocatePoint later projects with.
        const cMatrix view = Camera->GetViewMatrix();
        RefreshEntityLists();
        for (cBody* holder : Holders)
        {
            if (holder)
                static_cast<ceParticleHolder*>(holder)->FaceCamera(view);
        }
        Layer->View() = view;
    }
    // The bug counts are refreshed every frame, paused or not, so GetBugCount reflects this
    // frame's despawns.
    CountBugs();
    // A world that is no longer set up is hidden at the frame's end.
    if (!SetUp && Layer)
        Layer->SetVisible(false);
}

void cGameWorld::CountBugs()
{
    BugCount[0] = BugCount[1] = 0;
    cInterpreter* interpreter = cInterpreter::Get();
    cGroup* bugs = interpreter ? interpreter->GetGroup("Bugs") : nullptr;
    if (!bugs)
        return;
    for (int i = 0; i < bugs->members.Count(); ++i)
    {
        const ceBug* bug = CachedCast<const ceBug>(bugs->members.At(i));
        // Only living bugs of this world count; any side other than 0 counts as side 1.
        if (bug && bug->parent == this && !bug->IsKilled())
            ++BugCount[bug->GetSide() != 0 ? 1 : 0];
    }
}

// ---- Events ----

// The left button on one of the local player's start arrows sends the selected class; the camera is
// held with the right button. Every event goes on to the in-game interface. While a replay plays the
// player only looks: the camera still moves, nothing is chosen or sent.
void cGameWorld::OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                                  cInterfaceObject* other)
{
    cePlayer* local = GetPlayer(LocalSide());
    // Without a host every input acts; with one, the host decides, and a replay takes none.
    const bool acts = !Host || Host->TakesPlayerInput();
    if (event == kEventMouseDown && int(a) == 0)
    {
        const ceGameGizmo* arrow = dynamic_cast<const ceGameGizmo*>(Hovered);
        // Button 0 sends only from an arrow of the local side that still has its start.
        if (acts && arrow && arrow->GetStart() && arrow->GetStart()->GetSide() == LocalSide())
            SendSelectedBug(arrow->GetStart());
    }
    else if (event == kEventMouseDown && int(a) == 2)
    {
        // The right button holds the camera only when no class is selected; with one selected it
        // only cancels on release.
        CameraHeld = !(local && local->GetSelectedBugClass());
    }
    else if (event == kEventMouseUp && int(a) == 2)
    {
        // The right button lets go of the selected class, and of the camera.
        if (local && acts)
            local->SetSelectedBugClass(nullptr);
        CameraHeld = false;
    }
    else if (event == kEventCharacter && acts)
    {
        // The character goes in as the event's first number.
        OnKeyboardPlayer(int(a));
    }
    // The interface gets every event whether or not the world acted on it.
    if (Display)
        Display->OnInterfaceEvent(element, event, id, a, b, other);
}

// The keyboard player of a two-player game in play: "A" to "D" send its class from that lane's start, the
// space bar lets go of it.
void cGameWorld::OnKeyboardPlayer(int character)
{
    cePlayer* keyboard = GetPlayer(0);
    // Only a two-player game in playing mode with a side-0 player takes keys; the keyboard player
    // is side 0.
    if (!IsTwoPlayer() || !keyboard || !Display || Display->GetMode() != cGameInterface::kModePlaying)
        return;
    if (character == ' ')
    {
        keyboard->SetSelectedBugClass(nullptr);
        return;
    }
    // Lower and upper case give the same lane: 'b' and 'B' are both lane 1. A character outside a
    // to d gives a lane outside 0 to 3 and is ignored.
    const int lane = (character >= 'a' && character <= 'd') ? character - 'a' : character - 'A';
    if (lane < 0 || lane > 3 || !keyboard->GetSelectedBugClass())
        return;
    // A lane with no start plays the refusal sound; SendSelectedBug makes all the other checks.
    ceStart* start = FindStart(0, lane);
    if (!start)
    {
        if (Sound)
            Sound->PlaySound("sfx/menu_wrong_01", 0.6f, 0.0f, 1.0f, false);
        return;
    }
    SendSelectedBug(start);
}

// Where the point projects on screen: drawn while it lies in front of the camera and on screen.
bool cGameWorld::LocatePoint(const cVector& point, ElementPlace& place) const
{
    const float width = GetVirtualWidth();
    // A world that is not set up or is hidden locates nothing; the projection reports whether the
    // point lies in front of the camera.
    const bool inFront = SetUp && Layer && Layer->IsVisible() &&
                         ceMouseRayCast::ProjectToScreen(Layer->View(), point, width, place.x, place.y);
    place.width = place.height = 0.0f;
    // The point is on screen when it lies within the virtual width and the interface height; a
    // point behind the camera is never visible.
    place.visible =
        inFront && place.x >= 0.0f && place.x <= width && place.y >= 0.0f && place.y <= cInterface::kHeight;
    place.checked = false;
    // The result says whether the point is in front of the camera, even when it is off screen.
    return inFront;
}

bool cGameWorld::Locate(const cString& placeName, ElementPlace& place)
{
    static const char kEntityPrefix[] = "Entity:";
    // "Entity:Bee1" names the child "Bee1": the prefix's size minus its terminating zero is the
    // seven characters skipped.
    if (std::strncmp(placeName.Text(), kEntityPrefix, sizeof kEntityPrefix - 1) == 0)
    {
        const cBody* entity =
            dynamic_cast<const cBody*>(FindChild(placeName.Text() + sizeof kEntityPrefix - 1));
        if (!entity)
            return false;
        LocatePoint(entity->GetWorldPosition(), place);
        place.enabled = true;
        place.className = entity->className;
        place.text = entity->name;
        return true;
    }
    int side = 0;
    int index = 0;
    char end = 0;
    // Exactly two numbers must match: "StartArrow:1:2" gives 2, while trailing text such as
    // "StartArrow:1:2x" also fills end, gives 3 and is rejected.
    if (std::sscanf(placeName.Text(), "StartArrow:%d:%d%c", &side, &index, &end) != 2)
        return false;
    RefreshEntityLists();
    for (cBody* listed : Arrows)
    {
        const ceGameGizmo* arrow = static_cast<const ceGameGizmo*>(listed);
        const ceStart* start = arrow ? arrow->GetStart() : nullptr;
        if (!start || start->GetSide() != side || start->GetIndex() != index)
            continue;
        LocatePoint(arrow->GetPosition(), place);
        // An arrow whose start is glowing or burning is found but reported as disabled.
        place.enabled = !start->IsGlowing() && !start->IsBurning();
        place.className = arrow->className;
        place.text = arrow->IsLabelShown() ? arrow->GetLabel() : cString();
        return true;
    }
    return false;
}

// ---- The world file ----

bool cGameWorld::IsSavedEntity(cBody* entity, bool toWorldFolder) const
{
    // Unsaved are null bodies, bodies with saving turned off and the two lights
    // CreateMissingEntities makes anew at each load.
    if (!entity || !entity->saveEnabled || entity == ExplosionLight || entity == ProjectileLight)
        return false;
    for (const char* unsaved : kUnsavedClasses)
    {
        if (entity->className == unsaved)
            return false;
    }
    // Helpers and game gizmos are rebuilt at load, the start arrows by PlaceStartArrows.
    if (entity->IsInGroup("Helpers") || entity->IsInGroup("GameGizmos"))
        return false;
    // Nectars are left out only of a save to the world folder; other saves keep them.
    return !(toWorldFolder && entity->className == "NECTAR");
}

void cGameWorld::SaveWorldText(cString& output, bool toWorldFolder)
{
    // The world's own properties come first, with no indent.
    cBody::Save(output, cString(), false);
    cArray<cBody*> saved;
    for (int i = 0; i < children.Count(); ++i)
    {
        cBody* child = dynamic_cast<cBody*>(children.At(i));
        if (IsSavedEntity(child, toWorldFolder))
            saved.Add(child);
    }
    // Every SpawnEntity line comes before any property block, so when the text is run every saved
    // entity exists before any block sets properties.
    for (const cBody* entity : saved)
        output += "SpawnEntity \"" + entity->name + "\" \"" + entity->className + "\"\r\n";
    for (cBody* entity : saved)
    {
        // Each block opens with "> " and the entity's name, holds its properties indented by a
        // tab, and closes with a tab and "<".
        output += "> \"" + entity->name + "\"\r\n";
        entity->Save(output, "\t", false);
        output += "\t<\r\n";
    }
}
