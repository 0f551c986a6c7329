// Tests of the levels: properties, the script queue and its waits, flows, hints, the light, the save text.
#include "game/mission/cLevel.h"
#include "game/bugs/ceBug.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceStart.h"
#include "game/mission/cePlayer.h"
#include "graphics/cLayer.h"
#include "script/cTextData.h"
#include "tests/game/WorldFixture.h"

#include <algorithm>
#include <map>

namespace
{
// Lanes 0..2 of both sides, a sun named "Light".
std::string LaneWorld()
{
    std::string text;
    for (int side = 0; side < 2; ++side)
    {
        for (int lane = 0; lane < 3; ++lane)
            text += "SpawnEntity \"s" + std::to_string(side) + std::to_string(lane) + "\" \"START\"\r\n";
    }
    text += "SpawnEntity \"Light\" \"LIGHT\"\r\n";
    for (int side = 0; side < 2; ++side)
    {
        for (int lane = 0; lane < 3; ++lane)
            text += "> \"s" + std::to_string(side) + std::to_string(lane) + "\"\r\n\tsp \"SideID\" " +
                    std::to_string(side) + "\r\n\tsp \"Index\" " + std::to_string(lane) +
                    "\r\n\tsp \"Position\" " + std::to_string(side * 300) + " " + std::to_string(lane * 40) +
                    " 0\r\n\t<\r\n";
    }
    return text;
}

class LevelTest : public WorldTest
{
protected:
    LevelTest()
    {
        level = QNEW cLevel;
        level->SetHost(&host);
        level->SetWorld(world);
        Load(LaneWorld());
        interpreter->texts.Insert(QNEW cTextData("HINT_A", "Send ants to the flowers."));
        interpreter->texts.Insert(QNEW cTextData("HINT_B", "Wasps fly over water."));
    }
    ~LevelTest() override { delete level; }

    // The level file's lines run with the level as the current module.
    void Run(const std::string& levelFile)
    {
        interpreter->SetCurrent(level);
        interpreter->RunText(levelFile.data(), int(levelFile.size()));
        interpreter->SetCurrent(&game);
    }
    // One tick of play: the level, then the world.
    void Tick()
    {
        ++ticks;
        level->Update(0.01f);
        world->Update(0.01f, 0.01f);
        RecordNewBugs();
    }
    void RecordNewBugs()
    {
        // A despawned bug's memory may come back as a new bug: only the bugs present now are known.
        cGroup* bugs = interpreter->GetGroup("Bugs");
        std::map<const ceBug*, int> present;
        for (int i = 0; i < bugs->members.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(bugs->members.At(i));
            if (!bug)
                continue;
            present[bug] = ticks;
            if (seen.count(bug))
                continue;
            const cString& caption = bug->GetLook().labelText;
            sent.push_back({ticks, bug->GetSide(), bug->GetBugClassName().Text(),
                            int(bug->GetPosition().y / 40.0f + 0.5f), caption.Text() ? caption.Text() : ""});
        }
        seen = present;
    }

    struct Sent
    {
        int tick;
        int side;
        std::string className;
        int lane;
        std::string caption; // as the bug was sent
    };
    cLevel* level = nullptr;
    int ticks = 0;
    std::map<const ceBug*, int> seen;
    std::vector<Sent> sent;
};
} // namespace

TEST_F(LevelTest, TimerAndEnemyHivePropertiesReadTheirRunningValues)
{
    Run("sp \"DefenseTime\" 120\r\nsp \"EnemyBaseSize\" 0\r\n");
    EXPECT_EQ(level->GetMissionTimer(), 120.5f);
    EXPECT_EQ(level->GetProperty("DefenseTime"), 120.5f);
    EXPECT_EQ(level->EnemyHiveDisplay(), -1.0f);
    EXPECT_FALSE(level->HasEnemyHive());
    Run("sp \"EnemyBaseSize\" 50\r\n");
    EXPECT_EQ(level->EnemyHiveDisplay(), 5.0f);
    Run("sp \"Save_CurrentEnemyHP\" 20\r\n");
    EXPECT_EQ(level->EnemyHiveDisplay(), 2.0f);
    EXPECT_EQ(level->GetProperty("AirDefenseLevel"), 1.0f);
    EXPECT_EQ(level->GetProperty("TravelDistance"), 15.0f);
    EXPECT_TRUE(printed.empty()) << printed.front();
}

