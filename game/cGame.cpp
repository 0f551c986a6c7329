// cGame: the game's start-up, tick and state changes, world loads and saves, configuration and high scores.
#include "game/cGame.h"

#include "base/TrackedAllocator.h"
#include "game/cEditorMode.h"
#include "game/cGameWorld.h"
#include "game/menu/cLoadingScreen.h"
#include "game/menu/cMenuInterface.h"
#include "game/mission/cePlayer.h"
#include "game/progress/MissionBooking.h"
#include "game/progress/QuotableText.h"
#include "game/progress/cReplayFiles.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSceneLayer.h"
#include "platform/cClock.h"
#include "platform/video/cGraphicsSystem.h"
#include "platform/video/cWindowSystem.h"
#include "script/cJob.h"
#include "sound/cSoundManager.h"
#include "ui/cFader.h"
#include "ui/cInterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
const char* const kConfigFile = "config.qsc";

cString Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The current UTC date and time as "yyyymmdd-hhmmss".
cString UtcStamp()
{
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss<seconds> time(now - day);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d%02d%02d-%02d%02d%02d", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    return text;
}

// A profile file is saved over whenever the configuration is: the configuration and the mission saves
// in the user folder must never be taken for one.
bool MayBeProfile(const cString& profileName)
{
    if (profileName.IsEmpty() || profileName == "config")
        return false;
    const cString end = profileName.Right(6);
    return end != "_level" && end != "_world";
}
} // namespace

cGame::cGame()
{
    name = "Game";
    className = "GAME";
    applicationName = "Vexmoor";
    // What a test or a modder reads of the running game; written by nothing but the game itself.
    RegisterProperty("State", kPropertyState, 0.0f);
    RegisterStringProperty("CurrentLevel", kPropertyCurrentLevel, "");
    RegisterStringProperty("CurrentWorld", kPropertyCurrentWorld, "");
    RegisterProperty("ReplayTick", kPropertyReplayTick, -1.0f);
    for (const char* readOnly : {"State", "CurrentLevel", "CurrentWorld", "ReplayTick"})
        LockProperty(readOnly);
}

void cGame::UpdateProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyState:
        property.Set(0, float(currentState.load()));
        return;
    case kPropertyCurrentLevel:
        property.text = level ? level->name : cString();
        return;
    case kPropertyCurrentWorld:
        property.text = world ? world->GetFileName() : cString();
        return;
    case kPropertyReplayTick:
        property.Set(0, replays.IsPlaying() ? float(replays.GetTick()) : -1.0f);
        return;
    default:
        cQorn::UpdateProperty(property);
        return;
    }
}

// ---- Start-up and shutdown ----

void cGame::InitApplication()
{
    // Scripts may set up scenes of models to look at ("Renderer/ResourceManager/Spawn <name> SCENE").
    if (cRenderer* drawing = GetRenderer())
        drawing->GetResourceManager()->RegisterGenerator(cSceneLayer::CreateGenerator());
    loadScreen = QNEW cLoadingScreen(GetRenderer(), GetInterface());
    StartOpeningFade();
    CreateWorld();
    CreateMenu();
    CreateEditor();
    LoadBugCatalogue();
    LoadLevelCatalogue();
    LoadProfiles();
    GetClock()->Sleep(kSettleMilliseconds);
    RunStartupScript();
}

void cGame::StartOpeningFade()
{
    cFader* top = GetFader(true);
    if (!top)
        return;
    top->SetColor(kBlack);
    top->Cover();
    top->FadeFromColor(kOpeningFadeSeconds);
}

void cGame::CreateWorld()
{
    world = QNEW cGameWorld;
    world->SetHost(this);
    world->SetClock(GetClock());
    world->SetSoundManager(GetSoundManager());
    // The world's generator follows the engine's clock, which repeatable runs simulate.
    world->RandomSeed() = GetClock()->TickCount();
    AddChild(world);
    // The head-up display of the missions: the world handles the events on its surface.
    display = QNEW cGameInterface;
    display->SetGame(this);
    display->SetRandomSeed(GetClock()->TickCount());
    display->SetHandler(world);
    world->SetGameInterface(display);
    if (cInterface* root = GetInterface())
    {
        root->AddChild(display);
        root->AddElement(display);
        root->SetLocator(world);
    }
}

void cGame::CreateMenu()
{
    menu = QNEW cMenuInterface;
    menu->SetGame(this);
    menu->SetVisible(true);
    // After the options rebuilt the graphics the menu comes back on its way to the main menu.
    if (resetPending)
        menu->StartAfterReset();
    if (cInterface* root = GetInterface())
    {
        root->AddChild(menu);
        root->AddElement(menu);
    }
    // Inside the editor the game shows its world alone.
    if (IsStartedWithEditor())
        menu->SetHiddenMode(true);
}

void cGame::CreateEditor()
{
    editor = editorMaker ? editorMaker() : nullptr;
    if (!editor)
        editor = QNEW cEditorMode;
    editor->SetWorld(world);
    AddChild(editor);
    if (cInterface* root = GetInterface())
        root->SortElements();
}

// The names of the scripts in a folder of the data, without ".qsc", in name order.
std::vector<cString> cGame::ListScripts(const char* folder) const
{
    std::vector<cString> files;
    GetFileSystem()->ListFiles(folder, "*.qsc", files);
    for (cString& file : files)
        file = file.Left(file.Length() - 4);
    return files;
}

void cGame::LoadBugCatalogue()
{
    bugInfos.ClearAndDelete();
    for (const cString& bugClassName : ListScripts(ceBugInfo::kFolder))
    {
        ceBugInfo* info = QNEW ceBugInfo;
        info->name = bugClassName;
        info->Load(bugClassName);
        bugInfos.Insert(info);
    }
}

cLevel* cGame::CreateLevel()
{
    cLevel* created = QNEW cLevel;
    created->SetHost(this);
    created->SetWorld(world);
    created->SetSoundManager(GetSoundManager());
    return created;
}

void cGame::LoadLevelCatalogue()
{
    levels.ClearAndDelete();
    for (const cString& levelName : ListScripts(cLevel::kFolder))
    {
        cLevel* mapLevel = QNEW cLevel;
        mapLevel->Load(levelName, false);
        mapLevel->name = levelName;
        levels.Insert(mapLevel);
        if (menu)
            menu->AddLevelButton(mapLevel->GetType(), levelName, mapLevel->GetProperty("MapX"),
                                 mapLevel->GetProperty("MapY"));
    }
}

