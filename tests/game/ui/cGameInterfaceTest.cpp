// Tests of the in-game interface over simulated ticks: its modes, the end of a mission, the objective's
// countdown, the counters, the medals and the tooltip.
#include "HudFixture.h"

#include "game/bugs/ceBugInfo.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "ui/cText.h"

#include <cmath>

namespace
{
const char* const kBattle = "sp \"Type\" \"battle\"\nsp \"PlayerBaseSize\" 20\nsp \"EnemyBaseSize\" 5\n"
                            "sp \"InitialNectar\" 20\n";
} // namespace

// A new mission shows its introduction for 2 s, its name for 1 s and its objective for 0.1 s before it
// plays; the level's script and timers stand still until then. A restored mission skips the name, and its
// medals come back from "Save_MedalState": the one already shown is not announced again.
TEST_F(HudTest, ANewMissionIsIntroducedInThreeStepsAndARestoredOneInTwo)
{
    WriteLevel("skirmish", std::string(kBattle) + "sp \"DefenseTime\" 100\n");
    Start();
    EXPECT_EQ(Display().GetId(), 0) << "the editor acts on the events of element 0";
    Load("LoadLevel skirmish");
    std::vector<std::pair<int, int>> changes; // (tick, mode)
    int mode = Display().GetMode();
    for (int tick = 1; tick <= 400; ++tick)
    {
        Tick();
        if (Display().GetMode() != mode)
        {
            mode = Display().GetMode();
            changes.emplace_back(tick, mode);
        }
        if (tick == 300)
        {
            EXPECT_NEAR(Level().GetMissionTimer(), 100.5f, 1e-4f) << "no time passes before play";
        }
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{200, 2}, {300, 3}, {310, 4}}));
    EXPECT_LT(Level().GetMissionTimer(), 100.5f);
    EXPECT_TRUE(game->IsMissionPlaying());

    // Two medals of this mission, one of them announced already, are kept with the mission.
    ASSERT_TRUE(Display().AwardMedal(4));
    Tick();
    ASSERT_TRUE(Display().AwardMedal(6));
    EXPECT_EQ(game->TakeLines({"Medal: "}), (std::vector<std::string>{"Medal: 4"}));
    ASSERT_TRUE(game->SaveMission());
    const std::string saved = ReadFile(UserFolder() / "profile0_level.qsc");
    EXPECT_NE(saved.find("sp \"Save_MedalState\" 0.0000000000 0.0000000000 0.0000000000 0.0000000000 "
                         "2.0000000000 0.0000000000 1.0000000000 0.0000000000 0.0000000000 0.0000000000\r\n"),
              std::string::npos)
        << saved;

    Load("LoadSavedMission");
    EXPECT_TRUE(Level().IsRestoring());
    EXPECT_TRUE(Display().HasEarnedMedal(4));
    EXPECT_TRUE(Display().HasEarnedMedal(6));
    changes.clear();
    mode = Display().GetMode();
    for (int tick = 1; tick <= 300; ++tick)
    {
        Tick();
        if (Display().GetMode() != mode)
        {
            mode = Display().GetMode();
            changes.emplace_back(tick, mode);
        }
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{200, 3}, {210, 4}}));
    EXPECT_EQ(game->TakeLines({"Medal: "}), (std::vector<std::string>{"Medal: 6"}));
}

