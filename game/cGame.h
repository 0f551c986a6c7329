// cGame: Vexmoor's engine object, the engine extended by the game.
#pragma once

#include "base/cSearchableList.h"
#include "engine/cQorn.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cReplaySession.h"
#include "game/cWorldHost.h"
#include "game/mission/cLevel.h"
#include "game/mission/cMissionEnd.h"
#include "game/progress/cHighScores.h"
#include "game/progress/cProfile.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class cEditorMode;
class cFader;
class cGameInterface;
class cGameWorld;
class cLoadingScreen;
class cMenuInterface;

// The game owns the world, the menu, the loading screen and the editor module; it runs the tick,
// switches between loading and playing behind the MiddleFader, loads worlds on the job thread, writes
// config.qsc and keeps the high-score tables.
//
// States and threads: the main thread runs the tick and every command; a world load runs on the job
// thread and waits (polling every 10 ms through the job handler) until the loading state is reached,
// the tick is outside the world's update and no frame is being drawn. The state fields and the update
// flag are the only things both threads look at; they are atomic.
class cGame : public cQorn, public cWorldHost
{
public:
    enum eGameState
    {
        StateStart = 0,
        StatePlaying = 1,
        StateLoading = 3,
        StateQuitting = 4,
    };
    // Command ids of the class word "GAME", after the engine's own.
    enum eGameCommand
    {
        kLoadWorld = 0,
        kLoadWorldSave = 1,
        kSaveWorld = 2,
        kLoadLevel = 3,
        kLastProfile = 4,
        kHighScore = 5,
        kSaveConfig = 6,
        kSetTwoPlayer = 7,
        kSetProfile = 8,
        kLoadSavedMission = 9,
        kMenuHidden = 10,
        kLoadLevelFixed = 11,
        kGameSpeed = 12,
        kColourBlind = 13,
    };
    // Read-only properties for tests and modders ("State", "CurrentLevel", "CurrentWorld", "ReplayTick": the
    // tick a replay being played has reached, -1 without one); never saved.
    enum eGameProperty
    {
        kPropertyState = 1,
        kPropertyCurrentLevel = 2,
        kPropertyCurrentWorld = 3,
        kPropertyReplayTick = 4,
    };
    // Job ids of the game's worker.
    enum eJob
    {
        kJobLoadWorld = 0,
        kJobLoadWorldSave = 1,
    };
    static constexpr float kLoadFadeSeconds = 0.7f;
    static constexpr float kEditingFadeSeconds = 0.01f;
    static constexpr float kQuitFadeSeconds = 1.0f;
    static constexpr float kOpeningFadeSeconds = 2.0f;
    static constexpr uint32_t kLoadFadeColour = 0xFF302000u;
    static constexpr uint32_t kBlack = 0xFF000000u;
    static constexpr uint32_t kLoadPollMilliseconds = 10;
    static constexpr uint32_t kSettleMilliseconds = 500;
    static constexpr int kProfileSlots = 2;
    // The profiles the menu offers: at most eight, and an empty slot for a new player below fewer.
    static constexpr int kMaxProfiles = 8;
    static constexpr const char* kProfilePattern = "profile?.qsc";
    static constexpr const char* kWorldFolder = "Worlds/";

    // Makes the editor module at start-up; the program gives one before Initialise.
    using EditorMaker = std::function<cEditorMode*()>;

    cGame();

    // The editor the game makes; without a maker it makes a plain cEditorMode that edits nothing.
    void SetEditorMaker(EditorMaker maker) { editorMaker = std::move(maker); }

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void InitApplication() override;
    void ShutdownApplication() override;
    void Update(float seconds) override;
    void RequestQuit() override;
    void RegisterEngineCommands() override;
    void DoJob(cJob& job) override;
    // Console input waits here for queued jobs. A world load waiting for the next state would wait
    // for ever on a main thread that waits for it: the switch to loading happens at once instead, and
    // the parked main thread lets the load go on.
    void WaitForPendingJobs() override;
    // The editor's lines also wait while the game loads or changes between loading and playing.
    bool MayRunEditorLines() const override;

