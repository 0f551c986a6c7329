// cLevel: a mission: what the map shows of it, its rules, and the script, waves, hints and light it plays.
#pragma once

#include "base/cArray.h"
#include "script/cModule.h"

#include <cstdint>
#include <vector>

class cGameWorld;
class ceBug;
class cSoundManager;
class cWorldHost;

// A level file is a script run with the level as the current module: "sp" lines set the properties,
// the level commands build the waves (flows), hints, prerequisites, the light, and queue script lines.
//
// Playing, the level runs one queued script line per tick through the interpreter, with the level as
// the line's module; "wait", "waituntilnectar" and "waituntilinteraction" hold the queue until their
// condition holds. The queue never runs while a job is pending on the job thread (a bug class loading
// there uses the interpreter's current module). Flows send the computer side's bugs (side 1) on their
// lanes, by weight, answering the player's fliers with air defence; they stop while side 1 has 20 bugs.
//
// A mission is saved as the level's save text: the light, the wait, player 0's state and counters, the
// queue, prerequisites, hints and flows as script lines, then the properties; loading it as a level
// file brings all of it back.
class cLevel : public cModule
{
public:
    enum eLevelCommand
    {
        kUnlockLevel = 0,
        kBugSetup = 1,
        kScript = 2,
        kSetLanes = 3,
        kWait = 4,
        kWaitUntilNectar = 5,
        kWaitUntilInteraction = 6,
        kSendPlayer = 7,
        kSendEnemy = 8,
        kSetFlow = 9,
        kAddHint = 10,
        kRemoveHint = 11,
        kSetHintFreq = 12,
        kMenuMode = 13,
        kSetLight = 14,
    };
    enum eWaitMode
    {
        kIdle = 0,
        kWaitTime = 1,
        kWaitNectar = 2,
        kWaitInteraction = 3,
        kRunning = 4,
    };
    enum eLevelProperty
    {
        kPropertyDefenseTime = 9,
        kPropertyEnemyBaseSize = 11,
        kPropertySaveCurrentEnemyHP = 23,
        kLastTextProperty = 22, // "OriginalName": the texts of the level file are ids 1..22
    };
    static constexpr int kMaxEnemyBugs = 20;
    // Flow numbers above this are refused: a file's typo must not make millions of flows.
    static constexpr int kMaxFlows = 256;
    static constexpr float kDefaultHintPeriod = 20.0f;
    static constexpr float kMenuBattlePeriod = 20.0f;
    static constexpr const char* kFolder = "Scripts/Levels/";
    static constexpr float kCreditsStart = 0.01f;
    static constexpr float kCreditsEnd = 118.0f;

    struct Light
    {
        uint32_t fogColour = 0xFF000000u;
        uint32_t ambientColour = 0x80808080u;
        uint32_t lightColour = 0xFFFFFFFFu;
        float intensity = 1.0f;
        float angles[3] = {60.0f, 0.0f, 30.0f};
        float fogStart = 0.0f;
    };
    struct FlowClass
    {
        cString className;
        float weight = 0.0f;
    };
    struct Flow
    {
        float interval = 0.0f;
        float activeTime = 0.0f;
        float pauseTime = 0.0f;
        float spawnTimer = 0.0f;
        float phaseTimer = 0.0f;
        bool paused = false;
        std::vector<FlowClass> classes;
        std::vector<int> lanes;
    };

    cLevel();
    ~cLevel() override;

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // The mission state as script lines, then the properties.
    void Save(cString& output, const cString& indent, bool recursive) override;

    void SetWorld(cGameWorld* gameWorld) { World = gameWorld; }
    void SetHost(cWorldHost* worldHost) { Host = worldHost; }
    void SetSoundManager(cSoundManager* sound) { Sound = sound; }

    // Runs the level file ("Scripts/Levels/" + name, or the user folder's file for a save).
    void Load(const cString& levelName, bool fromSave);
    void Reset();
    void Update(float seconds);
    // After the world's load: the light, the players' hit points and nectar, the nectar on the paths.
    void PrepareMission();
    void ApplyLight();