// Each end, as the rules of the level's type give it: exactly one "Victory:" or "Defeat:" line, the
// result shown (mode 8), the level decided; a second end is ignored. Two-player results name the winner
// and tell the results screen who won.
TEST_F(HudTest, EveryEndRuleEndsTheMissionOnceWithItsLine)
{
    struct Case
    {
        const char* what;
        const char* level;
        bool twoPlayer;
        std::function<void()> act;
        const char* line;
        bool won;
        int outcome;
    };
    const Case cases[] = {
        {"gather: held nectar is not gathered nectar",
         "sp \"Type\" \"gather\"\nsp \"GoalNectar\" 50\nsp \"InitialNectar\" 80\nsp \"PlayerBaseSize\" 20\n",
         false,
         [this]
         {
             Player(0).Spend(30);
             Player(0).AddNectar(49);
             Seconds(0.5);
             EXPECT_TRUE(game->TakeLines({"Victory: ", "Defeat: "}).empty());
             Player(0).AddNectar(1);
         },
         "Victory: GUI_MISSIONCOMPLETE", true, cGameInterface::kOutcomeNone},
        {"battle: the enemy hive falls", kBattle, false, [this] { Level().SetEnemyHitPoints(0.0f); },
         "Victory: GUI_ENEMYDESTROYED", true, cGameInterface::kOutcomeNone},
        {"defense: the time is up",
         "sp \"Type\" \"defense\"\nsp \"DefenseTime\" 1\nsp \"PlayerBaseSize\" 20\n", false,
         [this] { Seconds(2.0); }, "Victory: GUI_SURVIVED", true, cGameInterface::kOutcomeNone},
        {"rescue: a rescue in the last tick wins",
         "sp \"Type\" \"rescue\"\nsp \"DefenseTime\" 1\nsp \"PlayerBaseSize\" 20\n", false,
         [this]
         {
             // Reported a tick before the time runs out, judged in the tick it does.
             TicksUntil([&] { return Level().GetMissionTimer() < 0.015f; });
             game->BugRescued();
         },
         "Victory: GUI_RESCUED", true, cGameInterface::kOutcomeNone},
        {"rescue: the time is up", "sp \"Type\" \"rescue\"\nsp \"DefenseTime\" 1\nsp \"PlayerBaseSize\" 20\n",
         false, [this] { Seconds(2.0); }, "Defeat: GUI_TIMEUP", false, cGameInterface::kOutcomeNone},
        {"the own hive falls", kBattle, false, [this] { Player(0).DamageHive(100.0f); },
         "Defeat: GUI_PLDESTROYED", false, cGameInterface::kOutcomeNone},
        {"two players: side 0's hive falls", "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\n", true,
         [this] { Player(0).DamageHive(100.0f); }, "Victory: Ravi GUI_SYWINS", false,
         cGameInterface::kOutcomeSide1},
        {"two players: side 1's hive falls", "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\n", true,
         [this] { Player(1).DamageHive(100.0f); }, "Victory: Maya GUI_SYWINS", true,
         cGameInterface::kOutcomeSide0},
        {"two players: time out, side 1 weaker",
         "sp \"Type\" \"multirandom\"\nsp \"PlayerBaseSize\" 20\nsp \"DefenseTime\" 1\n", true,
         [this]
         {
             Player(1).DamageHive(5.0f);
             Seconds(2.0);
             EXPECT_EQ(Player(1).GetHitPoints(), 5.0f) << "the weaker hive pays 10";
         },
         "Victory: Maya GUI_SYWINS", true, cGameInterface::kOutcomeSide0},
        {"two players: time out, equal hives",
         "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\nsp \"DefenseTime\" 1\n", true,
         [this] { Seconds(2.0); }, "Defeat: GUI_TIMEUP", false, cGameInterface::kOutcomeDraw},
    };
    Start();
    game->SetProfile(1, "profile1");
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string levelName = "case" + std::to_string(number++);
        WriteLevel(levelName, c.level);
        game->SetTwoPlayer(c.twoPlayer);
        Play(levelName);
        game->TakeLines({});
        c.act();
        Tick();
        EXPECT_EQ(game->TakeLines({"Victory: ", "Defeat: "}), std::vector<std::string>{c.line});
        EXPECT_EQ(Display().GetMode(), cGameInterface::kModeResult);
        EXPECT_EQ(Display().IsWon(), c.won);
        EXPECT_EQ(Display().GetOutcome(), c.outcome);
        EXPECT_TRUE(Level().IsMissionDecided());
        EXPECT_FALSE(game->IsMissionPlaying()) << "hives are hurt no more";
        Display().Victory("GUI_SURVIVED");
        Display().Defeat("GUI_TIMEUP");
        Seconds(0.5);
        EXPECT_TRUE(game->TakeLines({"Victory: ", "Defeat: "}).empty()) << "a second end is ignored";
    }
}

