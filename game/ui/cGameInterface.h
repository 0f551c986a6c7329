// cGameInterface: the head-up display of a mission, its mode machine, and the judge of the mission's end.
#pragma once

#include "base/cString.h"
#include "game/ui/cBugSlots.h"
#include "game/ui/cHudCounters.h"
#include "game/ui/cHudHives.h"
#include "game/ui/cHudMedals.h"
#include "game/ui/cHudTooltip.h"
#include "game/ui/cTextCache.h"
#include "ui/cEventHandler.h"
#include "ui/cInterfaceObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class cGame;
class cGameWorld;
class cLevel;
class cSoundManager;
class cText;
class cePlayer;
class ciImagePanel;

// The game builds one display with its world and keeps it for the whole run. It is an element of the
// interface (sort key 10, below the menus) that covers the whole screen and takes the mouse: events on
// its own surface (Id 0) go to its handler, the world, which hands every event back to the display after
// its own handling. Its elements are its children, each named for "uiwhere" (HudElements).
//
// Modes carry a mission: 0 hidden; 1 introduction (2 s); 2 the mission's name (1 s); 3 the objective
// (0.1 s); 4 playing; 5 and 6 the choice of bugs; 8 the result (4 s); 7 finished, where the menus take
// over. A restored mission goes 1, 3, 4. The mode clock stands while the world is paused.
//
// Threads: the display lives on the main thread. A world load (on the job thread) never calls it: the
// display sees on its next tick that the world was loaded again (its load count changed), resets itself
// and, unless the level is the menus' background, starts the new mission in mode 1. While the game is
// not playing the display is suspended and reads nothing.
//
// The end of a mission is judged here in mode 4 only, by the mission's rules (cMissionEnd); Victory and
// Defeat decide the level, show the banner, and log "Victory: ARG" or "Defeat: ARG" with the untranslated
// argument; announcing a medal logs "Medal: N".
class cGameInterface : public cInterfaceObject, public cEventHandler
{
public:
    enum eMode
    {
        kModeHidden = 0,
        kModeIntroduction = 1,
        kModeMissionName = 2,
        kModeObjective = 3,
        kModePlaying = 4,
        kModeChoosingEnter = 5,
        kModeChoosing = 6,
        kModeFinished = 7,
        kModeResult = 8,
    };
    // How a two-player mission ended, for the results to book.
    enum eOutcome
    {
        kOutcomeNone = 0,
        kOutcomeSide0 = 1,
        kOutcomeSide1 = 2,
        kOutcomeDraw = 3,
    };
    static constexpr int kSortKey = 10;
    static constexpr int kMaxBugs = 20;
    // A level's "EssenceReward" pays at most this much: a modder's typo must not overflow the counters.
    static constexpr float kMaxEssenceReward = 1000000.0f;
    // Sort keys of the display's own elements: what lies on top of what.
    enum eLayer
    {
        kLayerBars = 100,
        kLayerButtons = 200,
        kLayerChoice = 300,
        kLayerTitles = 400,
        kLayerResult = 500,
        kLayerMedal = 600,
        kLayerCarried = 700,
        kLayerTooltip = 800,
    };

    cGameInterface();

    void SetGame(cGame* owner) { game = owner; }
    cGame* GetGame() const { return game; }
    // The seed of the random bug sets of "multirandom" missions.
    void SetRandomSeed(uint32_t seed) { RandomSeedValue = seed; }
    uint32_t& RandomSeed() { return RandomSeedValue; }

