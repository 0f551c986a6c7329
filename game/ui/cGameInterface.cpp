// cGameInterface: the display's elements, its tick, the mode machine, the end of the mission and the medals.
#include "game/ui/cGameInterface.h"
#include "base/SaturatedInt.h"

#include "base/cConsole.h"
#include "game/StepTolerance.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cMissionEnd.h"
#include "game/mission/cePlayer.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "game/ui/ciBugButton.h"
#include "script/cInterpreter.h"
#include "sound/cSoundManager.h"
#include "ui/cButton.h"
#include "ui/cElementHost.h"
#include "ui/cInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kHeight = 1200.0f;
// The title text (the objective) in the introduction and in play; the result banner's places.
constexpr float kTitleIntroY = 412.0f;
constexpr float kTitleHeight = 160.0f;
constexpr float kResultTitleY = 688.0f;
constexpr float kMissionNameY = 288.0f;
constexpr float kResultTextY = 560.0f;
// The two players' names, beside their columns of bug buttons (16 to 144 from each edge) and below the top
// bars' counters.
constexpr float kNamesY = 160.0f;
constexpr float kNamesInset = 160.0f;
constexpr float kNamesWidth = 512.0f;
constexpr float kCarriedSize = 48.0f;
// The game speed's mark, at the top right (one-player games only, where no second column of buttons stands).
constexpr float kSpeedY = 150.0f;
constexpr float kSpeedWidth = 160.0f;
constexpr float kHintY = 1040.0f;
// The time line of a timed objective is coloured below 31 s and blinks below 10 s.
constexpr float kColouredTime = 31.0f;
constexpr float kBlinkingTime = 10.0f;
constexpr int kIntactHiveMedal = 2;
constexpr float kIntactHiveHitPoints = 10.0f;

bool IsTimedType(const cString& type)
{
    return type == "defense" || type == "rescue" || type == "multibattle" || type == "multirandom";
}
} // namespace

// Each mode's automatic successor and its delay (0: none), and what entering the mode does.
const cGameInterface::ModeStep cGameInterface::kModeSteps[9] = {
    {kModeHidden, kModeHidden, 0.0f, &cGameInterface::EnterHidden},
    {kModeIntroduction, kModeMissionName, 2.0f, &cGameInterface::EnterIntroduction},
    {kModeMissionName, kModeObjective, 1.0f, &cGameInterface::EnterMissionName},
    {kModeObjective, kModePlaying, 0.1f, &cGameInterface::EnterObjective},
    {kModePlaying, kModePlaying, 0.0f, &cGameInterface::EnterPlaying},
    {kModeChoosingEnter, kModeChoosing, 3.5f, &cGameInterface::EnterChoosing},
    {kModeChoosing, kModeChoosing, 0.0f, &cGameInterface::EnterChoosingShown},
    {kModeFinished, kModeFinished, 0.0f, &cGameInterface::EnterHidden},
    {kModeResult, kModeFinished, 4.0f, &cGameInterface::EnterResult},
};

cGameInterface::cGameInterface()
{
    name = "GameInterface";
    className = "GAMEINTERFACE";
    SetKind("GameInterface");
    sortKey = kSortKey;
    saveEnabled = false;
    SetMouseTransparent(false);
    // The editor acts on the events of element 0, the display's own surface.
    SetId(0);
    modeProperty = RegisterProperty("Mode", kPropertySize + 1, 0.0f);
    wonProperty = RegisterProperty("Won", kPropertySize + 2, 0.0f);
    LockProperty("Mode");
    LockProperty("Won");
    SetSize(ScreenWidth(), kHeight);
    BuildElements();
    Suspended = true;
}