void cGame::RunStartupScript()
{
    const cString script = IsStartedWithEditor() ? "scripts/initeditor" : "scripts/init";
    if (FileExists(script + ".qsc"))
        GetInterpreter()->RunFile(script, this);
}

void cGame::ShutdownApplication()
{
    StopReplaySession(cReplay::kUndecided);
    highScores.ClearAndDelete();
    bugInfos.ClearAndDelete();
    levels.ClearAndDelete();
    profiles.ClearAndDelete();
    delete level;
    level = nullptr;
    for (int slot = 0; slot < kProfileSlots; ++slot)
        PutIntoSlot(slot, nullptr);
    if (menu)
    {
        if (cInterface* root = GetInterface())
            root->RemoveChild(menu);
        delete menu;
        menu = nullptr;
    }
    if (display)
    {
        if (cInterface* root = GetInterface())
        {
            root->RemoveChild(display);
            root->SetLocator(nullptr);
        }
        world->SetGameInterface(nullptr);
        delete display;
        display = nullptr;
    }
    if (editor)
    {
        RemoveChild(editor);
        delete editor;
        editor = nullptr;
    }
    if (world)
    {
        world->Clear();
        RemoveChild(world);
        delete world;
        world = nullptr;
    }
    delete loadScreen;
    loadScreen = nullptr;
    currentState = requestedState = StateStart;
    transitionStarted = false;
}

// ---- The tick and the states ----

void cGame::Update(float seconds)
{
    inUpdate = true;
    if (!stateUpdated)
        UpdateState();
    stateUpdated = false;
    const bool simulate = frameSimulates;
    frameSimulates = true;
    if (currentState == StatePlaying && world)
    {
        if (fixedStart.atPlay && !levelAwaitsWorld)
        {
            fixedStart.atPlay = false;
            fixedStart.active = false;
            SetSeedTickCount(fixedStart.tickCount);
        }
        StartReplayMission();
        editor->Update(seconds);
        // A level waiting for its world must not play against the world before it, which the cover
        // still shows while it fades in.
        const bool levelPlays = level && !levelAwaitsWorld && !world->IsPaused();
        // A replay of a mission played at double speed holds the world's time, so it plays back at any speed.
        const int speed = GetMissionTimeFactor();
        if (levelPlays && simulate)
            level->Update(seconds * float(speed));
        if (simulate)
        {
            world->SetSpeed(float(speed));
            world->Update(seconds, seconds);
        }
        world->Render(cMatrix::Identity(), true);
        FinishReplayFrame();
    }
    inUpdate = false;
    CountFrame(seconds);
}

void cGame::CountFrame(float seconds)
{
    frameTime += seconds;
    frameCount += 1.0f;
    if (frameTime <= 1.0f)
        return;
    framesPerSecond = frameCount / frameTime;
    frameTime = frameCount = 0.0f;
}

cFader* cGame::GetFader(bool top) const
{
    cInterface* root = GetInterface();
    if (!root)
        return nullptr;
    return top ? root->GetTopFader() : root->GetMiddleFader();
}

float cGame::LoadFadeSeconds() const
{
    return world && world->IsEditing() ? kEditingFadeSeconds : kLoadFadeSeconds;
}

void cGame::RequestState(int state)
{
    if (requestedState == StateQuitting)
    {
        quitRequested = true;
        return;
    }
    requestedState = state;
    transitionStarted = false;
}

// One step per tick. Without an interface there are no faders: every cover counts as done.
void cGame::UpdateState()
{
    const int requested = requestedState;
    if (requested == currentState)
        return;
    if (requested == StateQuitting)
    {
        UpdateQuitting();
        return;
    }
    cFader* fader = GetFader(false);
    if (!transitionStarted)
    {
        if (fader)
        {
            fader->SetColor(kLoadFadeColour);
            if (currentState != StateStart)
                fader->FadeToColor(LoadFadeSeconds());
        }
        transitionStarted = true;
        return;
    }
    if (fader && fader->GetState() == cFader::kCovering)
        return;
    FinishTransition(requested);
}

void cGame::FinishTransition(int state)
{
    currentState = state;
    transitionStarted = false;
    if (cFader* fader = GetFader(false))
        fader->FadeFromColor(LoadFadeSeconds());
    loadScreen->SetVisible(state == StateLoading);
}

void cGame::UpdateQuitting()
{
    cFader* top = GetFader(true);
    if (!transitionStarted)
    {
        if (top)
        {
            top->SetColor(kBlack);
            top->FadeToColor(kQuitFadeSeconds);
        }
        transitionStarted = true;
        return;
    }
    if (top && top->GetState() == cFader::kCovering)
        return;
    transitionStarted = false;
    currentState = StateQuitting;
    quitRequested = true;
}

// The "quit" command: the screen fades to black; a second "quit" ends the program at once.
void cGame::Quit()
{
    if (requestedState == StateQuitting)
    {
        quitRequested = true;
        return;
    }
    RequestState(StateQuitting);
    if (menu)
        menu->Leave();
}

void cGame::RequestQuit()
{
    // Without a device the tick never runs, so no fade could end: the program ends at once.
    if (!initialised || GetExitCode() != 0 || !IsDeviceUsable())
    {
        cQorn::RequestQuit();
        return;
    }
    SaveProgress();
    Quit();
}

// Only a one-player mission being played is saved, however it was started; otherwise the menus save what
// their screen holds, or without them the profiles as they are, so that a mission saved before (in this
// run or an earlier one) can still be continued.
void cGame::SaveProgress()
{
    // A mission already booked by its results is over: saving it would offer to continue it.
    if (level && level->IsMissionInProgress() && !missionBooked)
    {
        SaveMission();
        return;
    }
    if (menu)
    {
        menu->SaveOnClose();
        return;
    }
    for (cProfile* profile : activeProfiles)
    {
        if (profile)
            profile->SaveProfile(profile->IsMissionInProgress());
    }
}

bool cGame::IsMenuLevel() const
{
    if (!level || currentState == StateLoading)
        return false;
    return level->GetType() == "menu";
}

bool cGame::IsLevelMenuMode() const
{
    return level && level->IsMenuMode();
}

