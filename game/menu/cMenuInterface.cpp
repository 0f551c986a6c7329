// cMenuInterface: the screen table and SetScreen, the slides, the tick, the events and saving on close.
#include "game/menu/cMenuInterface.h"

#include "game/menu/MenuKeys.h"

#include "base/TrackedAllocator.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/progress/cProfile.h"
#include "game/ui/cGameInterface.h"
#include "script/cInterpreter.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "ui/cButton.h"
#include "ui/cElementHost.h"
#include "ui/cInterface.h"
#include "ui/cText.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace
{
constexpr int kScanEscape = 1;
constexpr int kScanSpace = 57;
// The keys "1", "2" and "4" and the replay speeds they choose.
constexpr std::pair<int, int> kReplaySpeedKeys[] = {{2, 1}, {3, 2}, {5, 4}};
// Both in-game buttons use this size. Their hidden place is 80 above the top edge (the height of
// 64 plus 16).
constexpr float kInGameButtonWidth = 256.0f;
constexpr float kInGameButtonHeight = 64.0f;
// The buttons shown during a mission come in a while after it starts; at once when the player comes back
// from the pause or the help.
constexpr float kInGameButtonDelay = 5.0f;
// Seconds that screen 4 waits, once loading has finished, before Tick moves on to the main menu.
constexpr float kReturnSeconds = 1.5f;
const char* const kTitleMusic = "music/title";
} // namespace

// What entering each screen does, beyond the slides (screens without an entry only slide).
const cMenuInterface::ScreenEntry cMenuInterface::kScreenEntries[] = {
    {kScreenBrandLogo, &cMenuInterface::EnterBrandLogo},
    {kScreenCompanyLogo, &cMenuInterface::EnterCompanyLogo},
    {kScreenReturn, &cMenuInterface::EnterReturn},
    {kScreenMain, &cMenuInterface::EnterMain},
    {kScreenMap, &cMenuInterface::EnterMap},
    {kScreenResults, &cMenuInterface::EnterResults},
    {kScreenStatus, &cMenuInterface::EnterStatus},
    {kScreenLeaving, &cMenuInterface::EnterLeaving},
    {kScreenOptions, &cMenuInterface::EnterOptions},
    {kScreenChooseProfile, &cMenuInterface::EnterChooseProfile},
    {kScreenEnterName, &cMenuInterface::EnterName},
    {kScreenMission, &cMenuInterface::EnterMission},
    {kScreenPause, &cMenuInterface::EnterPause},
    {kScreenAbort, &cMenuInterface::EnterAbort},
    {kScreenStartAgain, &cMenuInterface::EnterStartAgain},
    {kScreenContinue, &cMenuInterface::EnterContinue},
    {kScreenHeroes, &cMenuInterface::EnterHeroes},
    {kScreenDelete, &cMenuInterface::EnterDelete},
    {kScreenHelp, &cMenuInterface::EnterHelp},
};

// The parts build while built is still false, so every caption they ask for is queued and set only
// when a slide brings its element in. PlaceAllAway must come after the last AddSlide, so that
// every slid element starts suspended at its hidden place.
cMenuInterface::cMenuInterface()
{
    name = "MenuInterface";
    className = "MENUINTERFACE";
    sortKey = kSortKey;
    saveEnabled = false;
    // UpdateProperty fills this property with the current screen number.
    screenProperty = RegisterProperty("Screen", kPropertySize + 1, 0.0f);
    LockProperty("Screen");
    SetSize(Width(), kHeight);
    front.Build(*this);
    profiles.Build(*this);
    pause.Build(*this);
    question.Build(*this);
    help.Build(*this);
    map.Build(*this);
    results.Build(*this);
    inGameMenu = AddButton(*this, "GUI_MENU", kIdInGameMenu, "GUI/menu/menu_popup_button", "GUI_MENU", 0.0f,
                           -kInGameButtonHeight - 16.0f, kInGameButtonWidth, kInGameButtonHeight);
    inGameHelp = AddButton(*this, "GUI_HELP", kIdInGameHelp, "GUI/menu/menu_popup_button", "GUI_HELP", 0.0f,
                           -kInGameButtonHeight - 16.0f, kInGameButtonWidth, kInGameButtonHeight);
    const ScreenSet inMission{kScreenMission, kScreenPause, kScreenAbort, kScreenHelp};
    // In single-player the buttons stand at the top right. The help button's right edge is 16 from
    // the screen edge, and the menu button's right edge is 12 left of the help button (−2·256 − 28
    // = −540 against −272).
    AddSlide(*inGameMenu, inMission, SlidePlace::Right(-2.0f * kInGameButtonWidth - 28.0f, 16.0f),
             SlidePlace::Right(-2.0f * kInGameButtonWidth - 28.0f, -kInGameButtonHeight - 16.0f));
    AddSlide(*inGameHelp, inMission, SlidePlace::Right(-kInGameButtonWidth - 16.0f, 16.0f),
             SlidePlace::Right(-kInGameButtonWidth - 16.0f, -kInGameButtonHeight - 16.0f));
    // Given a higher key than the help panel's 100 and the main buttons' 30.
    for (cButton* button : {inGameMenu, inGameHelp})
        button->sortKey = 200;
    // The first screen starts a tenth of a second after the menu is made: the brand logo when the start-up
    // left its picture, else the company logo.
    NextScreen = front.HasBrandLogo() ? kScreenBrandLogo : kScreenCompanyLogo;
    // The first ticks count this 0.1 down, and RunScreenTimer then calls SetScreen with
    // NextScreen.
    ScreenTimer = 0.1f;
    PlaceAllAway();
    built = true;
}