void cGameInterface::BuildElements()
{
    using namespace HudElements;
    counters.Build(*this);
    hives.Build(*this);
    slots.Build(*this);
    medals.Build(*this);
    tooltip.Build(*this);
    TitleText = AddText(*this, "TitleText", "menufont_01", 0.0f, -kTitleHeight, 1.0f, kTitleHeight,
                        cText::kAlignCentre, 56.0f, 64.0f, -0.02f, 0x00FFFFC0, 0x00FFC080, kLayerTitles);
    HintText = AddText(*this, "HintText", "menufont_02", 0.0f, kHintY, 1.0f, 48.0f, cText::kAlignCentre,
                       28.0f, 34.0f, 0.0f, 0x00FFFFFF, 0x00FFFF80, kLayerTitles);
    ResultTitle = AddText(*this, "ResultTitle", "menufont_01", 0.0f, kMissionNameY, 1.0f, 80.0f,
                          cText::kAlignCentre, 64.0f, 64.0f, -0.02f, 0x00FFFFFF, 0x00FFFFFF, kLayerResult);
    ResultText = AddText(*this, "ResultText", "menufont_01", 0.0f, -kHeight, 1.0f, kHeight,
                         cText::kAlignCentre, 64.0f, 64.0f, -0.02f, 0xC0FFFFC0, 0xC040FF40, kLayerResult);
    ResultText->SetOffset(0.0f, kResultTextY, 0.0f);
    for (int side = 0; side < 2; ++side)
    {
        PlayerNames[side] = AddText(*this, Numbered("PlayerName", side), "menufont_01", kNamesInset, kNamesY,
                                    kNamesWidth, 48.0f, side == 0 ? cText::kAlignLeft : cText::kAlignRight,
                                    32.0f, 36.0f, -0.02f, 0x00FFFFFF, 0x00FFFFFF, kLayerTitles);
        PlayerNames[side]->SetSuspended(true);
    }
    SpeedText =
        AddText(*this, "SpeedText", "menufont_01", ScreenWidth() - kSpeedWidth - 16.0f, kSpeedY, kSpeedWidth,
                48.0f, cText::kAlignRight, 36.0f, 40.0f, -0.02f, 0xE0FFFFC0, 0xE0FFC040, kLayerTitles);
    SpeedText->SetSuspended(true);
    CarriedBug =
        AddImage(*this, "CarriedBug", nullptr, 0.0f, 0.0f, kCarriedSize, kCarriedSize, kLayerCarried);
    CarriedBug->SetSuspended(true);
    for (cText* text : {TitleText, HintText, ResultTitle})
        text->SetSuspended(true);
}

// ---- Properties ----

void cGameInterface::UpdateProperty(cProperty& property)
{
    // The ids of the interface object's properties overlap the body's: told apart by identity.
    if (&property == modeProperty)
    {
        property.Set(0, float(Mode));
        return;
    }
    if (&property == wonProperty)
    {
        property.Set(0, Won ? 1.0f : 0.0f);
        return;
    }
    cInterfaceObject::UpdateProperty(property);
}

// ---- What the parts read ----

cGameWorld* cGameInterface::GetWorld() const
{
    return game ? game->GetWorld() : nullptr;
}

cLevel* cGameInterface::GetLevel() const
{
    return game ? game->GetLevel() : nullptr;
}

cePlayer* cGameInterface::GetPlayer(int side) const
{
    const cGameWorld* world = GetWorld();
    if (!world || (side == 1 && !IsTwoPlayer()))
        return nullptr;
    return world->GetPlayer(side);
}

bool cGameInterface::IsTwoPlayer() const
{
    return game && game->IsTwoPlayer();
}

bool cGameInterface::IsMenuLevel() const
{
    cLevel* level = GetLevel();
    return level && (level->IsMenuMode() || level->GetType() == "menu");
}

bool cGameInterface::IsColourBlind() const
{
    return game && game->IsColourBlind();
}

float cGameInterface::ScreenWidth() const
{
    return cElementHost::InterfaceWidth();
}

cString cGameInterface::Text(const cString& id)
{
    return texts.Look(id);
}

void cGameInterface::SetTooltipIds(cInterfaceObject& element, const char* titleId, const char* bodyId)
{
    tooltipIds[&element] = {titleId, bodyId};
}

void cGameInterface::ResolveTooltip(cInterfaceObject& element)
{
    const auto found = tooltipIds.find(&element);
    if (found == tooltipIds.end())
        return;
    element.SetTooltipTitle(Text(found->second.first));
    element.SetTooltipBody(Text(found->second.second));
    tooltipIds.erase(found);
}