bool cGame::IsLevelReversed() const
{
    return level && level->IsReversed();
}

bool cGame::IsRestoringSave() const
{
    return level && level->IsRestoring();
}

bool cGame::FlowersGrow() const
{
    return level && !level->IsMenuMode() && level->GetType() != "rescue";
}

bool cGame::IsRescueMission() const
{
    return level && level->GetType() == "rescue";
}

// The flowers' generator, the same sequence in every run of the program.
float cGame::NextFlowerRandom()
{
    randomSeed = randomSeed * 69069u + 1u;
    return float(double(randomSeed) / 4294967296.0);
}

uint32_t cGame::TickCount() const
{
    // A mission that records or plays a replay runs on its own time, never on the wall clock's.
    uint32_t tickCount = 0;
    if (replays.SeedTickCount(tickCount))
        return tickCount;
    return ClockTickCount();
}

uint32_t cGame::ClockTickCount() const
{
    return GetClock()->TickCount() + seedTickOffset.load();
}

void cGame::SetSeedTickCount(uint32_t tickCount)
{
    seedTickOffset = tickCount - GetClock()->TickCount();
}

bool cGame::JobsPending() const
{
    const cJobHandler* jobs = GetJobHandler();
    return jobs && jobs->HasPendingJobs();
}

bool cGame::IsLevelRunning() const
{
    return level && currentState == StatePlaying;
}

cString cGame::ObjectiveHint() const
{
    return level ? level->GetStringProperty("ObjectiveHint") : cString();
}

void cGame::DamageEnemyHive(float damage)
{
    if (IsWorldOfLevel())
        level->SetEnemyHitPoints(std::max(level->GetEnemyHitPoints() - damage, 0.0f));
}

bool cGame::IsEnemyHiveDown() const
{
    return level && level->HasEnemyHive() && level->GetEnemyHitPoints() <= 0.0f;
}

bool cGame::IsMissionDecided() const
{
    return level && level->IsMissionDecided();
}

bool cGame::IsMissionPlaying() const
{
    return IsLevelRunning() && IsWorldOfLevel() && display &&
           display->GetMode() == cGameInterface::kModePlaying;
}

void cGame::AwardMedal(int medal)
{
    // The results book the medals earned once the mission is over.
    if (medal < 0 || medal >= cProfile::kMedals || !IsWorldOfLevel() || !display)
        return;
    display->AwardMedal(medal);
}

bool cGame::HasEarnedMedal(int medal) const
{
    return display && display->HasEarnedMedal(medal);
}

cString cGame::BugNameText(const cString& bugClassName) const
{
    ceBugInfo* info = bugInfos.Find(bugClassName);
    return info ? info->GetStringProperty("NameText") : bugClassName;
}

void cGame::BugRescued()
{
    if (IsWorldOfLevel())
        missionEnd.BugRescued();
}

void cGame::EndCampaign()
{
    if (!IsWorldOfLevel())
        return;
    level->SetMissionDecided(true);
    level->StartCredits();
}

// ---- Commands and jobs ----

void cGame::RegisterEngineCommands()
{
    cQorn::RegisterEngineCommands();
    AddCommand(kLoadWorld, "LoadWorld default");
    AddCommand(kLoadWorldSave, "LoadWorldSave default");
    AddCommand(kSaveWorld, "SaveWorld default");
    AddCommand(kLoadLevel, "LoadLevel default");
    AddCommand(kLastProfile, "LastProfile null");
    AddCommand(kHighScore, "HighScore null null 0");
    AddCommand(kSaveConfig, "SaveConfig");
    AddCommand(kSetTwoPlayer, "SetTwoPlayer 0");
    AddCommand(kSetProfile, "SetProfile 0 null");
    AddCommand(kLoadSavedMission, "LoadSavedMission");
    AddCommand(kMenuHidden, "MenuHidden 1");
    AddCommand(kLoadLevelFixed, "LoadLevelFixed default 1000 0");
    AddCommand(kGameSpeed, "gamespeed 1");
    AddCommand(kColourBlind, "colourblind 0");
}

void cGame::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kLoadWorld:
        LoadWorld(call.Argument(0).text, true, false);
        return;
    case kLoadWorldSave:
        LoadWorld(call.Argument(0).text, true, true);
        return;
    case kSaveWorld:
        SaveWorld(call.Argument(0).text, false);
        return;
    case kLoadLevel:
        LoadLevel(call.Argument(0).text);
        return;
    case kLastProfile:
        if (FileExists(cString(UserFolder()) + call.Argument(0).text + ".qsc"))
            SetProfile(0, call.Argument(0).text);
        return;
    case kHighScore:
        AddHighScore(call.Argument(0).text, call.Argument(1).text, call.Argument(2).value);
        return;
    case kSaveConfig:
        SaveConfig();
        return;
    case kSetTwoPlayer:
        SetTwoPlayer(call.Argument(0).value != 0.0f);
        return;
    case kSetProfile:
        SetProfileFromCommand(call.Argument(0).value, call.Argument(1).text);
        return;
    case kLoadSavedMission:
        LoadSavedMission();
        return;
    case kMenuHidden:
        if (menu)
            menu->SetHiddenMode(call.Argument(0).value != 0.0f);
        return;
    case kLoadLevelFixed:
        LoadLevelFixed(call.Argument(0).text, uint32_t(call.Argument(1).IntegerValue()),
                       uint32_t(call.Argument(2).IntegerValue()));
        return;
    case kGameSpeed:
        SetGameSpeed(int(call.Argument(0).value));
        return;
    case kColourBlind:
        SetColourBlind(call.Argument(0).value != 0.0f);
        return;
    case kQuit:
        Quit();
        return;
    default:
        cQorn::OnCommand(call);
        return;
    }
}

void cGame::WaitForPendingJobs()
{
    cJobHandler* jobs = GetJobHandler();
    if (!jobs || !jobs->HasPendingJobs())
        return;
    mainWaitsForJobs = true;
    if (requestedState == StateLoading && currentState != StateLoading)
        FinishTransition(StateLoading);
    jobs->WaitUntilIdle(100);
    mainWaitsForJobs = false;
}

