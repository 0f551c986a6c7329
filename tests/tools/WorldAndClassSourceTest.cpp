// Tests of the world sources and the class table: what they make, and the faults they refuse.
#include "tools/datagen/cClassTable.h"
#include "tools/datagen/cClassWriter.h"
#include "tools/datagen/cTerrainBlock.h"
#include "tools/datagen/cWorldSource.h"
#include "tools/datagen/cWorldWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// The class table reads its insect models from models/insects.txt under this folder.
const std::string kSources = QORN_DATA_SOURCES;

// A flat ground of 800 x 400 units around the origin.
cTerrainBlock FlatGround()
{
    cTerrainBlock ground;
    ground.name = "Terrain/flat";
    // With hills at zero the ground is flat.
    ground.shape.hills = 0.0f;
    return ground;
}

const char* const kThreeLanes = "terrain Terrain/flat\n"
                                "lane 0 -100 -60 100 -60\n"
                                "lane 1 -100 0 100 0\n"
                                "lane 2 -100 60 100 60\n";

// A parse failure returns the source's own error and skips composing. Otherwise the writer
// composes against FlatGround.
bool ComposeWorld(const std::string& text, std::string& script, std::string& error)
{
    cWorldSource source;
    if (!source.Parse(text, "test.txt"))
    {
        error = source.GetError();
        return false;
    }
    return cWorldWriter::Compose(source, FlatGround(), "test.txt", script, error);
}
} // namespace

// A straight lane of 200 units becomes its two starts with five way points between, 33.3 units apart,
// connected from side 0 to side 1; a branch leaves and joins the lane; water marks the points below it;
// the ground's dust colour becomes the world's.
TEST(WorldSourceTest, LanesBecomeStartsAndWayPointsConnectedAwayFromSideZero)
{
    std::string script;
    std::string error;
    ASSERT_TRUE(ComposeWorld(std::string(kThreeLanes) +
                                 "branch 1 -60 0 -30 40 30 40 60 0\nwater 0 0 1\ndust 80A0B0C0\n",
                             script, error))
        << error;
    // The dust colour comes out in lower case, and every script line ends in \r\n.
    EXPECT_NE(script.find("sp \"DustParticle\" \"80a0b0c0\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("SpawnEntity \"Start0_1\" \"START\"\r\n"), std::string::npos);
    // Way points are numbered from 01 after the lane number, so lane 1's five way points stop at
    // lane1_05.
    EXPECT_NE(script.find("SpawnEntity \"lane1_05\" \"WAYPOINT\"\r\n"), std::string::npos);
    EXPECT_EQ(script.find("\"lane1_06\""), std::string::npos);
    // Start names give the side and then the lane: Start0_1 is side 0 of lane 1, and it connects
    // to lane1_01.
    EXPECT_NE(script.find(
                  "> \"Start0_1\"\r\n\tConnectTo \"lane1_01\"\r\n\tsp \"Position\" -100.0000 0.0000 -1.0000"),
              std::string::npos)
        << "the start stands in the water plane's square, on ground below its surface";
    // The last way point connects on to the side-1 start, so links run one way only, from side 0
    // to side 1.
    EXPECT_NE(script.find("> \"lane1_05\"\r\n\tConnectTo \"Start1_1\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("\tsp \"SideID\" 1\r\n"), std::string::npos);
    EXPECT_NE(script.find("\tsp \"Water\" 1\r\n"), std::string::npos);
    // The branch leaves at the point nearest (-60, 0) (lane1_01 at -66.7) and joins at lane1_05 (66.7).
    EXPECT_NE(script.find("> \"lane1_01\"\r\n\tConnectTo \"lane1_02\"\r\n\tConnectTo \"lane1b1_01\"\r\n"),
              std::string::npos);
    EXPECT_NE(script.find("ConnectTo \"lane1_05\"\r\n\tsp \"Position\""), std::string::npos);
    EXPECT_NE(script.find("SpawnEntity \"Light\" \"LIGHT\""), std::string::npos);
    EXPECT_NE(script.find("\tsp \"Material0\" \"SYSTEM/blendedlightedbrightwater\"\r\n"), std::string::npos);
    // The script closes with a tab, '<' and \r\n.
    EXPECT_EQ(script.substr(script.size() - 4), "\t<\r\n");
}

