// ceBug: one insect of one side: its class, its saved state, its lane walking and its per-tick state machine.
#pragma once

#include "game/bugs/cBugEffects.h"
#include "game/bugs/cBugLook.h"
#include "game/bugs/cBugVisuals.h"
#include "game/bugs/cHeldProjectiles.h"
#include "game/bugs/ceActive.h"
#include "script/cWorker.h"

#include <atomic>
#include <cstdint>

class cAnimatedObject;
class cGroup;
class cGameWorld;
class cWorldHost;
class ceNectar;
class ceStart;

// A bug's numbers come from its class script "Scripts/Bugs/<class>", run against the bug on the job
// thread; until it has run the bug is suspended (neither stepped nor drawn). The world queues the load
// when it sends a bug; the job itself is queued on the bug's next tick, outside any script line, so
// that the job thread never runs a class script while the main thread is inside the interpreter.
//
// Every tick with an animation step runs the state machine (BugState) once; every simulation step
// steers, moves and keeps a walking bug on the ground of its lane segment (WaypointFrom to WaypointTo).
// Lanes are the connections of the way points: outgoing ones lead away from side 0's hive. Side 0's
// bugs walk with them, side 1's against them; returning (going home) turns the direction round.
class ceBug : public ceActive, public cWorker
{
public:
    enum eBugCommand
    {
        kCommandSetBugClass = 2,
        kCommandSetWaypoints = 3,
        kCommandRideOn = 4,
    };
    enum eBugState
    {
        kStateInactive = 0,
        kStateStarting = 1,
        kStateStanding = 3,
        kStateMoving = 4,
        kStateMeleeAttack = 5,
        kStateRangedAttack = 6,
        kStateSpecialAttack = 7,
        kStateHurt = 8,
        kStateDead = 9,
        kStateTrapped = 11,
        kStateRiding = 12,
        kStateJumping = 13,
    };
    enum eAnimationSlot
    {
        kAnimWalk = 0,
        kAnimIdle = 1,
        kAnimNormalAttack = 2,
        kAnimSpecialAttack = 3,
        kAnimHurt = 4,
        kAnimSpecialMove = 5,
        kAnimationSlots = 6,
    };
    // Property ids after those of the steering.
    enum eBugProperty
    {
        kPropertyFirstNumber = 40, // the class numbers, in the order of the number table
        kPropertyModel = 70,
        kPropertyFirstAnimation = 71, // "AnimWalk" ... "AnimSpecialMove"
        kPropertyFirstMaterial = 77,  // "Material0", "Material1"
        kPropertyAttackHitFrame = 79,
        kPropertyFirstText = 80, // "WinText" ... "ProjectileSfx": stored only
        kPropertyFirstSaved = 100,
    };
    static constexpr uint32_t kSideOneTint = 0xffff7060;
    static constexpr float kSegmentEnd = 20.0f;
    static constexpr float kPickUpSeconds = 0.5f;
    // How far along its lane a bug looks for others: points, and distance from the bug.
    static constexpr int kLaneLookAhead = 16;
    static constexpr float kLaneLookReach = 80.0f;

    ceBug();
    ~ceBug() override;

    // The group every bug joins, "Bugs", or null when no interpreter runs.
    static cGroup* AllBugs();

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // "SetBugClass", "Save_SetWaypoints" and "Save_RideOn" lines, then the body's lines.
    void Save(cString& output, const cString& indent, bool recursive) override;
    // Creates the model holder, joins "Bugs", and starts (state 1).
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;
    void DoJob(cJob& job) override;

    // Class loading. Queued and not on the job thread: the load waits for the job thread (the bug
    // stays suspended); otherwise the class script runs now.
    void SetBugClass(const cString& bugClassName, bool queued);
    const cString& GetBugClassName() const { return ClassName; }
    bool IsLoaded() const { return Loaded.load(std::memory_order_acquire); }
    uint32_t GetLoadSerial() const { return LoadSerial; }
    void SetRosterSlot(int slot) { RosterSlot = slot; }
    void SetLoadSerial(uint32_t serial)
    {
        LoadSerial = serial;
        LoadQueued = LoadQueued || serial != 0;
    }

    // Operations of the world, the level and the other bugs.
    void SetSide(int side);
    int GetSide() const { return Side; }
    void SetTrapped();
    bool IsTrapped() const { return BugState == kStateTrapped; }
    void StartRiding(ceBug* carrier);
    void SetWaypointFrom(cBody* point);
    cBody* GetWaypointFrom() const { return WaypointFrom; }
    cBody* GetWaypointTo() const { return WaypointTo; }
    float GetWaypointPercent() const { return WaypointPercent; }
    void AdvanceAlongLane(int points);
    void StartReturning(ceNectar* nectar);
    // The caption of a text id, shown after the delay for the duration (only while a level other than
    // the menu's runs); once it has shown for a second the bug stands for the wait.
    void ShowLabel(const cString& textId, float duration, float delay, float wait);
    // The same with a text made already (several texts, or line breaks).
    void ShowCaption(const cString& text, float duration, float delay, float wait);
    bool IsAttackable() const;
    // The camera that follows the bug lets go: its caption is over, or it is dead or gone.
    bool IsDoneBeingFollowed() const { return Killed || BugState == kStateDead || !Look.HasLabel(); }
    float HealthFraction() const;
    float Distance(const ceBug& other) const { return (GetPosition() - other.GetPosition()).Length(); }
    // Health lost, freezing and poison gained; at 0 the bug is hurt to death (see cBugCombat).
    void DealDamage(float amount, float freeze = 0.0f, float poison = 0.0f, ceBug* poisoner = nullptr);
    // Drops every reference to a body that is going away.
    void Forget(const cBody* body);