bool cGame::MayRunEditorLines() const
{
    if (!cQorn::MayRunEditorLines() || currentState == StateLoading)
        return false;
    // A quit fade loads nothing: a second "quit" from the editor ends the program at once.
    const int requested = requestedState;
    return requested == currentState || requested == StateQuitting;
}

void cGame::OnEntityRemoved(cBody* entity)
{
    if (editor)
        editor->OnEntityRemoved(entity);
}

void cGame::DoJob(cJob& job)
{
    LoadWorld(job.Argument(0).text, false, job.id == kJobLoadWorldSave);
    --worldLoadsPending;
}

// ---- Worlds ----

void cGame::LoadWorld(const cString& worldName, bool queue, bool save)
{
    cJobHandler* jobs = GetJobHandler();
    if (queue && !jobs->IsJobThread())
    {
        ++worldLoadsPending;
        jobs->Queue(this, save ? kJobLoadWorldSave : kJobLoadWorld,
                    cString(save ? "LoadWorldSave " : "LoadWorld ") + worldName);
        return;
    }
    const cString path = cString(save ? UserFolder() : kWorldFolder) + worldName;
    cFS_File* file = GetFileSystem()->Open(path + ".qsc");
    const bool exists = GetFileSystem()->Exists(file);
    RequestState(StateLoading);
    if (!WaitUntilLoadingMayStart())
    {
        Log("Cannot load world '" + worldName + "'. The game is ending.", 2);
        GetFileSystem()->Close(file);
        return;
    }
    ApplyFixedStart();
    StartReplayLoad();
    editor->Reset();
    world->Load([&] { FillWorld(path, exists); });
    world->SetFileName(worldName);
    missionTimeStart = world->GetRunningTime();
    missionTimeBooked = 0.0f;
    if (level)
        level->PrepareMission();
    levelAwaitsWorld = false;
    if (cRenderer* drawing = GetRenderer())
        drawing->GetResourceManager()->PurgeUnreferenced();
    jobs->Sleep(kSettleMilliseconds);
    RequestState(StatePlaying);
    GetFileSystem()->Close(file);
}

bool cGame::WaitUntilLoadingMayStart()
{
    cJobHandler* jobs = GetJobHandler();
    if (!jobs->IsJobThread())
    {
        // Run where no tick can go on (no job thread): the switch happens at once.
        currentState = requestedState.load();
        transitionStarted = false;
        loadScreen->SetVisible(true);
        return currentState == StateLoading;
    }
    for (;;)
    {
        if (requestedState == StateQuitting)
            return false;
        const cRenderer* drawing = GetRenderer();
        const bool mainIsOut = mainWaitsForJobs || (!inUpdate && !(drawing && drawing->IsFrameInProgress()));
        if (currentState == requestedState && mainIsOut)
            return true;
        if (!jobs->Sleep(kLoadPollMilliseconds))
            return false;
    }
}

void cGame::FillWorld(const cString& path, bool fileExists)
{
    cInterpreter* script = GetInterpreter();
    script->SetCurrent(world);
    if (fileExists)
        script->RunFile(path, world);
    script->SetCurrent(this);
}

bool cGame::SaveWorld(const cString& worldName, bool toUserFolder)
{
    const cString path = cString(toUserFolder ? UserFolder() : kWorldFolder) + worldName + ".qsc";
    cFS_File* file = GetFileSystem()->Open(path);
    const bool exists = GetFileSystem()->Exists(file);
    if (!file->writable)
    {
        Log("Cannot save world. World '" + worldName + "' is read only.", 2);
        GetFileSystem()->Close(file);
        return false;
    }
    if (exists && !toUserFolder && !WriteBackup(worldName, *file))
    {
        GetFileSystem()->Close(file);
        return false;
    }
    GetFileSystem()->Close(file);
    cString text;
    world->SaveWorldText(text, !toUserFolder);
    if (!GetFileSystem()->Replace(path, text.Text(), text.Length()))
    {
        Log("Cannot save world. World '" + worldName + "' could not be written.", 4);
        return false;
    }
    world->SetFileName(worldName);
    return true;
}

// The old contents of a world file about to be overwritten; without them the file is not overwritten.
// A second save within the same second keeps the first backup and numbers its own.
bool cGame::WriteBackup(const cString& worldName, const cFS_File& old)
{
    const cString stem = cString(kWorldFolder) + "#" + worldName + UtcStamp();
    cString backup = stem + ".qsc";
    for (int number = 2; FileExists(backup); ++number)
    {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "-%d", number);
        backup = stem + suffix + ".qsc";
    }
    if (GetFileSystem()->Replace(backup, old.GetData(), old.GetSize()))
        return true;
    Log("Cannot save world. The backup '" + backup + "' could not be written.", 4);
    return false;
}

bool cGame::FileExists(const cString& path) const
{
    cFS_File* file = GetFileSystem()->Open(path);
    const bool exists = GetFileSystem()->Exists(file);
    GetFileSystem()->Close(file);
    return exists;
}

// ---- Levels, missions and profiles ----

void cGame::LoadLevel(const cString& levelName)
{
    StopReplaySession(cReplay::kUndecided);
    // The results offer the replay of this mission, not of the one before.
    lastReplayPath.Clear();
    if (IsRecordable(levelName))
        StartRecording(levelName);
    fixedStart.active = false;
    ReadLevel(levelName);
    LoadWorld(level->GetStringProperty("World"), true, false);
}

// The level file into the current level, whose world is to be loaded next.
void cGame::ReadLevel(const cString& levelName)
{
    if (!level)
        level = CreateLevel();
    else
        level->Reset();
    missionEnd.Reset();
    StartMissionRecord();
    // The level plays once the in-game interface has introduced the mission.
    level->SetInterfacePlaying(false);
    level->Load(levelName, false);
    levelAwaitsWorld = true;
}

// The level's own generator is seeded now, from the fixed tick count, and the seed it has once loaded is
// kept; the rest waits for the world load, which begins after a cover whose length depends on what the
// game was doing.
void cGame::LoadLevelFixed(const cString& levelName, uint32_t tickCount, uint32_t seed)
{
    StopReplaySession(cReplay::kUndecided);
    lastReplayPath.Clear();
    fixedStart.tickCount = tickCount;
    fixedStart.seed = seed;
    SetSeedTickCount(tickCount);
    if (IsRecordable(levelName))
        StartRecording(levelName);
    ReadLevel(levelName);
    fixedStart.levelSeed = level->RandomSeed();
    fixedStart.active = true;
    LoadWorld(level->GetStringProperty("World"), true, false);
}