void cGameInterface::PlaySound(const char* soundName, float volume, float pitch) const
{
    const cGameWorld* world = GetWorld();
    if (cSoundManager* sound = world ? world->GetSoundManager() : nullptr)
        sound->PlaySound(soundName, volume, 0.0f, pitch, false);
}

cString cGameInterface::PlayerName(int slot) const
{
    cProfile* profile = game ? game->GetProfile(slot) : nullptr;
    return profile ? profile->GetStringProperty("PlayerName") : cString();
}

// ---- The tick ----

void cGameInterface::Update(float step, float animationStep)
{
    const float width = ScreenWidth();
    if (Size.x != width)
        SetSize(width, kHeight);
    if (!FollowGame())
    {
        // A world being edited needs the display's surface for the editor's mouse, level or not.
        const cGameWorld* world = GetWorld();
        Suspended = !(world && world->IsEditing() && game && game->GetCurrentState() == cGame::StatePlaying);
        return;
    }
    Suspended = false;
    // The mission's timeline (its introduction, the choice of bugs, the end) runs on the mission's time, as
    // the world does: at double speed it runs twice as fast, so that a replay meets it at the same ticks.
    const float factor = float(game->GetMissionTimeFactor());
    Tick(startedNow ? 0.0f : step * factor);
    UpdateButtons();
    hives.Update(*this, step * factor, animationStep * factor, BlinkClock);
    if (Mode == kModePlaying)
        CheckEnd();
    UpdateCarriedBug();
    if (cLevel* level = GetLevel())
        level->SetInterfacePlaying(Mode == kModePlaying);
    cInterfaceObject::Update(step, animationStep);
}

// Whether the display may read the game now: a level plays in a set-up world, and no world load is queued.
// A world loaded again starts a new mission.
bool cGameInterface::FollowGame()
{
    cGameWorld* world = GetWorld();
    if (!world || !game)
        return false;
    // A load clears the world: the mission before is over for the display at once.
    if (game->GetCurrentState() == cGame::StateLoading && Mode != kModeHidden)
        Reset();
    if (!GetLevel() || game->GetCurrentState() != cGame::StatePlaying || !world->IsSetUp() ||
        game->IsWorldLoadPending())
        return false;
    // A mission started in this tick begins its clocks in the next one.
    startedNow = world->GetLoadCount() != seenLoads;
    if (startedNow)
    {
        seenLoads = world->GetLoadCount();
        StartMission();
    }
    return true;
}

void cGameInterface::StartMission()
{
    Reset();
    if (!IsMenuLevel())
        SetMode(kModeIntroduction);
}

void cGameInterface::Tick(float step)
{
    BlinkClock += step;
    counters.Update(*this, step, Mode != kModeMissionName && Mode != kModeObjective);
    RunModeClock(step);
    medals.Update(*this, step, Mode == kModeFinished, Mode == kModePlaying || Mode == kModeResult);
    tooltip.Update(*this, Mode == kModeChoosingEnter || Mode == kModeChoosing);
    UpdateHint(step);
    UpdateTitles();
    UpdateSpeedText();
}

void cGameInterface::UpdateSpeedText()
{
    const bool shown =
        game && game->GetMissionTimeFactor() > 1 && Mode != kModeHidden && Mode != kModeFinished;
    if (shown && SpeedText->GetText().IsEmpty())
        SpeedText->SetText(Text("GUI_SPEEDMARK"));
    SpeedText->SetPosition2D(ScreenWidth() - kSpeedWidth - 16.0f, kSpeedY);
    SpeedText->SetSuspended(!shown);
}

// The bug buttons: filled once the mission plays (a side with nine or more classes chooses first), then
// refreshed every tick. The world stands still while the bugs are chosen.
void cGameInterface::UpdateButtons()
{
    if (Mode == kModePlaying && !Populated)
    {
        Populated = true;
        if (slots.Populate(*this))
            SetMode(kModeChoosingEnter);
    }
    if (Mode == kModeChoosing)
    {
        if (cGameWorld* world = GetWorld())
            world->SetPaused(true);
        PausedForChoice = true;
    }
    slots.Update(*this);
}