// One line a tick; a wait holds the queue for its time and the next line runs on the tick after.
TEST_F(LevelTest, ScriptLinesRunAtTheExactTicksAfterTheirWaits)
{
    Run("Script \"wait 2\"\r\nScript \"sendenemy ant 1\"\r\nScript \"wait 0.5\"\r\n"
        "Script \"sendplayer bee 2\"\r\n");
    for (int tick = 0; tick < 400; ++tick)
        Tick();
    ASSERT_EQ(sent.size(), 2u);
    // Tick 1 starts the queue, tick 2 runs the wait; it holds for 200 ticks.
    EXPECT_EQ(sent[0].tick, 203);
    EXPECT_EQ(sent[0].side, 1);
    EXPECT_EQ(sent[0].className, "ant");
    EXPECT_EQ(sent[0].lane, 1);
    EXPECT_EQ(sent[1].tick, 203 + 1 + 50 + 1);
    EXPECT_EQ(sent[1].side, 0);
    EXPECT_EQ(sent[1].lane, 2);
}

// A bug class loading on the job thread uses the interpreter: the queue waits for the job thread.
TEST_F(LevelTest, TheQueueHoldsWhileAJobIsPending)
{
    Run("Script \"sendenemy ant 0\"\r\n");
    host.jobsPending = true;
    for (int tick = 0; tick < 50; ++tick)
        Tick();
    EXPECT_TRUE(sent.empty());
    host.jobsPending = false;
    Tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].tick, 51);
}

TEST_F(LevelTest, WaitsForNectarAndForInteractionHoldTheQueueUntilTheirConditions)
{
    Run("Script \"waituntilnectar 30\"\r\nScript \"sendenemy ant 0\"\r\nScript \"waituntilinteraction\"\r\n"
        "Script \"sendenemy ant 2\"\r\n");
    for (int tick = 0; tick < 100; ++tick)
        Tick();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(level->GetWaitMode(), cLevel::kWaitNectar);
    world->GetPlayer(0)->AddNectar(30);
    const int paid = ticks;
    for (int tick = 0; tick < 100; ++tick)
        Tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].tick, paid + 2);
    EXPECT_EQ(level->GetWaitMode(), cLevel::kWaitInteraction);
    level->EndInteractionWait();
    const int interacted = ticks;
    for (int tick = 0; tick < 10; ++tick)
        Tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].tick, interacted + 1);
    EXPECT_EQ(sent[1].lane, 2);
}

// A flow of interval 1 s, active 3 s, pause 2 s: its first enemy on the first step, then a pause, then
// one a second while active; only on its lanes.
TEST_F(LevelTest, AFlowSendsOnItsLanesAtItsIntervalsAndPauses)
{
    Run("BugSetup 0 ant 1\r\nSetLanes 0 0\r\nSetLanes 0 2\r\nsetflow 0 1 3 2\r\n");
    for (int tick = 0; tick < 1000; ++tick)
        Tick();
    std::vector<int> at;
    for (const Sent& bug : sent)
    {
        at.push_back(bug.tick);
        EXPECT_EQ(bug.side, 1);
        EXPECT_EQ(bug.className, "ant");
        EXPECT_TRUE(bug.lane == 0 || bug.lane == 2) << bug.lane;
    }
    EXPECT_EQ(at, (std::vector<int>{1, 202, 302, 402, 702, 802, 902}));
}

TEST_F(LevelTest, FlowsStopWhileSideOneHasTwentyBugsAndResumeAfter)
{
    // The bugs stay where they are sent (they would reach the near hive and go).
    host.levelRunning = false;
    Run("BugSetup 0 ant 3\r\nBugSetup 0 wasp 1\r\nSetLanes 0 1\r\nsetflow 0 0.1 1000 1\r\n");
    for (int tick = 0; tick < 500; ++tick)
        Tick();
    EXPECT_EQ(world->GetBugCount(1), 20);
    EXPECT_EQ(int(sent.size()), 20);
    // Two leave; two more come, the next at the following interval.
    cGroup* bugs = interpreter->GetGroup("Bugs");
    world->Despawn(dynamic_cast<cBody*>(bugs->members.At(0)));
    world->Despawn(dynamic_cast<cBody*>(bugs->members.At(0)));
    for (int tick = 0; tick < 100; ++tick)
        Tick();
    EXPECT_EQ(world->GetBugCount(1), 20);
    EXPECT_EQ(int(sent.size()), 22);
    EXPECT_LE(sent[21].tick - sent[20].tick, 11);
}