// On the job thread as each world load of a fixed start begins (a load queued before it may run first):
// every generator starts as the fixed start says, so the last load leaves the same world whatever ran
// before. The tick count is set once more as play begins.
void cGame::ApplyFixedStart()
{
    if (!fixedStart.active)
        return;
    SetSeedTickCount(fixedStart.tickCount);
    randomSeed = fixedStart.seed;
    world->RandomSeed() = fixedStart.seed;
    if (level)
        level->RandomSeed() = fixedStart.levelSeed;
    fixedStart.atPlay = true;
}

void cGame::LoadSavedMission()
{
    if (!activeProfiles[0])
        return;
    const cString& profileName = activeProfiles[0]->GetFileName();
    StopReplaySession(cReplay::kUndecided);
    lastReplayPath.Clear();
    fixedStart.active = false;
    if (!level)
        level = CreateLevel();
    else
        level->Reset();
    missionEnd.Reset();
    StartMissionRecord();
    level->SetInterfacePlaying(false);
    level->Load(profileName + "_level", true);
    levelAwaitsWorld = true;
    LoadWorld(profileName + "_world", true, true);
}

// The profile of slot 0, and during a mission the mission itself: the level's state, then the world. The
// profile tells of a saved mission only once both are written; when they are not, it keeps what it said.
bool cGame::SaveMission()
{
    cProfile* profile = activeProfiles[0];
    if (!profile)
        return false;
    // A watched replay is no mission of the player's: the profile keeps the one it had.
    if (!level || !level->IsMissionInProgress() || replays.IsPlaying())
        return profile->SaveProfile(profile->IsMissionInProgress());
    BookPlayTime(*profile);
    StoreMedalState();
    if (!SaveMissionFiles(profile->GetFileName()))
    {
        profile->SaveProfile(profile->IsMissionInProgress());
        return false;
    }
    if (!profile->SaveProfile(true))
        return false;
    Log("Game saved.");
    return true;
}

void cGame::StartMissionRecord()
{
    missionBooked = false;
    challengePlace = -1;
}

void cGame::StoreMedalState()
{
    if (!display || !level)
        return;
    for (int medal = 0; medal < cProfile::kMedals; ++medal)
        level->SetProperty("Save_MedalState", medal, float(display->GetMedalState(medal)));
}

bool cGame::BookMission()
{
    cProfile* first = activeProfiles[0];
    if (missionBooked || !level || !first || level->GetType() == "menu" || replays.IsPlaying())
        return false;
    MissionRecord record;
    record.levelName = level->name;
    record.type = level->GetType();
    record.twoPlayer = twoPlayer;
    record.won = display && display->IsWon();
    record.draw = display && display->GetOutcome() == cGameInterface::kOutcomeDraw;
    const cePlayer* player = world ? world->GetPlayer(0) : nullptr;
    record.essence = player ? player->GetEssenceCount() : 0;
    record.playTime = UnbookedPlayTime();
    missionTimeBooked += record.playTime;
    for (int medal = 0; medal < MissionRecord::kMedals && display && !twoPlayer; ++medal)
        record.medals[size_t(medal)] = display->HasEarnedMedal(medal);
    cProfile* second = twoPlayer ? activeProfiles[1] : nullptr;
    MissionBooking::Book(record, *first, second, levels, level);
    missionBooked = true;
    // What the mission brought is kept at once, whatever the player does next.
    first->SaveProfile(false);
    if (second)
        second->SaveProfile(false);
    return true;
}

int cGame::RecordChallengeTime()
{
    if (challengePlace >= 0)
        return challengePlace;
    if (!level || level->GetType() != "challenge" || replays.IsPlaying())
        return cHighScores::kEntries;
    challengePlace = AddHighScoreForProfile(level->GetProperty("DefenseTime"));
    if (challengePlace < cHighScores::kEntries)
        SaveConfig();
    return challengePlace;
}

float cGame::UnbookedPlayTime() const
{
    if (!world)
        return 0.0f;
    return std::max(world->GetRunningTime() - missionTimeStart - missionTimeBooked, 0.0f);
}

// The time played up to now goes into the profile once.
void cGame::BookPlayTime(cProfile& profile)
{
    const float played = UnbookedPlayTime();
    profile.SetProperty("PlayTime", 0, profile.GetProperty("PlayTime") + played);
    missionTimeBooked += played;
}

bool cGame::SaveMissionFiles(const cString& profileName)
{
    const cString levelFile = profileName + "_level";
    const cString path = cString(UserFolder()) + levelFile + ".qsc";
    cFS_File* file = GetFileSystem()->Open(path);
    const bool writable = file->writable;
    GetFileSystem()->Close(file);
    if (!writable)
    {
        Log("Cannot save level. World '" + levelFile + "' is read only.", 2);
        return false;
    }
    cString text;
    if (display)
        display->StoreMissionState(*level);
    level->Save(text, cString(), false);
    if (!GetFileSystem()->Replace(path, text.Text(), text.Length()))
    {
        Log("Cannot save level. World '" + levelFile + "' could not be written.", 4);
        return false;
    }
    return SaveWorld(profileName + "_world", true);
}

// ---- Profiles ----

void cGame::LoadProfiles()
{
    profiles.ClearAndDelete();
    std::vector<cString> files;
    GetFileSystem()->ListFiles(UserFolder(), kProfilePattern, files);
    for (const cString& file : files)
    {
        const cString profileName = file.Left(file.Length() - 4);
        if (profiles.Count() >= kMaxProfiles)
        {
            Log("Cannot list profile '" + profileName + "'. The game keeps eight profiles.", 2);
            continue;
        }
        cProfile* found = QNEW cProfile;
        found->LoadProfile(profileName);
        profiles.Insert(found);
    }
    OfferProfileSlots();
}

void cGame::OfferProfileSlots()
{
    if (!menu)
        return;
    menu->ClearProfileSlots();
    for (int index = 0; index < profiles.Count(); ++index)
        menu->AddProfileSlot(profiles.At(index));
    if (profiles.Count() < kMaxProfiles)
        menu->AddProfileSlot(nullptr);
}

