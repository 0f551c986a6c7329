// cMenuInterface: every screen outside the play of a mission, numbered 1 to 22, and the screen graph between
// them.
#pragma once

#include "base/cString.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/cCampaignMap.h"
#include "game/menu/cMenuFront.h"
#include "game/menu/cMenuHelp.h"
#include "game/menu/cMenuPause.h"
#include "game/menu/cMenuProfiles.h"
#include "game/menu/cMenuQuestion.h"
#include "game/menu/cMissionResults.h"
#include "game/ui/cTextCache.h"
#include "ui/cEventHandler.h"
#include "ui/cInterfaceObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cButton;
class cGame;
class cGameInterface;
class cProfile;

// The game makes one menu at start-up and keeps it for the whole run; it is a top-level element of the
// interface (sort key 3010: above the MiddleFader of the loading transitions, below the console view)
// that covers the screen without taking the mouse itself. Exactly one screen is current (Screen; 0
// before the first). Its elements are its own children, built once and named for "uiwhere"; the menu is
// the handler of every button it builds.
//
// How a screen change works (SetScreen): one table says which screens show each sliding element and
// where it stands shown and hidden; the change slides every element the new screen does not show out
// (hidden at the end) and every element it shows in, then runs the new screen's entry action (a second
// table). The parts (front, profiles, pause and options, question, help) build their elements, register
// their slides, and answer their buttons.
//
// The menu shows the game's state and asks the game for everything else: loading a level or a saved
// mission, saving, the profiles, the configuration, the quit request. Every event that arrives while the
// game is loading is dropped.
class cMenuInterface : public cInterfaceObject, public cEventHandler
{
public:
    static constexpr int kSortKey = 3010;
    static constexpr float kHeight = 1200.0f;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr const char* kMenuLevel = "mainmenu_01";

    cMenuInterface();

    // The game the menu works for (not owned); set once, before the first tick.
    void SetGame(cGame* owner) { game = owner; }
    cGame* GetGame() const { return game; }
    // The menu comes back from a graphics reset: it opens on screen 4 instead of the logos.
    void StartAfterReset();

    // "Screen" reads the current screen (0: none yet); it is read-only and never saved.
    void UpdateProperty(cProperty& property) override;
    void Update(float step, float animationStep) override;
    void OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                          cInterfaceObject* other) override;
    void OnKeyDown(int scanCode) override;
    void OnChar(int character) override;

    // Changes the screen (nothing when n is current): the slides and the entry actions.
    void SetScreen(int screen);
    int GetScreen() const { return Screen; }
    int GetPreviousScreen() const { return PreviousScreen; }
    int GetNextScreen() const { return NextScreen; }
    // SetScreen(screen) after seconds (0: no timed change).
    void SetScreenTimer(int screen, float seconds);

    // In hidden mode the menu shows nothing and takes no input (the editor drives the game).
    void SetHiddenMode(bool hidden);
    bool IsHiddenMode() const { return hiddenMode; }
    // The quit request of the game: the menu slides away.
    void Leave();

    // The profile screen's slots: one per profile (its file name), and none for the empty slot of a new
    // player, which sits below the last profile and is not counted.
    void AddProfileSlot(cProfile* profile) { profiles.AddSlot(*this, profile); }
    void ClearProfileSlots() { profiles.ClearSlots(*this); }
    int GetSlotCount() const { return profiles.GetSlotCount(); }
    bool HasEmptySlot() const { return profiles.HasEmptySlot(); }
    const std::vector<cString>& GetSlotProfileNames() const { return profiles.GetSlotProfileNames(); }

    // A level of the campaign map: every level file but the menu's background gets a mission button.
    void AddLevelButton(const cString& type, const cString& levelName, float mapX, float mapY);

    // The user closes the window: whatever the player has is saved.
    void SaveOnClose();
    // The pause menu's "GUI_SAVEQUIT": the mission is saved and the main menu follows, or, when the mission
    // has ended already, its results.
    void SaveAndQuitMission();

    // ---- What the parts use ----
    // Registers a sliding element: shown on the screens of the set, in place at shown, away at hidden.
    void AddSlide(cInterfaceObject& element, ScreenSet screens, SlidePlace shown, SlidePlace hidden,
                  float delayIn = 0.0f, float delayOut = 0.0f);
    // Changes where a registered element stands when shown, and after what delay it slides in.
    void SetSlideIn(cInterfaceObject& element, SlidePlace shown, float delayIn);
    // Changes the screens that show a registered element.
    void SetSlideScreens(cInterfaceObject& element, ScreenSet screens);
    // The left edge of the status and question panels, (W - 1100) / 2 and at least 0.
    float PanelLeft() const;
    // The tooltip of a catalogue entry or hero: -1 not one, 0 locked, 1 its own texts.
    int EntryTooltip(const cInterfaceObject& element) const { return results.EntryTooltip(element); }
    // The interface's width W; 1600 before a screen exists.
    float Width() const;
    // The text of an id in the language, the id itself when the language has none.
    cString Text(const cString& id);
    // A button of the menu: named, with its id, reporting to the menu, parented and sized; its caption is
    // the text of captionId (none: no caption), looked up when the button first shows.
    cButton* AddButton(cInterfaceObject& owner, const cString& elementName, int32_t id, const char* picture,
                       const char* captionId, float x, float y, float w, float h);
    // The text or caption of the element is the text of the id, looked up when the element first shows (so
    // a run that never opens a screen never looks its texts up).
    void SetTextId(cInterfaceObject& element, const char* textId);
    // Looks up the pending texts of the element and its subtree.
    void ResolveTexts(const cInterfaceObject& shown);
    // The element goes away: its pending texts with it.
    void ForgetTexts(const cInterfaceObject& removed);
    // A plain container covering (w x h) at (x, y): its children are hit only inside it.
    cInterfaceObject* AddContainer(cInterfaceObject& owner, const cString& elementName, float x, float y,
                                   float w, float h);
    void PlaySound(const char* soundName, float volume, float pitch = 1.0f) const;
    void PlayTitleMusic(int kind, float fade, uint32_t start);
    bool IsLoading() const;
    cGameInterface* GetDisplay() const;
    cProfile* GetProfile(int slot) const;
    bool IsTwoPlayer() const;
    float GetMenuClock() const { return MenuClock; }

    cMenuFront& GetFront() { return front; }
    cMenuProfiles& GetProfiles() { return profiles; }
    cMenuPause& GetPause() { return pause; }
    cMenuQuestion& GetQuestion() { return question; }
    cMenuHelp& GetHelp() { return help; }
    cCampaignMap& GetMap() { return map; }
    cMissionResults& GetResults() { return results; }
    const cString& GetSelectedLevel() const { return SelectedLevel; }
    void SetSelectedLevel(const cString& levelName) { SelectedLevel = levelName; }
    bool IsStatusFromMainMenu() const { return StatusFromMainMenu; }
    void SetStatusFromMainMenu(bool fromMainMenu) { StatusFromMainMenu = fromMainMenu; }