// setflow on a flow not made yet does nothing; flows without lanes or classes send nothing; a flow
// number beyond 255 (or below 0) is refused rather than making that many flows.
TEST_F(LevelTest, FlowCommandsOnMissingFlowsAndEmptyFlowsSendNothing)
{
    Run("setflow 3 1 10 1\r\nSetLanes 1 0\r\nsetflow 1 0.5 10 1\r\nBugSetup 2 ant 1\r\nsetflow 2 0.5 10 1\r\n"
        "BugSetup 2000000000 ant 1\r\nSetLanes -1 0\r\n");
    EXPECT_EQ(printed.size(), 2u);
    ASSERT_EQ(level->GetFlows().size(), 3u);
    EXPECT_EQ(level->GetFlows()[1].interval, 0.5f);
    for (int tick = 0; tick < 300; ++tick)
        Tick();
    EXPECT_TRUE(sent.empty());
}

// The player's wasps call the air defence (level 1: wild bees) on the flow's lanes instead of the flow's
// own classes.
TEST_F(LevelTest, PlayersFliersDrawTheAirDefence)
{
    Run("sp \"AirDefenseLevel\" 1\r\nBugSetup 0 ant 1\r\nSetLanes 0 0\r\nsetflow 0 0.5 100 1\r\n");
    for (int i = 0; i < 6; ++i)
        world->SpawnBug("wasp", 0, i % 3, false, true);
    RecordNewBugs();
    for (int tick = 0; tick < 2000; ++tick)
        Tick();
    int wildBees = 0;
    for (const Sent& bug : sent)
    {
        if (bug.side == 1)
            wildBees += bug.className == "wildbee";
    }
    EXPECT_GT(wildBees, 0);
}

TEST_F(LevelTest, HintsAreAddedOnceShownWithinFiveSecondsAndRemoved)
{
    Run("addhint HINT_A x\r\naddhint HINT_A x\r\naddhint null x\r\n");
    EXPECT_EQ(level->GetHints().size(), 1u);
    Tick();
    EXPECT_EQ(level->GetHintText(), cString("Send ants to the flowers."));
    // A new hint while the timer stands at 20 s comes within 5 s.
    Run("removehint HINT_A\r\naddhint HINT_B x\r\n");
    EXPECT_EQ(level->GetHints().size(), 1u);
    for (int tick = 0; tick < 2; ++tick)
        Tick();
    EXPECT_EQ(level->GetHintText(), cString("Wasps fly over water."));
}

// Two hints every three seconds: a hint stays its period; a draw of the hint already shown tries again
// a second later.
TEST_F(LevelTest, HintsRotateAtTheirPeriod)
{
    Run("addhint HINT_A x\r\naddhint HINT_B x\r\nsethintfreq 3\r\n");
    std::vector<int> changes;
    cString shown;
    for (int tick = 1; tick <= 2000; ++tick)
    {
        Tick();
        if (level->GetHintText() == shown)
            continue;
        shown = level->GetHintText();
        changes.push_back(tick);
    }
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], 1);
    for (size_t i = 1; i < changes.size(); ++i)
    {
        EXPECT_GE(changes[i] - changes[i - 1], 300);
        EXPECT_EQ((changes[i] - 1) % 100, 0) << changes[i];
    }
}

// In two-player games every load draws anew which end each player plays from.
TEST_F(LevelTest, TwoPlayerLoadsDrawTheSidesAnew)
{
    host.twoPlayer = true;
    int reversed = 0;
    for (uint32_t load = 0; load < 20; ++load)
    {
        host.ticks = load * 7919u;
        level->Load("absent", false);
        reversed += level->IsReversed() ? 1 : 0;
    }
    EXPECT_GT(reversed, 0);
    EXPECT_LT(reversed, 20);
}

