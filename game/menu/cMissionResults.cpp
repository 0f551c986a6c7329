// cMissionResults: the results and status panel, its texts, medals, catalogue and essence line, and the
// heroes.
#include "game/menu/cMissionResults.h"
#include "base/SaturatedInt.h"

#include "base/TrackedAllocator.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/menu/cCatalogueButton.h"
#include "game/menu/cMenuInterface.h"
#include "game/mission/MedalRules.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"
#include "game/progress/MissionBooking.h"
#include "game/progress/cHighScores.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "game/ui/cGameInterface.h"
#include "ui/cButton.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <cmath>
#include <numbers>

namespace
{
// The classes of the catalogue, in entry order: two rows of ten.
const char* const kCatalogueClasses[cMissionResults::kCatalogue] = {
    "ant",         "militant",         "bee",        "wildbee",   "littlebeetle",
    "rhinobeetle", "stagbeetle",       "stinkbug",   "toxicbug",  "spider",
    "caterpillar", "poisonpillar",     "bigbangbug", "wasp",      "bomberbee",
    "waterbeetle", "giantwaterbeetle", "beetlehero", "toxichero", "wasphero"};
// These are the last three catalogue classes. Hero button N shows class N, and HeroesOwned counts
// these names in the profile.
const char* const kHeroClasses[cMissionResults::kHeroes] = {"beetlehero", "toxichero", "wasphero"};
// Every two-player game lends both players these, owned or not.
const char* const kTwoPlayerClasses[] = {"stinkbug", "rhinobeetle"};
const char* const kPopupButton = "GUI/menu/menu_popup_button";
// The height the status panel slides to on the results and status screens.
constexpr float kPanelY = 170.0f;
// Update runs one medal step per 0.5 s and one essence-and-reveal step per 0.05 s.
constexpr float kMedalStepSeconds = 0.5f;
constexpr float kRevealStepSeconds = 0.05f;
// The texts stand between the medal counts and the catalogue (y 660): the status's ten lines from just
// below the counts, the results below the two-player score.
constexpr float kStatusTextY = 300.0f;
// Enter picks this or kStatusTextY for both text columns, depending on the screen.
constexpr float kResultsTextY = 350.0f;
// The row of buttons under the catalogue, centred on the panel: the play-again button, the replay's and
// OK, with a gap that still shows at the smallest screen (32 units are 13 pixels at 640 x 480).
constexpr float kButtonWidth = 256.0f;
constexpr float kButtonHeight = 64.0f;
constexpr float kButtonGap = 32.0f;
constexpr float kButtonY = 880.0f;
// Three buttons and two gaps take 3 * 256 + 2 * 32 = 832 units, so this is the left margin that
// centres that row on the panel.
constexpr float kButtonRowX = (cMissionResults::kPanelSize - 3.0f * kButtonWidth - 2.0f * kButtonGap) / 2.0f;

// Place 0 gives kButtonRowX, place 1 adds 288 and place 2 adds 576. Two buttons share place 0 and
// two share place 2; SetButtons never shows both of a pair at once.
float ButtonX(int place)
{
    return kButtonRowX + float(place) * (kButtonWidth + kButtonGap);
}

// Hero N (counting from 0) needs 1000 * (N + 1) essence: 1000, then 2000, then 3000.
constexpr int kHeroEssence = 1000;
// The heroes stand in the frame of the question panel.
constexpr float kHeroY = 504.0f;
} // namespace

// Each row holds a medal goal and the top and bottom colours for the count text. The last row,
// with goal 0, is also the fallback.
const cMissionResults::GradeColours cMissionResults::kGradeColours[4] = {
    {5, 0xCF808080, 0xCF404040},
    {10, 0xCFCF8000, 0xCF804000},
    {25, 0xCFFFFFFF, 0xCFCFCFCF},
    {0, 0xCFFFFF80, 0xCFFFFF00},
};

// This is a linear search on the goal. A goal not in the table, such as 7, gets row 3, the same as
// goal 0.
const cMissionResults::GradeColours& cMissionResults::ColoursOf(int32_t goal)
{
    for (const GradeColours& colours : kGradeColours)
    {
        if (colours.goal == goal)
            return colours;
    }
    return kGradeColours[3];
}

namespace
{
// With no goal only the count shows: 7 becomes "7". With goal 10 it becomes "7/10".
cString CountText(int32_t count, const MedalGrade& grade)
{
    return grade.goal ? cString::Format("%d/%d", int(count), int(grade.goal))
                      : cString::Format("%d", int(count));
}
} // namespace

// ---- Building ----

void cMissionResults::Build(cMenuInterface& menu)
{
    // BuildPanel must run first, because BuildMedals adds its images to the panel it creates.
    BuildPanel(menu);
    BuildMedals(menu);
    BuildEssence(menu);
}