// After a reset the menus come back through screen 4, which waits for loading before going on to
// the main menu.
void cMenuInterface::StartAfterReset()
{
    NextScreen = kScreenReturn;
    ScreenTimer = 0.1f;
}

void cMenuInterface::UpdateProperty(cProperty& property)
{
    // The ids of the interface object's properties overlap the body's: told apart by identity.
    if (&property == screenProperty)
    {
        property.Set(0, float(Screen));
        return;
    }
    cInterfaceObject::UpdateProperty(property);
}

// ---- What the parts use ----

float cMenuInterface::Width() const
{
    return cElementHost::InterfaceWidth();
}

cString cMenuInterface::Text(const cString& id)
{
    return texts.Look(id);
}

// Every button reports to this menu, whatever its owner, so all clicks reach OnInterfaceEvent. The
// caption starts empty and SetTextId fills it: at once if the button is already on screen,
// otherwise when a slide brings it in.
cButton* cMenuInterface::AddButton(cInterfaceObject& owner, const cString& elementName, int32_t id,
                                   const char* picture, const char* captionId, float x, float y, float w,
                                   float h)
{
    cButton* button = QNEW cButton;
    button->SetName(elementName);
    button->saveEnabled = false;
    button->sortKey = 20;
    button->CreateModels();
    button->Setup(cString(), "menufont_01", 36.0f, cButton::kLookImage, cButton::kPush, 0xFFFFFFC0,
                  0xFFFFFFC0, -0.02f);
    if (picture)
        button->SetImage(picture);
    button->SetSize(w, h);
    button->SetPosition2D(x, y);
    button->SetHandler(this);
    button->SetId(id);
    owner.AddChild(button);
    if (captionId)
        SetTextId(*button, captionId);
    return button;
}

// Whether the element and every element above it stand on the screen now.
static bool IsShownNow(const cInterfaceObject& element)
{
    // Walks up the parent chain; a suspended or invisible ancestor hides the element as much as
    // its own state does.
    for (const cInterfaceObject* at = &element; at; at = at->GetParentElement())
    {
        if (at->IsSuspended() || !at->IsVisible())
            return false;
    }
    return true;
}

static void ApplyText(cInterfaceObject& element, const cString& text)
{
    // Only buttons and texts take text; any other element is left as it is.
    if (cButton* button = dynamic_cast<cButton*>(&element))
        button->SetCaption(text);
    else if (cText* label = dynamic_cast<cText*>(&element))
        label->SetText(text);
}

void cMenuInterface::SetTextId(cInterfaceObject& element, const char* textId)
{
    // Until the constructor ends, or while the element is off screen, the id is only queued.
    // RunSlides resolves the queue for each element it slides in, so the text is looked up when
    // the element arrives.
    if (built && IsShownNow(element))
    {
        ApplyText(element, Text(textId));
        return;
    }
    pendingTexts.push_back({&element, textId});
}

// True when the element is the ancestor or the element itself.
static bool IsWithin(const cInterfaceObject& element, const cInterfaceObject& ancestor)
{
    for (const cInterfaceObject* at = &element; at; at = at->GetParentElement())
    {
        if (at == &ancestor)
            return true;
    }
    return false;
}

void cMenuInterface::ResolveTexts(const cInterfaceObject& shown)
{
    // The index advances only past kept entries, because erasing shifts the next entry into the
    // same index.
    for (size_t index = 0; index < pendingTexts.size();)
    {
        PendingText& pending = pendingTexts[index];
        if (!IsWithin(*pending.element, shown))
        {
            ++index;
            continue;
        }
        ApplyText(*pending.element, Text(pending.id));
        pendingTexts.erase(pendingTexts.begin() + std::ptrdiff_t(index));
    }
}

void cMenuInterface::ForgetTexts(const cInterfaceObject& removed)
{
    // Pending entries hold raw element pointers, so this must run before an element they lie under
    // is deleted.
    std::erase_if(pendingTexts,
                  [&](const PendingText& pending) { return IsWithin(*pending.element, removed); });
}