// "setlight" with duration 0 is immediate; with 5 s it blends, half way at 2.5 s, and reaches the sun.
TEST_F(LevelTest, SetLightBlendsOverItsDuration)
{
    Run("setlight 0 ff000000 00000000 ff000000 0 0 0 0 0\r\n");
    EXPECT_EQ(level->CurrentLight().lightColour, 0xFF000000u);
    Run("setlight 5 ff102030 80808080 ffc8c8c8 2 90 0 0 100\r\n");
    for (int tick = 0; tick < 250; ++tick)
        Tick();
    const cLevel::Light half = level->CurrentLight();
    EXPECT_EQ(half.lightColour, 0xFF646464u);
    EXPECT_NEAR(half.intensity, 1.0f, 1e-3f);
    EXPECT_NEAR(half.fogStart, 50.0f, 1e-2f);
    for (int tick = 0; tick < 250; ++tick)
        Tick();
    EXPECT_EQ(level->CurrentLight().lightColour, 0xFFC8C8C8u);
    const ceLight* sun = Entity<ceLight>("Light");
    EXPECT_EQ(sun->GetColour(), 0xFFC8C8C8u);
    EXPECT_EQ(sun->GetIntensity(), 2.0f);
    EXPECT_EQ(world->GetFogColour(), 0xFF102030u);
    EXPECT_EQ(world->GetFogStart(), 100.0f);
}