// Faulty sources are refused with the file, the line and the reason.
TEST(WorldSourceTest, FaultsAreRefusedWithTheirLine)
{
    const struct
    {
        const char* text;
        const char* fault;
    } cases[] = {
        {"terrain Terrain/flat\nlane 0 -100 0 100 0\n", "test.txt: lane 1 is missing"},
        {"terrain Terrain/flat\nlane 0 -100 0 100\n", "test.txt:2: 'lane' takes a lane number"},
        {"terrain Terrain/flat\nlane 4 -100 0 100 0\n", "test.txt:2: lanes are numbered 0 to 3"},
        {"terrain Terrain/flat\nlane 0 -100 0 x 0\n", "test.txt:2: 'x 0' is not a point"},
        {"lane 0 -100 0 100 0\n", "test.txt: no terrain line"},
        {"terrain Terrain/flat\nfog 1 blue 10 100\nlane 0 -100 0 100 0\n",
         "test.txt:2: 'blue' is not a colour"},
        {"terrain Terrain/flat\ndust 80a0b0\nlane 0 -100 0 100 0\n", "test.txt:2: '80a0b0' is not a colour"},
        {"terrain Terrain/flat\nflower 4 0 0\nlane 0 -100 0 100 0\n",
         "test.txt:2: a flower's type is 1, 2 or 3"},
        {"terrain Terrain/flat\nsky 1\n", "test.txt:2: 'sky' with 1 values is not a line"},
        {"terrain Terrain/flat\nlane 0 -100 0 100 0\nlane 0 -100 0 100 0\n",
         "test.txt:3: lane 0 is given twice"},
        {"terrain Terrain/flat\nlane 0 -500 0 100 0\n",
         "test.txt:2: the point -500.0000 0.0000 lies off the ground"},
        {"terrain Terrain/flat\nlane 0 -10 0 10 0\n", "test.txt:2: a lane needs at least one way point"},
        {"terrain Terrain/flat\nlane 0 -100 0 -10 0 -10 110\n", "test.txt:2: lane points 2 and 3 are"},
    };
    for (const auto& test : cases)
    {
        std::string script;
        std::string error;
        EXPECT_FALSE(ComposeWorld(test.text, script, error)) << test.text;
        // rfind(fault, 0) == 0 checks only that the error starts with the expected text, so a
        // message may go on further, as the cut-off lane points case does.
        EXPECT_EQ(error.rfind(test.fault, 0), 0u) << error;
    }
    std::string script;
    std::string error;
    EXPECT_FALSE(ComposeWorld(std::string(kThreeLanes) + "branch 1 60 0 0 40 -60 0\n", script, error));
    EXPECT_EQ(error.rfind("test.txt:5: a branch must leave its lane before it joins it again", 0), 0u)
        << error;
}