cInterfaceObject* cMenuInterface::AddContainer(cInterfaceObject& owner, const cString& elementName, float x,
                                               float y, float w, float h)
{
    // Unlike AddButton, a container has no handler, id or caption; it only groups and places its
    // children.
    cInterfaceObject* container = QNEW cInterfaceObject;
    container->SetName(elementName);
    container->saveEnabled = false;
    container->CreateModels();
    container->SetPosition2D(x, y);
    container->SetSize(w, h);
    owner.AddChild(container);
    return container;
}

void cMenuInterface::PlaySound(const char* soundName, float volume, float pitch) const
{
    // Without a game or a sound manager, the sound is simply not played.
    cSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    if (sound)
        sound->PlaySound(soundName, volume, 0.0f, pitch, false);
}

void cMenuInterface::PlayTitleMusic(int kind, float fade, uint32_t start)
{
    if (cSoundManager* sound = game ? game->GetSoundManager() : nullptr)
        sound->PlayMusic(kTitleMusic, 1.0f, kind, fade, start);
}

bool cMenuInterface::IsLoading() const
{
    // Loading counts from the moment it is requested and while any job is pending, not only in the
    // loading state. The event handlers ignore input for all of that time.
    if (!game)
        return false;
    return game->GetCurrentState() == cGame::StateLoading ||
           game->GetRequestedState() == cGame::StateLoading || game->JobsPending();
}

cGameInterface* cMenuInterface::GetDisplay() const
{
    return game ? game->GetGameInterface() : nullptr;
}

cProfile* cMenuInterface::GetProfile(int slot) const
{
    return game ? game->GetProfile(slot) : nullptr;
}

bool cMenuInterface::IsTwoPlayer() const
{
    return game && game->IsTwoPlayer();
}

// ---- Slides ----

void cMenuInterface::AddSlide(cInterfaceObject& element, ScreenSet screens, SlidePlace shown,
                              SlidePlace hidden, float delayIn, float delayOut)
{
    // An element may hold several slides; SetSlideIn and SetSlideScreens change every one of them.
    Slide slide;
    slide.element = &element;
    slide.screens = screens;
    slide.shown = shown;
    slide.hidden = hidden;
    slide.delayIn = delayIn;
    slide.delayOut = delayOut;
    slides.push_back(slide);
}

void cMenuInterface::SetSlideIn(cInterfaceObject& element, SlidePlace shown, float delayIn)
{
    for (Slide& slide : slides)
    {
        if (slide.element != &element)
            continue;
        slide.shown = shown;
        slide.delayIn = delayIn;
    }
}

void cMenuInterface::SetSlideScreens(cInterfaceObject& element, ScreenSet screens)
{
    for (Slide& slide : slides)
    {
        if (slide.element == &element)
            slide.screens = screens;
    }
}

float cMenuInterface::PanelLeft() const
{
    // Centres a panel of kPanelSpan. On a screen narrower than the span it sits at 0 rather than
    // off the left edge; on a screen 400 wider than the span it starts at 200.
    return std::max(0.0f, (Width() - cMissionResults::kPanelSpan) / 2.0f);
}

void cMenuInterface::PlaceAllAway()
{
    const float width = Width();
    for (Slide& slide : slides)
    {
        // Suspended at the hidden place, so RunSlides later treats it as not in.
        slide.element->SetPosition2D(slide.hidden.X(width), slide.hidden.y);
        slide.element->SetSuspended(true);
        slide.in = false;
    }
}

// Every element the screen shows slides into place, every other one that stands shown slides away.
void cMenuInterface::RunSlides(int screen)
{
    const float width = Width();
    for (Slide& slide : slides)
    {
        // An element shown on both the old and the new screen is sent to its shown place again.
        // One shown on neither is not touched, so each hidden slide runs only once. Pending
        // captions are resolved before the element moves in.
        const bool show = slide.screens.Has(screen);
        if (show)
        {
            ResolveTexts(*slide.element);
            slide.element->MoveTo(false, slide.shown.X(width), slide.shown.y, kSlideSeconds, slide.delayIn);
            slide.in = true;
            continue;
        }
        if (!slide.in)
            continue;
        slide.element->MoveTo(true, slide.hidden.X(width), slide.hidden.y, kSlideSeconds, slide.delayOut);
        slide.in = false;
    }
}

// ---- Screens ----

void cMenuInterface::SetScreenTimer(int screen, float seconds)
{
    NextScreen = screen;
    ScreenTimer = seconds;
}