// Without an enemy hive ("EnemyBaseSize" 0) a battle cannot be won by the enemy's strength, and its panel
// stays below the screen. A hive above full strength fills its bar and no more.
TEST_F(HudTest, ABattleWithoutAnEnemyHiveNeverEndsOnItsStrength)
{
    WriteLevel("open", "sp \"Type\" \"battle\"\nsp \"PlayerBaseSize\" 20\nsp \"EnemyBaseSize\" 0\n");
    Start();
    Play("open");
    Level().SetEnemyHitPoints(0.0f);
    Seconds(6.0);
    EXPECT_TRUE(game->TakeLines({"Victory: ", "Defeat: "}).empty());
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModePlaying);
    EXPECT_FALSE(Where("EnemyHivePanel").visible);
    EXPECT_TRUE(Where("OwnHivePanel").visible);
    EXPECT_EQ(Where("OwnHivePanel").y, 1088.0f);
    // A hive of 20 hit points is at 200 %: the percentage says so, the bar stops at its slot's end.
    EXPECT_EQ(Shown("OwnHivePercent"), "200%");
    EXPECT_EQ(Where("OwnHiveBar").width, 238.0f);
}

// The objective and the time left: plain, then coloured below 31 s (green in a defense, red in the other
// timed types), blinking below 10 s; a challenge counts up; a gather mission shows gathered/goal.
TEST_F(HudTest, TheObjectiveShowsTheTimeLeftColouredAndBlinkingAtTheEnd)
{
    WriteLevel("hold", "sp \"Type\" \"defense\"\nsp \"DefenseTime\" 40\nsp \"PlayerBaseSize\" 20\n");
    WriteLevel("race", "sp \"Type\" \"rescue\"\nsp \"DefenseTime\" 40\nsp \"PlayerBaseSize\" 20\n");
    WriteLevel("count", "sp \"Type\" \"challenge\"\nsp \"PlayerBaseSize\" 20\n");
    WriteLevel("pick", "sp \"Type\" \"gather\"\nsp \"GoalNectar\" 120\nsp \"PlayerBaseSize\" 20\n");
    Start();
    const struct
    {
        const char* level;
        const char* colour;
    } timed[] = {{"hold", "#Cg"}, {"race", "#Cr"}};
    for (const auto& type : timed)
    {
        SCOPED_TRACE(type.level);
        Play(type.level);
        EXPECT_EQ(Shown("TitleText"), "Objective\n0:40");
        Seconds(9.0);
        EXPECT_EQ(Shown("TitleText"), "Objective\n0:31");
        Seconds(1.0);
        EXPECT_EQ(Shown("TitleText"), std::string("Objective\n") + type.colour + "0:30");
        TicksUntil([&] { return Level().GetMissionTimer() < 9.5f; });
        // Over half a second the time shows coloured in two quarter-seconds and plain in the other two.
        int coloured = 0;
        int plain = 0;
        for (int tick = 0; tick < 50; ++tick)
        {
            const std::string shown = Shown("TitleText");
            coloured += shown == std::string("Objective\n") + type.colour + "0:09" ? 1 : 0;
            plain += shown == "Objective\n0:09" ? 1 : 0;
            Tick();
        }
        EXPECT_NEAR(coloured, 25, 1);
        EXPECT_NEAR(plain, 25, 1);
    }
    Play("count");
    Seconds(2.0);
    EXPECT_EQ(Shown("TitleText"), "Objective\n0:02");
    Play("pick");
    Player(0).AddNectar(35);
    Tick();
    EXPECT_EQ(Shown("TitleText"), "Objective\n35/120");
}