void cGameInterface::RunModeClock(float step)
{
    const cGameWorld* world = GetWorld();
    if (ModeDelay <= 0.0f || (world && world->IsPaused()))
        return;
    ModeDelay -= step;
    if (ModeDelay > kStepTolerance)
        return;
    // The end of the mission waits for a medal still being announced.
    if (NextMode == kModeFinished && medals.GetTimer() > 0.0f)
    {
        ModeDelay = medals.GetTimer() + 0.1f;
        return;
    }
    ModeDelay = 0.0f;
    SetMode(NextMode);
}

// The level's hints, one at a time for 10 s. Hidden (0) and finished (7) the line stays clear: the menus
// show over the world then, and a hint would come back the tick after the mode cleared it.
void cGameInterface::UpdateHint(float step)
{
    const cLevel* level = GetLevel();
    if (Mode == kModeHidden || Mode == kModeFinished)
        level = nullptr;
    if (HintTimer > 0.0f)
    {
        HintTimer -= step;
        if (HintTimer <= 0.0f)
        {
            HintTimer = 0.0f;
            HintText->FadeColors(0x00FFFFFF, 0x00FFFF80, 2.0f);
        }
        return;
    }
    if (!level || level->GetHintText() == HintText->GetText())
        return;
    HintText->SetText(level->GetHintText());
    HintText->SetSize(ScreenWidth(), 48.0f);
    HintTimer = 10.0f;
    HintText->FadeColors(0xCFFFFFFF, 0xCFFFFF80, 0.2f);
}

void cGameInterface::UpdateTitles()
{
    cLevel* level = GetLevel();
    if (!level)
        return;
    if (Mode != kModeHidden && Mode != kModeFinished && Mode != kModeResult)
    {
        ResultTitle->SetText(Text(level->GetStringProperty("NameText")));
        ResultTitle->SetPosition2D(0.0f, kMissionNameY);
    }
    ResultTitle->SetSize(ScreenWidth(), 80.0f);
    ResultText->SetSize(ScreenWidth(), kHeight);
    TitleText->SetSize(ScreenWidth() - 32.0f, kTitleHeight);
    UpdateObjective();
}

// The objective, and below it the time of a timed mission: coloured in its last 30 s, blinking in its
// last 10 s (coloured in the even quarter-seconds).
void cGameInterface::UpdateObjective()
{
    cLevel* level = GetLevel();
    const cString type = level->GetType();
    cString text = Text(level->GetStringProperty("Objective"));
    if (type == "gather")
    {
        // The goal counts the nectar gathered since the mission began, not the nectar held.
        const cePlayer* player = GetPlayer(0);
        const int gathered = player ? player->GetCounters().totalGatheredNectar : 0;
        TitleText->SetText(
            text + cString::Format("\n%d/%d", gathered, SaturatedInt32(level->GetProperty("GoalNectar"))));
        return;
    }
    const bool challenge = type == "challenge";
    if (challenge || IsTimedType(type))
    {
        const float remaining = level->GetMissionTimer();
        cString line = "\n";
        const bool blinkPlain = remaining < kBlinkingTime && int(std::floor(BlinkClock * 4.0f)) % 2 == 1;
        if (!challenge && remaining < kColouredTime && !blinkPlain)
            line += type == "defense" ? "#Cg" : "#Cr";
        text += line + HudElements::Clock(int(remaining));
    }
    TitleText->SetText(text);
}

void cGameInterface::UpdateCarriedBug()
{
    const cGameWorld* world = GetWorld();
    const cePlayer* player = world ? world->GetPlayer(IsTwoPlayer() ? 1 : 0) : nullptr;
    ceBugInfo* info = player ? player->GetSelectedBugClass() : nullptr;
    cInterface* root = GetInterface();
    if (!info || !root)
    {
        CarriedBug->SetSuspended(true);
        return;
    }
    const cString image = info->GetStringProperty("ButtonImage");
    if (image != carriedImage)
    {
        CarriedBug->SetImage(image);
        carriedImage = image;
    }
    CarriedBug->SetSize(kCarriedSize, kCarriedSize);
    CarriedBug->SetPosition2D(root->GetMouse().x - kCarriedSize / 2.0f,
                              root->GetMouse().y - kCarriedSize / 2.0f);
    CarriedBug->SetSuspended(false);
}

// ---- The end of the mission ----

