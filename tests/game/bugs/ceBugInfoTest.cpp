// Tests of the bug classes to buy: the defaults a class file leaves, the reload, two-player halving.
#include "game/bugs/ceBugInfo.h"
#include "tests/game/WorldFixture.h"

namespace
{
// Owns every info that Read makes; the destructor deletes them once the test ends.
class BugInfoTest : public WorldTest
{
protected:
    ~BugInfoTest() override
    {
        for (ceBugInfo* info : infos)
            delete info;
    }
    // A new info whose class file is the text.
    ceBugInfo& Read(const std::string& classFile, const cWorldHost* infoHost = nullptr)
    {
        ceBugInfo* info = QNEW ceBugInfo;
        // The host is set before the class file runs; without one (the default) the info acts as
        // the catalogue's copy.
        info->SetHost(infoHost);
        infos.push_back(info);
        // While the info is current, the class file's "sp" lines set its properties; the game is
        // made current again afterwards so later lines run against it.
        interpreter->SetCurrent(info);
        interpreter->RunText(classFile.data(), int(classFile.size()));
        interpreter->SetCurrent(&game);
        return *info;
    }
    std::vector<ceBugInfo*> infos;
};
} // namespace

TEST_F(BugInfoTest, AClassFileSettingOnlyThePriceKeepsTheOtherDefaults)
{
    ceBugInfo& info = Read("sp \"Price\" 35\r\n");
    EXPECT_EQ(info.GetPrice(), 35.0f);
    EXPECT_EQ(info.GetStringProperty("ButtonImage"), cString("GUI/main/maingui_circle"));
    EXPECT_EQ(info.GetReloadTime(), 10.0f);
    EXPECT_EQ(info.GetPriority(), 0.0f);
    EXPECT_TRUE(info.IsReady());

    ceBugInfo& full = Read("sp \"ButtonImage\" \"GUI/main/bug_01\"\r\nsp \"NameText\" \"BUG_WASP\"\r\n"
                           "sp \"ReloadTime\" 4\r\nsp \"Priority\" 3\r\n");
    EXPECT_EQ(full.GetStringProperty("ButtonImage"), cString("GUI/main/bug_01"));
    EXPECT_EQ(full.GetStringProperty("NameText"), cString("BUG_WASP"));
    EXPECT_EQ(full.GetReloadTime(), 4.0f);
    EXPECT_EQ(full.GetPriority(), 3.0f);
    // Any line printed while reading means a class file line went wrong; printed.front() is only
    // read when the check fails, so the list is not empty there.
    EXPECT_TRUE(printed.empty()) << printed.front();
}

// Reload time 10: progress after so many steps of the given length.
TEST_F(BugInfoTest, TheReloadCountsDownToExactlyZero)
{
    struct Case
    {
        int steps;
        float step;
        float progress;
        bool ready;
    };
    // Worked example: 3 steps of 3 s leave 1 s of 10, so progress is 0.9 and not ready; one 25 s
    // step overshoots, yet progress stops at 1 and the remaining time stays at zero.
    const Case cases[] = {
        {0, 0.01f, 0.0f, false}, {500, 0.01f, 0.5f, false}, {1000, 0.01f, 1.0f, true},
        {1, 25.0f, 1.0f, true},  {2, 5.0f, 1.0f, true},     {3, 3.0f, 0.9f, false},
    };
    for (const Case& row : cases)
    {
        ceBugInfo& info = Read("sp \"ReloadTime\" 10\r\n");
        info.StartReload();
        for (int i = 0; i < row.steps; ++i)
            info.Update(row.step, row.step);
        EXPECT_NEAR(info.ReloadProgress(), row.progress, 1e-3f) << row.steps << " x " << row.step;
        EXPECT_EQ(info.IsReady(), row.ready) << row.steps << " x " << row.step;
        EXPECT_GE(info.GetReloadRemaining(), 0.0f);
    }
}

// A class that reloads in no time is ready at once rather than dividing by zero.
TEST_F(BugInfoTest, AZeroReloadTimeIsAlwaysReady)
{
    ceBugInfo& info = Read("sp \"ReloadTime\" 0\r\n");
    info.StartReload();
    EXPECT_TRUE(info.IsReady());
    EXPECT_EQ(info.ReloadProgress(), 1.0f);
}

TEST_F(BugInfoTest, TwoPlayerCopiesReloadTwiceAsFastAndTheCatalogueKeepsItsValue)
{
    host.twoPlayer = true;
    ceBugInfo& catalogue = Read("sp \"ReloadTime\" 10\r\n");
    // With a two-player host the read 10 s becomes 5 s, so 500 steps of 0.01 s reach ready.
    ceBugInfo& players = Read("sp \"ReloadTime\" 10\r\n", &host);
    EXPECT_EQ(catalogue.GetReloadTime(), 10.0f);
    EXPECT_EQ(players.GetReloadTime(), 5.0f);
    players.StartReload();
    for (int i = 0; i < 500; ++i)
        players.Update(0.01f, 0.01f);
    EXPECT_TRUE(players.IsReady());

    host.twoPlayer = false;
    // A copy read after the host leaves two-player keeps the full 10 s.
    EXPECT_EQ(Read("sp \"ReloadTime\" 10\r\n", &host).GetReloadTime(), 10.0f);
}
