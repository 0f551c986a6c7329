// Tests of the bug buttons: their order by priority, their states, the choice screen, the keyboard player
// of a two-player game, the random sets and a restored mission's slots.
#include "HudFixture.h"

#include "game/bugs/ceBugInfo.h"
#include "game/ui/ciBugButton.h"
#include "ui/cButton.h"
#include "ui/ciImagePanel.h"

#include <memory>

namespace
{
// Classes to sell: name, price, priority. The first five are what two fresh two-player profiles own.
struct ClassSpec
{
    const char* name;
    int price;
    int priority;
};
const ClassSpec kClasses[] = {
    {"ant", 10, 1},         {"bee", 20, 2},      {"littlebeetle", 30, 3}, {"stinkbug", 40, 4},
    {"rhinobeetle", 50, 5}, {"wasp", 60, 6},     {"spider", 70, 7},       {"toxicbug", 80, 8},
    {"stagbeetle", 90, 9},  {"militant", 15, 2},
};

class BugSlotsTest : public HudTest
{
protected:
    BugSlotsTest()
    {
        for (const ClassSpec& spec : kClasses)
        {
            WriteFile(folder / "Data/Scripts/BugInfos" / (std::string(spec.name) + ".qsc"),
                      "sp \"NameText\" \"" + std::string(spec.name) + "\"\r\nsp \"Price\" " +
                          std::to_string(spec.price) + "\r\nsp \"Priority\" " +
                          std::to_string(spec.priority) + "\r\nsp \"ReloadTime\" 10\r\n");
            WriteFile(folder / "Data/Scripts/Bugs" / (std::string(spec.name) + ".qsc"),
                      ReadFile(folder / "Data/Scripts/Bugs/walker.qsc"));
        }
        WriteLevel("skirmish", "sp \"Type\" \"battle\"\nsp \"PlayerBaseSize\" 20\nsp \"EnemyBaseSize\" 5\n"
                               "sp \"InitialNectar\" 100\nsp \"DefenseTime\" 100\n");
        WriteLevel("duel",
                   "sp \"Type\" \"multibattle\"\nsp \"PlayerBaseSize\" 20\nsp \"InitialNectar\" 100\n");
        WriteLevel("dice",
                   "sp \"Type\" \"multirandom\"\nsp \"PlayerBaseSize\" 20\nsp \"InitialNectar\" 100\n");
    }
    // A profile owning the first count classes.
    void Owning(const std::string& fileName, const std::string& playerName, int count) const
    {
        std::string text = "sp \"PlayerName\" \"" + playerName + "\"\r\n";
        for (int index = 0; index < count; ++index)
            text += "UnlockBug \"" + std::string(kClasses[index].name) + "\"\r\n";
        WriteFile(UserFolder() / (fileName + ".qsc"), text);
    }
    cBugSlots& Slots() const { return Display().GetSlots(); }
    std::string ClassIn(const ciBugButton* button) const
    {
        return button->GetBugClass() ? button->GetBugClass()->GetBugClassName().Text() : "-";
    }
    std::vector<std::string> SlotClasses(int side) const
    {
        std::vector<std::string> names;
        for (int k = 0; k < cBugSlots::kSlots; ++k)
            names.push_back(ClassIn(Slots().GetSlot(side, k)));
        return names;
    }
};
} // namespace