    // Worlds: queued on the job thread unless the caller is that thread; save: from the user folder.
    void LoadWorld(const cString& worldName, bool queue, bool save);
    // Writes the world file; false when it could not be written (the old file then stays).
    bool SaveWorld(const cString& worldName, bool toUserFolder);
    void LoadLevel(const cString& levelName);
    // LoadLevel from a fixed start, for runs that must repeat whatever ran before them: the tick count
    // that seeds the generators reads tickCount now, as the world load begins and as play begins (the
    // covers before depend on what the game was doing), and the generators of the flowers and of the
    // world start from seed.
    void LoadLevelFixed(const cString& levelName, uint32_t tickCount, uint32_t seed);
    void LoadSavedMission();
    bool SaveMission();
    // Loads a profile file into a player slot (0 or 1); slot 0's settings become the program's.
    void SetProfile(int slot, const cString& profileName);
    // Writes config.qsc, then keeps the settings in slot 0's profile and saves it.
    void SaveConfig();
    // The place 0..4 at which the score entered the level's table, or 5.
    int AddHighScore(const cString& levelName, const cString& playerName, float score);
    int AddHighScoreForProfile(float score);
    const cHighScores* FindHighScores(const cString& levelName) const { return highScores.Find(levelName); }
    // The catalogue of bug classes read at start-up, one per file in "Scripts/BugInfos/".
    void LoadBugCatalogue();
    ceBugInfo* FindBugInfo(const cString& bugClassName) const { return bugInfos.Find(bugClassName); }
    const cSearchableListOf<ceBugInfo>& GetBugInfos() const { return bugInfos; }
    // The levels of the campaign map, one per file in "Scripts/Levels/", read at start-up.
    void LoadLevelCatalogue();
    cLevel* FindLevel(const cString& levelName) const { return levels.Find(levelName); }
    const cSearchableListOf<cLevel>& GetLevels() const { return levels; }
    // The level of the running mission; null before the first level load.
    cLevel* GetLevel() const { return level; }

    // A world load is queued or running: the world still holds the mission before, or none.
    bool IsWorldLoadPending() const { return worldLoadsPending.load() > 0; }
    // A state change, started at the next tick.
    void RequestState(int state);
    int GetCurrentState() const { return currentState.load(); }
    int GetRequestedState() const { return requestedState.load(); }
    bool IsInUpdate() const { return inUpdate.load(); }
    float GetFramesPerSecond() const { return framesPerSecond; }
    // The profile in a player slot; null when the slot holds none.
    cProfile* GetProfile(int slot) const { return activeProfiles[slot & 1]; }
    // The profiles found in the user folder at start-up (and made since), in name order.
    const cSearchableListOf<cProfile>& GetProfiles() const { return profiles; }
    void LoadProfiles();
    // The file name of a new profile: "profile" + the first number the list does not carry in order.
    cString NewProfileName() const;
    // A new player's profile, its file made with the default unlocks; null when eight profiles exist.
    cProfile* CreateProfile(const cString& playerName);
    void SetTwoPlayer(bool twoPlayers) { twoPlayer = twoPlayers; }
    // Deletes the profile's file and its mission saves, forgets it in the list and in every player slot
    // that holds it, and offers the slots again; nothing writes the profile afterwards.
    void DeleteProfile(const cString& profileFileName);
    // The menu's quit: the screen fades to black; asked again while it fades, the program ends at once.
    void RequestQuitFromMenu() { Quit(); }

