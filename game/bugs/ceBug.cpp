// ceBug: the bug's properties, commands, save text, class loading, tick, states and lane walking.
#include "game/bugs/ceBug.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/SpawnNamed.h"
#include "game/StepTolerance.h"
#include "game/bugs/cBugClassLoader.h"
#include "game/bugs/cBugCombat.h"
#include "game/bugs/cBugProperties.h"
#include "game/bugs/cBugTargets.h"
#include "game/bugs/cTickRider.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceFlower.h"
#include "game/entities/ceNectar.h"
#include "game/entities/ceStart.h"
#include "game/entities/ceWayPoint.h"
#include "game/mission/cePlayer.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "scene/BodyCast.h"
#include "script/cFS_File.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"
#include "script/cJob.h"
#include "script/cJobHandler.h"
#include "sound/cSoundManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxLaneWalk = 256;
const char* const kClassFolder = "Scripts/Bugs/";

struct AlertClass
{
    const char* bugClass;
    const char* text;
    uint32_t colour;
};
const AlertClass kDangerAlerts[] = {
    {"wildbee", "GUI_WILDBEE", 0x806000},          {"wasp", "GUI_WASP", 0xffcf00},
    {"bomberbee", "GUI_BOMBER", 0xff8000},         {"wasphero", "GUI_POWERFUL", 0xff00ff},
    {"wasphero_tick", "GUI_POWERFUL", 0xff00ff},   {"toxichero", "GUI_POWERFUL", 0xff00ff},
    {"toxichero_tick", "GUI_POWERFUL", 0xff00ff},  {"beetlehero", "GUI_POWERFUL", 0xff00ff},
    {"beetlehero_tick", "GUI_POWERFUL", 0xff00ff},
};

bool EndsWith(const cString& text, const char* ending)
{
    const int length = int(std::char_traits<char>::length(ending));
    return text.Length() >= length &&
           cString::CompareBytes(text.Text() + text.Length() - length, length, ending, length) == 0;
}

bool IsWater(const cBody* point)
{
    const ceWayPoint* wayPoint = CachedCast<const ceWayPoint>(point);
    return wayPoint && wayPoint->IsWater();
}

bool IsNone(const cString& text)
{
    return text.IsEmpty() || text == "0";
}

cGroup* FindGroup(const char* groupName)
{
    cInterpreter* interpreter = cInterpreter::Get();
    return interpreter ? interpreter->GetGroup(groupName) : nullptr;
}
} // namespace

ceBug::ceBug()
{
    className = "BUG";
    if (!HasClassCommands())
    {
        AddBodyCommands();
        AddCommand(kCommandSetBugClass, "SetBugClass ant");
        AddCommand(kCommandSetWaypoints, "Save_SetWaypoints null null");
        AddCommand(kCommandRideOn, "Save_RideOn null");
    }
    cBugProperties::Register(*this);
    SetRadius(RadiusValue);
}

ceBug::~ceBug()
{
    // Also waits while the job thread is loading this bug's class.
    if (LoadQueued)
        cBugClassLoader::Get().Forget(*this);
    if (RosterSlot >= 0 && WorldBody)
        WorldBody->GetLaneRoster().Remove(RosterSlot);
}

// ---- Properties and commands ----

void ceBug::UpdateProperty(cProperty& property)
{
    if (cBugProperties::Update(*this, property))
        return;
    if (property.id >= kPropertyModel && property.id < kPropertyFirstSaved)
        return; // the texts live in their properties
    ceActive::UpdateProperty(property);
}

void ceBug::CommitProperty(cProperty& property)
{
    if (cBugProperties::Commit(*this, property) || CommitTextProperty(property))
        return;
    ceActive::CommitProperty(property);
}

bool ceBug::CommitTextProperty(cProperty& property)
{
    // A saved empty text reads back as "0" (an empty quoted text is no argument): it means none.
    if (property.isString && property.id >= kPropertyModel && property.id < kPropertyFirstSaved &&
        property.text == "0")
        property.text = cString();
    if (property.id == kPropertyModel)
    {
        ApplyModel();
        return true;
    }
    const int animation = property.id - kPropertyFirstAnimation;
    if (animation >= 0 && animation < kAnimationSlots)
    {
        ApplyAnimation(animation, property.text);
        return true;
    }
    const int material = property.id - kPropertyFirstMaterial;
    if (material == 0 || material == 1)
    {
        ApplyMaterial(material, property.text);
        return true;
    }
    return property.id >= kPropertyFirstText && property.id < kPropertyFirstSaved;
}

bool ceBug::IsTinted() const
{
    return Side == 1 && !EndsWith(ClassName, "tick");
}

void ceBug::ApplyModel()
{
    if (!ModelHolder)
        return;
    const cString modelName = GetStringProperty("Model");
    if (IsNone(modelName))
    {
        ModelHolder->ClearModel();
        return;
    }
    ModelHolder->LoadModel(modelName, ScaleFactor, IsTinted() ? kSideOneTint : cAnimatedObject::kNoTint);
}

void ceBug::ApplyAnimation(int slot, const cString& fileName)
{
    if (ModelHolder && !IsNone(fileName))
        ModelHolder->LoadAnimation(fileName, slot, true);
}

// The model has one material for its meshes: "Material0" gives it; "Material1" is kept for the classes'
// second material. Side 1 takes the material's "_red" variant where there is one, and keeps the
// material itself (with the tint of its model) where there is none.
void ceBug::ApplyMaterial(int slot, const cString& materialName)
{
    if (!ModelHolder || slot != 0 || IsNone(materialName))
        return;
    cRenderer* renderer = cRenderer::Get();
    cResourceManager* resources = renderer ? renderer->GetResourceManager() : nullptr;
    ModelHolder->SetMeshMaterial(IsTinted() && resources ? resources->VariantOrPlain(materialName, "_red")
                                                         : materialName);
}