// Slots keep classes by priority, lowest first; of equal priorities the later comes first; with all eight
// full a class of the highest priority is not shown; a lower one pushes the last out.
TEST_F(BugSlotsTest, AssignToSlotKeepsTheClassesInTheOrderOfTheirPriorities)
{
    Start();
    std::vector<std::unique_ptr<ceBugInfo>> infos;
    auto make = [&](const char* className, float priority)
    {
        infos.push_back(std::make_unique<ceBugInfo>());
        infos.back()->Load(className);
        infos.back()->SetProperty("Priority", 0, priority);
        return infos.back().get();
    };
    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, float>> added;
        std::vector<std::string> slots;
    } cases[] = {
        {"priorities 5, 1, 3",
         {{"wasp", 5}, {"ant", 1}, {"bee", 3}},
         {"ant", "bee", "wasp", "-", "-", "-", "-", "-"}},
        {"equal priorities: the later first",
         {{"ant", 2}, {"bee", 2}},
         {"bee", "ant", "-", "-", "-", "-", "-", "-"}},
        {"a ninth of the highest priority is not shown",
         {{"ant", 1},
          {"bee", 2},
          {"wasp", 3},
          {"spider", 4},
          {"toxicbug", 5},
          {"stinkbug", 6},
          {"militant", 7},
          {"stagbeetle", 8},
          {"rhinobeetle", 9}},
         {"ant", "bee", "wasp", "spider", "toxicbug", "stinkbug", "militant", "stagbeetle"}},
        {"a lower one pushes the last out",
         {{"ant", 1},
          {"bee", 2},
          {"wasp", 3},
          {"spider", 4},
          {"toxicbug", 5},
          {"stinkbug", 6},
          {"militant", 7},
          {"stagbeetle", 8},
          {"rhinobeetle", 0}},
         {"rhinobeetle", "ant", "bee", "wasp", "spider", "toxicbug", "stinkbug", "militant"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Slots().Clear();
        for (const auto& [className, priority] : c.added)
            Slots().AssignToSlot(0, make(className, priority));
        EXPECT_EQ(SlotClasses(0), c.slots);
    }
    EXPECT_EQ(Slots().AssignToSlot(0, make("bee", 9)), nullptr) << "slot 7 holds a lower priority";
    Slots().Clear();
}

// A buying button is live when the side has fewer than 20 bugs, the class has reloaded and the player can
// pay; otherwise it waits, and says why: too many bugs before too little nectar before the reload.
TEST_F(BugSlotsTest, AButtonIsLiveOrWaitsAndSaysWhy)
{
    Owning("profile0", "Maya", 3);
    Start();
    Play("skirmish");
    Tick();
    ciBugButton* ant = Slots().GetSlot(0, 0);
    ASSERT_EQ(ClassIn(ant), "ant");
    ceBugInfo* info = ant->GetBugClass();
    cePlayer& player = Player(0);
    auto look = [&]
    {
        Tick();
        return std::string(ant->IsEnabled() ? "live" : "waits") + " \"" + ant->GetCaption().Text() + "\" \"" +
               ant->GetTooltipTitle().Text() + "\"";
    };
    EXPECT_EQ(look(), "live \"\" \"ant\"");

    player.Spend(95.0f); // 5 left
    EXPECT_EQ(look(), "waits \"\" \"TOOLTIP_NEEDMORENECTAR\"");

    player.AddNectar(95);
    info->StartReload();
    info->SetReloadRemaining(4.205f);
    EXPECT_EQ(look(), "waits \"0:05\" \"TOOLTIP_WAITRELOAD\"");
    const float progress = info->ReloadProgress();
    EXPECT_NEAR(ant->GetPicture()->GetSize().x, 128.0f * (0.5f + 0.5f * progress), 0.01f);
    EXPECT_NEAR(progress, 1.0f - 4.19f / 10.0f, 0.01f);

    player.Spend(95.0f);
    for (int bug = 0; bug < 20; ++bug)
        game->GetWorld()->SpawnBug("walker", 0, bug % 2, false, true);
    EXPECT_EQ(look(), "waits \"0:05\" \"TOOLTIP_TOOMANYBUGS\"")
        << "20 bugs win over the nectar and the reload";
    EXPECT_EQ(ant->GetTooltipTitleColor(0), ciBugButton::kWaitTop);
}

// Nine classes or more: the choice screen opens (mode 5, then 6 after 3.5 s, the world and the level's time
// standing still). "ant" waits in a slot a click cannot empty; a choice fills the first free slot and is
// taken; a click on the filled slot gives it back; the start button plays, and the chosen slots buy.
TEST_F(BugSlotsTest, NineClassesOpenTheChoiceScreen)
{
    Owning("profile0", "Maya", 10);
    Start();
    Load("LoadLevel skirmish");
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModeChoosingEnter; }), 0);
    EXPECT_EQ(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModeChoosing; }), 350);
    Tick();
    EXPECT_TRUE(game->GetWorld()->IsPaused());
    const float timer = Level().GetMissionTimer();
    const int steps = game->GetWorld()->GetStepCount();
    Seconds(2.0);
    EXPECT_EQ(Level().GetMissionTimer(), timer);
    EXPECT_EQ(game->GetWorld()->GetStepCount(), steps);

    EXPECT_EQ(SlotClasses(0), (std::vector<std::string>{"ant", "-", "-", "-", "-", "-", "-", "-"}));
    ciBugButton* antSlot = Slots().GetSlot(0, 0);
    EXPECT_EQ(antSlot->GetRole(), ciBugButton::kRoleSlot);
    Slots().Press(Display(), antSlot);
    EXPECT_EQ(ClassIn(antSlot), "ant") << "the ant stays";

    ciBugButton* bee = Slots().GetChoice(0, 1);
    ASSERT_EQ(ClassIn(Slots().GetChoice(0, 0)), "militant");
    ASSERT_EQ(ClassIn(bee), "bee");
    EXPECT_TRUE(Where("Choice0_1").visible);
    Slots().Press(Display(), bee);
    EXPECT_EQ(ClassIn(Slots().GetSlot(0, 1)), "bee");
    EXPECT_EQ(bee->GetRole(), ciBugButton::kRoleTaken);
    Tick();
    EXPECT_FALSE(bee->IsEnabled()) << "a taken choice cannot be pressed";
    Slots().Press(Display(), Slots().GetSlot(0, 1));
    EXPECT_EQ(ClassIn(Slots().GetSlot(0, 1)), "-");
    EXPECT_EQ(bee->GetRole(), ciBugButton::kRoleChoice);
    Slots().Press(Display(), Slots().GetChoice(0, 8));
    EXPECT_EQ(ClassIn(Slots().GetSlot(0, 1)), "stagbeetle");

    EXPECT_EQ(Shown("Start0"), "GUI_START");
    Slots().Press(Display(), Slots().GetStart(0));
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModePlaying);
    Tick();
    EXPECT_FALSE(game->GetWorld()->IsPaused());
    EXPECT_EQ(SlotClasses(0), (std::vector<std::string>{"ant", "stagbeetle", "-", "-", "-", "-", "-", "-"}));
    Seconds(1.0);
    EXPECT_LT(Level().GetMissionTimer(), timer);
    // In play the chosen slots buy: the ant is selected, and the stag beetle (90) is too dear for 100 - 10.
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(Slots().GetSlot(0, k)->GetRole(), ciBugButton::kRoleBuy) << k;
        EXPECT_FALSE(Slots().GetSlot(0, k)->IsChecked()) << k;
    }
    Slots().Press(Display(), antSlot);
    EXPECT_EQ(Player(0).GetSelectedBugClass(), antSlot->GetBugClass());
    EXPECT_EQ(ClassIn(antSlot), "ant");
    Player(0).Spend(20.0f);
    Tick();
    EXPECT_FALSE(Slots().GetSlot(0, 1)->IsEnabled()) << "80 nectar left";
}