// The shown nectar steps one unit every 0.1 s toward the player's, down as well as up, and stops at 999;
// essence only rises. The bug counter turns red when the side has 20 bugs. In the menus' background the
// counter jumps down instead.
TEST_F(HudTest, CountersStepTowardTheRealValuesAndTheBugCounterTurnsRedAtTwenty)
{
    WriteLevel("skirmish", kBattle);
    WriteLevel("menu", "sp \"Type\" \"menu\"\nsp \"PlayerBaseSize\" 20\nmenumode 1\n");
    Start();
    Play("skirmish");
    EXPECT_EQ(Shown("NectarCounter0"), "20");
    // The ticks at which the shown nectar changes, and what it shows then.
    auto follow = [&](int ticks)
    {
        std::vector<std::pair<int, std::string>> steps;
        std::string shown = Shown("NectarCounter0");
        for (int tick = 0; tick < ticks; ++tick)
        {
            Tick();
            if (Shown("NectarCounter0") != shown)
                steps.emplace_back(tick, shown = Shown("NectarCounter0"));
        }
        return steps;
    };
    auto apart = [](const std::vector<std::pair<int, std::string>>& steps)
    {
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].first - steps[i - 1].first, 10) << steps[i].second;
    };
    Player(0).AddNectar(5);
    Player(0).AddEssence(2);
    std::vector<std::pair<int, std::string>> steps = follow(100);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps.back().second, "25");
    apart(steps);
    EXPECT_EQ(Shown("EssenceCounter0"), "2");
    Player(0).Spend(3.0f);
    steps = follow(100);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.back().second, "22");
    apart(steps);
    Player(0).AddNectar(2000);
    Seconds(120.0);
    EXPECT_EQ(Shown("NectarCounter0"), "999");

    EXPECT_EQ(Shown("BugCounter0"), "0/20")
        << game->GetWorld()->GetBugCount(0) << " " << Player(0).GetNectarCount();
    for (int bug = 0; bug < 20; ++bug)
        game->GetWorld()->SpawnBug("walker", 0, bug % 2, false, true);
    Tick();
    EXPECT_EQ(Shown("BugCounter0"), "20/20");
    const cText* bugs = Display().GetCounters().GetSide(0).bugs;
    EXPECT_EQ(bugs->GetTopColor(), cHudCounters::kFullTop);
    EXPECT_EQ(bugs->GetBottomColor(), cHudCounters::kFullBottom);

    game->GetInterpreter()->Execute("LoadLevel menu", nullptr);
    ASSERT_GE(
        TicksUntil([&] { return game->GetCurrentState() == cGame::StatePlaying && !game->JobsPending(); }),
        0);
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModeHidden);
    Player(0).AddNectar(30);
    Seconds(4.0);
    EXPECT_EQ(Display().GetCounters().GetSide(0).shownNectar, 30)
        << Player(0).GetNectarCount() << " " << Level().name.Text();
    Player(0).Spend(30.0f);
    Ticks(10);
    EXPECT_EQ(Display().GetCounters().GetSide(0).shownNectar, 0) << "jumps in the menus' background";
}

