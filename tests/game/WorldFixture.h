// A console, an interpreter and a game world with its classes, with the load sequence the game runs.
#pragma once

#include "base/TrackedAllocator.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "script/cFileSystem.h"
#include "tests/script/ScriptFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The game's answers to the world, set by each test.
class cTestWorldHost : public cWorldHost
{
public:
    bool IsTwoPlayer() const override { return twoPlayer; }
    bool IsMenuLevel() const override { return menuLevel; }
    bool IsLevelMenuMode() const override { return menuMode; }
    bool IsLevelReversed() const override { return reversed; }
    bool IsRestoringSave() const override { return restoring; }
    // Slot & 1 picks one of the two lists, so slot 2 reads list 0 and slot 3 reads list 1; names
    // are appended without clearing what the caller already holds.
    void ListProfileBugClasses(int slot, std::vector<cString>& classNames) const override
    {
        for (const std::string& bugClass : profileClasses[slot & 1])
            classNames.push_back(bugClass.c_str());
    }
    void AwardMedal(int medal) override { medals.push_back(medal); }
    bool FlowersGrow() const override { return flowersGrow; }
    bool IsRescueMission() const override { return rescue; }
    // Each call advances a 32-bit linear congruential generator (times 69069, plus 1, wrapping
    // through unsigned overflow) and divides the new seed by 2^32; from seed 0 the seed becomes 1
    // and the result is about 2.3e-10.
    float NextFlowerRandom() override
    {
        flowerSeed = flowerSeed * 69069u + 1u;
        return float(double(flowerSeed) / 4294967296.0);
    }
    uint32_t TickCount() const override { return ticks; }
    bool JobsPending() const override { return jobsPending; }
    cJobHandler* JobHandler() const override { return jobs; }
    bool IsLevelRunning() const override { return levelRunning; }
    cString ObjectiveHint() const override { return objectiveHint.c_str(); }
    void DamageEnemyHive(float damage) override { enemyHiveDamage += damage; }
    bool IsEnemyHiveDown() const override { return enemyHiveDown; }
    void BugRescued() override { ++rescues; }
    bool IsMissionDecided() const override { return missionDecided; }
    // Ending the campaign also marks the mission decided, so IsMissionDecided reports true
    // afterwards even if the test left missionDecided false.
    void EndCampaign() override
    {
        campaignEnded = true;
        missionDecided = true;
    }

    bool twoPlayer = false;
    bool menuLevel = false;
    bool menuMode = false;
    bool reversed = false;
    bool restoring = false;
    std::vector<std::string> profileClasses[2];
    std::vector<int> medals;
    bool flowersGrow = true;
    bool rescue = false;
    uint32_t flowerSeed = 0;
    uint32_t ticks = 0;
    bool jobsPending = false;
    cJobHandler* jobs = nullptr;
    bool levelRunning = true;
    std::string objectiveHint;
    float enemyHiveDamage = 0.0f;
    bool enemyHiveDown = false;
    int rescues = 0;
    bool missionDecided = false;
    bool campaignEnded = false;
};

// The bug classes of the tests lie in tests/game/data/Data/Scripts/Bugs.
class WorldTest : public ScriptTest
{
protected:
    // The world becomes a child of the game and gets this host before any test runs; the
    // destructor removes it from the game before deleting it, in the reverse order.
    WorldTest()
    {
        files.SetBaseFolder(QORN_TEST_DATA);
        world = QNEW cGameWorld;
        game.AddChild(world);
        world->SetHost(&host);
    }
    ~WorldTest() override
    {
        game.RemoveChild(world);
        delete world;
    }

    // The game's load sequence with the text as the world file.
    void Load(const std::string& text)
    {
        // Clearing printed first means a test's message checks see only this load's output, and
        // making the game current lets the world text's script lines run against it.
        printed.clear();
        interpreter->SetCurrent(&game);
        world->LoadText(*interpreter, text.data(), int(text.size()));
    }

    std::string Save(bool toWorldFolder = true)
    {
        cString text;
        world->SaveWorldText(text, toWorldFolder);
        // An empty save can leave Text() null, and building std::string from null is undefined, so
        // that case returns an empty string.
        return text.Text() ? text.Text() : "";
    }

    static std::string ReadWorld(const char* fileName)
    {
        // A file that cannot be opened yields an empty string rather than an error.
        std::ifstream file(std::string(QORN_TEST_WORLDS) + "/" + fileName, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    template <typename T>
    T* Entity(const char* entityName)
    {
        // Returns null both when no child has that name and when the child is not a T.
        return dynamic_cast<T*>(world->FindChild(entityName));
    }

    // Runs whole frames of the given length.
    void Frames(int count, float seconds)
    {
        // Each frame passes the same length as both arguments of Update.
        for (int i = 0; i < count; ++i)
            world->Update(seconds, seconds);
    }

    cFileSystem files;
    cTestWorldHost host;
    cGameWorld* world = nullptr;
};