void cMenuInterface::SetScreen(int screen)
{
    // Asking for the current screen does nothing, and no entry runs.
    if (screen == Screen)
        return;
    profiles.FadeWarningOut();
    // The menu level runs already: no need to wait for it on screen 4.
    const cLevel* level = game ? game->GetLevel() : nullptr;
    // Screen 4 only waits for the menu level. When that level already runs and nothing loads, the
    // logos fade and the request becomes screen 5, which still passes the checks below.
    if (screen == kScreenReturn && level && level->name == kMenuLevel && !IsLoading())
    {
        front.FadeLogosOut();
        screen = kScreenMain;
    }
    // Leaving the delete question keeps the back button as the profile screens set it. Any other
    // change enables it first, and screen 5 then disables it.
    if (Screen != kScreenDelete)
        profiles.SetBackEnabled(true);
    // Screen 5 needs a profile in slot 0. With no slots the player is sent to name entry, and with
    // slots but none chosen to the profile choice.
    if (screen == kScreenMain)
    {
        profiles.SetBackEnabled(false);
        if (profiles.GetSlotCount() == 0)
            screen = kScreenEnterName;
        else if (!GetProfile(0))
            screen = kScreenChooseProfile;
    }
    // The redirections can land on the screen already shown, e.g. asking for the main menu while
    // the profile choice stands with no profile chosen.
    if (screen == Screen)
        return;
    // The map closes whenever the menu leaves it for one of its successors.
    static const ScreenSet kClosingMap{kScreenReturn,  kScreenStatus,        kScreenLeaving,
                                       kScreenOptions, kScreenChooseProfile, kScreenEnterName,
                                       kScreenMission, kScreenStartAgain,    kScreenContinue,
                                       kScreenHeroes,  kScreenDelete,        kScreenHelp};
    if (kClosingMap.Has(screen))
        map.Close();
    // PreviousScreen and Screen are set before the entry runs, so an entry sees the new screen and
    // gets the old one as its argument.
    const int previous = Screen;
    PreviousScreen = previous;
    Screen = screen;
    for (const ScreenEntry& entry : kScreenEntries)
    {
        if (entry.screen == screen)
            (this->*entry.enter)(previous);
    }
    // An entry may have changed the screen again: the slides follow the screen that stands.
    if (Screen == screen)
        RunSlides(screen);
}

// Clearing the timer keeps a pending change from firing behind the hidden menu. Going hidden
// leaves through the leaving screen, and coming back goes through screen 4.
void cMenuInterface::SetHiddenMode(bool hidden)
{
    if (hidden == hiddenMode)
        return;
    hiddenMode = hidden;
    SetVisible(!hidden);
    ScreenTimer = 0.0f;
    SetScreen(hidden ? kScreenLeaving : kScreenReturn);
}

void cMenuInterface::Leave()
{
    // A logo's timer still running must not bring the menus back, and the menu level with them, while the
    // game ends.
    ScreenTimer = 0.0f;
    SetScreen(kScreenLeaving);
}

void cMenuInterface::SetWorldPaused(bool paused)
{
    if (game)
        game->SetMissionPaused(paused);
}

void cMenuInterface::EnterBrandLogo(int previous)
{
    (void)previous;
    front.EnterBrandLogo();
    // Four seconds on, RunScreenTimer moves to the company logo.
    SetScreenTimer(kScreenCompanyLogo, 4.0f);
    PlayTitleMusic(cSoundChannel::kTransitionNone, 0.0f, 0);
}

void cMenuInterface::EnterCompanyLogo(int previous)
{
    (void)previous;
    front.EnterCompanyLogo(*this);
    // Four seconds on, screen 4.
    SetScreenTimer(kScreenReturn, 4.0f);
    // The menu level plays behind the menus, unless a level or a world was loaded before the menus came up
    // (by a start-up script, or typed into the console).
    const bool nothingLoaded =
        game && !game->GetLevel() && game->GetRequestedState() == cGame::StateStart && !game->JobsPending();
    // game is used here only when nothingLoaded, which needs a game. Without the menu level in the
    // data, no level is loaded.
    if (nothingLoaded && game->FindLevel(kMenuLevel))
        game->LoadLevel(kMenuLevel);
    PlayTitleMusic(cSoundChannel::kTransitionNone, 0.0f, 0);
}

void cMenuInterface::EnterReturn(int previous)
{
    // Coming from the company logo, that entry has already decided whether to load the menu level,
    // so it is not loaded twice. Any other way in, such as a mission or a reset, loads it afresh.
    if (previous != kScreenCompanyLogo && game && game->FindLevel(kMenuLevel))
        game->LoadLevel(kMenuLevel);
    // Resumes the title music from the position EnterMission kept when a mission started, fading
    // in over two seconds.
    PlayTitleMusic(cSoundChannel::kTransitionSwitchFadeIn, 2.0f, TitleMusicPosition);
    if (cProfile* profile = GetProfile(0))
        profile->SetProperty("CurrentWinsMulti", 0, 0.0f);
    // The way on to the main menu is timed afresh on every visit: the last visit left NextScreen at 5, which
    // would otherwise keep this one waiting for good.
    NextScreen = kScreenReturn;
    returnTimed = false;
}