// Two players on one machine: the keyboard player presses its slots with "1" to "8" and sends from the
// lane of the letter typed; its buttons ignore the mouse; after the result its keys do nothing. On the
// choice screen letters choose and the space bar is ready; both ready, the mission plays.
TEST_F(BugSlotsTest, TheKeyboardPlayerPressesSlotsByDigitAndSendsByLaneLetter)
{
    Owning("profile0", "Maya", 3);
    Owning("profile1", "Ravi", 3);
    Start();
    game->SetProfile(1, "profile1");
    game->SetTwoPlayer(true);
    Play("duel");
    Seconds(6.0);
    cInterface* root = game->GetInterface();
    EXPECT_EQ(Shown("Key0_0"), "1");
    EXPECT_EQ(Where("StartArrow:0:0").text, cString("A"));

    // The mouse cannot press the keyboard player's buttons.
    const ElementPlace slot = Where("Bug0_0");
    root->MouseMoveTo(slot.x + 64.0f, slot.y + 64.0f);
    root->MouseDown(0);
    root->MouseUp(0);
    Tick();
    EXPECT_EQ(Player(0).GetSelectedBugClass(), nullptr);

    const int bugs = game->GetWorld()->GetBugCount(0);
    const int32_t nectar = Player(0).GetNectarCount();
    root->CharInput('1');
    Tick();
    ASSERT_NE(Player(0).GetSelectedBugClass(), nullptr);
    EXPECT_TRUE(Slots().GetSlot(0, 0)->IsChecked());
    root->CharInput('A');
    Tick();
    EXPECT_EQ(game->GetWorld()->GetBugCount(0), bugs + 1);
    EXPECT_EQ(Player(0).GetNectarCount(), nectar - 10);
    EXPECT_EQ(Player(0).GetSelectedBugClass(), nullptr) << "the send clears the selection";
    root->CharInput('a');
    Tick();
    EXPECT_EQ(game->GetWorld()->GetBugCount(0), bugs + 1) << "once";

    // Once the mission has ended the keys do nothing (the menus may be typed into).
    Player(1).DamageHive(100.0f);
    Tick();
    ASSERT_EQ(Display().GetMode(), cGameInterface::kModeResult);
    root->CharInput('2');
    Tick();
    EXPECT_EQ(Player(0).GetSelectedBugClass(), nullptr);
    EXPECT_FALSE(Slots().GetSlot(0, 1)->IsChecked());

    // The choice screen of two players of ten classes each.
    Owning("profile0", "Maya", 10);
    Owning("profile1", "Ravi", 10);
    game->SetProfile(0, "profile0");
    game->SetProfile(1, "profile1");
    Load("LoadLevel duel");
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModeChoosing; }), 0);
    Seconds(1.0); // the screen slides in
    EXPECT_EQ(Shown("Start0"), "GUI_READY");
    EXPECT_EQ(Shown("ChoiceKey0_1"), "B");
    EXPECT_EQ(Shown("ChoiceName0"), "Maya, GUI_KEYBOARD");
    root->CharInput('b');
    Tick();
    EXPECT_EQ(ClassIn(Slots().GetSlot(0, 1)), "bee");
    root->CharInput(' ');
    Tick();
    EXPECT_TRUE(Slots().GetStart(0)->IsChecked());
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModeChoosing) << "one player is ready";
    const ElementPlace ready = Where("Start1");
    root->MouseMoveTo(ready.x + 20.0f, ready.y + 20.0f);
    root->MouseDown(0);
    root->MouseUp(0);
    Tick();
    EXPECT_EQ(Display().GetMode(), cGameInterface::kModePlaying);
}