// Medals count in play only and one at a time: two earned together are announced ten seconds apart. None
// in two-player games, none before play or after the result; a won battle with the hive still at 10 hit
// points or more earns medal 2, announced on the result screen.
TEST_F(HudTest, MedalsAreEarnedInPlayAndAnnouncedTenSecondsApart)
{
    WriteLevel("skirmish", kBattle);
    WriteLevel("duel", "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\n");
    Start();
    Load("LoadLevel skirmish");
    EXPECT_FALSE(Display().AwardMedal(3)) << "the introduction";
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModePlaying; }), 0);
    game->TakeLines({});
    EXPECT_TRUE(Display().AwardMedal(3));
    EXPECT_TRUE(Display().AwardMedal(5));
    EXPECT_FALSE(Display().AwardMedal(3)) << "once";
    EXPECT_FALSE(Display().AwardMedal(10));
    int first = -1;
    int second = -1;
    for (int tick = 0; tick < 1200; ++tick)
    {
        Tick();
        for (const std::string& line : game->TakeLines({"Medal: "}))
            (line == "Medal: 3" ? first : second) = tick;
    }
    EXPECT_EQ(second - first, 1000);
    EXPECT_EQ(Display().GetMedals().GetTimer() > 0.0f, true);

    Player(0).DamageHive(9.0f);
    Level().SetEnemyHitPoints(0.0f);
    Seconds(12.0);
    EXPECT_TRUE(Display().HasEarnedMedal(2)) << "11 hit points left";
    EXPECT_EQ(game->TakeLines({"Medal: "}), std::vector<std::string>{"Medal: 2"});
    EXPECT_FALSE(Display().AwardMedal(7)) << "after the result";

    Play("skirmish");
    Player(0).DamageHive(11.0f);
    Level().SetEnemyHitPoints(0.0f);
    Seconds(5.0);
    EXPECT_FALSE(Display().HasEarnedMedal(2)) << "9 hit points left";

    game->SetProfile(1, "profile1");
    game->SetTwoPlayer(true);
    Play("duel");
    EXPECT_FALSE(Display().AwardMedal(3));
}

// A hovered element of the display shows its tooltip beside the mouse, never closer than 32 units to the
// right edge nor lower than 112 above the bottom; elsewhere, and in two-player games, it fades away.
TEST_F(HudTest, TheTooltipTellsOfTheHoveredElementWithinTheScreen)
{
    WriteLevel("skirmish", kBattle);
    WriteLevel("duel", "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\n");
    Start();
    Play("skirmish");
    Seconds(6.0);
    cInterface* root = game->GetInterface();
    const float width = float(root->GetWidth());
    const ElementPlace glow = Where("NectarGlow0");
    root->MouseMoveTo(glow.x + glow.width / 2.0f, glow.y + glow.height / 2.0f);
    Ticks(30);
    EXPECT_EQ(Shown("TooltipTitle"), "TOOLTIP_NECTARPOINTS");
    EXPECT_EQ(Shown("TooltipBody"), "TOOLTIP_NECTARPOINTS_DETAILS");
    const ElementPlace title = Where("TooltipTitle");
    EXPECT_TRUE(title.visible);
    EXPECT_EQ(title.x, glow.x + glow.width / 2.0f + 48.0f);
    EXPECT_EQ(title.y, glow.y + glow.height / 2.0f);
    EXPECT_TRUE(Where("Tooltip").visible);
    EXPECT_EQ(Where("Tooltip").x, title.x - 16.0f);

    // The essence row is not covered by the column of bug buttons: its glow tells of itself.
    const ElementPlace essence = Where("EssenceGlow0");
    root->MouseMoveTo(essence.x + essence.width / 2.0f, essence.y + essence.height / 2.0f);
    Ticks(30);
    EXPECT_EQ(Shown("TooltipTitle"), "TOOLTIP_ESSENCEPOINTS");
    const ElementPlace slot = Where("Bug0_0");
    EXPECT_GE(Where("EssenceCounter0").x, slot.x + slot.width);
    EXPECT_GE(Where("EssenceIcon0").x, slot.x + slot.width);

    // The enemy's hive panel in the bottom right corner.
    root->MouseMoveTo(width - 20.0f, 1190.0f);
    Ticks(30);
    EXPECT_EQ(Shown("TooltipTitle"), "TOOLTIP_EHIVESTATUS");
    const ElementPlace panel = Where("Tooltip");
    EXPECT_LE(panel.x + panel.width, width - 32.0f + 0.5f);
    EXPECT_LE(panel.y + panel.height, 1200.0f - 112.0f + 8.5f);

    // Over nothing of the display's own the tooltip fades out.
    root->MouseMoveTo(width / 2.0f, 600.0f);
    Ticks(40);
    EXPECT_FALSE(Where("TooltipTitle").visible);

    game->SetProfile(1, "profile1");
    game->SetTwoPlayer(true);
    Play("duel");
    Seconds(6.0);
    const ElementPlace ownGlow = Where("NectarGlow0");
    root->MouseMoveTo(ownGlow.x + ownGlow.width / 2.0f, ownGlow.y + ownGlow.height / 2.0f);
    Ticks(30);
    EXPECT_FALSE(Where("TooltipTitle").visible) << "none in two-player games";
}