void ceBug::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandSetBugClass:
        RestoreClass(call.Argument(0).text);
        return;
    case kCommandSetWaypoints:
    {
        cGameWorld* world = World();
        const cString& from = call.Argument(0).text;
        const cString& to = call.Argument(1).text;
        WaypointFrom = world && from != "null" ? dynamic_cast<cBody*>(world->FindChild(from)) : nullptr;
        WaypointPercent = 0.0f;
        WaypointTo = world && to != "null" ? dynamic_cast<cBody*>(world->FindChild(to)) : nullptr;
        return;
    }
    case kCommandRideOn:
    {
        cGroup* bugs = FindGroup("Bugs");
        const cString& carrier = call.Argument(0).text;
        RideOn = bugs && carrier != "null" ? dynamic_cast<ceBug*>(bugs->members.Find(carrier)) : nullptr;
        return;
    }
    default:
        ceActive::OnCommand(call);
    }
}

void ceBug::Save(cString& output, const cString& indent, bool recursive)
{
    const auto nameOrNull = [](const cBody* body) { return body ? body->name + " " : cString("null "); };
    output += indent + "SetBugClass " + ClassName + " \r\n";
    output += indent + "Save_SetWaypoints " + nameOrNull(WaypointFrom) + nameOrNull(WaypointTo) + "\r\n";
    output += indent + "Save_RideOn " + nameOrNull(RideOn) + "\r\n";
    ceActive::Save(output, indent, recursive);
}

cGroup* ceBug::AllBugs()
{
    cInterpreter* interpreter = cInterpreter::Get();
    return interpreter ? interpreter->GetGroup("Bugs") : nullptr;
}

void ceBug::Init()
{
    ceActive::Init();
    ModelHolder = QNEW cAnimatedObject;
    ModelHolder->saveEnabled = false;
    AddChild(ModelHolder);
    Visuals.Create(*this);
    Effects.Create(*this);
    BugGroup = JoinGroup("Bugs");
    // Bugs push only each other; markers and start arrows stand in no bug's way.
    AddCollisionGroup("Bugs");
    BugState = kStateStarting;
}

cBody* ceBug::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceBug>(bodyName);
}

void ceBug::DoJob(cJob& job)
{
    SetBugClass(job.Argument(0).text, false);
}

// ---- Class loading ----

void ceBug::SetBugClass(const cString& bugClassName, bool queued)
{
    cWorldHost* host = Host();
    cJobHandler* jobs = host ? host->JobHandler() : nullptr;
    if (queued && jobs && !jobs->IsJobThread())
    {
        Look.ClearLabel();
        SetClassName(bugClassName);
        QueuedClass = bugClassName;
        Loaded = false;
        Suspended = true;
        return;
    }
    SetClassName(bugClassName);
    AttackHitFrame[0] = 0.5f;
    AttackHitFrame[1] = AttackHitFrame[2] = AttackHitFrame[3] = -1.0f;
    Loaded = false;
    Suspended = true;
    FollowPathOn = true;
    Flying = false;
    Wait = 0.0f;
    Charging = false;
    RunClassScript();
}

void ceBug::RunClassScript()
{
    const cString path = cString(kClassFolder) + ClassName;
    cFileSystem* files = cFileSystem::Get();
    cFS_File* file = files ? files->Open(path + ".qsc") : nullptr;
    const bool exists = file && files->Exists(file);
    if (file)
        files->Close(file);
    cInterpreter* interpreter = cInterpreter::Get();
    if (!exists || !interpreter)
    {
        Log("Cannot load bug class '" + ClassName + "'. File '" + path +
                ".qsc' not found. The bug is removed.",
            kLogProblem);
        Kill();
        return;
    }
    interpreter->RunFile(path, this);
    FinishClassLoad();
}

void ceBug::FinishClassLoad()
{
    Look.shadowSize = 3.0f * RadiusValue;
    Look.shadowShown = !CanFly();
    ReloadTimer = Reload;
    CurrentHealth = InitialHealth;
    if (ModelHolder && ModelHolder->GetNodeCount() > 0)
        ModelHolder->Render(LocalMatrix, false);
    WarnOfStillAttacks();
    RiderPending = IsClass("wasphero_tick");
    if (TakeOffWhenLoaded && CanFly() && BugState != kStateTrapped)
    {
        TakeOff(cVector());
        BugState = kStateMoving;
    }
    TakeOffWhenLoaded = false;
    // Last: the main thread runs the bug as soon as it reads this, and must find the whole load done.
    Loaded.store(true, std::memory_order_release);
}

// Walking and swimming run at the movement speed plus "AnimBaseSpeed": a class that leaves it at 0 freezes
// in mid-step whenever its bugs stop on their lane (queued, or held up). Said once a class.
void ceBug::WarnOfStillAttacks()
{
    if (AnimBaseSpeed > 0.0f)
        return;
    static std::mutex lock;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> guard(lock);
    if (!warned.insert(ClassName.Text() ? ClassName.Text() : "").second)
        return;
    Log("Bug class '" + ClassName +
            "' has no \"AnimBaseSpeed\". Its bugs freeze in mid-step whenever they stop walking or swimming.",
        kLogProblem);
}

// The class names the tick looks at, compared once.
void ceBug::SetClassName(const cString& bugClassName)
{
    ClassName = bugClassName;
    IsTick = ClassName == "tick";
    IsGiantSwimmer = ClassName == "giantwaterbeetle";
    IsToxicHero = ClassName == "toxichero" || ClassName == "toxichero_tick";
    IsWaspHero = ClassName == "wasphero" || ClassName == "wasphero_tick";
    IsAntiAir = ClassName == "caterpillar" || ClassName == "poisonpillar";
    IsBigBang = ClassName == "bigbangbug";
    Held.SetClass(ClassName);
}

// A saved bug: its class is known, its numbers follow as properties.
void ceBug::RestoreClass(const cString& bugClassName)
{
    SetClassName(bugClassName);
    Loaded.store(true, std::memory_order_release);
    Suspended = false;
}

// The job is queued from the tick, so that it never starts while a script line is running.
void ceBug::QueuePendingLoad()
{
    if (QueuedClass.IsEmpty())
        return;
    cWorldHost* host = Host();
    cJobHandler* jobs = host ? host->JobHandler() : nullptr;
    const cString bugClassName = QueuedClass;
    QueuedClass = cString();
    if (jobs)
        cBugClassLoader::Get().Queue(*jobs, *this, bugClassName);
    else
        SetBugClass(bugClassName, false);
}

