// Tests of the game world: the world file round trip and its filter, spawning, clearing, the fixed steps.
#include "game/bugs/ceBug.h"
#include "game/entities/ceCamera.h"
#include "game/entities/ceGameGizmo.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceMouseRayCast.h"
#include "game/entities/ceStart.h"
#include "game/entities/ceWayPoint.h"
#include "graphics/cLayer.h"
#include "graphics/cpeField.h"
#include "graphics/cpeSimplePointEmitter.h"
#include "tests/game/WorldFixture.h"

#include <algorithm>

namespace
{
// A stand-in for the classes later modules bring (nectar, players, projectiles, essence).
class cStandIn : public cBody
{
public:
    // Body commands are added only when HasClassCommands reports none for this class word, so the
    // further instances that Spawn builds do not add them again.
    explicit cStandIn(const char* classWord)
    {
        className = classWord;
        if (!HasClassCommands())
            AddBodyCommands();
    }
    // Each spawn returns a new cStandIn with the same class word and the name the world asked for.
    cBody* Spawn(const cString& bodyName) override
    {
        cStandIn* entity = QNEW cStandIn(className.Text());
        entity->name = bodyName;
        return entity;
    }
};

// Counts the lines that hold part anywhere, not only whole lines; a message printed twice counts
// 2.
int CountLinesWith(const std::vector<std::string>& lines, const std::string& part)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

class GameWorldTest : public WorldTest
{
protected:
    // The built-in entity classes are created first, then PROJECTILE is registered as a cStandIn,
    // so world texts that spawn that class word get a body.
    GameWorldTest()
    {
        world->CreateEntityClasses();
        for (const char* standIn : {"PROJECTILE"})
            world->RegisterEntityClass(standIn, QNEW cStandIn(standIn));
    }
};
} // namespace

// The saved form of the source world is kept in worlds/markers.qsc: it loads and saves byte for byte,
// holds no camera, particle holder, player, projectile, essence, helper or arrow, and nectar only in a
// mission save.
TEST_F(GameWorldTest, WorldFileRoundTripsByteForByte)
{
    Load(ReadWorld("source.qsc"));
    // The source world holds one entity of a class the world does not know: loading drops it and
    // prints exactly one message.
    EXPECT_EQ(1, CountLinesWith(printed, "Body class 'DRAGON' not found"));
    const std::string editorSave = Save(true);
    const std::string expected = ReadWorld("markers.qsc");
    // Save(true) is the editor save, compared byte for byte with the file on disk.
    EXPECT_EQ(expected, editorSave);

    // Reloading the expected text and saving it again must give the same bytes, and this load must
    // print nothing.
    Load(expected);
    EXPECT_EQ(expected, Save(true));
    // printed.front() is streamed only when the expectation fails, that is, only when printed
    // holds at least one line.
    EXPECT_TRUE(printed.empty()) << printed.front();

    for (const char* absent : {"CAMERA", "PARTICLEHOLDER", "PLAYER", "PROJECTILE", "ESSENCE", "MOUSERAYCAST",
                               "GAMEGIZMO", "NECTAR", "ExplosionLight", "ProjectileLight"})
        EXPECT_EQ(std::string::npos, editorSave.find(absent)) << absent;
    // Every line ends CR LF; numbers carry ten decimals.
    for (size_t at = editorSave.find('\n'); at != std::string::npos; at = editorSave.find('\n', at + 1))
        ASSERT_EQ('\r', editorSave[at - 1]);
    // A position of -100 is written as -100.0000000000, ten decimals with no exponent.
    EXPECT_NE(std::string::npos,
              editorSave.find("sp \"Position\" -100.0000000000 0.1250000000 0.0000000000"));
}

TEST_F(GameWorldTest, MissionSaveKeepsNectarAndItsBlock)
{
    Load(ReadWorld("source.qsc"));
    // Save(false) is the mission save, which unlike the editor save keeps nectar.
    const std::string missionSave = Save(false);
    EXPECT_NE(std::string::npos, missionSave.find("SpawnEntity \"Drop\" \"NECTAR\"\r\n"));
    EXPECT_NE(std::string::npos, missionSave.find("> \"Drop\"\r\n"));
    // The nectar's properties sit inside its block, each line starting with a tab.
    EXPECT_NE(std::string::npos, missionSave.find("\tsp \"Position\" 5.0000000000 5.0000000000"));
    EXPECT_EQ(std::string::npos, missionSave.find("PLAYER"));
}