    // What the in-game interface and the world read and set.
    bool IsReversed() { return GetProperty("IsReversed") != 0.0f; }
    bool IsMenuMode() const { return MenuMode; }
    // A one-player mission is being played and not yet decided: quitting saves it (see IsPlayersMission).
    bool IsMissionInProgress() const { return MissionInProgress; }
    // The level has played (its in-game interface playing) since it was loaded: its end may be judged.
    bool IsPlaying() const { return Playing; }
    bool IsRestoring() const { return Restoring; }
    cString GetType() { return GetStringProperty("Type"); }
    float EnemyHiveDisplay();
    // A level whose "EnemyBaseSize" is 0 has no enemy hive: nothing may end the mission on it.
    bool HasEnemyHive() { return GetProperty("EnemyBaseSize") != 0.0f; }
    float GetEnemyHitPoints() const { return EnemyHitPoints; }
    void SetEnemyHitPoints(float hitPoints) { EnemyHitPoints = hitPoints; }
    float GetMissionTimer() const { return MissionTimer; }
    // The level counts a "DefenseTime" above 0 down: its end can decide the mission.
    bool HasTimeLimit() const { return TimeLimited; }
    int GetWaitMode() const { return WaitMode; }
    float GetWaitValue() const { return WaitValue; }
    // The in-game interface ends a wait for the player's interaction.
    void EndInteractionWait();
    // The in-game interface plays the mission (its mode 4); a level without one plays as soon as its world
    // does.
    void SetInterfacePlaying(bool playing) { InterfacePlaying = playing; }
    void SetInterfacePaused(bool paused) { InterfacePaused = paused; }
    // The credits of the campaign's end: bugs with the makers' names walk by, then the end is shown.
    void StartCredits() { CreditsTimer = kCreditsStart; }
    float GetCreditsTimer() const { return CreditsTimer; }
    // The text id of the victory screen the credits end with; empty before.
    const cString& GetEndText() const { return EndText; }
    // Set by whatever decides the mission (won or lost); combat reads it.
    bool IsMissionDecided() const { return MissionDecided; }
    // A decided mission is no longer in progress.
    void SetMissionDecided(bool decided);
    const cString& GetHintText() const { return HintText; }
    const std::vector<Flow>& GetFlows() const { return Flows; }
    const std::vector<cString>& GetScriptQueue() const { return Queue; }
    const std::vector<cString>& GetPrerequisites() const { return Prerequisites; }
    const std::vector<cString>& GetHints() const { return Hints; }
    // The light as ApplyLight would set it now.
    Light CurrentLight() const;
    uint32_t& RandomSeed() { return Seed; }

private:
    void RegisterLevelProperties();
    void ResetProperties();
    bool IsPlayersMission();
    void RegisterCommands();
    Flow& FlowAt(int index);
    void SetLight(const cCommand& call);
    void AddHint(const cString& hintName);
    void RemoveHint(const cString& hintName);
    void Send(const cCommand& call, int side);
    void UpdateTimers(float seconds);
    void UpdateHints(float seconds);
    void UpdateMenuBattle(float seconds);
    void UpdateFlow(Flow& flow, float seconds);
    void SendFromFlow(const Flow& flow);
    bool SendAirDefence(const Flow& flow);
    void UpdateScript(float seconds);
    void UpdateCredits(float seconds);
    bool JobsPending() const;
    int PickLane(const Flow& flow);
    // The generator: an integer pick from n values (0 without a draw below 2) and a fraction.
    int NextPick(int n);
    float NextFraction();
    void SetUpPlayers();
    void PlaceNectarOnPaths();
    void PrepareRescue();
    void PlaceGuard(const cString& bugClass, int lane);
    bool OverlapsAnotherBug(const ceBug& bug) const;
    void PlaceBonusNectar(int lane);
    void WriteMissionState(cString& output, const cString& indent);
    void StorePlayerState();

    cGameWorld* World = nullptr;
    cWorldHost* Host = nullptr;
    cSoundManager* Sound = nullptr;
    uint32_t Seed = 0;
    Light CurrentLightValues;
    Light TargetLight;
    float BlendDuration = 0.0f;
    float BlendElapsed = 0.0f;
    float EnemyHitPoints = 0.0f;
    float MenuTimer = 0.0f;
    float MissionTimer = 0.0f;
    bool TimeLimited = false;
    cString HintText;
    float HintTimer = 0.0f;
    float HintPeriod = kDefaultHintPeriod;
    int WaitMode = kIdle;
    float WaitValue = 0.0f;
    bool MenuMode = false;
    bool MissionInProgress = false;
    bool Playing = false;
    bool Restoring = false;
    bool InterfacePlaying = true;
    bool InterfacePaused = false;
    bool MissionDecided = false;
    float CreditsTimer = 0.0f;
    cString EndText;
    std::vector<cString> Queue;
    std::vector<Flow> Flows;
    std::vector<cString> Hints;
    std::vector<cString> Prerequisites;
};