// The wasp hero carries its tick: sent for the same side, riding from the first tick on.
void ceBug::SendRider()
{
    RiderPending = false;
    cGameWorld* world = World();
    const ceStart* start = dynamic_cast<const ceStart*>(WaypointFrom);
    ceBug* rider =
        world ? world->SpawnBug("tick", Side, start ? start->GetIndex() : 0, false, true) : nullptr;
    if (!rider)
        return;
    rider->StartRiding(this);
    PlaceRider(*rider);
}

void ceBug::PlaceRider(ceBug& rider)
{
    const cBone* node = ModelHolder ? ModelHolder->FindNode("Tick") : nullptr;
    const cVector seat = node ? node->GetWorldMatrix().GetRow(3) : GetPosition() - cVector(0.0f, 0.0f, 3.0f);
    rider.SetPosition(seat);
    rider.SetDirection(GetDirection());
}

// ---- The world ----

cGameWorld* ceBug::World()
{
    if (!WorldBody)
        WorldBody = dynamic_cast<cGameWorld*>(GetParent());
    return WorldBody;
}

cWorldHost* ceBug::Host()
{
    cGameWorld* world = World();
    return world ? world->GetHost() : nullptr;
}

bool ceBug::LevelRunning()
{
    cWorldHost* host = Host();
    return host && host->IsLevelRunning();
}

bool ceBug::InMenuLevel()
{
    cWorldHost* host = Host();
    return host && host->IsMenuLevel();
}

bool ceBug::InRescueMission()
{
    cWorldHost* host = Host();
    return host && host->IsRescueMission();
}

bool ceBug::InTwoPlayerGame()
{
    cWorldHost* host = Host();
    return host && host->IsTwoPlayer();
}

float ceBug::Random(float a, float b)
{
    Seed = Seed * 69069u + 1u;
    return a + (b - a) * float(double(Seed) / 4294967296.0);
}

// ---- Operations ----

void ceBug::SetSide(int side)
{
    Side = side != 0 ? 1 : 0;
    Look.SetSide(Side);
    Returning = false;
    AgainstLanes = Side != 0;
    WaypointTo = nullptr;
}

void ceBug::SetTrapped()
{
    BugState = kStateTrapped;
    Returning = true;
}

void ceBug::StartRiding(ceBug* carrier)
{
    BugState = kStateRiding;
    RideOn = carrier;
}

void ceBug::SetWaypointFrom(cBody* point)
{
    WaypointFrom = point;
    WaypointTo = nullptr;
    WaypointPercent = 0.0f;
}

bool ceBug::IsAttackable() const
{
    return !Killed && BugState != kStateHurt && BugState != kStateDead && BugState != kStateTrapped &&
           !IsTick;
}

float ceBug::HealthFraction() const
{
    return InitialHealth != 0.0f ? CurrentHealth / InitialHealth : 0.0f;
}

void ceBug::Forget(const cBody* body)
{
    if (WaypointFrom == body)
        WaypointFrom = nullptr;
    if (WaypointTo == body)
        WaypointTo = nullptr;
    if (CarriedNectar == body)
        CarriedNectar = nullptr;
    if (RideOn == body)
        RideOn = nullptr;
    if (Poisoner == body)
        Poisoner = nullptr;
    Held.Forget(body);
}

void ceBug::ShowLabel(const cString& textId, float duration, float delay, float wait)
{
    ShowCaption(Text(textId), duration, delay, wait);
}

void ceBug::ShowCaption(const cString& text, float duration, float delay, float wait)
{
    if (!LevelRunning() || InMenuLevel())
        return;
    Look.StartLabel(text, Side == 1 ? 0xff8080 : 0xa0c0ff, duration, delay, wait);
}

// The shown text of a text id.
cString ceBug::Text(const cString& textId)
{
    cInterpreter* interpreter = cInterpreter::Get();
    return interpreter ? interpreter->GetText(textId) : textId;
}

void ceBug::DealDamage(float amount, float freeze, float poison, ceBug* poisoner)
{
    cBugCombat::DealDamage(*this, amount, freeze, poison, poisoner);
}

// A walker turns back on its lane; a flier heads for its own hive's nearest start.
void ceBug::StartReturning(ceNectar* nectar)
{
    if (CurrentHealth <= 0.0f)
        return;
    PickUpTime = 0.0f;
    CarriedNectar = nectar;
    if (Returning)
        return;
    if (!Flying)
    {
        if (WaypointTo)
            WaypointFrom = WaypointTo;
        WaypointTo = nullptr;
    }
    else if (ceStart* home = NearestHomeStart())
    {
        WaypointTo = home;
        WaypointFrom = FirstNextPoint(home);
        if (WaypointFrom)
            TargetPosition = WaypointFrom->GetPosition();
        BugState = kStateMoving;
    }
    Returning = true;
    if (!Look.HasLabel())
        ShowLabel("GUI_YUMMIE", 4.0f, 0.0f, 0.0f);
}

ceStart* ceBug::NearestHomeStart() const
{
    cGroup* starts = FindGroup("Starts");
    ceStart* nearest = nullptr;
    float best = 0.0f;
    for (int i = 0; starts && i < starts->members.Count(); ++i)
    {
        ceStart* start = dynamic_cast<ceStart*>(starts->members.At(i));
        if (!start || start->GetSide() != (AgainstLanes ? 1 : 0))
            continue;
        const float distance = (start->GetPosition() - GetPosition()).LengthSquared();
        if (!nearest || distance < best)
        {
            nearest = start;
            best = distance;
        }
    }
    return nearest;
}

// Used for trapped bugs and the guards of rescue missions: n lane points ahead, facing along the lane.
void ceBug::AdvanceAlongLane(int points)
{
    for (int i = 0; i < points && WaypointFrom; ++i)
    {
        SetPosition(WaypointFrom->GetPosition());
        WaypointTo = nullptr;
        const LaneChoice choice = ChooseWaypointTo();
        if (!choice.point || choice.atEnd)
            break;
        SetDirection(choice.point->GetPosition() - WaypointFrom->GetPosition());
        WaypointFrom = choice.point;
        SetPosition(WaypointFrom->GetPosition());
    }
    WaypointTo = nullptr;
    WaypointPercent = 0.0f;
    // A flier takes off once its class says it flies; a trapped bug stays as it is.
    if (BugState == kStateTrapped)
        return;
    if (Loaded && CanFly())
    {
        TakeOff(cVector());
        BugState = kStateMoving;
        return;
    }
    TakeOffWhenLoaded = !Loaded;
}