// The campaign's end decides the mission and starts the credits: meanwhile the rules are left aside (a
// fallen hive loses nothing), and the credits end with their own victory.
TEST_F(HudTest, WhileTheCreditsRunTheRulesWaitForTheirOwnVictory)
{
    WriteLevel("finale", kBattle);
    Start();
    Play("finale");
    game->TakeLines({});
    game->EndCampaign();
    Player(0).DamageHive(100.0f);
    Seconds(1.0);
    EXPECT_TRUE(game->TakeLines({"Victory: ", "Defeat: "}).empty());
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModePlaying);
    ASSERT_GE(TicksUntil([&] { return !Level().GetEndText().IsEmpty(); }, 13000), 0);
    Tick();
    EXPECT_EQ(game->TakeLines({"Victory: ", "Defeat: "}), std::vector<std::string>{"Victory: GUI_THEEND"});
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModeResult);
}

// The level's hint shows in play; once the mission is finished (mode 7) the line stays clear.
TEST_F(HudTest, TheHintLineShowsTheLevelsHintUntilTheMissionIsFinished)
{
    WriteLevel("skirmish", std::string(kBattle) + "addhint \"HINT_LANES\" x\n");
    WriteFile(folder / "Data/Scripts/lang4.qln", std::string("HINT_LANES\0Mind the lanes\0", 26));
    Start();
    Play("skirmish");
    ASSERT_GE(TicksUntil([&] { return Shown("HintText") == "Mind the lanes"; }, 3000), 0);
    Level().SetEnemyHitPoints(0.0f);
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModeFinished; }), 0);
    Seconds(1.0);
    EXPECT_EQ(Shown("HintText"), "");
}

// A bug that reaches a hive before the mission plays (its introduction) hurts nothing; in play it does.
TEST_F(HudTest, HivesAreHurtOnlyWhileTheMissionPlays)
{
    WriteFile(folder / "Data/Scripts/Bugs/runner.qsc",
              "sp \"Speed\" 300\r\nsp \"Acceleration\" 100000\r\nsp \"Radius\" 2\r\n"
              "sp \"InitialHealth\" 40\r\nsp \"HiveDamage\" 2\r\nsp \"AnimBaseSpeed\" 0.5\r\n");
    WriteLevel("skirmish", kBattle);
    Start();
    Load("LoadLevel skirmish");
    cGameWorld& world = *game->GetWorld();
    // The runner takes 3 s, reaching the hive in the last tenth of a second of the introduction.
    auto arrival = [&]
    {
        EXPECT_NE(world.SpawnBug("runner", 1, 0, false, true), nullptr);
        return TicksUntil([&] { return world.GetBugCount(1) == 0; }, 600);
    };
    EXPECT_GE(arrival(), 0);
    EXPECT_LT(Display().GetMode(), cGameInterface::kModePlaying);
    EXPECT_EQ(Player(0).GetHitPoints(), 20.0f);

    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModePlaying; }), 0);
    EXPECT_GE(arrival(), 0);
    EXPECT_EQ(Player(0).GetHitPoints(), 18.0f);
}