void cMenuInterface::EnterMain(int previous)
{
    (void)previous;
    if (cProfile* profile = GetProfile(0))
        profile->SetProperty("CurrentWinsMulti", 0, 0.0f);
    front.EnterMain(*this);
}

void cMenuInterface::EnterLeaving(int previous)
{
    (void)previous;
}

void cMenuInterface::EnterOptions(int previous)
{
    (void)previous;
    pause.EnterOptions(*this);
}

void cMenuInterface::EnterChooseProfile(int previous)
{
    (void)previous;
    profiles.EnterChoose(*this);
}

void cMenuInterface::EnterName(int previous)
{
    (void)previous;
    profiles.EnterName(*this);
}

void cMenuInterface::EnterMission(int previous)
{
    SetWorldPaused(false);
    // A watched replay is no mission to save: its pause panel offers going on or stopping.
    pause.SetSaveQuitEnabled(!IsTwoPlayer() && !(game && game->GetReplaySession().IsPlaying()));
    // Coming back from the pause, the abort question or the help counts as resuming: the music is
    // left alone and the buttons return without delay.
    const bool resumed = previous == kScreenPause || previous == kScreenAbort || previous == kScreenHelp;
    cSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    cLevel* level = game ? game->GetLevel() : nullptr;
    // Keeps the title music's position for the screens that play it again, then switches over two
    // seconds to "music/" followed by the level's "Music" property.
    if (!resumed && level && sound && sound->HasDevice())
    {
        if (const cSoundChannel* music = sound->GetMusicChannel())
            TitleMusicPosition = uint32_t(music->GetStreamPosition());
        sound->PlayMusic("music/" + level->GetStringProperty("Music"), 1.0f, cSoundChannel::kTransitionSwitch,
                         2.0f, 0);
    }
    const float delay = resumed ? 0.0f : kInGameButtonDelay;
    // In two-player the buttons sit side by side at the bottom middle. The menu button ends 8 left
    // of the centre, and the help button starts 8 right of it.
    if (IsTwoPlayer())
    {
        const float y = kHeight - kInGameButtonHeight - 16.0f;
        SetSlideIn(*inGameMenu, {0.5f, -kInGameButtonWidth - 8.0f, y}, delay);
        SetSlideIn(*inGameHelp, {0.5f, 8.0f, y}, delay);
        return;
    }
    SetSlideIn(*inGameMenu, SlidePlace::Right(-2.0f * kInGameButtonWidth - 28.0f, 16.0f), delay);
    SetSlideIn(*inGameHelp, SlidePlace::Right(-kInGameButtonWidth - 16.0f, 16.0f), delay);
}

void cMenuInterface::EnterPause(int previous)
{
    (void)previous;
    // EnterMission undoes this when the mission resumes.
    SetWorldPaused(true);
}

void cMenuInterface::EnterAbort(int previous)
{
    (void)previous;
    question.Ask(Text("GUI_ABORT"), Text("GUI_ABORTSURE"));
}

void cMenuInterface::EnterStartAgain(int previous)
{
    (void)previous;
    cString title = Text("GUI_STARTMISSION");
    if (const cLevel* level = game ? game->FindLevel(SelectedLevel) : nullptr)
        title = Text(const_cast<cLevel*>(level)->GetStringProperty("NameText"));
    question.Ask(title, Text("GUI_STARTSURE"));
}

void cMenuInterface::EnterContinue(int previous)
{
    (void)previous;
    question.Ask(Text("GUI_PLAYSTORYB"), Text("GUI_CONTINUEMISSION"));
    PlayTitleMusic(cSoundChannel::kTransitionSwitchFadeIn, 2.0f, TitleMusicPosition);
}

void cMenuInterface::EnterDelete(int previous)
{
    (void)previous;
    question.Ask(Text("GUI_DELETEPROFILE"), profiles.DeleteQuestion(*this));
}

void cMenuInterface::EnterHelp(int previous)
{
    (void)previous;
    SetWorldPaused(true);
}

// ---- The tick ----

void cMenuInterface::Update(float step, float animationStep)
{
    const float width = Width();
    // The menu's width follows the interface's, e.g. after the window changes size.
    if (Size.x != width)
        SetSize(width, kHeight);
    // While hidden, the menu stands still: the clock, the timer and the parts do not update, but
    // the base update still runs.
    if (!hiddenMode)
        Tick(step);
    cInterfaceObject::Update(step, animationStep);
}