TEST_F(GameWorldTest, LoadBuildsTheLanesAndTheFixedEntities)
{
    Load(ReadWorld("markers.qsc"));
    ceStart* start0 = Entity<ceStart>("Start0");
    ASSERT_NE(nullptr, start0);
    // FindStart takes side then index: Start0 is side 0, index 0, and the file has no second
    // side-0 start, so (0, 1) gives null.
    EXPECT_EQ(start0, world->FindStart(0, 0));
    EXPECT_EQ(Entity<ceStart>("Start1"), world->FindStart(1, 0));
    EXPECT_EQ(nullptr, world->FindStart(0, 1));
    EXPECT_EQ(Entity<cBody>("WP0"), start0->NextAlongLane());
    EXPECT_TRUE(Entity<ceWayPoint>("Pond")->IsWater());

    ASSERT_NE(nullptr, world->GetCamera());
    EXPECT_EQ(1.0f, world->GetCamera()->GetMass());
    ASSERT_NE(nullptr, world->GetMouseRay());
    ASSERT_NE(nullptr, world->GetExplosionLight());
    EXPECT_EQ(ceLight::kModeOff, world->GetExplosionLight()->GetMode());
    EXPECT_EQ(ceLight::kModeDirectional, Entity<ceLight>("Light")->GetMode());
    // The sun, the lamp, and the two effect lights shine through the layer.
    EXPECT_EQ(4, world->GetLights().Count());
    // The layer holds a pointer to the world's own light list, so lights added to the world shine
    // without being copied.
    EXPECT_EQ(&world->GetLights(), world->GetLayer()->GetLights());
    EXPECT_EQ(cLayer::kFogLinear, world->GetLayer()->GetFogMode());
    EXPECT_EQ(0xff203040u, world->GetLayer()->GetFogColour());
    EXPECT_EQ(0xff203040u, world->GetLayer()->GetClearColour());
    EXPECT_TRUE(world->GetLayer()->IsVisible());
    EXPECT_NE(nullptr, world->FindParticleHolder("ps_holesmoke"));
    EXPECT_EQ(nullptr, world->FindParticleHolder("Start0"));
    // Start0 holds two particle systems, split between its glow and smoke emitters.
    EXPECT_EQ(2, start0->GlowEmitter().GetSystemCount() + start0->SmokeEmitter().GetSystemCount());

    // One arrow per start; lane letters only in two-player games, where the keyboard player types them.
    int arrows = 0;
    // Arrows are found by casting each child of the world; this host is one-player, so every label
    // stays empty.
    for (int i = 0; i < world->children.Count(); ++i)
    {
        if (auto* arrow = dynamic_cast<ceGameGizmo*>(world->children.At(i)))
        {
            ++arrows;
            EXPECT_TRUE(arrow->GetLabel().IsEmpty());
        }
    }
    EXPECT_EQ(2, arrows);
}

TEST_F(GameWorldTest, TwoPlayerReversedLevelMirrorsSideZeroStarts)
{
    host.twoPlayer = true;
    host.reversed = true;
    // Written as side 1 on a reversed level, these three starts become side 0.
    Load("SpawnEntity \"S0\" \"START\"\r\nSpawnEntity \"S1\" \"START\"\r\nSpawnEntity \"S2\" \"START\"\r\n"
         "> \"S0\"\r\n\tsp \"SideID\" 1\r\n\tsp \"Index\" 0\r\n\t<\r\n"
         "> \"S1\"\r\n\tsp \"SideID\" 1\r\n\tsp \"Index\" 1\r\n\t<\r\n"
         "> \"S2\"\r\n\tsp \"SideID\" 1\r\n\tsp \"Index\" 2\r\n\t<\r\n");
    const struct
    {
        const char* start;
        int index;
    } expected[] = {{"S0", 2}, {"S1", 1}, {"S2", 0}};
    for (const auto& row : expected)
    {
        EXPECT_EQ(0, Entity<ceStart>(row.start)->GetSide()) << row.start;
        EXPECT_EQ(row.index, Entity<ceStart>(row.start)->GetIndex()) << row.start;
    }
    for (int i = 0; i < world->children.Count(); ++i)
    {
        if (auto* arrow = dynamic_cast<ceGameGizmo*>(world->children.At(i)))
        {
            // The label letter is 'A' plus the mirrored index, so S0 with index 2 is labelled 'C'.
            EXPECT_EQ(char('A' + arrow->GetStart()->GetIndex()), arrow->GetLabel().Text()[0]);
        }
    }
}