// A script waiting for the player's interaction goes on with the first bug the player sends.
TEST_F(HudTest, TheFirstBugThePlayerSendsEndsTheWaitForInteraction)
{
    WriteLevel("tutorial", std::string(kBattle) + "Script \"waituntilinteraction\"\n");
    Start();
    Play("tutorial");
    Tick();
    ASSERT_EQ(Level().GetWaitMode(), cLevel::kWaitInteraction);
    Seconds(1.0);
    EXPECT_EQ(Level().GetWaitMode(), cLevel::kWaitInteraction) << "it waits";
    ceBugInfo* walker = Player(0).AddBugInfo("walker");
    ASSERT_NE(walker, nullptr);
    Player(0).SetSelectedBugClass(walker);
    cGameWorld& world = *game->GetWorld();
    ASSERT_NE(world.SendSelectedBug(world.FindStart(0, 0)), nullptr);
    Tick();
    EXPECT_EQ(Level().GetWaitMode(), cLevel::kRunning);
}

// A one-player mission's first win pays the level's "EssenceReward" into player 0's essence at once, with
// a line, and the HUD counts it up; a loss, a two-player game, the menus' background and a mission the
// profile of slot 0 has completed pay nothing (a replay brings only its kills).
TEST_F(HudTest, AMissionsFirstWinPaysItsEssenceRewardAndNothingElseDoes)
{
    const std::string reward = "sp \"EssenceReward\" 30\n";
    struct Case
    {
        const char* what;
        std::string level;
        bool twoPlayer;
        bool completed;
        std::function<void()> act;
        int paid;
    };
    const Case cases[] = {
        {"a first win", kBattle + reward, false, false, [this] { Level().SetEnemyHitPoints(0.0f); }, 30},
        {"a loss", kBattle + reward, false, false, [this] { Player(0).DamageHive(100.0f); }, 0},
        {"a replay of a completed mission", kBattle + reward, false, true,
         [this] { Level().SetEnemyHitPoints(0.0f); }, 0},
        {"two players", "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\n" + reward, true, false,
         [this] { Player(1).DamageHive(100.0f); }, 0},
        {"the menus' background", "sp \"Type\" \"menu\"\nsp \"PlayerBaseSize\" 20\nmenumode 1\n" + reward,
         false, false, [this] { Display().Victory("GUI_SURVIVED"); }, 0},
    };
    Start();
    game->SetProfile(1, "profile1");
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string levelName = "reward" + std::to_string(number++);
        WriteLevel(levelName, c.level);
        if (c.completed)
            game->GetProfile(0)->CompleteLevel(levelName.c_str());
        game->SetTwoPlayer(c.twoPlayer);
        if (c.level.find("menumode") != std::string::npos)
        {
            game->GetInterpreter()->Execute(("LoadLevel " + levelName).c_str(), nullptr);
            ASSERT_GE(TicksUntil(
                          [&]
                          { return game->GetCurrentState() == cGame::StatePlaying && !game->JobsPending(); }),
                      0);
        }
        else
        {
            Play(levelName);
        }
        game->TakeLines({});
        Player(0).AddEssence(2); // two kills
        c.act();
        Tick();
        std::vector<std::string> lines = game->TakeLines({"Essence reward: ", "Victory: ", "Defeat: "});
        ASSERT_FALSE(lines.empty());
        lines.erase(lines.begin()); // the result's line, before the reward's
        if (c.paid > 0)
            EXPECT_EQ(lines, std::vector<std::string>{"Essence reward: 30 for " + levelName});
        else
            EXPECT_EQ(lines, std::vector<std::string>());
        EXPECT_EQ(Player(0).GetEssenceCount(), 2 + c.paid);
        if (c.twoPlayer || c.level.find("menumode") != std::string::npos)
            continue;
        // The HUD counts the essence up one drop at a time, as it does the kills'.
        Seconds(4.0);
        EXPECT_EQ(Shown("EssenceCounter0"), std::to_string(2 + c.paid));
    }
}