    // The settings the options show and change.
    bool IsWindowed() const { return windowed; }
    // High resolution: the device takes the desktop's size.
    bool IsHighResolution() const { return screenWidth == 0; }
    // Custom cursors hide the system's pointer.
    void SetCustomCursors(bool custom) { ApplyCustomCursors(custom); }
    // The volumes 0..1, on the sound manager or, without one, as the engine keeps them.
    float GetSfxVolume() const;
    float GetMusicVolume() const;
    void SetSfxVolume(float volume);
    void SetMusicVolume(float volume);
    // Full screen and resolution as the options ask: when either differs from the running graphics, the
    // configuration is saved with them and the graphics are rebuilt at the next tick (true); otherwise
    // nothing changes (false).
    // A size (width and height above 0) is the one the options' list chose; without one a lower
    // resolution takes 800 x 600, or 960 x 600 on a wide desktop. The list's size is ignored at high
    // resolution.
    bool ChangeScreenMode(bool fullScreen, bool highResolution, int32_t width = 0, int32_t height = 0);
    // The sizes the options' list offers: the display's modes without repeats (no smaller than 640 x 480),
    // largest first, and the running size when the display does not list it. A window is never offered
    // larger than the desktop. Without a list from the display, common sizes up to the desktop's.
    struct ScreenSize
    {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const ScreenSize&) const = default;
    };
    std::vector<ScreenSize> GetScreenSizes(bool forWindow) const;
    // The frame cap of the options: on holds the loop to the display's refresh rate (60 when the display
    // does not tell it), off lets it run free.
    bool IsFrameLimited() const { return frameCap > 0; }
    void SetFrameLimited(bool limited);
    // The game speed the player chose, 1 or 2 ("gamespeed" in config.qsc). It quickens one-player
    // missions only, and never a challenge, whose time is its score.
    int GetGameSpeed() const { return gameSpeed; }
    void SetGameSpeed(int speed) { gameSpeed = speed == 2 ? 2 : 1; }
    // How much faster than real time the running mission plays: the chosen speed where it applies, else 1.
    int GetSpeedFactor() const;
    // The running mission may be quickened: a one-player mission that is not a challenge.
    bool IsSpeedAllowed() const;
    // The mission's seconds in a second of the frame: the speed factor, except while a replay plays, whose
    // frames hold the mission's own time already. Whatever the simulation depends on (the world, the level
    // and the in-game interface's timeline) runs on the frame's seconds times this.
    int GetMissionTimeFactor() const;
    // The colour-blind side palette: blue against orange instead of green against red ("colourblind").
    bool IsColourBlind() const { return colourBlind; }
    void SetColourBlind(bool on) { colourBlind = on; }
    // Alt+Enter toggles full screen as the options would, keeping the size; the engine's keys otherwise.
    bool OnHotKey(int scanCode) override;
    // Seconds the running mission has been played (paused time does not count) and not yet booked into
    // the profile's "PlayTime".
    float UnbookedPlayTime() const;
    // Books the finished mission into the profiles (MissionBooking) and saves them: once per mission; false
    // when it was booked already, or there is no mission or profile to book.
    bool BookMission();
    bool IsMissionBooked() const { return missionBooked; }
    // A finished challenge enters its time into the level's high scores once: the place 0..4, or 5 when
    // it did not enter; the same place again when asked again for the same mission.
    int RecordChallengeTime();

    // cWorldHost
    bool IsTwoPlayer() const override { return twoPlayer; }
    bool IsMenuLevel() const override;
    bool IsLevelMenuMode() const override;
    bool IsLevelReversed() const override;
    bool IsRestoringSave() const override;
    bool FlowersGrow() const override;
    bool IsRescueMission() const override;
    float NextFlowerRandom() override;
    uint32_t TickCount() const override;
    bool JobsPending() const override;
    void ListProfileBugClasses(int slot, std::vector<cString>& classNames) const override;
    cJobHandler* JobHandler() const override { return GetJobHandler(); }
    bool IsLevelRunning() const override;
    cString ObjectiveHint() const override;
    void DamageEnemyHive(float damage) override;
    bool IsEnemyHiveDown() const override;
    bool IsMissionDecided() const override;
    bool IsMissionPlaying() const override;
    // The in-game interface earns the medal (one-player missions in play, once each) and slot 0's profile
    // books it.
    void AwardMedal(int medal) override;
    void EndCampaign() override;
    // The medal was earned in the running mission.
    bool HasEarnedMedal(int medal) const;
    void BugRescued() override;
    cString BugNameText(const cString& bugClassName) const override;
    bool IsLoading() const override { return currentState == StateLoading; }
    void OnEntityRemoved(cBody* entity) override;

    // ---- Replays ----
    // Every one- and two-player mission started from its level records a replay, written into the user
    // folder's "Replays" when the mission is decided or left. A mission's frames are whole world steps.
    double BeginFrame(double measured) override;
    // Plays the replay from its start: headless at once, or watched at the wall clock's pace with the
    // HUD. False with the reason when it cannot (its level no longer exists); nothing is played then.
    bool PlayReplay(const cReplay& replay, bool watching, cString& reason);
    // Watches a replay file of the user folder; false (and logged) when it cannot be read or played.
    bool WatchReplay(const cString& replayPath);
    // The logical path of the replay the last recorded mission wrote; empty when none was written.
    const cString& GetLastReplayPath() const { return lastReplayPath; }
    cReplaySession& GetReplaySession() { return replays; }
    const cReplaySession& GetReplaySession() const { return replays; }
    // The player's action goes into the recording (kind: cReplay::eAction).
    void RecordPlayerAction(int kind, int side, int start, const cString& actionName);
    // The menu pauses and resumes the mission: the world stops, or a watched replay holds.
    void SetMissionPaused(bool paused);
    bool TakesPlayerInput() const override;
    void OnPlayerSentBug(int side, int start, const cString& bugClassName) override;
    // Ends the replay session now: a recording is written (outcome: cReplay::eOutcome), a replay stops.
    void StopReplaySession(int outcome);

    // The rules of the running mission's end, which the in-game interface applies while it plays.
    const cMissionEnd& GetMissionEnd() const { return missionEnd; }

    cGameWorld* GetWorld() const { return world; }
    cGameInterface* GetGameInterface() const { return display; }
    cMenuInterface* GetMenu() const { return menu; }
    cLoadingScreen* GetLoadingScreen() const { return loadScreen; }
    cEditorMode* GetEditor() const { return editor; }