TEST_F(GameWorldTest, SpawnAndDespawnKeepListsInStep)
{
    Load("");
    const int lights = world->GetLights().Count();
    const int physical = world->GetPhysicsSet().GetEntityCount();
    cBody* lamp = world->SpawnEntity("Lamp", "LIGHT");
    cBody* arrow = world->SpawnEntity("Arrow", "GAMEGIZMO");
    ASSERT_NE(nullptr, lamp);
    EXPECT_EQ(lights + 1, world->GetLights().Count());
    EXPECT_EQ(physical + 1, world->GetPhysicsSet().GetEntityCount());
    // A taken name is raised.
    EXPECT_EQ(cString("Lamp1"), world->SpawnEntity("Lamp", "LIGHT")->name);

    Run("GameWorld/DespawnEntity Lamp");
    EXPECT_EQ(nullptr, world->FindChild("Lamp"));
    // Despawning the first Lamp takes one light off, but Lamp1 stays, so the count is lights + 1,
    // not lights.
    EXPECT_EQ(lights + 1, world->GetLights().Count());
    world->SetFollowTarget(arrow);
    world->Despawn(arrow);
    // Despawning the followed entity also clears the follow target.
    EXPECT_EQ(nullptr, world->GetFollowTarget());
    EXPECT_EQ(physical, world->GetPhysicsSet().GetEntityCount());
    // An unknown class word spawns nothing and returns null.
    EXPECT_EQ(nullptr, world->SpawnEntity("Nobody", "UNICORN"));
}

TEST_F(GameWorldTest, DespawnedStartLeavesItsArrowUnattached)
{
    Load(ReadWorld("markers.qsc"));
    world->DespawnEntity("Start0");
    int attached = 0;
    for (int i = 0; i < world->children.Count(); ++i)
    {
        if (auto* arrow = dynamic_cast<ceGameGizmo*>(world->children.At(i)))
            attached += arrow->GetStart() ? 1 : 0;
    }
    // Only Start0's arrow loses its start; the other arrow keeps its own.
    EXPECT_EQ(1, attached);
    // The frames after the despawn run the world with the arrow that has lost its start.
    Frames(3, 0.02f);
}

TEST_F(GameWorldTest, DespawnedParticleHolderLeavesFieldsAndEmitters)
{
    Load(ReadWorld("markers.qsc"));
    world->DespawnEntity("ps_holesmoke");
    EXPECT_EQ(nullptr, world->FindParticleHolder("ps_holesmoke"));
    // Field 1 and the start's smoke emitter both lose the holder's systems.
    EXPECT_EQ(0, world->GetParticleField(1)->GetSystemCount());
    EXPECT_EQ(0, Entity<ceStart>("Start0")->SmokeEmitter().GetSystemCount());
    Entity<ceStart>("Start0")->StartSmoke();
    // Frames run after StartSmoke, with the holder that would feed it already gone.
    Frames(10, 0.05f);
}

TEST_F(GameWorldTest, ClearEmptiesTheWorld)
{
    Load(ReadWorld("markers.qsc"));
    world->SetPaused(true);
    world->Clear();
    EXPECT_EQ(0, world->children.Count());
    EXPECT_EQ(0, world->GetLights().Count());
    EXPECT_EQ(0, world->GetPhysicsSet().GetEntityCount());
    EXPECT_EQ(nullptr, world->GetCamera());
    EXPECT_FALSE(world->IsSetUp());
    EXPECT_FALSE(world->IsPaused());
    EXPECT_FALSE(world->GetLayer()->IsVisible());
    // Clear must empty every particle field, from 0 up to kParticleFieldCount - 1.
    for (int field = 0; field < cGameWorld::kParticleFieldCount; ++field)
        EXPECT_EQ(0, world->GetParticleField(field)->GetSystemCount());
    // Updates of a cleared world run no steps.
    Frames(5, 0.05f);
    EXPECT_EQ(0, world->GetStepCount());
}