void cMissionResults::BuildPanel(cMenuInterface& menu)
{
    using namespace HudElements;
    panel = AddImage(menu, "StatusPanel", "GUI/menu/menu_status_panel", 0.0f, kBelowScreen, kPanelSize,
                     kPanelSize, 100);
    // The panel shows on both the results and the status screens and slides back below the screen
    // on any other.
    menu.AddSlide(*panel, {kScreenResults, kScreenStatus}, SlidePlace::Centred(kPanelSpan, kPanelY),
                  SlidePlace::Centred(kPanelSpan, kBelowScreen));
    title = AddText(*panel, "StatusTitle", "menufont_01", 0.0f, 20.0f, kPanelSize, 72.0f, cText::kAlignCentre,
                    44.0f, 56.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    // Both columns start at the results height; Enter moves them for the status screen.
    leftText = AddText(*panel, "StatusLeft", "menufont_02", 40.0f, kResultsTextY, 560.0f, 300.0f,
                       cText::kAlignLeft, 28.0f, 34.0f, 0.0f, 0xCFFFFFFF, 0xCFFFFFC0, 10);
    rightText = AddText(*panel, "StatusRight", "menufont_02", 600.0f, kResultsTextY, 384.0f, 300.0f,
                        cText::kAlignLeft, 28.0f, 34.0f, 0.0f, 0xCFFFFFFF, 0xCFFFFFC0, 10);
    scoreText = AddText(*panel, "StatusScore", "menufont_01", 0.0f, 290.0f, kPanelSize, 64.0f,
                        cText::kAlignCentre, 48.0f, 56.0f, 0.0f, 0xCFFFFFFF, 0xCFFFFFC0, 10);
    // The go-to-map and OK buttons share an id and a place. The try-again and play-again buttons
    // do too. OnClick does not tell the buttons of a pair apart.
    goToMap = menu.AddButton(*panel, "GUI_GOTOMAP", kIdResultsOk, kPopupButton, "GUI_GOTOMAP", ButtonX(2),
                             kButtonY, kButtonWidth, kButtonHeight);
    okButton = menu.AddButton(*panel, "GUI_OK", kIdResultsOk, kPopupButton, "GUI_OK", ButtonX(2), kButtonY,
                              kButtonWidth, kButtonHeight);
    tryAgain = menu.AddButton(*panel, "GUI_TRYAGAIN", kIdTryAgain, kPopupButton, "GUI_TRYAGAIN", ButtonX(0),
                              kButtonY, kButtonWidth, kButtonHeight);
    playAgain = menu.AddButton(*panel, "GUI_PLAYAGAIN", kIdTryAgain, kPopupButton, "GUI_PLAYAGAIN",
                               ButtonX(0), kButtonY, kButtonWidth, kButtonHeight);
    watchReplay = menu.AddButton(*panel, "GUI_WATCHREPLAY", kIdWatchReplay, kPopupButton, "GUI_WATCHREPLAY",
                                 ButtonX(1), kButtonY, kButtonWidth, kButtonHeight);
    // There are 20 entries in two rows of ten, on a 95-unit grid. For index 13: x = 3 * 95 + 40 =
    // 325 and y = 1 * 95 + 660 = 755. The id kIdCatalogueFirst + index is what OnClick and the
    // range test rely on.
    for (int index = 0; index < kCatalogue; ++index)
    {
        cCatalogueButton* entry = QNEW cCatalogueButton;
        entry->SetName(kCatalogueClasses[index]);
        entry->saveEnabled = false;
        entry->sortKey = 20;
        entry->CreateModels();
        entry->Setup(cString(), "menufont_01", 32.0f, cButton::kLookImage, cButton::kPush, 0xFFC0C0FF,
                     0xFFC0C0C0, 0.0f);
        entry->SetSize(90.0f, 90.0f);
        entry->SetPosition2D(float(index % 10) * 95.0f + 40.0f, float(index / 10) * 95.0f + 660.0f);
        entry->SetHandler(&menu);
        entry->SetId(kIdCatalogueFirst + index);
        panel->AddChild(entry);
        catalogue[size_t(index)] = entry;
    }
}

void cMissionResults::BuildMedals(cMenuInterface& menu)
{
    using namespace HudElements;
    // Medal image paths use a 1-based, two-digit number, so index 0 gives
    // "GUI/main/medal_gold_01". Medals and counts start suspended; PlaceMedals and ShowMedal set
    // their real picture and colours on each entry.
    for (int index = 0; index < kMedals; ++index)
    {
        const cString number = cString::Format("%02d", index + 1);
        ciImagePanel* medal =
            AddImage(*panel, Numbered("medal", index), ("GUI/main/medal_gold_" + number).Text(),
                     95.0f * float(index) + 40.0f, 154.0f, 90.0f, 90.0f, 15);
        medal->SetColor(0xFF808080);
        // The medal is made to take the mouse, and PlaceMedals gives it a tooltip.
        medal->SetMouseTransparent(false);
        medal->SetSuspended(true);
        medals[size_t(index)] = medal;
        cText* count = AddText(*panel, Numbered("MedalCount", index), "menufont_02",
                               95.0f * float(index) + 40.0f, 230.0f, 96.0f, 64.0f, cText::kAlignCentre, 48.0f,
                               48.0f, 0.0f, 0xCF808080, 0xCF404040, 16);
        count->SetStyle(cText::kAlignCentre, 0xCF808080, 48.0f, 48.0f, 0.0f, 0xCF404040, -0.3f, true);
        count->SetText("0/5");
        count->SetSuspended(true);
        medalCounts[size_t(index)] = count;
    }
    (void)menu;
}

void cMissionResults::BuildEssence(cMenuInterface& menu)
{
    using namespace HudElements;
    // These three are children of the menu, not the panel, so they do not slide. UpdateEssenceLine
    // places them against PanelLeft on every tick and suspends them off the results and status
    // screens.
    essenceText = AddText(menu, "EssenceText", "menufont_02", 112.0f, 116.0f, 1024.0f, 66.0f,
                          cText::kAlignLeft, 36.0f, 40.0f, -0.02f, 0xFFCFFFFF, 0xFF80C0FF, 120);
    essenceIcon = AddImage(menu, "EssenceIcon", "Particles/essence_01", 64.0f, 120.0f, 32.0f, 32.0f, 121);
    essenceGlow = AddImage(menu, "EssenceGlow", "GUI/Gizmos/glow_star_01", 44.0f, 100.0f, 72.0f, 72.0f, 119);
    for (cInterfaceObject* element :
         {static_cast<cInterfaceObject*>(essenceText), static_cast<cInterfaceObject*>(essenceIcon),
          static_cast<cInterfaceObject*>(essenceGlow)})
        element->SetSuspended(true);
    // The hero buttons are also children of the menu. They start suspended and are shown only by
    // EnterHeroes. Update moves them to follow PanelLeft while the hero screen is up.
    for (int index = 0; index < kHeroes; ++index)
    {
        cCatalogueButton* hero = QNEW cCatalogueButton;
        hero->SetName(Numbered("Hero", index));
        hero->saveEnabled = false;
        hero->sortKey = 130;
        hero->CreateModels();
        hero->Setup(cString(), "menufont_01", 32.0f, cButton::kLookImage, cButton::kPush, 0xFFC0C0FF,
                    0xFFC0C0C0, 0.0f);
        hero->SetSize(120.0f, 120.0f);
        hero->SetPosition2D(170.0f * float(index) + 100.0f, kHeroY);
        hero->SetHandler(&menu);
        hero->SetId(kIdHeroFirst + index);
        hero->SetRole(cCatalogueButton::kRoleHero);
        hero->SetSuspended(true);
        menu.AddChild(hero);
        heroes[size_t(index)] = hero;
    }
}

// ---- Entering the results or the status ----

void cMissionResults::Enter(cMenuInterface& menu, int screen)
{
    cGame* game = menu.GetGame();
    // The rescued class is forgotten only when results open for a mission not yet booked. Coming
    // back to results after a booking, for example after the hero choice, keeps the rescued
    // entry's look.
    if (screen == kScreenResults && !game->IsMissionBooked())
        rescuedClass.Clear();
    SetCatalogueClasses(menu);
    cProfile* profile = menu.GetProfile(0);
    // The count starts at the stored total instead of zero. EssenceStep then counts it up toward
    // any higher total the profile reaches later.
    CountedEssence = profile ? SaturatedInt32(profile->GetProperty("TotalEssence")) : 0;
    SetButtons(menu, screen);
    title->SetText(menu.Text(screen == kScreenResults ? "GUI_MISSIONRESULTS" : "GUI_CURRENTSTATUS"));
    scoreText->SetText(cString());
    const float textY = screen == kScreenStatus ? kStatusTextY : kResultsTextY;
    leftText->SetPosition2D(40.0f, textY);
    rightText->SetPosition2D(600.0f, textY);
    if (screen == kScreenStatus)
        BuildStatusText(menu);
    else
        BuildResultsText(menu);
    PlaceMedals(menu, screen);
    // The medal step starts 3 ticks early. Tick 1 goes from -3 to -2. Tick 2 books the mission (at
    // -2) and goes to -1. Tick 3 goes to 0, and tick 4 handles the first medal. The reveal waits
    // 40 ticks (2 s), counted only once the medals are done.
    MedalStep = -3;
    RevealStep = -40;
    MedalClock = 0.0f;
    RevealClock = 0.0f;
    // A hero choice left earlier must not stay visible when results or status open again.
    for (cCatalogueButton* hero : heroes)
        hero->SetSuspended(true);
}

// Each entry and hero is bound to its bug info, with a localised name and a text of description,
// blank line and "#Ca" stats. A class with no info gets a null class and empty texts. Every entry
// is reset to hidden so that RevealStepOnce can decide its role again, except the one entry
// matching rescuedClass.
void cMissionResults::SetCatalogueClasses(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    for (int index = 0; index < kCatalogue; ++index)
    {
        cCatalogueButton* entry = catalogue[size_t(index)];
        ceBugInfo* info = game->FindBugInfo(kCatalogueClasses[index]);
        entry->SetBugClass(info, info ? menu.Text(info->GetStringProperty("NameText")) : cString(),
                           info ? menu.Text(info->GetStringProperty("DescText")) + "\n\n#Ca" +
                                      menu.Text(info->GetStringProperty("StatText"))
                                : cString());
        entry->SetRole(cCatalogueButton::kRoleHidden);
        // A replay keeps the class the mission rescued in its rescued look.
        if (!rescuedClass.IsEmpty() && rescuedClass == kCatalogueClasses[index])
        {
            entry->SetRole(cCatalogueButton::kRoleRescued);
            entry->SetFade(1.0f);
        }
    }
    for (int index = 0; index < kHeroes; ++index)
    {
        ceBugInfo* info = game->FindBugInfo(kHeroClasses[index]);
        heroes[size_t(index)]->SetBugClass(info,
                                           info ? menu.Text(info->GetStringProperty("NameText")) : cString(),
                                           info ? menu.Text(info->GetStringProperty("DescText")) + "\n\n#Ca" +
                                                      menu.Text(info->GetStringProperty("StatText"))
                                                : cString());
    }
}

// Try again shows only on results, in single player, after a loss. Play again shows only on
// results in two-player. Watch replay shows only on results with a replay path. Go to map shows on
// results and OK shows on status. Go to map and OK are re-enabled here because EnterHeroes
// disables go to map.
void cMissionResults::SetButtons(cMenuInterface& menu, int screen)
{
    const bool results = screen == kScreenResults;
    const cGameInterface* display = menu.GetDisplay();
    // With no display the game counts as not lost, so try again stays hidden.
    const bool lost = display && !display->IsWon();
    const bool twoPlayers = menu.IsTwoPlayer();
    tryAgain->SetSuspended(!(results && !twoPlayers && lost));
    playAgain->SetSuspended(!(results && twoPlayers));
    tryAgain->SetEnabled(!tryAgain->IsSuspended());
    playAgain->SetEnabled(!playAgain->IsSuspended());
    // The mission just played can be watched again once its replay is written.
    cGame* game = menu.GetGame();
    watchReplay->SetSuspended(!(results && game && !game->GetLastReplayPath().IsEmpty()));
    watchReplay->SetEnabled(!watchReplay->IsSuspended());
    goToMap->SetSuspended(!results);
    okButton->SetSuspended(results);
    goToMap->SetEnabled(true);
    okButton->SetEnabled(true);
}

// ---- Texts ----

void cMissionResults::BuildStatusText(cMenuInterface& menu)
{
    cProfile* profile = menu.GetProfile(0);
    cGame* game = menu.GetGame();
    int missions = 0;
    int challenges = 0;
    int twoPlayerLevels = 0;
    if (profile)
    {
        for (const cString& levelName : profile->GetUnlockedLevels())
        {
            cLevel* level = game->FindLevel(levelName);
            const cString type = level ? level->GetType() : cString();
            // Each comparison adds 0 or 1.
            missions += type == "gather" || type == "battle" || type == "defense" || type == "rescue";
            challenges += type == "challenge";
            twoPlayerLevels += type == "multibattle" || type == "multirandom";
        }
    }
    const auto number = [&](const char* property)
    { return profile ? SaturatedInt32(profile->GetProperty(property)) : 0; };
    const int completed = profile ? profile->GetCompletedLevels().Count() : 0;
    const int bugs = profile ? profile->GetUnlockedBugs().Count() : 0;
    // The property is divided into whole minutes and later into hours and minutes: 4530 gives 75
    // minutes, shown as 1 hour and 15 minutes.
    const int minutes = number("PlayTime") / 60;
    cString text = "#Cc" + menu.Text("GUI_MISSIONSUNLOCKED") +
                   cString::Format(": %d/39  #Cg%d ", missions, completed) + menu.Text("GUI_COMPLETEDPERIOD");
    text += "\n#Cc" + menu.Text("GUI_CHALLENGESUNLOCKED") + cString::Format(": %d/5", challenges);
    text += "\n#Cc" + menu.Text("GUI_2PLUNLOCKED") + cString::Format(": %d/18", twoPlayerLevels);
    text += "\n\n#Cy" + menu.Text("GUI_BUGSUNLOCKED") + cString::Format(": %d/20", bugs);
    text += "\n\n#Ca" + menu.Text("GUI_TIMEPLAYED") + cString::Format(": %d ", minutes / 60) +
            menu.Text("GUI_HOURS") + cString::Format(" %d ", minutes % 60) + menu.Text("GUI_MINUTES");
    // This table builds the two win-and-loss lines the same way. Only the first line starts with a
    // blank line. For 7 wins and 3 losses the line reads ": 10 (#Cg7 wins, #Cr3 losses#Cb)".
    const struct
    {
        const char* label;
        const char* wins;
        const char* losses;
        const char* start;
    } tallies[] = {{"GUI_MISSIONSPLAYED", "TotalWins", "TotalLosses", "\n\n#Cb"},
                   {"GUI_2PLPLAYED", "TotalWinsMulti", "TotalLossesMulti", "\n#Cb"}};
    for (const auto& tally : tallies)
    {
        const int wins = number(tally.wins);
        const int losses = number(tally.losses);
        text += tally.start + menu.Text(tally.label) + cString::Format(": %d (#Cg%d ", wins + losses, wins) +
                menu.Text("GUI_WINS") + cString::Format(", #Cr%d ", losses) + menu.Text("GUI_LOSSES") +
                "#Cb)";
    }
    // The status uses the left column only; the right one is emptied so no results text is left in
    // it.
    leftText->SetText(text);
    leftText->SetColors(0xCFFFFFFF, 0xCFFFFFC0);
    rightText->SetText(cString());
}

// There are three cases. A challenge gives the survival time and high scores. Two-player with both
// profiles gives the names and the score. Anything else gives the level's win or lose text. With
// no level both columns are emptied and nothing else is set.
void cMissionResults::BuildResultsText(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    cLevel* level = game->GetLevel();
    const cGameInterface* display = menu.GetDisplay();
    const bool won = display && display->IsWon();
    const bool colourBlind = game->IsColourBlind();
    using HudElements::SideColour;
    cString left;
    cString right;
    if (!level)
    {
        leftText->SetText(left);
        rightText->SetText(right);
        return;
    }
    const bool challenge = level->GetType() == "challenge";
    // kEntries means no place. Only a challenge can lower it, through RecordChallengeTime, and
    // only a lower value adds a place label.
    int place = cHighScores::kEntries;
    if (challenge)
    {
        place = game->RecordChallengeTime();
        left = menu.Text("GUI_SURVIVEDFOR") + " " +
               MissionBooking::ChallengeTime(level->GetProperty("DefenseTime"));
        static const char* const kPlaces[] = {"GUI_1STPLACE", "GUI_2NDPLACE", "GUI_3RDPLACE", "GUI_4THPLACE",
                                              "GUI_5THPLACE"};
        if (place < cHighScores::kEntries)
            left += " " + menu.Text(kPlaces[place]);
        right = " ";
        leftText->SetColors(0xCF4040FF, 0xCFC0C0FF);
        rightText->SetColors(0xCFFFFF00, 0xCFFFFF80);
    }
    else if (menu.IsTwoPlayer() && menu.GetProfile(0) && menu.GetProfile(1))
    {
        cProfile* first = menu.GetProfile(0);
        cProfile* second = menu.GetProfile(1);
        // For 3 wins to 2 this reads "#Cb3#Ca : #Cr2" on the score line.
        scoreText->SetText(cString::Format("#Cb%d#Ca : #Cr%d",
                                           SaturatedInt32(first->GetProperty("CurrentWinsMulti")),
                                           SaturatedInt32(second->GetProperty("CurrentWinsMulti"))));
        left = first->GetStringProperty("PlayerName");
        right = second->GetStringProperty("PlayerName");
        // On a draw, neither name gets a won or lost word and both columns turn orange. Otherwise
        // won is read from the first player's side, and the right column gets the opposite word.
        const bool draw = display && display->GetOutcome() == cGameInterface::kOutcomeDraw;
        if (draw)
        {
            leftText->SetColors(0xCFFF8000, 0xCFFFC080);
            rightText->SetColors(0xCFFF8000, 0xCFFFC080);
        }
        else
        {
            left += " " + menu.Text(won ? "GUI_WON" : "GUI_LOST");
            right += " " + menu.Text(won ? "GUI_LOST" : "GUI_WON");
            leftText->SetColors(SideColour(won ? 0xCF00FF00 : 0xCFFF0000, colourBlind), 0xCFFFC080);
            rightText->SetColors(SideColour(won ? 0xCFFF0000 : 0xCF00FF00, colourBlind), 0xCFFFC080);
        }
    }
    else
    {
        left = menu.Text(level->GetStringProperty(won ? "WinText" : "LoseText"));
        leftText->SetColors(SideColour(won ? 0xCF00FF00 : 0xCFFF0000, colourBlind), 0xCFFFC080);
        rightText->SetColors(0xCFFFFFFF, 0xCFFFFFC0);
    }
    left += "\n";
    leftText->SetText(left);
    rightText->SetText(right);
    // A challenge gets the high-score table instead of statistics, so it returns before the
    // statistics are added.
    if (challenge)
    {
        AppendHighScores(menu, place);
        return;
    }
    // The first player's statistics go on the left. The second player's go on the right only in
    // two-player, continuing from the name and outcome already there.
    AppendStatistics(menu, 0, left);
    leftText->SetText(left);
    if (menu.IsTwoPlayer())
    {
        cString second = right;
        AppendStatistics(menu, 1, second);
        rightText->SetText(second);
    }
}

// The five best times: the names on the left, the times on the right, the new time in green.
void cMissionResults::AppendHighScores(cMenuInterface& menu, int place)
{
    // This is called only after BuildResultsText has checked that the level exists. The new lines
    // are appended to the texts already set. The space runs are padding under "#ca". If no scores
    // are found, only the header is added.
    cGame* game = menu.GetGame();
    const cHighScores* scores = game->FindHighScores(game->GetLevel()->name);
    cString left = leftText->GetText() + "\n#ca#Cy" + cString(std::string(39, ' ').c_str()) +
                   menu.Text("GUI_HIGHSCORES") + ":";
    cString right = rightText->GetText() + "\n\n";
    for (int rank = 0; scores && rank < cHighScores::kEntries; ++rank)
    {
        const char* colour = rank == place ? "#Cg" : "#Ca";
        right += cString("\n#ca") + colour + cString(std::string(10, ' ').c_str()) +
                 MissionBooking::ChallengeTime(scores->scores[rank]);
        left += cString("\n#ca") + colour + cString(std::string(25, ' ').c_str()) + scores->names[rank];
    }
    leftText->SetText(left);
    rightText->SetText(right);
}

// With no world or no player for that side, the text is left unchanged. Nectar spent is the
// starting nectar plus all nectar gathered minus what is left: 100 + 250 - 80 = 270. Side 1 opens
// with a blank line. This lines it up with the left column, which already ends in a newline.
void cMissionResults::AppendStatistics(cMenuInterface& menu, int side, cString& text)
{
    cGame* game = menu.GetGame();
    const cGameWorld* world = game->GetWorld();
    const cePlayer* player = world ? world->GetPlayer(side) : nullptr;
    if (!player)
        return;
    const cePlayer::Counters& counters = player->GetCounters();
    const int initial = int(game->GetLevel()->GetProperty("InitialNectar"));
    const int spent = initial + counters.totalGatheredNectar - player->GetNectarCount();
    text += (side == 1 ? "\n\n#Cc" : "\n#Cc") + menu.Text("GUI_NECTARGATHERED") +
            cString::Format(": %d", int(counters.totalGatheredNectar));
    text += "\n#Cc" + menu.Text("GUI_NECTARSPENT") + cString::Format(": %d", spent);
    text += "\n#Cy" + menu.Text("GUI_BUGSCREATED") + cString::Format(": %d", int(counters.bugsCreated));
    text += "\n#Cr" + menu.Text("GUI_BUGSLOST") + cString::Format(": %d", int(counters.bugsLost));
    text += "\n#Cg" + menu.Text("GUI_BUGSDEFEATED") + cString::Format(": %d", int(counters.battlesWon));
}

// ---- Booking ----

void cMissionResults::Book(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    cLevel* level = game->GetLevel();
    if (!level || !game->BookMission())
        return;
    const cGameInterface* display = menu.GetDisplay();
    if (menu.IsTwoPlayer() || level->GetType() != "rescue" || !display || !display->IsWon())
        return;
    // The rescued class shows in its rescued look at once.
    rescuedClass = level->GetStringProperty("RescueBug");
    for (int index = 0; index < kCatalogue; ++index)
    {
        if (rescuedClass != kCatalogueClasses[index])
            continue;
        catalogue[size_t(index)]->SetRole(cCatalogueButton::kRoleRescued);
        catalogue[size_t(index)]->SetFade(0.0f);
    }
}

// ---- Medals ----

void cMissionResults::PlaceMedals(cMenuInterface& menu, int screen)
{
    const cProfile* profile = menu.GetProfile(0);
    for (int index = 0; index < kMedals; ++index)
    {
        ciImagePanel* medal = medals[size_t(index)];
        cText* count = medalCounts[size_t(index)];
        const int earned = profile ? profile->GetMedalCount(index) : 0;
        const MedalGrade grade = MedalRules::GradeOf(earned);
        const GradeColours& colours = ColoursOf(grade.goal);
        medal->SetImage(grade.picture + MedalRules::Number(index));
        medal->SetColor(0x00FFFFFF);
        if (screen == kScreenStatus)
        {
            medal->SetSize(90.0f, 90.0f);
            medal->SetPosition2D(95.0f * float(index) + 40.0f, 154.0f);
        }
        else
        {
            medal->SetSize(60.0f, 60.0f);
            medal->SetPosition2D(95.0f * float(index) + 55.0f, 169.0f);
        }
        medal->SetSuspended(true);
        count->SetText(CountText(earned, grade));
        // Clearing the top byte keeps the grade's colour but makes the count invisible;
        // ShowMedal's FadeColors brings it back.
        count->SetColors(colours.top & 0x00FFFFFF, colours.bottom & 0x00FFFFFF);
        count->SetSuspended(true);
        const cString number = cString::Format("%02d", index + 1);
        medal->SetTooltipTitle(menu.Text("MEDAL_NAME_" + number) + " " + menu.Text("GUI_MEDAL"));
        medal->SetTooltipBody(menu.Text("MEDAL_DESC_" + number));
        medal->SetTooltipTitleColors(0xFFFFFFC0, 0xFFFFC080);
        medal->SetTooltipBodyColors(0xFFFFFFC0, 0xFFFFC080);
    }
}

// A medal earned in the mission, bright; or one of the collection fading in.
void cMissionResults::ShowMedal(cMenuInterface& menu, int index, bool earned, int screen)
{
    const cProfile* profile = menu.GetProfile(0);
    const int count = profile ? profile->GetMedalCount(index) : 0;
    const MedalGrade grade = MedalRules::GradeOf(count);
    const GradeColours& colours = ColoursOf(grade.goal);
    ciImagePanel* medal = medals[size_t(index)];
    cText* text = medalCounts[size_t(index)];
    // A new picture takes its texture's size: the medal keeps the cell it was placed in.
    const InterfacePoint cell = medal->GetSize();
    medal->SetImage(grade.picture + MedalRules::Number(index));
    medal->SetSize(cell.x, cell.y);
    medal->SetSuspended(false);
    text->SetText(CountText(count, grade));
    text->SetSuspended(false);
    if (earned)
    {
        medal->SetSize(90.0f, 90.0f);
        medal->SetPosition2D(95.0f * float(index) + 40.0f, 154.0f);
        medal->SetColor(count < 5 ? 0xFF808080 : 0xFFFFFFFF);
        text->SetColors(colours.top, colours.bottom);
        return;
    }
    const float seconds = 1.0f + 0.2f * float(index);
    const bool status = screen == kScreenStatus;
    const uint32_t colour =
        count >= 5 ? (status ? 0xFFFFFFFF : 0xFFC0C0C0) : (status ? 0xFF808080 : 0xFF404040);
    medal->FadeTo(colour, seconds);
    if (!status && count < 5)
        text->FadeColors(0xCF404040, 0xCF202020, seconds);
    else
        text->FadeColors(colours.top, colours.bottom, seconds);
}

// Negative steps only count up, and booking happens at -2 (results screen, with a level). Steps 0
// to 9 show one earned medal per tick. The scan starts at MedalStep and resumes just past the
// medal shown. For example, with medals 2 and 5 earned: one tick shows 2 (step 3), the next shows
// 5 (step 6), and the next finds none and sets 10. Status, no level, two-player or no display go
// straight to 10.
void cMissionResults::MedalStepOnce(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    const int screen = menu.GetScreen();
    const bool withLevel = game->GetLevel() != nullptr;
    if (MedalStep < 0)
    {
        if (MedalStep == -2 && screen == kScreenResults && withLevel)
            Book(menu);
        ++MedalStep;
        return;
    }
    if (MedalStep >= 10)
        return;
    const cGameInterface* display = menu.GetDisplay();
    if (screen == kScreenStatus || !withLevel || menu.IsTwoPlayer() || !display)
    {
        MedalStep = 10;
    }
    else
    {
        int medal = MedalStep;
        while (medal < kMedals && !display->HasEarnedMedal(medal))
            ++medal;
        if (medal >= kMedals)
        {
            MedalStep = 10;
        }
        else
        {
            ShowMedal(menu, medal, true, screen);
            menu.PlaySound("sfx/medal_hitonly", 1.0f);
            MedalStep = medal + 1;
        }
    }
    // The rest of the collection is faded in only in single player.
    if (MedalStep >= 10 && !menu.IsTwoPlayer())
        ShowRestOfMedals(menu);
}

// A medal still suspended is one that was not shown as earned, so it fades in now.
void cMissionResults::ShowRestOfMedals(cMenuInterface& menu)
{
    for (int index = 0; index < kMedals; ++index)
    {
        if (medals[size_t(index)]->IsSuspended())
            ShowMedal(menu, index, false, menu.GetScreen());
    }
}

// ---- Essence and the catalogue ----

int cMissionResults::HeroesOwned(cMenuInterface& menu) const
{
    const cProfile* profile = menu.GetProfile(0);
    int owned = 0;
    for (const char* hero : kHeroClasses)
        owned += profile && profile->GetUnlockedBugs().Contains(hero);
    return owned;
}

// The count rises by 11 per tick while more than 21 below the total, then by 1. From 0 to 1000, 89
// big steps reach 979, then 21 single steps reach 1000: 110 ticks, or 5.5 s.
void cMissionResults::EssenceStep(cMenuInterface& menu)
{
    cProfile* profile = menu.GetProfile(0);
    if (!profile || menu.IsTwoPlayer())
        return;
    const int total = SaturatedInt32(profile->GetProperty("TotalEssence"));
    if (CountedEssence < total)
    {
        CountedEssence += CountedEssence + 21 < total ? 11 : 1;
        menu.PlaySound("sfx/essencecount_01", 0.7f);
    }
    if (menu.GetScreen() != kScreenResults)
        return;
    // The choice waits until the mission is booked: a window closed during it must not lose the mission.
    if (MedalStep < -1 && menu.GetGame()->GetLevel())
        return;
    // A threshold passed, now or before (a profile closed during the choice), with a hero still to choose.
    const int owned = HeroesOwned(menu);
    // With no hero owned, the choice opens at 1000 counted essence; with one owned, at 2000.
    if (owned < kHeroes && CountedEssence >= kHeroEssence * (owned + 1))
        menu.SetScreen(kScreenHeroes);
}

// A class counts as unlocked if either profile has it. The second profile is read only in
// two-player, and two-player also lends the classes in kTwoPlayerClasses.
bool cMissionResults::IsUnlockedFor(cMenuInterface& menu, const cString& bugClass) const
{
    const cProfile* first = menu.GetProfile(0);
    const cProfile* second = menu.IsTwoPlayer() ? menu.GetProfile(1) : nullptr;
    if ((first && first->GetUnlockedBugs().Contains(bugClass)) ||
        (second && second->GetUnlockedBugs().Contains(bugClass)))
        return true;
    if (!menu.IsTwoPlayer())
        return false;
    for (const char* lent : kTwoPlayerClasses)
    {
        if (bugClass == lent)
            return true;
    }
    return false;
}

// The reveal spreads from the middle of the two rows outward: 9, 10, 8, 11, ..., 0, 19.
void cMissionResults::RevealStepOnce(cMenuInterface& menu)
{
    // Even k walks left from 9 and odd k walks right from 10: k = 0 gives 9, k = 1 gives 10, k = 2
    // gives 8, k = 19 gives 19. Only hidden entries get a role, so a rescued entry keeps its look.
    // Each entry is decided once per Enter.
    if (RevealStep >= kCatalogue)
        return;
    if (RevealStep < 0)
    {
        ++RevealStep;
        return;
    }
    const int k = RevealStep;
    const int index = k % 2 == 0 ? 9 - k / 2 : 10 + (k - 1) / 2;
    cCatalogueButton* entry = catalogue[size_t(index)];
    if (entry->GetRole() == cCatalogueButton::kRoleHidden)
    {
        const bool unlocked = IsUnlockedFor(menu, kCatalogueClasses[index]);
        entry->SetRole(unlocked ? cCatalogueButton::kRoleUnlocked : cCatalogueButton::kRoleLocked);
        entry->SetFade(0.0f);
    }
    ++RevealStep;
}

// The essence line shows only on results or status in single player. It is placed against
// PanelLeft on each call because it does not slide with the panel. The glow turns by pi times the
// step; with a step of 1/60 that is 3 degrees. The text names the first hero threshold not yet
// met: 1500 gives "1500/2000" and "you need 500" more. Once all thresholds are met, only the total
// shows.
void cMissionResults::UpdateEssenceLine(cMenuInterface& menu, float step)
{
    const int screen = menu.GetScreen();
    const bool shown = (screen == kScreenResults || screen == kScreenStatus) && !menu.IsTwoPlayer();
    const float x0 = menu.PanelLeft();
    for (cInterfaceObject* element :
         {static_cast<cInterfaceObject*>(essenceText), static_cast<cInterfaceObject*>(essenceIcon),
          static_cast<cInterfaceObject*>(essenceGlow)})
        element->SetSuspended(!shown);
    if (!shown)
        return;
    essenceText->SetPosition2D(x0 + 112.0f, 116.0f);
    essenceIcon->SetPosition2D(x0 + 64.0f, 120.0f);
    essenceGlow->SetPosition2D(x0 + 44.0f, 100.0f);
    essenceGlow->SetRotation(essenceGlow->GetRotation() + std::numbers::pi_v<float> * step);
    const int e = CountedEssence;
    static const char* const kMore[] = {"GUI_MOREESSENCE1", "GUI_MOREESSENCE2", "GUI_MOREESSENCE3"};
    for (int hero = 0; hero < kHeroes; ++hero)
    {
        const int threshold = kHeroEssence * (hero + 1);
        if (e < threshold)
        {
            essenceText->SetText(cString::Format("%d/%d      ", e, threshold) + menu.Text("GUI_YOUNEED") +
                                 cString::Format(" %d ", threshold - e) + menu.Text(kMore[hero]));
            return;
        }
    }
    essenceText->SetText(cString::Format("%d ", e) + menu.Text("GUI_ESSENCE"));
}

// ---- The tick ----

void cMissionResults::Update(cMenuInterface& menu, float step)
{
    // The medal clock fires at most once per call. The reveal loop catches up on every 0.05 s step
    // that is due, but stops if the screen changes; EssenceStep can switch to the hero screen
    // mid-loop. The 1e-4 slack keeps float drift from skipping a step.
    const int screen = menu.GetScreen();
    if (screen == kScreenHeroes)
    {
        for (int index = 0; index < kHeroes; ++index)
            heroes[size_t(index)]->SetPosition2D(menu.PanelLeft() + 170.0f * float(index) + 100.0f, kHeroY);
    }
    UpdateEssenceLine(menu, step);
    if (screen != kScreenResults && screen != kScreenStatus)
        return;
    MedalClock += step;
    if (MedalClock >= kMedalStepSeconds - 1e-4f)
    {
        MedalClock -= kMedalStepSeconds;
        MedalStepOnce(menu);
    }
    RevealClock += step;
    while (RevealClock >= kRevealStepSeconds - 1e-4f && menu.GetScreen() == screen)
    {
        RevealClock -= kRevealStepSeconds;
        EssenceStep(menu);
        if (MedalStep >= 10)
            RevealStepOnce(menu);
    }
}

// ---- The heroes ----

void cMissionResults::EnterHeroes(cMenuInterface& menu)
{
    // A hero the profile already owns loses its class, so OnClick ignores it and its tooltip is
    // off. The title changes when only one hero is still to choose. Go to map stays disabled until
    // SetButtons runs again.
    const cProfile* profile = menu.GetProfile(0);
    int owned = 0;
    for (int index = 0; index < kHeroes; ++index)
    {
        cCatalogueButton* hero = heroes[size_t(index)];
        hero->SetSuspended(false);
        const bool has = profile && profile->GetUnlockedBugs().Contains(kHeroClasses[index]);
        owned += has;
        if (has)
        {
            hero->SetBugClass(nullptr, cString(), cString());
            continue;
        }
        hero->SetRole(cCatalogueButton::kRoleHero);
    }
    menu.GetQuestion().ShowTitleOnly(menu.Text(owned == kHeroes - 1 ? "GUI_LASTHERO" : "GUI_CHOOSEHERO"));
    goToMap->SetEnabled(false);
}

// ---- Clicks and the tooltip ----

bool cMissionResults::OnClick(cMenuInterface& menu, int32_t id)
{
    // This returns true for every id handled here, including ignored hero and catalogue clicks,
    // and false for any other id.
    cGame* game = menu.GetGame();
    if (id >= kIdHeroFirst && id <= kIdHeroLast)
    {
        cCatalogueButton* hero = heroes[size_t(id - kIdHeroFirst)];
        cProfile* profile = menu.GetProfile(0);
        if (menu.GetScreen() != kScreenHeroes || !hero->GetBugClass() ||
            hero->GetRole() != cCatalogueButton::kRoleHero || !profile)
            return true;
        // The class is unlocked in the first profile, and the button leaves the hero role so that
        // a second click does nothing.
        profile->UnlockBug(hero->GetBugClass()->name);
        hero->SetRole(cCatalogueButton::kRoleHidden);
        menu.SetScreen(kScreenResults);
        return true;
    }
    if (id == kIdResultsOk)
    {
        const int screen = menu.GetScreen();
        if (screen != kScreenResults && screen != kScreenStatus)
            return true;
        // On results the mission is booked and both profile slots are saved before leaving the
        // screen.
        if (screen == kScreenResults)
        {
            Book(menu);
            for (int slot = 0; slot < 2; ++slot)
            {
                if (cProfile* profile = menu.GetProfile(slot))
                    profile->SaveProfile(false);
            }
        }
        menu.SetScreen(menu.IsStatusFromMainMenu() ? kScreenReturn : kScreenMap);
        return true;
    }
    if (id == kIdWatchReplay)
    {
        if (menu.GetScreen() != kScreenResults || game->GetLastReplayPath().IsEmpty())
            return true;
        // The mission is booked before the replay starts, and the screen switches only if
        // WatchReplay succeeds.
        Book(menu);
        if (game->WatchReplay(game->GetLastReplayPath()))
            menu.SetScreen(kScreenMission);
        return true;
    }
    if (id == kIdTryAgain)
    {
        cLevel* level = game->GetLevel();
        if (menu.GetScreen() != kScreenResults || !level)
            return true;
        // The mission is booked before the same level loads again.
        Book(menu);
        game->LoadLevel(level->name);
        menu.SetScreen(kScreenMission);
        return true;
    }
    return id >= kIdCatalogueFirst && id <= kIdCatalogueLast;
}

// For a catalogue entry this returns 0 when it is locked or hidden and 1 otherwise. For a hero it
// returns 1 only while the hero has a class. For any other element it returns -1.
int cMissionResults::EntryTooltip(const cInterfaceObject& element) const
{
    for (const cCatalogueButton* entry : catalogue)
    {
        if (entry != &element)
            continue;
        const int role = entry->GetRole();
        return role == cCatalogueButton::kRoleLocked || role == cCatalogueButton::kRoleHidden ? 0 : 1;
    }
    for (const cCatalogueButton* hero : heroes)
    {
        if (hero == &element)
            return hero->GetBugClass() ? 1 : 0;
    }
    return -1;
}