void ceBug::TakeOff(const cVector& ahead)
{
    cGameWorld* world = World();
    const float flyHeight = world ? world->GetFlyHeight() : 60.0f;
    TargetPosition = GetPosition() + ahead;
    TargetPosition.z = -flyHeight;
    Flying = true;
    FollowPathOn = false;
    WaypointTo = nullptr;
}

// ---- The tick ----

void ceBug::Update(float step, float animationStep)
{
    if (!Loaded)
    {
        QueuePendingLoad();
        return;
    }
    if (RiderPending)
        SendRider();
    InternalTimer += step;
    if (Poisoner && Poisoner->IsKilled())
        Poisoner = nullptr;
    AnimationStep = animationStep;
    if (animationStep != 0.0f && LevelRunning())
    {
        if (Killed)
            return;
        Suspended = false;
        UpdateDangerAlert(animationStep);
        UpdateAlert(animationStep);
        AliveTime += animationStep;
        UpdateTimers(animationStep);
        Look.AdvanceRing(animationStep);
        Effects.Update(*this, step, animationStep);
        if (FreezeTimer > 0.0f)
        {
            FreezeTimer = std::max(FreezeTimer - animationStep, 0.0f);
            if (FreezeTimer > 0.0f && CurrentHealth > 0.0f)
                return;
        }
        UpdatePoison(animationStep);
        UpdateLabel(animationStep);
        Look.ringShown = CombatTimer != 0.0f && !InMenuLevel();
        CarryNectar(animationStep);
        if (CurrentHealth > 0.0f && BugState != kStateDead)
            Held.Update(*this);
        RunStateMachine(step, animationStep);
    }
    Bob();
    if (animationStep > 0.0f)
        SetAnimationSpeedFromMovement();
    if (FreezeTimer <= 0.0f)
        ceActive::Update(step, animationStep);
    FollowGround(step);
    WriteRoster();
    Visuals.Show(Look, RadiusValue);
}

void ceBug::WriteRoster()
{
    cGameWorld* world = World();
    if (!world)
        return;
    cLaneRoster& roster = world->GetLaneRoster();
    if (RosterSlot < 0)
        RosterSlot = roster.Add(this);
    roster.SetLane(RosterSlot, WaypointFrom, Side);
    cLaneRoster::Entry& entry = roster.At(RosterSlot);
    entry.percent = WaypointPercent;
    entry.against = TravelsAgainstConnections();
    entry.counts = Loaded && !Killed && BugState != kStateTrapped;
    entry.position = GetPosition();
    entry.radius = RadiusValue;
}

void ceBug::UpdateTimers(float animationStep)
{
    Wait = std::max(Wait - animationStep, 0.0f);
    ReloadTimer = std::max(ReloadTimer - animationStep, 0.0f);
    CombatTimer = std::max(CombatTimer - animationStep, 0.0f);
    GuardTimer = std::max(GuardTimer - animationStep, 0.0f);
}

// Four seconds after it hatched, a dangerous enemy (or any in a two-player game) shows who it is.
void ceBug::UpdateDangerAlert(float animationStep)
{
    const bool crosses = AliveTime < 4.0f && AliveTime + animationStep >= 4.0f;
    if (!crosses || (Side != 1 && !InTwoPlayerGame()))
        return;
    for (const AlertClass& entry : kDangerAlerts)
    {
        if (!IsClass(entry.bugClass))
            continue;
        Look.StartAlert(Text(entry.text), entry.colour, cBugLook::kAlertSeconds);
        if (!InMenuLevel())
            PlaySound("sfx/danger_01", 0.8f);
        return;
    }
}

void ceBug::PlaySound(const char* soundName, float volume, float pitch)
{
    cGameWorld* world = World();
    cSoundManager* sound = world ? world->GetSoundManager() : nullptr;
    if (!sound)
        return;
    const float halfWidth = std::max(world->GetWidth() * 0.5f, 1.0f);
    sound->PlaySound(soundName, volume, std::clamp(GetPosition().x / halfWidth, -1.0f, 1.0f), pitch, false);
}

// A trapped bug keeps the mission's hint above it.
void ceBug::UpdateAlert(float animationStep)
{
    if (InMenuLevel())
        return;
    if (BugState == kStateTrapped && Look.alertTimer <= 0.0f)
    {
        cWorldHost* host = Host();
        const cString hint = host ? host->ObjectiveHint() : cString();
        Look.StartAlert(Text(hint), 0xc0ff, cBugLook::kAlertSeconds);
    }
    Look.AdvanceAlert(animationStep, RadiusValue, BugState == kStateTrapped);
}

void ceBug::UpdatePoison(float animationStep)
{
    if (PoisonTimer <= 0.0f)
        return;
    PoisonTimer = std::max(PoisonTimer - animationStep, 0.0f);
    const bool wasAlive = CurrentHealth > 0.0f;
    DealDamage(2.0f * animationStep);
    if (wasAlive && CurrentHealth <= 0.0f && Poisoner)
    {
        cBugCombat::CreditKill(*Poisoner, *this);
        Poisoner = nullptr;
    }
}

// Once a caption with a wait has shown for a second, the bug stands that long; a bug that is hurt, dead,
// trapped, riding or jumping (or has no health left) keeps its state and lets the wait go.
void ceBug::UpdateLabel(float animationStep)
{
    const float wait = Look.AdvanceLabel(animationStep);
    if (wait <= 0.0f || !MayStandForCaption())
        return;
    Wait = wait;
    BugState = kStateStanding;
}

bool ceBug::MayStandForCaption() const
{
    switch (BugState)
    {
    case kStateHurt:
    case kStateDead:
    case kStateTrapped:
    case kStateRiding:
    case kStateJumping:
        return false;
    default:
        return CurrentHealth > 0.0f;
    }
}