// "multirandom": both sides get the same classes, drawn at random; two fresh profiles own five, which are
// all placed without the drawing going on for ever.
TEST_F(BugSlotsTest, ARandomMissionGivesBothSidesTheSameClasses)
{
    Owning("profile0", "Maya", 3);
    Owning("profile1", "Ravi", 3);
    Start();
    game->SetProfile(1, "profile1");
    game->SetTwoPlayer(true);
    Play("dice");
    Tick();
    std::vector<std::string> sides[2] = {SlotClasses(0), SlotClasses(1)};
    EXPECT_EQ(sides[0], sides[1]);
    std::sort(sides[0].begin(), sides[0].end());
    EXPECT_EQ(sides[0], (std::vector<std::string>{"-", "-", "-", "ant", "bee", "littlebeetle", "rhinobeetle",
                                                  "stinkbug"}));
}

// A mission saved with a class reloading comes back with the same slots and the same countdown.
TEST_F(BugSlotsTest, ARestoredMissionShowsItsSlotsAndReloadsAgain)
{
    Owning("profile0", "Maya", 4);
    Start();
    Play("skirmish");
    Tick();
    ceBugInfo* bee = Slots().GetSlot(0, 1)->GetBugClass();
    ASSERT_NE(bee, nullptr);
    bee->StartReload();
    bee->SetReloadRemaining(6.5f);
    Tick();
    const std::vector<std::string> before = SlotClasses(0);
    const std::string caption = Shown("Bug0_1");
    ASSERT_TRUE(game->SaveMission());
    const std::string saved = ReadFile(UserFolder() / "profile0_level.qsc");
    EXPECT_NE(saved.find("sp \"Save_Bug1\" \"bee\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("sp \"Save_Bug4\" \"null\""), std::string::npos);

    Load("LoadSavedMission");
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModePlaying; }), 0);
    Tick();
    EXPECT_EQ(SlotClasses(0), before);
    EXPECT_EQ(Shown("Bug0_1"), caption);
    EXPECT_EQ(caption, "0:07");
}

// A restored mission keeps the eight classes chosen for it and opens no choice screen; only a save whose
// slots name no class the player owns chooses again.
TEST_F(BugSlotsTest, ARestoredMissionKeepsItsChoiceUnlessItsClassesAreGone)
{
    Owning("profile0", "Maya", 10);
    Start();
    Load("LoadLevel skirmish");
    ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModeChoosing; }), 0);
    Slots().Press(Display(), Slots().GetChoice(0, 1));
    Slots().Press(Display(), Slots().GetStart(0));
    ASSERT_EQ(Display().GetMode(), cGameInterface::kModePlaying);
    const std::vector<std::string> chosen = SlotClasses(0);
    ASSERT_EQ(chosen, (std::vector<std::string>{"ant", "bee", "-", "-", "-", "-", "-", "-"}));
    Seconds(1.0);
    ASSERT_TRUE(game->SaveMission());

    auto restore = [&]
    {
        Load("LoadSavedMission");
        std::vector<int> modes;
        for (int tick = 0; tick < 400; ++tick)
        {
            Tick();
            if (modes.empty() || modes.back() != Display().GetMode())
                modes.push_back(Display().GetMode());
        }
        return modes;
    };
    EXPECT_EQ(restore(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(SlotClasses(0), chosen);

    // The same save with classes the player no longer owns.
    const std::filesystem::path saved = UserFolder() / "profile0_level.qsc";
    std::string text = ReadFile(saved);
    for (const char* className : {"\"ant\"", "\"bee\""})
    {
        const size_t at = text.find(std::string("Save_Bug0\" ") + className) != std::string::npos
                              ? text.find(std::string("Save_Bug0\" ") + className)
                              : text.find(std::string("Save_Bug1\" ") + className);
        ASSERT_NE(at, std::string::npos) << className << text;
        text.replace(text.find(className, at), std::string(className).size(), "\"gone\"");
    }
    WriteFile(saved, text);
    EXPECT_EQ(restore(), (std::vector<int>{1, 3, 5})) << "play gives way to the choice in its first tick";
    EXPECT_EQ(SlotClasses(0), (std::vector<std::string>{"ant", "-", "-", "-", "-", "-", "-", "-"}));
}