// The mission's rules, in play only. A decided level (a bug of the campaign's end started the credits)
// is left alone until the credits end with their own victory.
void cGameInterface::CheckEnd()
{
    cLevel* level = GetLevel();
    if (!game || !level || (level->IsMissionDecided() && level->GetEndText().IsEmpty()))
        return;
    const MissionVerdict verdict = game->GetMissionEnd().Check(*game);
    if (verdict.outcome == MissionVerdict::kUndecided)
        return;
    if (verdict.damagedSide >= 0)
    {
        if (cePlayer* weaker = GetPlayer(verdict.damagedSide))
            weaker->DamageHive(MissionVerdict::kTimeOutDamage);
    }
    if (verdict.outcome == MissionVerdict::kDefeat)
    {
        Defeat(verdict.reason);
        Outcome = IsTwoPlayer() ? kOutcomeDraw : kOutcomeNone;
        return;
    }
    Victory(verdict.reason, verdict.winner >= 0 ? PlayerName(verdict.winner) : cString());
    if (verdict.winner == 1)
        Won = false;
    if (IsTwoPlayer())
        Outcome = verdict.winner == 1 ? kOutcomeSide1 : kOutcomeSide0;
}

void cGameInterface::Victory(const cString& reason, const cString& winnerName)
{
    if (Mode == kModeFinished || Mode == kModeResult)
        return;
    const cString argument = winnerName.IsEmpty() ? reason : winnerName + " " + reason;
    ConsolePrint("Victory: " + argument);
    PlaySound("sfx/victory_03", 1.0f);
    Won = true;
    Reason = reason;
    const cePlayer* player = GetPlayer(0);
    cLevel* level = GetLevel();
    if (game && player && player->GetMaxHitPoints() != 0.0f &&
        player->GetHitPoints() >= kIntactHiveHitPoints && level && level->GetType() != "rescue")
        game->AwardMedal(kIntactHiveMedal);
    PayEssenceReward();
    ShowResult((winnerName.IsEmpty() ? cString() : winnerName + " ") + Text(reason), true);
    if (level)
        level->SetMissionDecided(true);
    SetMode(kModeResult);
}

// A mission's first win in a one-player game pays the level's "EssenceReward" into player 0's essence at
// once: the HUD counts it up and the results book it with the kills. A replay of a mission the profile of
// slot 0 has completed pays only its kills.
void cGameInterface::PayEssenceReward()
{
    cLevel* level = GetLevel();
    cePlayer* player = GetPlayer(0);
    const cProfile* profile = game ? game->GetProfile(0) : nullptr;
    if (!level || !player || !profile || IsTwoPlayer() || IsMenuLevel())
        return;
    const float reward = level->GetProperty("EssenceReward");
    if (!(reward >= 1.0f) || profile->GetCompletedLevels().Contains(level->name))
        return;
    const int32_t amount = int32_t(std::min(reward, kMaxEssenceReward));
    player->AddEssence(amount);
    ConsolePrint(cString::Format("Essence reward: %d for %s", int(amount), level->name.Text()));
}

void cGameInterface::Defeat(const cString& reason)
{
    if (Mode == kModeFinished || Mode == kModeResult)
        return;
    ConsolePrint("Defeat: " + reason);
    PlaySound("sfx/lose_03", 1.0f);
    Won = false;
    Reason = reason;
    ShowResult(Text(reason), false);
    if (cLevel* level = GetLevel())
        level->SetMissionDecided(true);
    SetMode(kModeResult);
}

void cGameInterface::ShowResult(const cString& text, bool victory)
{
    ResultText->SetText(text);
    ResultText->SetStyle(cText::kAlignCentre, victory ? 0xC0FFFFC0 : 0xC0FFFF40, 64.0f, 64.0f,
                         victory ? -0.02f : 0.05f,
                         HudElements::SideColour(victory ? 0xC040FF40 : 0xC0FF0000, IsColourBlind()), 0.0f);
    ResultTitle->SetText(Text(victory ? "GUI_VICTORY" : "GUI_DEFEAT"));
    ResultTitle->SetPosition2D(0.0f, kResultTitleY);
}

// ---- Medals ----