// The reward belongs to the level: a saved mission keeps it, and the continued mission pays it when it
// is won.
TEST_F(HudTest, AContinuedMissionPaysItsRewardWhenItIsWon)
{
    WriteLevel("skirmish", std::string(kBattle) + "sp \"EssenceReward\" 45\n");
    WriteLevel("other", kBattle);
    Start();
    Play("skirmish");
    Player(0).AddEssence(3);
    ASSERT_TRUE(game->SaveMission());
    EXPECT_NE(ReadFile(UserFolder() / "profile0_level.qsc").find("sp \"EssenceReward\" 45.0000000000\r\n"),
              std::string::npos);
    Play("other"); // a level loaded in between leaves nothing behind
    Load("LoadSavedMission");
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModePlaying; }), 0);
    Tick();
    game->TakeLines({});
    Level().SetEnemyHitPoints(0.0f);
    Tick();
    EXPECT_EQ(game->TakeLines({"Essence reward: "}),
              std::vector<std::string>{"Essence reward: 45 for skirmish"});
    EXPECT_EQ(Player(0).GetEssenceCount(), 48);
}

// Double speed quickens a one-player mission (its world and its level's clock), shows "×2" while it holds
// and ends when the player turns it off; a challenge, whose time is its score, keeps real time.
TEST_F(HudTest, DoubleSpeedQuickensOnePlayerMissionsButNeverAChallenge)
{
    WriteLevel("skirmish", kBattle);
    WriteLevel("trial", "sp \"Type\" \"challenge\"\nsp \"PlayerBaseSize\" 20\nsp \"EnemyBaseSize\" 5\n");
    Start();
    game->SetGameSpeed(2);
    Play("skirmish");
    cGameWorld& world = *game->GetWorld();
    const auto worldSecondsIn = [&](double seconds)
    {
        const float before = world.GetRunningTime();
        Seconds(seconds);
        return world.GetRunningTime() - before;
    };
    EXPECT_EQ(game->GetSpeedFactor(), 2);
    EXPECT_NEAR(worldSecondsIn(1.0), 2.0f, 0.05f);
    ASSERT_NE(Display().GetSpeedText(), nullptr);
    EXPECT_FALSE(Display().GetSpeedText()->IsSuspended());
    // The text of its id ("×2" in the game's language; the bare id in this data-less fixture).
    EXPECT_EQ(Display().GetSpeedText()->GetText(), Display().Text("GUI_SPEEDMARK"));
    game->SetGameSpeed(1);
    EXPECT_NEAR(worldSecondsIn(1.0), 1.0f, 0.05f);
    EXPECT_TRUE(Display().GetSpeedText()->IsSuspended());

    game->SetGameSpeed(2);
    Play("trial");
    EXPECT_FALSE(game->IsSpeedAllowed());
    EXPECT_EQ(game->GetSpeedFactor(), 1);
    EXPECT_NEAR(worldSecondsIn(1.0), 1.0f, 0.05f);
    EXPECT_TRUE(Display().GetSpeedText()->IsSuspended());
}

// The colour-blind palette: a side's green turns blue and its red orange, as bright and as opaque; other
// colours, and every colour of the usual palette, stay.
TEST(SideColourTest, GreenAndRedBecomeBlueAndOrangeOnlyInTheColourBlindPalette)
{
    const struct
    {
        uint32_t colour;
        uint32_t colourBlind;
    } cases[] = {
        {0xFF00FF00, 0xFF3C8CFF}, {0xCF00FF00, 0xCF3C8CFF}, {0xC020FF20, 0xC03C8CFF},
        {0xFFFF0000, 0xFFFF8C00}, {0xC0FF0000, 0xC0FF8C00}, {0x80800000, 0x80804600},
        {0xCFFFFFFF, 0xCFFFFFFF}, {0xCFFF8000, 0xCFFF8C00}, {0xFF0000FF, 0xFF0000FF},
        {0x00000000, 0x00000000},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(HudElements::SideColour(entry.colour, false), entry.colour) << std::hex << entry.colour;
        EXPECT_EQ(HudElements::SideColour(entry.colour, true), entry.colourBlind) << std::hex << entry.colour;
    }
}