// The drop moves onto the bug over the pick-up time and rides there.
void ceBug::CarryNectar(float animationStep)
{
    if (!CarriedNectar)
        return;
    PickUpTime += animationStep;
    const float w = std::min(PickUpTime / kPickUpSeconds, 1.0f);
    const cVector onBug = GetPosition() - cVector(0.0f, 0.0f, RadiusValue);
    CarriedNectar->SetPosition(onBug * w + CarriedNectar->GetPosition() * (1.0f - w));
}

void ceBug::RunStateMachine(float step, float animationStep)
{
    int next = BugState;
    switch (BugState)
    {
    case kStateStarting:
        Start(next);
        break;
    case kStateStanding:
        Stand(next);
        break;
    case kStateMoving:
        Move(next, step);
        break;
    case kStateMeleeAttack:
        cBugCombat::MeleeAttack(*this, next);
        break;
    case kStateRangedAttack:
        cBugCombat::RangedAttack(*this, next);
        break;
    case kStateSpecialAttack:
        cBugCombat::SpecialAttack(*this, next);
        break;
    case kStateHurt:
        cBugCombat::Hurt(*this, next);
        break;
    case kStateDead:
        cBugCombat::LieDead(*this, animationStep);
        break;
    case kStateTrapped:
        StayTrapped(next);
        break;
    case kStateRiding:
        cTickRider::Ride(*this, next);
        break;
    case kStateJumping:
        cTickRider::Jump(*this, next, animationStep);
        break;
    default:
        break;
    }
    BugState = next;
    LastAnimationTime = ModelHolder ? ModelHolder->GetAnimationTime() : 0.0f;
}

void ceBug::Bob()
{
    if (!Flying)
        return;
    if (BugState == kStateStanding || (BugState == kStateMoving && !Returning))
        AddForce(cVector(0.0f, 0.0f, std::sin(InternalTimer * kPi) * WaveAmplitude));
    else if (BugState == kStateHurt)
        AddForce(cVector(0.0f, 0.0f, 30.0f));
}

// Walking and swimming run with the bug's speed; the other animations, and the ride of a tick (its
// special move at a pace of its own), keep the speed they were given.
void ceBug::SetAnimationSpeedFromMovement()
{
    if (BugState == kStateRiding || BugState == kStateJumping)
        return;
    const int current = CurrentAnimation();
    if (current != kAnimWalk && current != kAnimSpecialMove)
        return;
    SetCurrentAnimationSpeed(MovementAnimationSpeed());
}

// A giant water beetle swims with strokes half as fast again as its walk.
float ceBug::MovementAnimationSpeed() const
{
    const bool swimming = IsGiantSwimmer && CurrentAnimation() == kAnimSpecialMove;
    return MovementSpeed() * AnimRatio * (swimming ? 1.5f : 1.0f) + AnimBaseSpeed;
}

// The speed the bug moves at: a steered bug never faster than its cap (the push of the step after the
// cap is not movement).
float ceBug::MovementSpeed() const
{
    const float speed = GetVelocity().Length();
    return GetActiveMode() == 0 ? std::min(speed, GetTargetSpeed()) : speed;
}

// A walker on a lane segment keeps to the ground of the segment.
void ceBug::FollowGround(float step)
{
    if (!FollowPathOn || !WaypointFrom || !WaypointTo || Flying)
        return;
    const cVector from = WaypointFrom->GetPosition();
    const cVector along = (WaypointTo->GetPosition() - from).Normalised();
    cVector position = GetPosition();
    const float t = (position - from).Dot(along);
    const float ground = t <= 0.0f ? from.z : from.z + along.z * t;
    if (position.z == ground)
        return;
    position.z += (ground - position.z) * (t <= 0.0f ? 0.5f : 2.0f) * step;
    SetPosition(position);
}

// ---- Animations ----

void ceBug::PlayAnimation(int slot, float blend, float speed)
{
    if (!ModelHolder)
        return;
    ModelHolder->PlayAnimation(slot, blend);
    ModelHolder->SetAnimationSpeed(slot, speed);
}

int ceBug::CurrentAnimation() const
{
    return ModelHolder ? ModelHolder->GetCurrentAnimation() : -1;
}

bool ceBug::AnimationEnded() const
{
    return !ModelHolder || ModelHolder->GetLoopsDone() != 0;
}

void ceBug::SetCurrentAnimationSpeed(float speed)
{
    const int current = CurrentAnimation();
    if (ModelHolder && current >= 0)
        ModelHolder->SetAnimationSpeed(current, speed);
}

void ceBug::PlayIdle()
{
    if (!CanFly() && (CurrentAnimation() != kAnimIdle || AnimationEnded()))
        PlayAnimation(kAnimIdle, 0.1f, Random(0.75f, 0.5f));
}

// Swimming while both lane points are in water, walking otherwise: a bug climbing out of the water walks
// on.
void ceBug::PlayWalk()
{
    const bool inWater = IsWater(WaypointFrom) && IsWater(WaypointTo);
    const int current = CurrentAnimation();
    if (inWater && current != kAnimSpecialMove)
        PlayAnimation(kAnimSpecialMove, 1.0f, 1.0f);
    else if (!inWater && current != kAnimWalk)
        PlayAnimation(kAnimWalk, 0.5f, 1.0f);
}

// ---- The states ----

void ceBug::Start(int& next)
{
    SetActiveMode(0);
    SetTargetDirection(GetDirection());
    if (Wait == 0.0f)
        next = kStateMoving;
}

void ceBug::Stand(int& next)
{
    if (Flying)
        Hover(next);
    else
        StandOnGround(next);
}

void ceBug::StandOnGround(int& next)
{
    PlayIdle();
    // A guard's look-out and the look for a target to attack are the same search: it is made once.
    TargetSearch search{};
    bool searched = false;
    if (InRescueMission() && Side == 1 && GuardTimer == 0.0f && Wait < 0.1f)
    {
        search = SearchTargets();
        searched = true;
        Wait = search.target ? 0.0f : 0.1f;
    }
    SetActiveMode(0);
    SetTargetSpeed(0.0f);
    if (Wait != 0.0f)
        return;
    if (!searched)
        search = SearchTargets();
    ceBug* target = search.target;
    const Neighbours neighbours = NearestBugsOnLane();
    next = kStateMoving;
    if (IsTick && !Returning)
        TurnBack();
    if (neighbours.ahead && Distance(*neighbours.ahead) < kSegmentEnd && IsInFront(*neighbours.ahead))
        next = kStateStanding;
    if (target)
        ChooseAttack(*target, search, next);
}