    // "Mode" and "Won" are read-only and never saved.
    void UpdateProperty(cProperty& property) override;
    void Update(float step, float animationStep) override;
    void OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                          cInterfaceObject* other) override;

    // Enters a mode (nothing when it is current) with its entry actions.
    void SetMode(int mode);
    int GetMode() const { return Mode; }
    int GetNextMode() const { return NextMode; }
    float GetModeDelay() const { return ModeDelay; }
    // Hidden, medals cleared: the world was cleared.
    void Reset();

    // Earns a medal of the running mission: not in two-player games, not outside play (mode 4), not in
    // the menus' background, and once only. True when it was earned now.
    bool AwardMedal(int medal);
    bool HasEarnedMedal(int medal) const { return medals.HasEarned(medal); }
    // 0 neither, 1 earned, 2 earned and shown: what a saved mission keeps of each medal.
    int GetMedalState(int medal) const { return medals.State(medal); }
    // Into the level's save properties: the medals' states (and the bug buttons with their reloads), so
    // that a continued mission shows them again.
    void StoreMissionState(cLevel& level) const;

    // The end of the mission, ignored once there is one (modes 7 and 8). reason is a text id; a
    // two-player victory names the winner.
    void Victory(const cString& reason, const cString& winnerName = cString());
    void Defeat(const cString& reason);
    // The local player won the last mission (two-player: side 0's player).
    bool IsWon() const { return Won; }
    int GetOutcome() const { return Outcome; }
    // The text id of the last end, and its argument as logged.
    const cString& GetReason() const { return Reason; }

    // The world's hover text: a hovered bug's name and health, or a hovered start's state.
    void SetHoverText(const cString& text);
    // The player of side 0 sent a bug: a script waiting for the player's interaction goes on.
    void PlayerSentBug(int side);

    // What the parts of the display read.
    cGameWorld* GetWorld() const;
    cLevel* GetLevel() const;
    cePlayer* GetPlayer(int side) const;
    bool IsTwoPlayer() const;
    bool IsMenuLevel() const;
    // The player chose the colour-blind side palette.
    bool IsColourBlind() const;
    float ScreenWidth() const;
    // The text of a text id (the id itself when the language has none), looked up once.
    cString Text(const cString& id);
    // An element whose tooltip are these text ids, looked up when the tooltip first tells of it.
    void SetTooltipIds(cInterfaceObject& element, const char* titleId, const char* bodyId);
    // Fills in the tooltip of an element given by ids.
    void ResolveTooltip(cInterfaceObject& element);
    void PlaySound(const char* soundName, float volume, float pitch = 1.0f) const;
    // The "PlayerName" of the profile in a player slot, empty without one.
    cString PlayerName(int slot) const;

    cText* GetTitleText() const { return TitleText; }
    cText* GetHintText() const { return HintText; }
    cText* GetResultText() const { return ResultText; }
    cText* GetResultTitle() const { return ResultTitle; }
    cText* GetSpeedText() const { return SpeedText; }
    const cHudCounters& GetCounters() const { return counters; }
    const cHudHives& GetHives() const { return hives; }
    const cHudMedals& GetMedals() const { return medals; }
    const cHudTooltip& GetTooltip() const { return tooltip; }
    cBugSlots& GetSlots() { return slots; }

private:
    struct ModeStep
    {
        int mode;
        int nextMode;
        float delay;
        void (cGameInterface::*enter)();
    };
    static const ModeStep kModeSteps[9];

    void BuildElements();
    bool FollowGame();
    void StartMission();
    void Tick(float step);
    void RunModeClock(float step);
    void UpdateHint(float step);
    void UpdateTitles();
    void UpdateSpeedText();
    void UpdateObjective();
    void UpdateCarriedBug();
    void CheckEnd();
    void ShowResult(const cString& text, bool victory);
    void PayEssenceReward();
    void FadeNames(bool in);
    void UpdateButtons();
    void OnKey(int character);
    void OnStart(const cInterfaceObject* element);

    void EnterHidden();
    void EnterIntroduction();
    void EnterMissionName();
    void EnterObjective();
    void EnterPlaying();
    void EnterChoosing();
    void EnterChoosingShown();
    void EnterResult();

    cGame* game = nullptr;
    cProperty* modeProperty = nullptr;
    cProperty* wonProperty = nullptr;
    cTextCache texts;
    std::map<const cInterfaceObject*, std::pair<const char*, const char*>> tooltipIds;
    uint32_t seenLoads = 0;
    bool startedNow = false;

    cHudCounters counters;
    cHudHives hives;
    cHudMedals medals;
    cHudTooltip tooltip;
    cBugSlots slots;
    cText* TitleText = nullptr;
    cText* HintText = nullptr;
    cText* ResultText = nullptr;
    cText* ResultTitle = nullptr;
    cText* PlayerNames[2] = {};
    // "×2" at the top right while the mission plays faster than real time.
    cText* SpeedText = nullptr;
    ciImagePanel* CarriedBug = nullptr;
    cString carriedImage;

    int Mode = kModeHidden;
    int NextMode = kModeHidden;
    float ModeDelay = 0.0f;
    float BlinkClock = 0.0f;
    float HintTimer = 0.0f;
    bool Populated = false;
    bool Won = false;
    int Outcome = kOutcomeNone;
    cString Reason;
    cString ObjectiveShown;
    uint32_t RandomSeedValue = 0;
    // The choice of bugs paused the world (mode 6), which play lets go again.
    bool PausedForChoice = false;
};