bool cGameInterface::AwardMedal(int medal)
{
    if (IsTwoPlayer() || Mode != kModePlaying || IsMenuLevel())
        return false;
    return medals.Earn(medal);
}

void cGameInterface::StoreMissionState(cLevel& level) const
{
    slots.StoreMissionState(level);
    for (int medal = 0; medal < cHudMedals::kMedals; ++medal)
        level.SetProperty("Save_MedalState", medal, float(medals.State(medal)));
}

// ---- The world's news ----

void cGameInterface::SetHoverText(const cString& text)
{
    SetTooltipTitle(text);
}

void cGameInterface::PlayerSentBug(int side)
{
    cLevel* level = GetLevel();
    if (side == 0 && level)
        level->EndInteractionWait();
}

// ---- Events ----

// The display's own events (the world hands them on) and those of its buttons.
void cGameInterface::OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                                      cInterfaceObject* other)
{
    (void)id;
    (void)b;
    (void)other;
    // While a replay plays the player's keys and presses do nothing; the replay presses for itself.
    if (game && !game->TakesPlayerInput())
        return;
    if (element == this && event == kEventCharacter)
        OnKey(int(a));
    else if (event == kEventClick && (element == slots.GetStart(0) || element == slots.GetStart(1)))
    {
        if (game)
            game->RecordPlayerAction(cReplay::kChoose, element == slots.GetStart(1) ? 1 : 0, 0,
                                     element->GetName());
        OnStart(element);
    }
}

// The keyboard player of a two-player game, while a mission plays or its bugs are chosen: "1" to "8"
// press its slots; on the choice screen "A" to "S" its choices and the space bar its start button.
void cGameInterface::OnKey(int character)
{
    if (!IsTwoPlayer() || Mode < kModePlaying || Mode > kModeChoosing)
        return;
    if (character >= '1' && character <= '8')
    {
        slots.Press(*this, slots.GetSlot(0, character - '1'));
        return;
    }
    if (Mode == kModePlaying)
        return;
    const int letter = character >= 'a' && character <= 'z' ? character - 'a' : character - 'A';
    if (letter >= 0 && letter < cBugSlots::kUsableChoices)
        slots.Press(*this, slots.GetChoice(0, letter));
    else if (character == ' ')
        slots.Press(*this, slots.GetStart(0));
}

// One player starts with the start button; two with both start buttons checked.
void cGameInterface::OnStart(const cInterfaceObject* element)
{
    (void)element;
    if (Mode != kModeChoosing && Mode != kModeChoosingEnter)
        return;
    if (!IsTwoPlayer() || slots.BothReady())
        SetMode(kModePlaying);
}

// ---- Modes ----

void cGameInterface::SetMode(int mode)
{
    if (mode == Mode || mode < kModeHidden || mode > kModeResult)
        return;
    const ModeStep& entry = kModeSteps[mode];
    Mode = mode;
    NextMode = entry.nextMode;
    ModeDelay = entry.delay;
    (this->*entry.enter)();
}

void cGameInterface::Reset()
{
    SetMode(kModeHidden);
    medals.Clear();
    slots.Clear();
    Populated = false;
}

void cGameInterface::FadeNames(bool in)
{
    if (!in)
    {
        for (cText* playerName : PlayerNames)
        {
            if (!playerName->IsSuspended())
                playerName->FadeColors(0x00FFFFFF, 0x00FFFFFF, 1.5f);
        }
        return;
    }
    PlayerNames[0]->SetText(PlayerName(0) + ", " + Text("GUI_KEYBOARD"));
    PlayerNames[1]->SetText(PlayerName(1) + ", " + Text("GUI_MOUSE"));
    PlayerNames[1]->SetPosition2D(ScreenWidth() - kNamesInset - kNamesWidth, kNamesY);
    PlayerNames[0]->FadeColors(0xFFA0FFFF, 0xFF2040FF, 2.5f);
    PlayerNames[1]->FadeColors(0xFFFFFFA0, 0xFFFF4020, 2.5f);
}