    int GetBugState() const { return BugState; }
    bool IsFlying() const { return Flying; }
    bool IsReturning() const { return Returning; }
    bool FollowsPath() const { return FollowPathOn; }
    bool CanFly() const { return CanFlyValue != 0.0f; }
    bool CanGather() const { return CanGatherValue != 0.0f; }
    float GetSpeed() const { return Speed; }
    float GetCurrentHealth() const { return CurrentHealth; }
    float GetInitialHealth() const { return InitialHealth; }
    float GetFreezeTimer() const { return FreezeTimer; }
    float GetPoisonTimer() const { return PoisonTimer; }
    int GetKills() const { return Kills; }
    bool HasFought() const { return HadConflict; }
    float GetWait() const { return Wait; }
    const cVector& GetTargetPosition() const { return TargetPosition; }
    ceNectar* GetCarriedNectar() const { return CarriedNectar; }
    ceBug* GetRideOn() const { return RideOn; }
    const cBugLook& GetLook() const { return Look; }
    const cBugVisuals& GetVisuals() const { return Visuals; }
    const cBugEffects& GetEffects() const { return Effects; }
    const cHeldProjectiles& GetHeldProjectiles() const { return Held; }
    cAnimatedObject* GetModelHolder() const { return ModelHolder; }
    // The next fraction of the bug's own generator in [a, b).
    float Random(float a, float b);
    // The world seeds the generator when it sends the bug, on the main thread, from the tick count then.
    void SeedRandom(uint32_t seed) { Seed = seed; }

private:
    friend class cBugProperties;
    friend class cBugCombat;
    friend class cBugEffects;
    friend class cBugTargets;
    friend class cHeldProjectiles;
    friend class cHeroSpecials;
    friend class cTickRider;

    // A search with the bug's whole reach, and what it read of the bug (its place, heading and lane
    // segment): a search later in the step by a bug that has not moved or turned sees what it saw.
    struct TargetSearch
    {
        ceBug* target;
        cVector position;
        cVector direction;
        const cBody* from;
        const cBody* to;
    };
    TargetSearch SearchTargets() const;
    // The ranged search (no air reach) that follows a whole search in the same step when the bug stands
    // out of melee reach. A bug without air reach asks the same question, and takes the answer again
    // while it has not moved or turned.
    ceBug* RangedTarget(const TargetSearch& search) const;

    struct LaneChoice
    {
        cBody* point = nullptr;
        bool atEnd = false;     // the chosen point is the last of the lane
        bool oneBefore = false; // the chosen point's next point is the last
    };
    struct Neighbours
    {
        ceBug* ahead = nullptr;
        ceBug* oncoming = nullptr;
    };

    bool CommitTextProperty(cProperty& property);
    void ApplyModel();
    void ApplyAnimation(int slot, const cString& fileName);
    void ApplyMaterial(int slot, const cString& materialName);
    bool IsTinted() const;
    void RestoreClass(const cString& bugClassName);
    void SetClassName(const cString& bugClassName);
    void RunClassScript();
    void FinishClassLoad();
    void WarnOfStillAttacks();
    void QueuePendingLoad();
    void SendRider();
    void PlaceRider(ceBug& rider);

    // The world, its host and the bugs.
    cGameWorld* World();
    cWorldHost* Host();
    bool LevelRunning();
    bool InMenuLevel();
    bool InRescueMission();
    bool InTwoPlayerGame();
    bool IsClass(const char* bugClassName) const { return ClassName == bugClassName; }
    static cString Text(const cString& textId);
    void PlaySound(const char* soundName, float volume, float pitch = 1.0f);

    // The tick.
    void UpdateTimers(float animationStep);
    void UpdateAlert(float animationStep);
    void UpdateDangerAlert(float animationStep);
    void UpdatePoison(float animationStep);
    void UpdateLabel(float animationStep);
    bool MayStandForCaption() const;
    void CarryNectar(float animationStep);
    void RunStateMachine(float step, float animationStep);
    void Bob();
    void SetAnimationSpeedFromMovement();
    float MovementSpeed() const;
    float MovementAnimationSpeed() const;
    void FollowGround(float step);
    // The bug's record in the world's lane roster.
    void WriteRoster();