private:
    // The world is the current level's own. From the moment a level is read until its world has loaded,
    // the world of the mission before still runs under the cover: what happens there (a bug reaching a
    // hive, a medal, a rescue) belongs to no mission and must not reach the new one.
    bool IsWorldOfLevel() const { return level && !levelAwaitsWorld; }
    void StartOpeningFade();
    void CreateWorld();
    void CreateMenu();
    void CreateEditor();
    void RunStartupScript();
    void UpdateState();
    void UpdateQuitting();
    void CountFrame(float seconds);
    void Quit();
    void SaveProgress();
    // Ends a transition to a loading or playing state at once: the fader uncovers from where it is.
    void FinishTransition(int state);
    float LoadFadeSeconds() const;
    cFader* GetFader(bool top) const;
    // On the job thread: until the loading state is reached and the main thread is out of the world.
    bool WaitUntilLoadingMayStart();
    void FillWorld(const cString& path, bool fileExists);
    bool WriteBackup(const cString& worldName, const cFS_File& old);
    bool FileExists(const cString& path) const;
    // The tick count the generators are seeded from reads this now (and moves on with the clock).
    void SetSeedTickCount(uint32_t tickCount);
    // The clock's tick count as the generators are seeded from it outside a replay's mission.
    uint32_t ClockTickCount() const;
    bool IsRecordable(const cString& levelName) const;
    void StartRecording(const cString& levelName);
    void StartReplayLoad();
    void StartReplayMission();
    void FinishReplayFrame();
    void ApplyFixedStart();
    void ReadLevel(const cString& levelName);
    cLevel* CreateLevel();
    std::vector<cString> ListScripts(const char* folder) const;
    void WriteConfigLines(cString& text);
    bool SaveMissionFiles(const cString& profileName);
    void BookPlayTime(cProfile& profile);
    // A new mission begins: nothing of it is booked.
    void StartMissionRecord();
    // The in-game interface's medals of the mission go with its save.
    void StoreMedalState();
    void OfferProfileSlots();
    void SetProfileFromCommand(float slot, const cString& profileName);
    void PutIntoSlot(int slot, cProfile* profile);
    void ApplyProfileSettings(cProfile& profile);
    void ApplyCustomCursors(bool custom);
    void StoreSettings(cProfile& profile);

    cSearchableListOf<cHighScores> highScores;
    cSearchableListOf<ceBugInfo> bugInfos;
    cSearchableListOf<cLevel> levels;
    cSearchableListOf<cProfile> profiles;
    cLevel* level = nullptr;
    cMissionEnd missionEnd;
    cGameWorld* world = nullptr;
    cGameInterface* display = nullptr;
    cMenuInterface* menu = nullptr;
    cLoadingScreen* loadScreen = nullptr;
    cEditorMode* editor = nullptr;
    EditorMaker editorMaker;
    // The profiles of the two player slots, children of the game so that scripts reach them by name.
    cProfile* activeProfiles[kProfileSlots] = {};
    // A profile's file runs: a script in it cannot set a profile again.
    bool settingProfile = false;
    std::atomic<int32_t> currentState{StateStart};
    std::atomic<int32_t> requestedState{StateStart};
    std::atomic<bool> transitionStarted{false};
    std::atomic<bool> inUpdate{false};
    // World loads queued and not yet done.
    std::atomic<int32_t> worldLoadsPending{0};
    // The main thread waits for the job queue and touches nothing meanwhile.
    std::atomic<bool> mainWaitsForJobs{false};
    // A level was loaded whose world has not been loaded yet (the job thread clears it).
    std::atomic<bool> levelAwaitsWorld{false};
    // Added to the clock's tick count where the game's generators are seeded from it.
    std::atomic<uint32_t> seedTickOffset{0};
    // A LoadLevelFixed until its level plays (active): its tick count and seed, the seed its level had once
    // loaded, and whether a world load has begun since (atPlay).
    struct FixedStart
    {
        std::atomic<bool> active{false};
        std::atomic<bool> atPlay{false};
        uint32_t tickCount = 0;
        uint32_t seed = 0;
        uint32_t levelSeed = 0;
    };
    FixedStart fixedStart;
    bool twoPlayer = false;
    // The world's running time when the mission's world was loaded, and the part of it booked already.
    float missionTimeStart = 0.0f;
    float missionTimeBooked = 0.0f;
    // The finished mission was booked; its challenge time entered at this place (-1: not yet).
    bool missionBooked = false;
    int challengePlace = -1;
    cReplaySession replays;
    cString lastReplayPath;
    // The frame began with the state's update (BeginFrame), and whether it runs the simulation.
    bool stateUpdated = false;
    bool frameSimulates = true;
    int gameSpeed = 1;
    bool colourBlind = false;
    float frameTime = 0.0f;
    float frameCount = 0.0f;
    float framesPerSecond = 0.0f;
};