// The attack a standing bug starts against its target (the attacks themselves come with combat).
void ceBug::ChooseAttack(ceBug& target, const TargetSearch& search, int& next)
{
    if (IsClass("spider") && ReloadTimer == 0.0f)
    {
        next = kStateRangedAttack;
        return;
    }
    const float reach = RadiusValue + target.RadiusValue + MeleeDistance;
    if (Distance(target) > reach || MeleeDamage == 0.0f)
    {
        ceBug* ranged = RangedDamage != 0.0f ? RangedTarget(search) : nullptr;
        if (ranged && ranged->IsAttackable())
            next = kStateRangedAttack;
        else if (ranged && Distance(*ranged) < RadiusValue + ranged->RadiusValue + 2.0f)
            next = kStateStanding;
        return;
    }
    next = target.IsAttackable() ? kStateMeleeAttack : kStateStanding;
}

// A flier in the air between flights: it drifts, then picks a point over the field, or a flower's
// nectar when it gathers.
void ceBug::Hover(int& next)
{
    SetTargetSpeed(0.0f);
    SetActiveMode(1);
    SetCurrentAnimationSpeed(Speed * AnimRatio + AnimBaseSpeed);
    if (Wait != 0.0f)
        return;
    cGameWorld* world = World();
    const float flyHeight = world ? world->GetFlyHeight() : 60.0f;
    const cBody* nectar = CanGather() && !Returning ? NearestFlowerNectar() : nullptr;
    if (nectar)
    {
        TargetPosition = nectar->GetPosition();
    }
    else if (world)
    {
        const float w = 0.6f * world->GetWidth();
        const float h = 0.6f * world->GetHeight();
        const cVector offset = world->GetOffset();
        const float x = offset.x + Random(-w / 3.0f, w / 4.0f);
        const float y = offset.y + Random(-h / 2.0f, h / 2.0f);
        TargetPosition = cVector(x, y, -flyHeight);
    }
    next = kStateMoving;
}

cBody* ceBug::NearestFlowerNectar() const
{
    cGroup* flowers = FindGroup("Flowers");
    cBody* nearest = nullptr;
    float best = 0.0f;
    for (int i = 0; flowers && i < flowers->members.Count(); ++i)
    {
        const ceFlower* flower = dynamic_cast<const ceFlower*>(flowers->members.At(i));
        ceNectar* nectar = flower ? flower->GetHangingNectar() : nullptr;
        if (!nectar)
            continue;
        const float distance = (flower->GetPosition() - GetPosition()).LengthSquared();
        if (!nearest || distance < best)
        {
            nearest = nectar;
            best = distance;
        }
    }
    return nearest;
}

void ceBug::Move(int& next, float step)
{
    SetActiveMode(0);
    if (IsTick && !Look.HasLabel() && !Returning)
        TurnBack();
    PlayWalk();
    if (FollowPathOn)
        FollowLane(next);
    else
        MoveFreely(next, step);
    if (next == kStateDead || Killed)
        return;
    MeetOthers(next);
    SetCurrentAnimationSpeed(MovementAnimationSpeed());
}

// Off the lane: fliers in the air, and a bug that leaves its lane for a point.
void ceBug::MoveFreely(int& next, float step)
{
    ceBug* target = Flying ? FindTarget(MeleeDistance, RangedDistance, RangedRange, AirDistance) : nullptr;
    if (Flying)
        cBugCombat::ChooseFlyingAttack(*this, target, next);
    if (!target && Flying && Returning && WaypointFrom)
        TargetPosition = WaypointFrom->GetPosition();
    cVector toTarget = TargetPosition - GetPosition();
    const float distance = toTarget.Length();
    if (Flying && Returning && WaypointFrom)
    {
        if (distance < 5.0f)
        {
            FollowPathOn = true;
            Flying = false;
            return;
        }
    }
    else if (distance < 2.0f * RadiusValue)
    {
        next = kStateStanding;
        Wait = Random(0.2f, 2.0f);
    }
    const float speed = target ? Speed : std::min(distance / 50.0f + 0.2f, 1.0f) * Speed;
    SetTargetSpeed(speed);
    if (!Flying)
    {
        if (!toTarget.IsZero())
            SetTargetDirection(toTarget.Normalised());
        return;
    }
    const cVector across(toTarget.x, toTarget.y, 0.0f);
    if (!across.IsZero())
        SetTargetDirection(across.Normalised());
    if (!Returning || distance * distance < 900.0f)
    {
        cVector position = GetPosition();
        position.z += (TargetPosition.z - position.z) * 0.8f * step;
        SetPosition(position);
    }
}

// After lane movement: others ahead slow or stop the bug, oncoming ones make a returning bug step aside.
void ceBug::MeetOthers(int& next)
{
    const TargetSearch search = SearchTargets();
    ceBug* target = search.target;
    const Neighbours neighbours = NearestBugsOnLane();
    if (InRescueMission() && Side == 1 && !Flying && GuardTimer == 0.0f)
    {
        if (!target)
            next = kStateStanding;
        else
            GuardTimer = 2.0f;
    }
    if (ceBug* ahead = neighbours.ahead)
        QueueBehind(*ahead, next);
    if (neighbours.oncoming && Returning && Distance(*neighbours.oncoming) < 40.0f)
    {
        const cVector own = GetDirection();
        SetTargetDirection((GetTargetDirection() + cVector(-own.y, own.x, 0.0f) * 0.7f).Normalised());
    }
    if (target && !CanFly())
        cBugCombat::ChooseMovingAttack(*this, *target, search, next);
    if (!target || CanFly())
        Charging = false;
}

// Slows behind a bug of its side in front; stops close behind it, or, as a gatherer behind a standing
// fighter, turns home.
void ceBug::QueueBehind(ceBug& ahead, int& next)
{
    const float distance = Distance(ahead);
    if (distance >= 30.0f || !IsInFront(ahead))
        return;
    // Never backwards: the cap is a speed, and a negative one would reverse the bug.
    SetTargetSpeed(std::max((distance - 18.0f) * Speed / 12.0f, 0.0f));
    if (distance >= kSegmentEnd)
        return;
    if (CanGather() && !Returning && !ahead.CanGather() && ahead.BugState == kStateStanding)
    {
        TurnBack();
        next = kStateMoving;
        return;
    }
    next = kStateStanding;
    Wait = Random(1.5f, 3.0f);
}