// Straight on to the main menu; the company logo's entry starts loading the menu level on the way.
void cMenuInterface::SkipLogos()
{
    ScreenTimer = 0.0f;
    // From the brand logo, the company logo is entered first so that its entry still starts the
    // menu level. SetScreen(4) then goes straight on to 5 if that level already runs.
    if (Screen == kScreenBrandLogo)
        SetScreen(kScreenCompanyLogo);
    SetScreen(kScreenReturn);
}

void cMenuInterface::Tick(float step)
{
    MenuClock += step;
    // A click anywhere skips the logos.
    const cInterface* root = GetInterface();
    // Any change of the interface's press count since the last tick counts as a click. SeenPresses
    // is updated on every screen, so presses made elsewhere never skip the logos later.
    const uint32_t presses = root ? root->GetPressCount() : 0;
    if (presses != SeenPresses && (Screen == kScreenBrandLogo || Screen == kScreenCompanyLogo))
        SkipLogos();
    SeenPresses = presses;
    // The timer runs before the parts update, so a screen it changes to is updated on the same
    // tick.
    RunScreenTimer(step);
    pause.Update(*this, step);
    front.Update(*this, step);
    if (Screen == kScreenHelp)
        help.Update(*this);
    results.Update(*this, step);
    map.Update(*this, step);
    // A mission's end is not taken up while the map zooms.
    if (!map.IsZooming())
        WatchMission();
    // Screen 4 waits for the menu level, then goes on to the main menu.
    if (Screen == kScreenReturn && !IsLoading() && !returnTimed && NextScreen != kScreenMain)
    {
        // returnTimed lets this happen once per visit to screen 4; EnterReturn clears it and
        // resets NextScreen.
        returnTimed = true;
        SetScreenTimer(kScreenMain, kReturnSeconds);
    }
    profiles.Update(*this, step);
    map.UpdateTooltip(*this, step);
}

void cMenuInterface::RunScreenTimer(float step)
{
    if (ScreenTimer <= 0.0f)
        return;
    // Counted only while positive. E.g. 0.1 after six steps of 1/60 ends within float rounding of
    // zero, on either side, and the test below takes it on that sixth tick.
    ScreenTimer -= step;
    // A timer within a small part of a tick of its end counts as run out, so that simulated steps that do
    // not add up exactly still change the screen on the tick they should.
    if (ScreenTimer > 1e-4f)
        return;
    ScreenTimer = 0.0f;
    // NextScreen keeps its value after use, which is why EnterReturn resets it.
    SetScreen(NextScreen);
}

// The end of a mission: the display has finished its banner, the menu takes over with the results.
void cMenuInterface::WatchMission()
{
    cGameInterface* display = GetDisplay();
    if (Screen != kScreenMission || !display || display->GetMode() != cGameInterface::kModeFinished)
        return;
    // The display is hidden before the results come up, and StatusFromMainMenu is cleared as on
    // the other ways into the results from a mission.
    display->SetMode(cGameInterface::kModeHidden);
    SetScreen(kScreenResults);
    StatusFromMainMenu = false;
}

// ---- Events ----

void cMenuInterface::OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                                      cInterfaceObject* other)
{
    (void)b;
    (void)other;
    // While hidden or loading, every event is dropped, slider moves included.
    if (hiddenMode || IsLoading() || !element)
        return;
    // Slider ids go only to the pause panel, and only for moves and presses; their other events
    // are dropped.
    if (id >= kIdSliderFirst && id <= kIdSliderLast)
    {
        if (event == kEventMouseMove || event == kEventMouseDown)
            pause.OnSliderEvent(*this, *element, id, event, a);
        return;
    }
    switch (event)
    {
    case kEventMouseEnter:
    case kEventMouseLeave:
        // Hovering into or out of a main button restarts its wobble at 8, with the index taken as
        // id − kIdStory.
        if (Screen == kScreenMain && id >= kIdStory && id <= kIdQuit)
            front.Wobble(id - kIdStory, cMenuFront::kHoverWobble);
        return;
    case kEventClick:
        OnButton(id);
        return;
    case kEventDoubleClick:
    {
        // A second quick press on a push button (turning help pages) acts as a press of its own.
        const cButton* button = dynamic_cast<const cButton*>(element);
        // A double click on any other kind of button is ignored, since its first press already
        // arrived as a click.
        if (button && button->GetBehaviour() == cButton::kPush)
            OnButton(id);
        return;
    }
    case kEventCharacter:
        if (Screen == kScreenEnterName)
            profiles.OnCharacter(*this, int(a));
        return;
    case kEventKeyDown:
        OnKeyDown(int(a));
        return;
    default:
        return;
    }
}