private:
    struct Slide
    {
        cInterfaceObject* element = nullptr;
        ScreenSet screens;
        SlidePlace shown;
        SlidePlace hidden;
        float delayIn = 0.0f;
        float delayOut = 0.0f;
        bool in = false;
    };
    struct ScreenEntry
    {
        int screen;
        void (cMenuInterface::*enter)(int previous);
    };
    static const ScreenEntry kScreenEntries[];

    void RunSlides(int screen);
    void PlaceAllAway();
    void Tick(float step);
    void RunScreenTimer(float step);
    void WatchMission();
    void OnButton(int32_t id);
    void OnMainClick(int32_t id);
    void OnMissionClick(int32_t id);
    void QuitRequest();
    void SkipLogos();
    void StartStory();
    void OnYes();
    void OnNo();
    // The mission screens' keys: Escape (and space in one-player games) pause and resume.
    void OnMissionKey(int scanCode);

    void EnterBrandLogo(int previous);
    void EnterCompanyLogo(int previous);
    void EnterReturn(int previous);
    void EnterMain(int previous);
    void EnterMap(int previous);
    void EnterResults(int previous);
    void EnterStatus(int previous);
    void EnterLeaving(int previous);
    void EnterOptions(int previous);
    void EnterChooseProfile(int previous);
    void EnterName(int previous);
    void EnterMission(int previous);
    void EnterPause(int previous);
    void EnterAbort(int previous);
    void EnterStartAgain(int previous);
    void EnterContinue(int previous);
    void EnterDelete(int previous);
    void EnterHeroes(int previous);
    void EnterHelp(int previous);
    void SetWorldPaused(bool paused);

    cGame* game = nullptr;
    cProperty* screenProperty = nullptr;
    std::vector<Slide> slides;
    cTextCache texts;
    struct PendingText
    {
        cInterfaceObject* element;
        cString id;
    };
    std::vector<PendingText> pendingTexts;
    cMenuFront front;
    cMenuProfiles profiles;
    cMenuPause pause;
    cMenuQuestion question;
    cMenuHelp help;
    cCampaignMap map;
    cMissionResults results;
    cButton* inGameMenu = nullptr;
    cButton* inGameHelp = nullptr;

    float MenuClock = 0.0f;
    int Screen = kScreenNone;
    int PreviousScreen = kScreenNone;
    int NextScreen = kScreenCompanyLogo;
    float ScreenTimer = 0.1f;
    cString SelectedLevel;
    bool StatusFromMainMenu = false;
    uint32_t TitleMusicPosition = 0;
    bool hiddenMode = false;
    // Every element is built: a text given now to a shown element is looked up at once.
    bool built = false;
    // Screen 4 has set its timed change to the main menu once.
    bool returnTimed = false;
    // The interface's count of button presses last seen: a new one skips the logos.
    uint32_t SeenPresses = 0;
};