// The lowest number that neither a listed profile nor a file of the user folder carries, so that no file
// is ever written over.
cString cGame::NewProfileName() const
{
    for (int number = 0;; ++number)
    {
        const cString candidate = cString::Format("profile%d", number);
        if (!profiles.Find(candidate) && !FileExists(cString(UserFolder()) + candidate + ".qsc"))
            return candidate;
    }
}

void cGame::DeleteProfile(const cString& profileFileName)
{
    if (!MayBeProfile(profileFileName))
        return;
    const cString stem = cString(UserFolder()) + profileFileName;
    for (const char* end : {".qsc", "_level.qsc", "_world.qsc"})
        GetFileSystem()->Delete(stem + end);
    if (cProfile* listed = profiles.Find(profileFileName))
    {
        profiles.Remove(listed);
        delete listed;
    }
    bool wasCurrent = false;
    for (int slot = 0; slot < kProfileSlots; ++slot)
    {
        if (activeProfiles[slot] && activeProfiles[slot]->GetFileName() == profileFileName)
        {
            PutIntoSlot(slot, nullptr);
            wasCurrent = wasCurrent || slot == 0;
        }
    }
    Log("Profile '" + profileFileName + "' deleted.");
    // The configuration no longer names a profile that is gone.
    if (wasCurrent)
        SaveConfig();
    OfferProfileSlots();
}

cProfile* cGame::CreateProfile(const cString& playerName)
{
    if (profiles.Count() >= kMaxProfiles)
        return nullptr;
    cProfile* created = QNEW cProfile;
    created->SetStringProperty("PlayerName", playerName);
    created->LoadProfile(NewProfileName());
    profiles.Insert(created);
    OfferProfileSlots();
    return created;
}

void cGame::SetProfile(int slot, const cString& profileName)
{
    slot = slot == 1 ? 1 : 0;
    if (!MayBeProfile(profileName))
    {
        Log("Cannot set profile '" + profileName + "'. The file is not a profile.", 2);
        return;
    }
    if (settingProfile)
    {
        Log("Cannot set profile '" + profileName + "'. A profile is being loaded.", 2);
        return;
    }
    const char digit[2] = {char('0' + slot), 0};
    Log(cString("Setting profile") + digit + " to '" + profileName + "'.");
    cProfile* loaded = QNEW cProfile;
    settingProfile = true;
    loaded->LoadProfile(profileName);
    settingProfile = false;
    PutIntoSlot(slot, loaded);
    if (slot == 0)
        ApplyProfileSettings(*loaded);
    SaveConfig();
}

// A script names the slot as a number: only 0 and 1 are slots.
void cGame::SetProfileFromCommand(float slot, const cString& profileName)
{
    if (slot != 0.0f && slot != 1.0f)
    {
        Log("Cannot set profile '" + profileName + "'. The player slot must be 0 or 1.", kLogWarning);
        return;
    }
    SetProfile(int(slot), profileName);
}

void cGame::PutIntoSlot(int slot, cProfile* profile)
{
    if (cProfile* previous = activeProfiles[slot])
    {
        RemoveChild(previous);
        delete previous;
    }
    activeProfiles[slot] = profile;
    if (profile)
        AddChild(profile);
}

// Slot 0's volumes go to the sound manager (and are kept as the engine's), its cursor choice to the
// pointer: custom cursors hide the system's.
void cGame::ApplyProfileSettings(cProfile& profile)
{
    sfxVolume = profile.GetProperty("SFXVolume");
    musicVolume = profile.GetProperty("MusicVolume");
    if (soundManager)
    {
        soundManager->SetSfxVolume(sfxVolume);
        soundManager->SetMusicVolume(musicVolume);
    }
    ApplyCustomCursors(profile.GetProperty("CustomCursors") != 0.0f);
}

void cGame::ApplyCustomCursors(bool custom)
{
    if (custom == customCursors)
        return;
    customCursors = custom;
    cWindowSystem* windows = GetWindowSystem();
    if (!windows)
        return;
    while (custom ? windows->ShowCursor(false) >= 0 : windows->ShowCursor(true) < 0)
    {
    }
}

// The volumes as the configuration writes them, and the cursor choice.
void cGame::StoreSettings(cProfile& profile)
{
    profile.SetProperty("SFXVolume", 0, soundManager ? soundManager->GetSfxVolume() : sfxVolume);
    profile.SetProperty("MusicVolume", 0, soundManager ? soundManager->GetMusicVolume() : musicVolume);
    profile.SetProperty("CustomCursors", 0, customCursors ? 1.0f : 0.0f);
}

void cGame::ListProfileBugClasses(int slot, std::vector<cString>& classNames) const
{
    // A replay's players own the classes they owned when it was recorded.
    if (replays.IsPlaying())
    {
        for (const std::string& bugClassName : replays.GetReplay().profiles[slot & 1].classes)
            classNames.push_back(bugClassName.c_str());
        return;
    }
    const cProfile* profile = activeProfiles[slot & 1];
    if (!profile)
        return;
    for (const cString& bugClassName : profile->GetUnlockedBugs())
        classNames.push_back(bugClassName);
}

// ---- Settings ----

float cGame::GetSfxVolume() const
{
    return soundManager ? soundManager->GetSfxVolume() : sfxVolume;
}

float cGame::GetMusicVolume() const
{
    return soundManager ? soundManager->GetMusicVolume() : musicVolume;
}

void cGame::SetSfxVolume(float volume)
{
    sfxVolume = std::clamp(volume, 0.0f, 1.0f);
    if (soundManager)
        soundManager->SetSfxVolume(sfxVolume);
}

void cGame::SetMusicVolume(float volume)
{
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (soundManager)
        soundManager->SetMusicVolume(musicVolume);
}

bool cGame::IsSpeedAllowed() const
{
    if (!level || twoPlayer || IsStartedWithEditor() || IsMenuLevel() || IsLevelMenuMode())
        return false;
    return level->GetType() != "challenge";
}

int cGame::GetSpeedFactor() const
{
    return gameSpeed == 2 && IsSpeedAllowed() ? 2 : 1;
}

int cGame::GetMissionTimeFactor() const
{
    return replays.IsPlaying() ? 1 : GetSpeedFactor();
}