    // The states.
    void Start(int& next);
    void Stand(int& next);
    void StandOnGround(int& next);
    void Hover(int& next);
    void Move(int& next, float step);
    void MoveFreely(int& next, float step);
    void MeetOthers(int& next);
    void StayTrapped(int& next);
    void ChooseAttack(ceBug& target, const TargetSearch& search, int& next);
    void QueueBehind(ceBug& ahead, int& next);
    bool IsInFront(const ceBug& other) const;
    void TurnBack();
    bool CanRescue() const;
    void BeRescued(int& next);
    // Into the air at the world's flying height, above the point this far ahead.
    void TakeOff(const cVector& ahead);
    ceStart* NearestHomeStart() const;
    void PlayIdle();
    void PlayWalk();
    void PlayAnimation(int slot, float blend, float speed);
    int CurrentAnimation() const;
    bool AnimationEnded() const;
    void SetCurrentAnimationSpeed(float speed);
    float AttackWait() { return Random(AttackWaitMin, AttackWaitMax) + 0.1f; }

    // Lanes.
    bool TravelsAgainstConnections() const;
    const cArray<cBody*>& NextPoints(const cBody* point) const;
    cBody* FirstNextPoint(const cBody* point) const;
    LaneChoice ChooseWaypointTo();
    void FollowLane(int& next);
    void FollowSegment();
    void EndLane(int& next);
    void WarnOfArrival(const LaneChoice& choice);
    void ArriveAtLastSegment();
    void DeliverNectar();
    float LaneScore(cBody* candidate) const;
    float LaneScore(cBody* candidate, int& pointsLeft) const;
    float PointScore(const cBody* point, int depth) const;
    Neighbours NearestBugsOnLane() const;
    ceBug* FindTarget(float meleeReach, float rangedReach, float rangedCosine, float airReach) const;
    cBody* NearestFlowerNectar() const;

    // Class numbers (the properties keep the texts).
    float ScaleFactor = 1.0f;
    float CanFlyValue = 0.0f;
    float CanGatherValue = 0.0f;
    float Speed = 10.0f;
    float AnimBaseSpeed = 0.0f;
    float AnimRatio = 1.0f;
    float RadiusValue = 1.0f;
    float InitialHealth = 100.0f;
    float MeleeDamage = 0.0f;
    float MeleeDistance = 0.0f;
    float RangedDamage = 0.0f;
    float RangedDistance = 0.0f;
    float RangedRange = 0.0f;
    float SpecialDamage = 0.0f;
    float AirDistance = 0.0f;
    float HiveDamage = 1.0f;
    float AttackSpeed = 1.0f;
    float AttackWaitMin = 0.0f;
    float AttackWaitMax = 0.0f;
    float WaveAmplitude = 0.0f;
    float Reload = 0.0f;
    float AttackPitch = 1.0f;
    float AttackHitFrame[4] = {0.5f, -1.0f, -1.0f, -1.0f};

    // Saved state.
    int32_t Side = 0;
    bool FollowPathOn = true;
    bool Returning = false;
    bool Flying = false;
    float CurrentHealth = 100.0f;
    float Wait = 0.0f;
    float InternalTimer = 0.0f;
    cVector TargetPosition;
    float WaypointPercent = 0.0f;
    float FreezeTimer = 0.0f;
    float PoisonTimer = 0.0f;
    int32_t Kills = 0;
    bool HadConflict = false;
    int32_t BugState = kStateInactive;
    float ReloadTimer = 0.0f;
    float FlyTime = 0.0f;
    float FlyCurrentTime = 0.0f;

    // Runtime.
    cString ClassName;
    bool IsTick = false;
    bool IsGiantSwimmer = false;
    // Classes the target search and the effects ask about for every candidate and every tick.
    bool IsToxicHero = false; // "toxichero" or its tick
    bool IsWaspHero = false;  // "wasphero" or its tick
    bool IsAntiAir = false;   // "caterpillar" or "poisonpillar"
    bool IsBigBang = false;
    cString QueuedClass; // a load waiting to be queued on the next tick
    uint32_t LoadSerial = 0;
    bool LoadQueued = false; // a load was queued once: going away waits for the loader
    // Set by the job thread once the class has loaded, after everything the load writes.
    std::atomic<bool> Loaded{false};
    bool AgainstLanes = false;
    bool TakeOffWhenLoaded = false;
    bool RiderPending = false;
    cBody* WaypointFrom = nullptr;
    cBody* WaypointTo = nullptr;
    ceNectar* CarriedNectar = nullptr;
    float PickUpTime = 0.0f;
    ceBug* RideOn = nullptr;
    ceBug* Poisoner = nullptr;
    uint32_t Seed = 0;
    float LastAnimationTime = 0.0f;
    float AnimationStep = 0.0f; // of the current tick
    float AliveTime = 0.0f;
    float CombatTimer = 0.0f;
    float GuardTimer = 0.0f;
    bool Charging = false;
    float PopTimer = 0.0f;
    cBugLook Look;
    cBugVisuals Visuals;
    cBugEffects Effects;
    cHeldProjectiles Held;
    // Where the tick's current jump started; JumpStarted false: the next jump tick starts it here.
    cVector JumpStart;
    bool JumpStarted = false;
    cGroup* BugGroup = nullptr;
    int RosterSlot = -1;
    cAnimatedObject* ModelHolder = nullptr;
    cGameWorld* WorldBody = nullptr;
};