void cMenuInterface::OnKeyDown(int scanCode)
{
    if (hiddenMode)
        return;
    // The logos may be skipped while the menu level loads behind them.
    if (MenuKeys::SkipsLogo(Screen, scanCode))
    {
        SkipLogos();
        return;
    }
    // Past the logos, every key waits for loading to finish. A key mapped to a button then acts as
    // that button's click, before name entry and mission keys get their turn.
    if (IsLoading())
        return;
    // A result of 0 means the key maps to no button on this screen.
    if (const int32_t button = MenuKeys::ButtonFor(Screen, scanCode))
    {
        OnButton(button);
        return;
    }
    if (Screen == kScreenEnterName)
    {
        profiles.OnKey(*this, scanCode);
        return;
    }
    if (Screen == kScreenMission || Screen == kScreenPause)
        OnMissionKey(scanCode);
}

void cMenuInterface::OnChar(int character)
{
    if (hiddenMode || IsLoading())
        return;
    if (Screen == kScreenEnterName)
        profiles.OnCharacter(*this, character);
}

void cMenuInterface::OnMissionKey(int scanCode)
{
    // Non-null only while a replay is playing, so the speed keys do nothing in a live mission.
    cReplaySession* replay =
        game && game->GetReplaySession().IsPlaying() ? &game->GetReplaySession() : nullptr;
    // Watching a replay, "1", "2" and "4" choose its speed.
    for (const auto& [key, speed] : kReplaySpeedKeys)
    {
        if (replay && scanCode == key)
        {
            replay->SetSpeed(speed);
            return;
        }
    }
    // Escape always toggles the pause. Space does so in single-player or while watching a replay,
    // but not in a live two-player mission.
    const bool pauseKey = scanCode == kScanEscape || (scanCode == kScanSpace && (!IsTwoPlayer() || replay));
    if (!pauseKey)
        return;
    // A mission that has ended is left to the results.
    const cGameInterface* display = GetDisplay();
    // Once the display shows the mission as finished, the keys no longer pause it; WatchMission
    // then takes the menu to the results.
    if (display && display->GetMode() == cGameInterface::kModeFinished)
        return;
    // Called from the mission and pause screens, so the key toggles between the two.
    SetScreen(Screen == kScreenMission ? kScreenPause : kScreenMission);
}

void cMenuInterface::OnButton(int32_t id)
{
    // Each part claims its own ids, and the first one to return true ends the search. The order
    // therefore decides which part gets an id that two of them know.
    if (profiles.OnClick(*this, id) || pause.OnClick(*this, id) || help.OnClick(*this, id) ||
        results.OnClick(*this, id) || map.OnClick(*this, id))
        return;
    // The main-menu ids are taken as one contiguous run from kIdStory to kIdChangePlayer.
    if (id >= kIdStory && id <= kIdChangePlayer)
    {
        OnMainClick(id);
        return;
    }
    OnMissionClick(id);
}

void cMenuInterface::OnMainClick(int32_t id)
{
    // The main buttons act only on screen 5, even while one still slides out.
    if (Screen != kScreenMain || !game)
        return;
    switch (id)
    {
    case kIdStory:
        StartStory();
        return;
    case kIdTwoPlayers:
        game->SetTwoPlayer(true);
        SetScreen(kScreenChooseProfile);
        return;
    case kIdOptions:
        SetScreen(kScreenOptions);
        return;
    case kIdStatus:
        StatusFromMainMenu = true;
        SetScreen(kScreenStatus);
        return;
    case kIdQuit:
        QuitRequest();
        return;
    case kIdChangePlayer:
        game->SetTwoPlayer(false);
        SetScreen(kScreenChooseProfile);
        return;
    default:
        return;
    }
}

void cMenuInterface::StartStory()
{
    game->SetTwoPlayer(false);
    const cProfile* profile = GetProfile(0);
    // When slot 0's profile holds a mission in progress, the story asks whether to continue it;
    // otherwise it opens the map.
    SetScreen(profile && profile->IsMissionInProgress() ? kScreenContinue : kScreenMap);
}

void cMenuInterface::QuitRequest()
{
    game->RequestQuitFromMenu();
}

// The buttons of the mission screens and the questions.
void cMenuInterface::OnMissionClick(int32_t id)
{
    if (!game)
        return;
    switch (id)
    {
    case kIdInGameMenu:
        // The menu button toggles: from the mission to the pause, from the pause back to the
        // mission, and from the abort question or the help back to the pause.
        if (Screen == kScreenMission)
            SetScreen(kScreenPause);
        else if (Screen == kScreenPause || Screen == kScreenAbort || Screen == kScreenHelp)
            SetScreen(Screen == kScreenPause ? kScreenMission : kScreenPause);
        return;
    case kIdInGameHelp:
        // Help opens only from the mission or the pause.
        if (Screen == kScreenMission || Screen == kScreenPause)
            SetScreen(kScreenHelp);
        return;
    case kIdYes:
        OnYes();
        return;
    case kIdNo:
        OnNo();
        return;
    default:
        return;
    }
}