// Frames longer than 0.2 s advance nothing; the rest runs in steps of 0.01 s and keeps the remainder.
TEST_F(GameWorldTest, FixedStepsFromFrameTimes)
{
    const struct
    {
        float frame;
        int frames;
        int steps;
        float kept;
    } cases[] = {
        {0.25f, 1, 0, 0.0f},    {0.035f, 1, 3, 0.005f}, {0.2f, 1, 20, 0.0f},
        {0.004f, 2, 0, 0.008f}, {0.004f, 3, 1, 0.002f}, {0.01f, 100, 100, 0.0f},
    };
    // Each row starts from a fresh load: 0.035 s gives 3 steps and keeps 0.005; three frames of
    // 0.004 s add up to 0.012, run 1 step and keep 0.002; 0.25 s is over the limit and runs none.
    for (const auto& row : cases)
    {
        Load("");
        const int before = world->GetStepCount();
        Frames(row.frames, row.frame);
        EXPECT_EQ(row.steps, world->GetStepCount() - before) << row.frame << " x " << row.frames;
        EXPECT_NEAR(row.kept, world->GetAccumulator(), 1e-5f) << row.frame << " x " << row.frames;
    }
}

TEST_F(GameWorldTest, PausedWorldRunsNoSteps)
{
    Load(ReadWorld("markers.qsc"));
    world->SetPaused(true);
    Frames(10, 0.05f);
    EXPECT_EQ(0, world->GetStepCount());
    EXPECT_EQ(0.0f, world->GetRunningTime());
    world->SetPaused(false);
    Frames(1, 0.05f);
    // Once unpaused, one frame of 0.05 s runs 0.05 / 0.01 = 5 steps.
    EXPECT_EQ(5, world->GetStepCount());
}

TEST_F(GameWorldTest, WorldPropertiesApplyAndWindStaysOff)
{
    Load(ReadWorld("markers.qsc"));
    Run({"GameWorld/sp FogType 0", "GameWorld/sp WindParticle \"wind/leaves\""});
    // A change re-runs the set-up, so the layer's fog follows at once.
    EXPECT_EQ(cLayer::kFogNone, world->GetLayer()->GetFogMode());
    // With FogType 0, fog is off and the layer's clear colour reads 0.
    EXPECT_EQ(0u, world->GetLayer()->GetClearColour());
    EXPECT_EQ(1, CountLinesWith(printed, "Wind effects are not supported"));
    // An unsupported wind particle prints a message and leaves the wind object suspended.
    EXPECT_TRUE(Entity<cBody>("ps_windobject0")->IsSuspended());
    Run({"GameWorld/sp WindParticle \"wind/other\"", "GameWorld/sp WindParticle \"0\""});
    EXPECT_EQ(0, CountLinesWith(printed, "Wind effects"));
    // "0" is kept as the string value of WindParticle, and the wind object stays suspended.
    EXPECT_EQ(cString("0"), world->GetStringProperty("WindParticle"));
    EXPECT_TRUE(Entity<cBody>("ps_windobject0")->IsSuspended());
    // Writing other world properties leaves DustParticle as it was.
    EXPECT_EQ(cString("80ffeecc"), world->GetStringProperty("DustParticle"));
    // The set-up that follows each write makes no second camera, ray or set of arrows.
    int arrows = 0;
    for (int i = 0; i < world->children.Count(); ++i)
        arrows += dynamic_cast<ceGameGizmo*>(world->children.At(i)) ? 1 : 0;
    // Two arrows means each set-up after a property write kept the existing ones.
    EXPECT_EQ(2, arrows);
    EXPECT_EQ(nullptr, world->FindChild("Camera1"));
    EXPECT_EQ(nullptr, world->FindChild("GameRayCast1"));
}

// A mission save keeps the bugs with their class and side.
TEST_F(GameWorldTest, AMissionSaveKeepsEachBugsClassAndSide)
{
    // A single side-1 start at index 2 gives SpawnBug a start to use for side 1, index 2.
    Load("SpawnEntity \"s1\" \"START\"\r\n> \"s1\"\r\n\tsp \"SideID\" 1\r\n\tsp \"Index\" 2\r\n\t<\r\n");
    ASSERT_NE(world->SpawnBug("wasp", 1, 2, false, true), nullptr);
    const std::string saved = Save(false);
    // The saved class line ends with a space before CR LF, and the match includes that space.
    EXPECT_NE(saved.find("\tSetBugClass wasp \r\n"), std::string::npos) << saved;
    Load(saved);
    const ceBug* bug = Entity<ceBug>("wasp");
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(bug->GetBugClassName(), cString("wasp"));
    EXPECT_EQ(bug->GetSide(), 1);
    // Reloading the mission save replaces the world, so side 1 holds one bug, not two.
    EXPECT_EQ(world->GetBugCount(1), 1);
}