bool ceBug::IsInFront(const ceBug& other) const
{
    return (other.GetPosition() - GetPosition()).Dot(GetDirection()) > 0.0f;
}

// Heads home: the next lane point in the new direction.
void ceBug::TurnBack()
{
    Returning = true;
    WaypointTo = FirstNextPoint(WaypointFrom);
}

// Stands until a bug of its own side comes near; then it walks home (it is returning since it was
// trapped), or flies off.
void ceBug::StayTrapped(int& next)
{
    PlayIdle();
    SetActiveMode(0);
    SetTargetSpeed(0.0f);
    cGroup* bugs = FindGroup("Bugs");
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        ceBug* other = dynamic_cast<ceBug*>(bugs->members.At(i));
        if (!other || other == this || !other->CanRescue())
            continue;
        if (Distance(*other) < 1.5f * (other->RadiusValue + RadiusValue + 5.0f))
        {
            BeRescued(next);
            return;
        }
    }
}

// A rescuer is a living bug of side 0 that is free itself.
bool ceBug::CanRescue() const
{
    return Side == 0 && Loaded && !Killed && BugState != kStateTrapped && BugState != kStateDead &&
           BugState != kStateInactive;
}

void ceBug::BeRescued(int& next)
{
    Look.StartAlert(Text("GUI_RESCUED"), 0xff00, cBugLook::kAlertSeconds);
    WaypointTo = nullptr;
    next = kStateMoving;
    if (cWorldHost* host = Host())
        host->BugRescued();
    if (!CanFly())
        return;
    TargetPosition = GetPosition();
    cGameWorld* world = World();
    TargetPosition.z = -(world ? world->GetFlyHeight() : 60.0f);
    Flying = true;
    FollowPathOn = false;
    Returning = false;
    Wait = 0.0f;
}

// ---- Lanes ----

bool ceBug::TravelsAgainstConnections() const
{
    const cWorldHost* host = WorldBody ? WorldBody->GetHost() : nullptr;
    const bool reversed = host && host->IsLevelReversed();
    return (AgainstLanes != Returning) != reversed;
}

const cArray<cBody*>& ceBug::NextPoints(const cBody* point) const
{
    return TravelsAgainstConnections() ? point->GetConnectedFrom() : point->GetConnections();
}

cBody* ceBug::FirstNextPoint(const cBody* point) const
{
    if (!point)
        return nullptr;
    const cArray<cBody*>& next = NextPoints(point);
    return next.Count() > 0 ? next[0] : nullptr;
}

// The next point from WaypointFrom: the first one, or at a fork the best scored (the first of equals).
ceBug::LaneChoice ceBug::ChooseWaypointTo()
{
    LaneChoice choice;
    const cArray<cBody*>& next = NextPoints(WaypointFrom);
    if (next.Count() == 0)
        return choice;
    choice.point = next[0];
    if (next.Count() > 1)
    {
        float best = LaneScore(next[0]);
        for (int i = 1; i < next.Count(); ++i)
        {
            const float score = LaneScore(next[i]);
            if (score > best)
            {
                best = score;
                choice.point = next[i];
            }
        }
    }
    const cBody* after = FirstNextPoint(choice.point);
    choice.atEnd = !after;
    choice.oneBefore = after && NextPoints(after).Count() == 0;
    return choice;
}

void ceBug::FollowLane(int& next)
{
    if (!WaypointFrom)
    {
        WaypointPercent = 0.0f;
        return;
    }
    if (!WaypointTo)
    {
        const LaneChoice choice = ChooseWaypointTo();
        WarnOfArrival(choice);
        if (!choice.point)
        {
            EndLane(next);
            return;
        }
        WaypointTo = choice.point;
        if (choice.atEnd && !Returning)
            ArriveAtLastSegment();
    }
    if (WaypointTo)
        FollowSegment();
}

// An enemy one point before the player's hive raises the alarm.
void ceBug::WarnOfArrival(const LaneChoice& choice)
{
    if (!choice.oneBefore || Returning || CanGather() || (Side != 1 && !InTwoPlayerGame()))
        return;
    if (!LevelRunning() || InRescueMission() || InMenuLevel())
        return;
    Look.StartAlert(Text("GUI_DANGER"), 0xff0000, cBugLook::kAlertSeconds);
    PlaySound("sfx/danger_02", 0.8f);
}

// Heading for the lane's last point: a fighter announces itself, a gatherer turns home.
void ceBug::ArriveAtLastSegment()
{
    if (!CanGather())
    {
        ShowLabel(GetStringProperty("BaseText"), 7.0f, 0.0f, 0.0f);
        return;
    }
    Returning = true;
    WaypointTo = FirstNextPoint(WaypointFrom);
    WaypointPercent = 0.0f;
}

// No point beyond WaypointFrom: the enemy hive, or home.
void ceBug::EndLane(int& next)
{
    if (!Returning)
    {
        cBugCombat::ReachHive(*this, next);
        return;
    }
    if (IsTick)
    {
        Kill();
        return;
    }
    DeliverNectar();
    Returning = false;
    WaypointTo = FirstNextPoint(WaypointFrom);
    SetDirection(-GetDirection());
    WaypointPercent = 0.0f;
}

void ceBug::DeliverNectar()
{
    if (!CarriedNectar)
        return;
    cGameWorld* world = World();
    if (cePlayer* player = world ? world->GetPlayer(Side) : nullptr)
        player->AddNectar(3);
    CarriedNectar->Kill();
    CarriedNectar = nullptr;
}