// The class table: a row's values go to the bug or to its catalogue entry; the conventions fill in the
// model, animations, hit frames and texts; faults are refused with the line.
class ClassTableTest : public ::testing::Test
{
protected:
    // Each test gets its own scratch folder named with the process id. It is created here and
    // removed, with everything in it, when the test ends.
    ClassTableTest()
    {
        folder = std::filesystem::temp_directory_path() / ("qorn-classes-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    ~ClassTableTest() override { std::filesystem::remove_all(folder); }

    // Each call rewrites classes.txt with the given table and sounds.txt with a single line for
    // ant. It then builds from those two files and the insect models under kSources.
    bool Build(const std::string& table, std::vector<cClassWriter::ClassScripts>& classes, std::string& error)
    {
        std::ofstream((folder / "classes.txt").string()) << table;
        std::ofstream((folder / "sounds.txt").string()) << "ant sfx/attack_ant - -\n";
        return cClassWriter::Build((folder / "classes.txt").string(), kSources + "/models/insects.txt",
                                   (folder / "sounds.txt").string(), classes, error);
    }

    std::filesystem::path folder;
};

TEST_F(ClassTableTest, ARowBecomesTheBugAndItsCatalogueEntry)
{
    std::vector<cClassWriter::ClassScripts> classes;
    std::string error;
    ASSERT_TRUE(Build("columns Price Mass InitialHealth AnimBaseSpeed\nant 6 1 40 0.8\ntick - 0.5 20 1\n"
                      "set ant AttackPitch 1.2\nset toxicbug Mass 2\n",
                      classes, error) == false);
    EXPECT_EQ(error.rfind(folder.string() + "/classes.txt:5: the class 'toxicbug' has no row above", 0), 0u)
        << error;

    // Without that line the build succeeds, giving ant first and tick second.
    ASSERT_TRUE(Build("columns Price Mass InitialHealth AnimBaseSpeed\nant 6 1 40 0.8\ntick - 0.5 20 1\n"
                      "set ant AttackPitch 1.2\n",
                      classes, error))
        << error;
    ASSERT_EQ(classes.size(), 2u);
    // Ant's catalogue script takes its text keys from the class name in capitals, and its Price
    // from the row.
    EXPECT_EQ(cClassWriter::Script(classes[0].purchase),
              "sp \"NameText\" \"BUG_ANT_NAME\"\r\nsp \"StatText\" \"BUG_ANT_STAT\"\r\n"
              "sp \"DescText\" \"BUG_ANT_DESC\"\r\nsp \"Price\" 6\r\n");
    const std::string ant = cClassWriter::Script(classes[0].bug);
    // The bug script opens with the scale, the model and the walk animation, all filled in from
    // the class name.
    EXPECT_EQ(
        ant.rfind(
            "sp \"ScaleFactor\" 3.75\r\nsp \"Model\" \"Bugs/ant\"\r\nsp \"AnimWalk\" \"Bugs/ant_walk\"\r\n",
            0),
        0u)
        << ant;
    // The attack sound comes from the sounds.txt line. Mass, InitialHealth and AnimBaseSpeed
    // follow in column order, and then the value from the set line.
    EXPECT_NE(ant.find("sp \"AttackHitFrame\" 0.5 -1 -1 -1\r\n"), std::string::npos);
    EXPECT_NE(ant.find("sp \"AttackSfx\" \"sfx/attack_ant\"\r\n"), std::string::npos);
    EXPECT_NE(ant.find("sp \"Mass\" 1\r\nsp \"InitialHealth\" 40\r\nsp \"AnimBaseSpeed\" 0.8\r\nsp "
                       "\"AttackPitch\" 1.2\r\n"),
              std::string::npos);
    // tick's Price is '-', so tick gets no catalogue entry.
    EXPECT_TRUE(classes[1].purchase.empty()) << "a class without a price is not for sale";
}

TEST_F(ClassTableTest, FaultsAreRefusedWithTheirLine)
{
    const struct
    {
        const char* table;
        const char* fault;
    } cases[] = {
        {"columns Price Colour\n", ":1: 'Colour' is not a property of a bug class"},
        {"columns Mass Mass\n", ":1: the column 'Mass' is given twice"},
        {"ant 1\n", ":1: a 'columns' line must come before the first class"},
        {"columns Mass AnimBaseSpeed\nant 1\n", ":2: the class 'ant' has 1 values for 2 columns"},
        {"columns Mass AnimBaseSpeed\nant 1 x\n", ":2: 'x' for 'AnimBaseSpeed' is not a number"},
        {"columns Mass AnimBaseSpeed\nant 1 1\nant 1 1\n", ":3: the class 'ant' is given twice"},
        {"columns Mass AnimBaseSpeed\nant 0 1\n", ":2: class 'ant': a bug needs a \"Mass\" above 0"},
        {"columns Mass AnimBaseSpeed\nant 1 -\n", ":2: class 'ant': \"AnimBaseSpeed\" must be above 0"},
        {"columns Mass AnimBaseSpeed\nhornet 1 1\n", ":2: class 'hornet': no insect of that name"},
        {"columns Mass AnimBaseSpeed\nant 1 1\nset ant Model Bugs/\"x\n",
         ":3: the text 'Bugs/\"x' holds a quote"},
    };
    // Each case gets a fresh table and class list. A '-' leaves a value unset, which AnimBaseSpeed
    // refuses, and a Mass of 0 is refused too.
    for (const auto& test : cases)
    {
        std::vector<cClassWriter::ClassScripts> classes;
        std::string error;
        EXPECT_FALSE(Build(test.table, classes, error)) << test.table;
        // The reason may sit anywhere in the error, but it must follow the table's full path and
        // the line number.
        EXPECT_NE(error.find(folder.string() + "/classes.txt" + test.fault), std::string::npos) << error;
    }
}