std::vector<cGame::ScreenSize> cGame::GetScreenSizes(bool forWindow) const
{
    constexpr ScreenSize kSmallest{640, 480};
    DisplayMode desktop{1024, 768, 60, RenderFormat::X8R8G8B8};
    std::vector<DisplayMode> modes;
    if (cGraphicsSystem* graphics = GetGraphicsSystem())
    {
        graphics->GetAdapterDisplayMode(0, desktop);
        modes = graphics->GetAdapterModes(0);
    }
    if (modes.empty())
        for (const ScreenSize size :
             {ScreenSize{1920, 1080}, {1600, 900}, {1280, 720}, {1024, 768}, {800, 600}})
            modes.push_back({uint32_t(size.width), uint32_t(size.height), 0, desktop.format});
    const auto fits = [&](const ScreenSize& size)
    {
        if (size.width < kSmallest.width || size.height < kSmallest.height)
            return false;
        return !forWindow ||
               (uint32_t(size.width) <= desktop.width && uint32_t(size.height) <= desktop.height);
    };
    std::vector<ScreenSize> sizes;
    for (const DisplayMode& mode : modes)
    {
        const ScreenSize size{int32_t(mode.width), int32_t(mode.height)};
        if (fits(size) && std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    }
    const ScreenSize running{screenWidth, screenHeight};
    if (screenWidth > 0 && std::find(sizes.begin(), sizes.end(), running) == sizes.end())
        sizes.push_back(running);
    std::sort(sizes.begin(), sizes.end(),
              [](const ScreenSize& a, const ScreenSize& b)
              { return a.width != b.width ? a.width > b.width : a.height > b.height; });
    return sizes;
}

bool cGame::ChangeScreenMode(bool fullScreen, bool highResolution, int32_t width, int32_t height)
{
    const bool sizeChosen = !highResolution && width > 0 && height > 0;
    const bool sizeChanges = sizeChosen && (width != screenWidth || height != screenHeight);
    if (fullScreen == !windowed && highResolution == (screenWidth == 0) && !sizeChanges)
        return false;
    DropScreenOverride();
    windowed = !fullScreen;
    if (highResolution)
    {
        screenWidth = screenHeight = 0;
    }
    else if (sizeChosen)
    {
        screenWidth = width;
        screenHeight = height;
    }
    else
    {
        DisplayMode desktop{1024, 768, 60, RenderFormat::X8R8G8B8};
        if (cGraphicsSystem* graphics = GetGraphicsSystem())
            graphics->GetAdapterDisplayMode(0, desktop);
        const bool wide = desktop.height > 0 && float(desktop.width) / float(desktop.height) >= 1.5f;
        screenHeight = 600;
        screenWidth = wide ? 960 : 800;
    }
    SaveConfig();
    resetPending = true;
    return true;
}

void cGame::SetFrameLimited(bool limited)
{
    if (!limited)
    {
        frameCap = 0;
        return;
    }
    DisplayMode desktop{1024, 768, 0, RenderFormat::X8R8G8B8};
    if (cGraphicsSystem* graphics = GetGraphicsSystem())
        graphics->GetAdapterDisplayMode(0, desktop);
    frameCap = desktop.refreshRate > 0 ? int32_t(desktop.refreshRate) : 60;
}

bool cGame::OnHotKey(int scanCode)
{
    constexpr int kScanEnter = 28;
    constexpr int kScanPadEnter = 156;
    constexpr int kScanLeftAlt = 56;
    constexpr int kScanRightAlt = 184;
    const cInterface* input = GetInterface();
    const bool alt = input && (input->IsKeyDown(kScanLeftAlt) || input->IsKeyDown(kScanRightAlt));
    if (alt && (scanCode == kScanEnter || scanCode == kScanPadEnter))
    {
        // The player's size stays: only the mode changes.
        ChangeScreenMode(windowed, IsHighResolution(), screenWidth, screenHeight);
        return true;
    }
    return cQorn::OnHotKey(scanCode);
}

// ---- Configuration and high scores ----

void cGame::SaveConfig()
{
    cString text;
    WriteConfigLines(text);
    if (!GetFileSystem()->Replace(cString(UserFolder()) + kConfigFile, text.Text(), text.Length()))
        Log("Cannot save the configuration. 'config.qsc' could not be written.", 4);
    cProfile* profile = activeProfiles[0];
    if (!profile)
        return;
    StoreSettings(*profile);
    profile->SaveProfile(profile->IsMissionInProgress());
}

void cGame::WriteConfigLines(cString& text)
{
    const cString end = "\r\n";
    // A run with --windowed or --size writes back config.qsc's own screen lines.
    int32_t width = 0;
    int32_t height = 0;
    bool isWindowed = false;
    GetConfiguredScreen(width, height, isWindowed);
    char size[64];
    std::snprintf(size, sizeof(size), "screensize %d %d", int(width), int(height));
    text += size + end;
    text += cString(isWindowed ? "fullscreen 0" : "fullscreen 1") + end;
    text += cString(customCursors ? "customcursors 1" : "customcursors 0") + end;
    std::snprintf(size, sizeof(size), "framecap %d", int(frameCap));
    text += size + end;
    text += cString(gameSpeed == 2 ? "gamespeed 2" : "gamespeed 1") + end;
    text += cString(colourBlind ? "colourblind 1" : "colourblind 0") + end;
    for (int table = 0; table < highScores.Count(); ++table)
    {
        const cHighScores* scores = highScores.At(table);
        for (int place = 0; place < cHighScores::kEntries; ++place)
            text += "HighScore " + scores->name + " \"" + QuotableText(scores->names[place]) + "\"" +
                    Format(" %1.3f", scores->scores[place]) + end;
    }
    const float sfx = soundManager ? soundManager->GetSfxVolume() : sfxVolume;
    const float music = soundManager ? soundManager->GetMusicVolume() : musicVolume;
    text += Format("SFXVolume %1.2f", sfx) + end;
    text += Format("MusicVolume %1.2f", music) + end;
    if (activeProfiles[0])
        text += "LastProfile " + activeProfiles[0]->GetFileName() + end;
}

int cGame::AddHighScore(const cString& levelName, const cString& playerName, float score)
{
    cHighScores* scores = highScores.Find(levelName);
    if (!scores)
    {
        scores = QNEW cHighScores(levelName);
        highScores.Insert(scores);
    }
    return scores->Add(playerName, score);
}

int cGame::AddHighScoreForProfile(float score)
{
    if (!level || !activeProfiles[0])
        return cHighScores::kEntries;
    return AddHighScore(level->name, activeProfiles[0]->GetStringProperty("PlayerName"), score);
}

// ---- Replays ----

double cGame::BeginFrame(double measured)
{
    UpdateState();
    stateUpdated = true;
    const bool atPlay =
        currentState == StatePlaying && world && level && !levelAwaitsWorld && !IsWorldLoadPending();
    // A recording holds the world's time: at double speed a frame is recorded twice as long, and the world
    // runs it from half that length at its own double speed (exact for a factor of two), so the camera and
    // the screens keep real time and the replay plays back alike at any speed.
    const double speed = double(GetMissionTimeFactor());
    return replays.BeginFrame(measured * speed, atPlay, frameSimulates, world, display) / speed;
}

bool cGame::IsRecordable(const cString& levelName) const
{
    cLevel* known = FindLevel(levelName);
    return known && known->GetType() != "menu";
}

void cGame::StartRecording(const cString& levelName)
{
    cReplay start;
    start.level = levelName.Text();
    start.twoPlayer = twoPlayer;
    start.levelTick = ClockTickCount();
    for (int slot = 0; slot < (twoPlayer ? 2 : 1); ++slot)
    {
        const cProfile* profile = activeProfiles[slot];
        if (!profile)
            continue;
        cReplay::Profile& kept = start.profiles[slot];
        kept.present = true;
        kept.playerName = const_cast<cProfile*>(profile)->GetStringProperty("PlayerName").Text();
        for (const cString& bugClassName : profile->GetUnlockedBugs())
            kept.classes.push_back(bugClassName.Text());
    }
    replays.StartRecording(start);
}

void cGame::StopReplaySession(int outcome)
{
    if (!replays.IsRecording())
    {
        replays.Stop(nullptr, nullptr);
        return;
    }
    const bool begun = replays.HasBegun();
    const bool challenge = level && level->GetType() == "challenge";
    cReplay replay = replays.Stop(world, level);
    if (!begun || !GetFileSystem())
        return;
    replay.outcome = outcome;
    replay.score = challenge ? level->GetProperty("DefenseTime") : 0.0f;
    if (!challenge)
    {
        for (uint8_t steps : replay.frames)
            replay.score += float(steps) * cGameWorld::kStep;
    }
    cReplayFiles files(*GetFileSystem(), UserFolder());
    lastReplayPath = files.Save(replay, challenge && outcome == cReplay::kWon, UtcStamp());
    if (lastReplayPath.IsEmpty())
        Log("Cannot write the replay of '" + cString(replay.level.c_str()) + "'. The other replays are kept.",
            2);
}

// After each frame: the session checks or records the frame; a recorded mission that is decided is written.
void cGame::FinishReplayFrame()
{
    replays.EndFrame(*world, level);
    if (replays.IsRecording() && replays.HasBegun() && level && level->IsMissionDecided())
        StopReplaySession(display && display->IsWon() ? cReplay::kWon : cReplay::kLost);
}

bool cGame::PlayReplay(const cReplay& replay, bool watching, cString& reason)
{
    const cString levelName = replay.level.c_str();
    if (!FindLevel(levelName))
    {
        reason = "the level '" + levelName + "' no longer exists";
        return false;
    }
    StopReplaySession(cReplay::kUndecided);
    twoPlayer = replay.twoPlayer;
    replays.StartPlaying(replay, watching);
    fixedStart.active = false;
    ReadLevel(levelName);
    LoadWorld(level->GetStringProperty("World"), true, false);
    return true;
}

// On the job thread as the mission's world begins to load: a recording keeps the generators as they are,
// a replay sets them as they were. The tick count holds still while the world loads.
void cGame::StartReplayLoad()
{
    if (replays.GetMode() == cReplaySession::kIdle || replays.GetPhase() != cReplaySession::kLevelRead)
        return;
    cReplay& start = replays.GetStart();
    if (replays.IsRecording())
    {
        start.loadTick = ClockTickCount();
        start.worldSeed = world->RandomSeed();
        start.flowerSeed = randomSeed;
        start.levelSeed = level ? level->RandomSeed() : 0u;
        start.slotSeed = display ? display->RandomSeed() : 0u;
    }
    else
    {
        world->RandomSeed() = start.worldSeed;
        randomSeed = start.flowerSeed;
        if (level)
            level->RandomSeed() = start.levelSeed;
        if (display)
            display->RandomSeed() = start.slotSeed;
    }
    replays.SetPhase(cReplaySession::kWorldLoading);
}

// As the mission's first frame begins: a recording keeps the tick count of that moment.
void cGame::StartReplayMission()
{
    if (replays.GetPhase() != cReplaySession::kWorldLoading || !replays.HasBegun())
        return;
    if (replays.IsRecording())
        replays.GetStart().playTick = ClockTickCount();
    replays.SetPhase(cReplaySession::kInMission);
}

bool cGame::WatchReplay(const cString& replayPath)
{
    // A copy: the path may be the last replay's, which writing the mission just left replaces.
    const cString path = replayPath;
    StopReplaySession(cReplay::kUndecided);
    cReplay replay;
    std::string error;
    cReplayFiles files(*GetFileSystem(), UserFolder());
    cString reason;
    if (!files.Load(path, replay, error))
        reason = error.c_str();
    else if (PlayReplay(replay, true, reason))
        return true;
    Log("Cannot play replay '" + path + "': " + reason + ".", 2);
    return false;
}

void cGame::RecordPlayerAction(int kind, int side, int start, const cString& actionName)
{
    replays.RecordAction(cReplay::eAction(kind), side, start, actionName.Text());
}

void cGame::OnPlayerSentBug(int side, int start, const cString& bugClassName)
{
    RecordPlayerAction(cReplay::kSend, side, start, bugClassName);
}

bool cGame::TakesPlayerInput() const
{
    return !replays.IsPlaying() || replays.IsApplying();
}

void cGame::SetMissionPaused(bool paused)
{
    if (replays.IsPlaying())
    {
        replays.SetHeld(paused);
        return;
    }
    if (!world || world->IsPaused() == paused)
        return;
    RecordPlayerAction(paused ? cReplay::kPause : cReplay::kResume, 0, 0, cString());
    world->SetPaused(paused);
}