void ceBug::FollowSegment()
{
    const cVector position = GetPosition();
    const cVector from = WaypointFrom->GetPosition();
    const cVector to = WaypointTo->GetPosition();
    const cVector ahead = to - position;
    if (!ahead.IsZero())
        SetTargetDirection(ahead.Normalised());
    const cVector segment = to - from;
    const float length = segment.Length();
    WaypointPercent = length > 0.0f ? (position - from).Dot(segment / length) / length : 0.0f;
    float speed = Speed;
    if (CanFly() && !Flying)
        speed = Speed * 0.8f;
    else if (IsGiantSwimmer && CurrentAnimation() == kAnimSpecialMove)
        speed = Speed * 1.5f;
    else if (Charging)
        speed = Speed * 4.0f;
    if (PoisonTimer != 0.0f)
        speed *= 0.5f;
    SetTargetSpeed(speed);
    if (ahead.Length() >= kSegmentEnd)
        return;
    WaypointFrom = WaypointTo;
    WaypointTo = nullptr;
    WaypointPercent = 0.0f;
    if (CanFly() && !Flying && !Returning)
        TakeOff(GetTargetDirection() * GetTargetSpeed());
}

// How attractive the lane beyond a fork is: water for swimmers, bugs and nectar on the way, nearer
// points counting more.
float ceBug::LaneScore(cBody* candidate) const
{
    int pointsLeft = kMaxLaneWalk;
    return LaneScore(candidate, pointsLeft);
}

// A gatherer that finds nothing up to the next fork (the candidate may be one) looks past it, into every
// branch. The points visited are counted across all branches: lanes in world data may loop back to a
// fork, and the look-ahead must end all the same.
float ceBug::LaneScore(cBody* candidate, int& pointsLeft) const
{
    float sum = 0.0f;
    const cBody* point = candidate;
    const cBody* last = candidate;
    for (int depth = 1; point && pointsLeft > 0; ++depth, --pointsLeft)
    {
        sum += PointScore(point, depth);
        last = point;
        const cArray<cBody*>& next = NextPoints(point);
        point = next.Count() == 1 ? next[0] : nullptr;
    }
    if (!CanGather() || sum != 0.0f || NextPoints(last).Count() < 2)
        return sum;
    for (cBody* branch : NextPoints(last))
    {
        if (pointsLeft <= 0)
            break;
        sum += LaneScore(branch, pointsLeft);
    }
    return sum;
}

float ceBug::PointScore(const cBody* point, int depth) const
{
    float score = 0.0f;
    if (IsWater(point))
        score += IsClass("waterbeetle") || IsClass("giantwaterbeetle") ? 500.0f : -500.0f;
    const float near = 1.0f / (0.2f * float(depth) + 1.0f);
    const cWorldHost* host = WorldBody ? WorldBody->GetHost() : nullptr;
    cGroup* bugs = host && host->IsLevelRunning() ? FindGroup("Bugs") : nullptr;
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        const ceBug* other = dynamic_cast<const ceBug*>(bugs->members.At(i));
        if (!other || other == this || other->WaypointFrom != point)
            continue;
        if (other->Side == Side)
            score += other->BugState == kStateTrapped && !CanGather() ? 5.0f : -near;
        else
            score += CarriedNectar ? -2.0f * near : 2.0f * near;
    }
    cGroup* nectars = FindGroup("Nectars");
    for (int i = 0; nectars && i < nectars->members.Count(); ++i)
    {
        const ceNectar* nectar = dynamic_cast<const ceNectar*>(nectars->members.At(i));
        if (!nectar || nectar->GetHome() != point || nectar->GetCarrier())
            continue;
        if (!CanGather())
            score += 0.5f * near;
        else if (!CarriedNectar)
            score += 10.0f * near;
    }
    return score;
}

// The nearest bug of the side ahead on the lane and the nearest coming the other way, by lane progress
// (segments from WaypointFrom). Trapped bugs wait to be reached, so they hold no one up.
ceBug::Neighbours ceBug::NearestBugsOnLane() const
{
    Neighbours found;
    if (!WaypointFrom || !WorldBody)
        return found;
    // The direction is the same for every point of the walk: asked once.
    const bool against = TravelsAgainstConnections();
    const cVector position = GetPosition();
    const cBody* points[kLaneLookAhead];
    int count = 0;
    for (const cBody* point = WaypointFrom; point && count < kLaneLookAhead;)
    {
        points[count++] = point;
        const cArray<cBody*>& next = against ? point->GetConnectedFrom() : point->GetConnections();
        if (count == 1 && WaypointTo)
            point = WaypointTo;
        else
            point = next.Count() == 1 || (count == 1 && next.Count() > 0) ? next[0] : nullptr;
        if (point && (point->GetPosition() - position).LengthSquared() > kLaneLookReach * kLaneLookReach)
            break;
    }
    float bestAhead = 1000.0f;
    float bestOncoming = 1000.0f;
    cLaneRoster& roster = WorldBody->GetLaneRoster();
    for (int offset = 0; offset < count; ++offset)
    {
        const int* first = nullptr;
        const int* last = nullptr;
        roster.SlotsFrom(points[offset], Side, first, last);
        for (const int* slot = first; slot != last; ++slot)
        {
            const cLaneRoster::Entry& other = roster.At(*slot);
            if (other.bug == this || !other.counts)
                continue;
            const bool sameWay = other.against == against;
            const float lead = sameWay ? other.percent + float(offset) - WaypointPercent
                                       : float(offset) - other.percent - WaypointPercent;
            if (lead <= 0.0f)
                continue;
            if (sameWay && lead < bestAhead)
            {
                bestAhead = lead;
                found.ahead = other.bug;
            }
            else if (!sameWay && lead < bestOncoming)
            {
                bestOncoming = lead;
                found.oncoming = other.bug;
            }
        }
    }
    return found;
}

ceBug* ceBug::FindTarget(float meleeReach, float rangedReach, float rangedCosine, float airReach) const
{
    return cBugTargets::FindTarget(*this, meleeReach, rangedReach, rangedCosine, airReach);
}

ceBug::TargetSearch ceBug::SearchTargets() const
{
    return {FindTarget(MeleeDistance, RangedDistance, RangedRange, AirDistance), GetPosition(),
            GetDirection(), WaypointFrom, WaypointTo};
}

ceBug* ceBug::RangedTarget(const TargetSearch& search) const
{
    const cVector position = GetPosition();
    const cVector direction = GetDirection();
    const bool same = AirDistance == 0.0f && search.from == WaypointFrom && search.to == WaypointTo &&
                      position == search.position && direction == search.direction;
    return same ? search.target : FindTarget(MeleeDistance, RangedDistance, RangedRange, 0.0f);
}