void cMenuInterface::OnYes()
{
    switch (Screen)
    {
    case kScreenAbort:
        // Giving up saves the settings and closes the replay as undecided before the results show.
        // The display is hidden only after SetScreen has entered the results.
        game->SaveConfig();
        // The mission given up is over: its replay is written, to be watched from the results.
        game->StopReplaySession(cReplay::kUndecided);
        StatusFromMainMenu = false;
        SetScreen(kScreenResults);
        if (cGameInterface* display = GetDisplay())
            display->SetMode(cGameInterface::kModeHidden);
        return;
    case kScreenStartAgain:
        // Without that level the question stays open and nothing loads.
        if (!game->FindLevel(SelectedLevel))
            return;
        game->LoadLevel(SelectedLevel);
        SetScreen(kScreenMission);
        return;
    case kScreenContinue:
        game->LoadSavedMission();
        SetScreen(kScreenMission);
        return;
    case kScreenDelete:
        profiles.DeleteAsked(*this);
        return;
    default:
        return;
    }
}

void cMenuInterface::OnNo()
{
    switch (Screen)
    {
    case kScreenAbort:
        SetScreen(kScreenPause);
        return;
    case kScreenStartAgain:
    case kScreenContinue:
        SetScreen(kScreenMap);
        return;
    case kScreenDelete:
        SetScreen(kScreenChooseProfile);
        return;
    default:
        return;
    }
}

void cMenuInterface::SaveAndQuitMission()
{
    // A mission that has already ended is not saved but taken to the results. Otherwise it is
    // saved, and the menu returns through screen 4, which loads the menu level again.
    game->SaveConfig();
    cGameInterface* display = GetDisplay();
    const int mode = display ? display->GetMode() : cGameInterface::kModeHidden;
    if (mode == cGameInterface::kModeFinished || mode == cGameInterface::kModeResult)
    {
        SetScreen(kScreenResults);
        return;
    }
    game->SaveMission();
    SetScreen(kScreenReturn);
    if (display)
        display->SetMode(cGameInterface::kModeHidden);
}

// ---- Closing the window ----

void cMenuInterface::SaveOnClose()
{
    // Nothing is saved without a profile in slot 0 or without a game.
    cProfile* first = GetProfile(0);
    if (!first || !game)
        return;
    if (IsTwoPlayer())
    {
        // In two-player, the profiles of both slots are saved, each noting whether its mission is
        // in progress, and nothing else.
        for (int slot = 0; slot < 2; ++slot)
        {
            if (cProfile* profile = GetProfile(slot))
                profile->SaveProfile(profile->IsMissionInProgress());
        }
        return;
    }
    // On the results screen the results are booked before any save below.
    if (Screen == kScreenResults)
        results.Book(*this);
    const bool inMission =
        Screen == kScreenMission || Screen == kScreenPause || Screen == kScreenAbort || Screen == kScreenHelp;
    const cGameInterface* display = GetDisplay();
    const bool ended = display && (display->GetMode() == cGameInterface::kModeFinished ||
                                   display->GetMode() == cGameInterface::kModeResult);
    // A running single-player mission that may be saved is written as a mission instead of the
    // profile. An ended mission, a replay or a mission whose save is disabled falls through to
    // saving the profile.
    if (inMission && pause.IsSaveQuitEnabled() && !ended)
    {
        game->SaveMission();
        return;
    }
    first->SaveProfile(first->IsMissionInProgress());
}

// ---- The campaign ----

void cMenuInterface::AddLevelButton(const cString& type, const cString& levelName, float mapX, float mapY)
{
    map.AddLevelButton(*this, type, levelName, mapX, mapY);
}

void cMenuInterface::EnterMap(int previous)
{
    (void)previous;
    // Saving and quitting is offered only in single-player.
    pause.SetSaveQuitEnabled(!IsTwoPlayer());
    PlayTitleMusic(cSoundChannel::kTransitionSwitchFadeIn, 2.0f, TitleMusicPosition);
    map.Open(*this);
}

void cMenuInterface::EnterResults(int previous)
{
    (void)previous;
    // The results panel serves both the results and the status screen, told apart by the screen
    // number passed.
    results.Enter(*this, kScreenResults);
    PlayTitleMusic(cSoundChannel::kTransitionSwitchFadeIn, 2.0f, TitleMusicPosition);
}

void cMenuInterface::EnterStatus(int previous)
{
    (void)previous;
    results.Enter(*this, kScreenStatus);
}

void cMenuInterface::EnterHeroes(int previous)
{
    (void)previous;
    results.EnterHeroes(*this);
}