void cGameInterface::EnterHidden()
{
    medals.Hide();
    HintText->SetText(cString());
    HintTimer = 0.0f;
    SetTooltipTitle(cString());
    ResultTitle->FadeColors(0x00FFFF80, 0x00FFFFFF, 1.0f);
    const float width = ScreenWidth();
    counters.Slide(0, false, width);
    if (IsTwoPlayer())
    {
        counters.Slide(1, false, width);
        FadeNames(false);
    }
    TitleText->MoveTo(true, TitleText->GetPosition2D().x, -kTitleHeight, 0.5f, 0.0f);
    slots.Hide(width);
    hives.Slide(false, false, width);
    // The banner stays while the mission is finished, until the menus take over.
    if (Mode == kModeHidden)
        ResultText->MoveTo(true, 0.0f, -kHeight, 0.5f, 0.0f);
}

void cGameInterface::EnterIntroduction()
{
    medals.Clear();
    cLevel* level = GetLevel();
    if (level && level->IsRestoring())
    {
        for (int medal = 0; medal < cHudMedals::kMedals; ++medal)
            medals.Restore(medal, SaturatedInt32(level->GetProperty("Save_MedalState", medal)));
        NextMode = kModeObjective;
    }
    TitleText->SetColors(0x00FFFFC0, 0x00FFC080);
    TitleText->SetPosition2D(16.0f, -kTitleHeight);
    TitleText->MoveTo(false, 16.0f, kTitleIntroY, 0.1f, 0.0f);
    counters.Start(*this);
    hives.Start(*this);
    HintText->SetText(cString());
    HintText->SetColors(0x00FFFFFF, 0x00FFFF80);
    HintTimer = 0.0f;
    tooltip.Clear();
    SetTooltipTitle(cString());
    Populated = false;
    Won = false;
    Outcome = kOutcomeNone;
    Reason.Clear();
}

void cGameInterface::EnterMissionName()
{
    ResultTitle->SetColors(0x00FFFFFF, 0x00FFFFFF);
    ResultTitle->FadeColors(0xCFFFFFFF, 0x40FFFFFF, 1.0f);
}

void cGameInterface::EnterObjective()
{
    TitleText->FadeColors(0xCFFFFFC0, 0xCFFFC080, 2.0f);
    const cLevel* level = GetLevel();
    if (level && level->IsRestoring())
        TitleText->MoveTo(false, 16.0f, 0.0f, 0.0f, 0.0f);
}

void cGameInterface::EnterPlaying()
{
    const float width = ScreenWidth();
    ResultTitle->FadeColors(0x00FFFFFF, 0x00FFFFFF, 3.0f);
    counters.Slide(0, true, width);
    if (IsTwoPlayer())
    {
        PlayerNames[0]->SetSuspended(false);
        PlayerNames[1]->SetSuspended(false);
        FadeNames(true);
        counters.Slide(1, true, width);
    }
    const cLevel* level = GetLevel();
    const float enemy = cHudHives::EnemyStrength(*this);
    const bool enemyShown = IsTwoPlayer()
                                ? enemy >= 0.0f
                                : (level && const_cast<cLevel*>(level)->HasEnemyHive() && enemy < 1.01f);
    hives.Slide(true, enemyShown, width);
    TitleText->MoveTo(false, 16.0f, 0.0f, 1.0f, 3.0f);
    slots.ShowForPlay(*this, width);
    if (PausedForChoice)
    {
        if (cGameWorld* world = GetWorld())
            world->SetPaused(false);
        PausedForChoice = false;
    }
}

void cGameInterface::EnterChoosing()
{
    slots.LayoutChoice(*this, ScreenWidth());
}

void cGameInterface::EnterChoosingShown()
{
    if (cGameWorld* world = GetWorld())
        world->SetPaused(true);
    PausedForChoice = true;
    slots.ShowChoice();
}

void cGameInterface::EnterResult()
{
    ResultText->SetPosition2D(0.0f, -kHeight);
    ResultText->MoveTo(false, 0.0f, 0.0f, 1.6f, 0.0f);
    TitleText->MoveTo(true, TitleText->GetPosition2D().x, -kTitleHeight, 1.6f, 0.0f);
    if (!IsTwoPlayer())
        ResultTitle->FadeColors(Won ? 0xCF80FF80 : 0xCFFFCF80, 0xCFFFFFFF, 2.0f);
}