// The save text holds the light, the blend, the wait with what is left of it, the queue, prerequisites,
// hints and flows, then the properties with player 0's state; run as a level file it restores them.
TEST_F(LevelTest, ASaveMidWaitRestoresTheWaitQueueFlowsHintsAndPlayerState)
{
    Run("sp \"World\" \"meadow\"\r\nsp \"EnemyBaseSize\" 80\r\nUnlockLevel level_01\r\naddhint HINT_A x\r\n"
        "sethintfreq 12\r\nBugSetup 0 ant 2\r\nSetLanes 0 1\r\nsetflow 0 4 10 5\r\n"
        "Script \"wait 3\"\r\nScript \"sendenemy ant 0\"\r\n");
    cePlayer* player = world->GetPlayer(0);
    player->AddNectar(42);
    player->GetCounters().battlesWon = 7;
    level->SetEnemyHitPoints(33.0f);
    for (int tick = 0; tick < 102; ++tick)
        Tick();
    ASSERT_EQ(level->GetWaitMode(), cLevel::kWaitTime);
    cString text;
    level->Save(text, cString(), false);
    const std::string saved = text.Text();
    EXPECT_NE(saved.find("Script \"wait 2.00\"\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Script \"sendenemy ant 0\"\r\n"), std::string::npos);
    EXPECT_NE(saved.find("UnlockLevel \"level_01\"\r\n"), std::string::npos);
    EXPECT_NE(saved.find("setflow 0 4.00 10.00 5.00\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("setlight 0 "), 0u);

    cLevel restored;
    restored.SetHost(&host);
    interpreter->SetCurrent(&restored);
    interpreter->RunText(saved.data(), int(saved.size()));
    interpreter->SetCurrent(&game);
    EXPECT_EQ(restored.GetScriptQueue().size(), 2u);
    EXPECT_EQ(restored.GetScriptQueue()[0], cString("wait 2.00"));
    EXPECT_EQ(restored.GetPrerequisites().size(), 1u);
    EXPECT_EQ(restored.GetHints().size(), 1u);
    ASSERT_EQ(restored.GetFlows().size(), 1u);
    EXPECT_EQ(restored.GetFlows()[0].interval, 4.0f);
    EXPECT_EQ(restored.GetFlows()[0].lanes, std::vector<int>{1});
    EXPECT_EQ(restored.GetEnemyHitPoints(), 33.0f);
    EXPECT_EQ(restored.GetProperty("Save_PlayerNectar"), 42.0f);
    EXPECT_EQ(restored.GetProperty("Save_TotalBattlesWon"), 7.0f);
    EXPECT_EQ(restored.GetStringProperty("World"), cString("meadow"));
    // Texts saved empty come back empty.
    EXPECT_NE(saved.find("sp \"NameText\" \"\""), std::string::npos);
    EXPECT_EQ(restored.GetStringProperty("NameText"), cString());
    EXPECT_EQ(restored.GetStringProperty("Music"), cString());
    EXPECT_TRUE(restored.HasEnemyHive());
}

// The credits send their bugs on lane 0 of side 0 at their times, each with a caption of its role (for
// the first six) above the names it lists; they change the objective and the flight height, and end with
// the end text, deciding the mission; the script and flows wait meanwhile.
TEST_F(LevelTest, TheCreditsSendTheirBugsAndEndTheCampaign)
{
    interpreter->texts.Insert(QNEW cTextData("GUI_PROGDES", "Programming"));
    interpreter->texts.Insert(QNEW cTextData("GUI_CREDITS_NAMES_01", "Ada Quill"));
    interpreter->texts.Insert(QNEW cTextData("GUI_CREDITS_NAMES_09", "Bo Reed\nCy Lark"));
    Run("BugSetup 0 ant 1\r\nSetLanes 0 1\r\nsetflow 0 1 100 1\r\n");
    level->StartCredits();
    for (int tick = 0; tick < 12000; ++tick)
        Tick();
    std::vector<std::string> expected = {"spider",           "ant",      "bomberbee",    "bee",
                                         "giantwaterbeetle", "stinkbug", "littlebeetle", "toxicbug",
                                         "waterbeetle"};
    ASSERT_EQ(sent.size(), expected.size());
    const int at[] = {1499, 2499, 3499, 4499, 5499, 6499, 7999, 8999, 9999};
    for (size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_EQ(sent[i].className, expected[i]);
        EXPECT_EQ(sent[i].side, 0);
        EXPECT_EQ(sent[i].lane, 0);
        EXPECT_NEAR(sent[i].tick, at[i], 1) << expected[i];
    }
    EXPECT_EQ(sent.front().caption, "Programming\nAda Quill");
    EXPECT_EQ(sent.back().caption, "Bo Reed\nCy Lark");
    EXPECT_EQ(level->GetStringProperty("Objective"), cString("GUI_CREDITS_02"));
    EXPECT_EQ(world->GetFlyHeight(), 50.0f);
    EXPECT_EQ(level->CurrentLight().fogColour, 0xFF5090A0u);
    EXPECT_TRUE(level->IsMissionDecided());
    EXPECT_EQ(level->GetEndText(), cString("GUI_THEEND"));
}

TEST_F(LevelTest, PlayersStartWithTheLevelsHiveSizeAndNectarWhichCountsAsGathered)
{
    Run("sp \"PlayerBaseSize\" 40\r\nsp \"InitialNectar\" 160\r\n");
    level->PrepareMission();
    const cePlayer* player = world->GetPlayer(0);
    EXPECT_EQ(player->GetHitPoints(), 40.0f);
    EXPECT_EQ(player->GetNectarCount(), 160);
    EXPECT_EQ(player->GetCounters().totalGatheredNectar, 0);
    EXPECT_EQ(host.medals, std::vector<int>{cePlayer::kGatheredMedal});
}

// The menu's background battle sends one class of the profile in slot 0 for each side every 20 s; a flier
// drawn while five fliers are out stays home. Without a profile both sides send ants.
TEST_F(LevelTest, TheMenuBattleSendsTheProfilesClasses)
{
    Run("sp \"Type\" \"menu\"\r\n");
    Tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].className + " " + sent[1].className, "ant ant");

    host.profileClasses[0] = {"littlebeetle", "wildbee"};
    const auto period = [&]
    {
        const size_t before = sent.size();
        for (int tick = 0; tick < 2000; ++tick)
            Tick();
        return std::vector<Sent>(sent.begin() + long(before), sent.end());
    };
    std::vector<std::string> classes;
    for (int round = 0; round < 4; ++round)
    {
        const std::vector<Sent> roundSent = period();
        ASSERT_EQ(roundSent.size(), 2u) << round;
        EXPECT_NE(roundSent[0].side, roundSent[1].side);
        for (const Sent& bug : roundSent)
            classes.push_back(bug.className);
    }
    EXPECT_NE(std::find(classes.begin(), classes.end(), "littlebeetle"), classes.end());
    EXPECT_NE(std::find(classes.begin(), classes.end(), "wildbee"), classes.end());

    // Earlier fliers may have reached a hive by now: count the ones still out.
    const auto fliersOut = [&]
    {
        int fliers = 0;
        cGroup* bugs = interpreter->GetGroup("Bugs");
        for (int i = 0; i < bugs->members.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(bugs->members.At(i));
            fliers += bug && bug->GetBugClassName() == "wildbee" ? 1 : 0;
        }
        return fliers;
    };
    // Five fliers are out at the moment of each send (earlier ones may have reached a hive by then).
    int nextSend = sent.back().tick + 2000;
    size_t beetlesSent = 0;
    for (int round = 0; round < 4; ++round, nextSend += 2000)
    {
        while (ticks < nextSend - 1)
            Tick();
        while (fliersOut() < 5)
            world->SpawnBug("wildbee", 1, 0, false, true);
        RecordNewBugs();
        const size_t before = sent.size();
        Tick();
        for (size_t index = before; index < sent.size(); ++index)
            EXPECT_EQ(sent[index].className, "littlebeetle") << round;
        beetlesSent += sent.size() - before;
    }
    EXPECT_GT(beetlesSent, 0u);
}

// Every load starts from the defaults: what the level before set (a two-player game's "IsReversed", its
// nectar, texts, saved state) never carries over into a level that does not set it.
TEST_F(LevelTest, ALoadStartsEveryPropertyFromItsDefault)
{
    Run("sp \"IsReversed\" 1\r\nsp \"InitialNectar\" 80\r\nsp \"NectarOnPaths\" 6\r\nsp \"Type\" "
        "\"rescue\"\r\n"
        "sp \"WinText\" \"WIN_A\"\r\nsp \"AirDefenseLevel\" 5\r\nsp \"TravelDistance\" 3\r\n"
        "sp \"EnemyBaseSize\" 40\r\nsp \"DefenseTime\" 90\r\nsp \"Save_Bug3\" \"wasp\"\r\n"
        "sp \"Save_MedalState\" 1 2 1 2 1 2 1 2 1 2\r\n");
    level->Load("absent", false);
    const std::pair<const char*, float> numbers[] = {
        {"IsReversed", 0.0f},      {"InitialNectar", 0.0f},   {"NectarOnPaths", 0.0f},
        {"AirDefenseLevel", 1.0f}, {"TravelDistance", 15.0f}, {"EnemyBaseSize", 0.0f},
        {"DefenseTime", 0.0f},     {"Save_BugTime3", 0.0f},
    };
    for (const auto& [propertyName, value] : numbers)
        EXPECT_EQ(level->GetProperty(propertyName), value) << propertyName;
    EXPECT_EQ(level->GetType(), cString());
    EXPECT_EQ(level->GetStringProperty("WinText"), cString());
    EXPECT_EQ(level->GetStringProperty("Save_Bug3"), cString("null"));
    EXPECT_EQ(level->GetStringProperty("OriginalName"), cString("absent"));
    EXPECT_EQ(level->GetEnemyHitPoints(), 0.0f);
    EXPECT_FALSE(level->HasTimeLimit());
    const cProperty* medals = level->FindProperty("Save_MedalState");
    ASSERT_NE(medals, nullptr);
    for (int medal = 0; medal < 10; ++medal)
        EXPECT_EQ(medals->Get(medal), 0.0f) << medal;
}

// A fallen hive sets its starts burning, and they burn on while it is down: the level's script sends
// nothing from them any more, while the other side's starts still send.
TEST_F(LevelTest, AFallenHivesStartsBurnAndSendNothing)
{
    Run("sp \"PlayerBaseSize\" 10\r\nsp \"EnemyBaseSize\" 10\r\n");
    level->PrepareMission();
    const auto start = [&](int side) { return Entity<ceStart>(side == 0 ? "s00" : "s10"); };
    const auto sends = [&](const char* line)
    {
        const size_t before = sent.size();
        Run(line);
        Tick();
        return sent.size() > before;
    };
    host.enemyHiveDown = true;
    Tick();
    EXPECT_TRUE(start(1)->IsBurning());
    EXPECT_FALSE(start(0)->IsBurning());
    for (int tick = 0; tick < 1200; ++tick)
        Tick();
    EXPECT_TRUE(start(1)->IsBurning()) << "still burning after the smoke's ten seconds";
    EXPECT_FALSE(sends("sendenemy walker 0\r\n"));
    EXPECT_TRUE(sends("sendplayer walker 0\r\n"));

    world->GetPlayer(0)->DamageHive(10.0f);
    Tick();
    EXPECT_TRUE(start(0)->IsBurning());
    EXPECT_FALSE(sends("sendplayer walker 1\r\n"));
}

// The light the level blends reaches the world's layer as the ambient light of its models.
TEST_F(LevelTest, TheLevelsAmbientColourLightsTheWorldsLayer)
{
    Run("setlight 0 ff000000 40404040 ffffffff 1 60 0 30 0\r\n");
    Tick();
    EXPECT_EQ(world->GetLayer()->GetAmbientScale(), 0x40404040u);
    Run("setlight 2 ff000000 80808080 ffffffff 1 60 0 30 0\r\n");
    for (int tick = 0; tick < 100; ++tick)
        Tick();
    EXPECT_EQ(world->GetLayer()->GetAmbientScale(), 0x60606060u);
}
