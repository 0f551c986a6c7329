// Contact sheet tests: pages, cells over the ground, an insect, terrain and the review scene drawn lit.
#include "tools/contactsheet/cContactSheet.h"
#include "tools/contactsheet/cGuiReview.h"
#include "tools/contactsheet/cModelStage.h"
#include "tools/contactsheet/cSheetPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// The pixel size of each drawn cell. It is given to stage.Open, and every model cell is checked
// against it.
constexpr int kCell = 96;

// Pixels are stored row by row, `size` to a row, each as packed ARGB.
uint32_t CellAt(const cSheetPicture::Cell& cell, int x, int y)
{
    return cell.pixels[size_t(y) * size_t(cell.size) + size_t(x)];
}

// The shifts used here are 0 for blue, 8 for green, 16 for red and 24 for alpha.
int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

// A scratch Data folder holding empty files under the given names.
class ScratchData
{
public:
    // The folder is named by the process id so separate test processes do not collide. Leftovers
    // are removed first. The files are empty because only their names are used here.
    explicit ScratchData(const std::vector<std::string>& files)
        : base(std::filesystem::temp_directory_path() / ("qorn-contactsheet-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(base);
        for (const std::string& file : files)
        {
            std::filesystem::create_directories((base / "Data" / file).parent_path());
            std::ofstream(base / "Data" / file) << "";
        }
    }
    ~ScratchData() { std::filesystem::remove_all(base); }
    std::filesystem::path base;
};
} // namespace

TEST(ContactSheetTest, PagesGroupModelsAndGiveEachAnimationToTheModelItIsNamedAfter)
{
    const ScratchData data(
        {"Models/Bugs/ant.q3d", "Models/Bugs/ant_idle.qan", "Models/Bugs/ant_walk.qan",
         "Models/Bugs/ant_wobble.qan", "Models/Bugs/wasphero.q3d", "Models/Bugs/wasphero_tick.q3d",
         "Models/Bugs/wasphero_tick_walk.qan", "Models/Bugs/wasphero_walk.qan", "Models/Props/flower_a.q3d",
         "Models/Props/flower_a.qan", "Models/Props/flower_a_swap.q3d", "Models/Terrain/meadow_0_0.q3d",
         "Models/Bugs/antler.qan", "Textures/Nature/soil.qtx", "Textures/Fonts/system.qtx",
         "Textures/fonts/system.qtx"});
    // The expected page names are insects, props and terrain, with textures checked on pages[3].
    const std::vector<cContactSheet::Page> pages = cContactSheet::FindPages(data.base.string());
    ASSERT_EQ(pages.size(), 4u);

    struct Expected
    {
        const char* page;
        const char* model;
        std::vector<std::string> animations;
        bool tinted; // side 1's tint: bugs but the carried ticks
    };
    const Expected table[] = {
        // Slot order first (walk before idle), other animations after them; "antler" is no ant animation.
        {"insects", "Bugs/ant", {"Bugs/ant_walk", "Bugs/ant_idle", "Bugs/ant_wobble"}, true},
        {"insects", "Bugs/wasphero", {"Bugs/wasphero_walk"}, true},
        // The longest model name wins.
        {"insects", "Bugs/wasphero_tick", {"Bugs/wasphero_tick_walk"}, false},
        // A flower's growth has the flower's own name; its swap form has none.
        {"props", "Props/flower_a", {"Props/flower_a"}, false},
        {"props", "Props/flower_a_swap", {}, false},
        {"terrain", "Terrain/meadow_0_0", {}, false},
    };
    // Counts every match across all pages, so a model listed on two pages pushes the total past
    // the table's size.
    size_t found = 0;
    for (const Expected& expected : table)
    {
        for (const cContactSheet::Page& page : pages)
        {
            for (const cContactSheet::ModelEntry& entry : page.models)
            {
                if (entry.name != expected.model)
                    continue;
                ++found;
                EXPECT_EQ(page.name, expected.page) << expected.model;
                EXPECT_EQ(entry.animations, expected.animations) << expected.model;
                EXPECT_EQ(entry.tinted, expected.tinted) << expected.model;
            }
        }
    }
    EXPECT_EQ(found, std::size(table));
    // The font sheets are left to the texts' review.
    EXPECT_EQ(pages[3].textures, std::vector<std::string>{"Nature/soil"});
}

TEST(ContactSheetTest, CellsAreLaidOverTheGroundByTheirAlpha)
{
    // Two columns and one row of 4-pixel cells, so column 1 starts at x = 4.
    cSheetPicture picture(2, 1, 4);
    cSheetPicture::Cell cell{4, std::vector<uint32_t>(16, 0)};
    cell.pixels[0] = 0xFF204060; // opaque
    cell.pixels[1] = 0x80402010; // half covered, premultiplied
    picture.Place(1, 0, cell);
    picture.Place(2, 0, cell); // outside the grid: ignored
    picture.Place(0, 0, cSheetPicture::Cell{3, std::vector<uint32_t>(9, 0xFFFFFFFF)}); // wrong size

    EXPECT_EQ(picture.At(4, 0), 0xFF204060u);
    const uint32_t ground = picture.GroundAt(5, 0);
    // Premultiplied: the result is the cell plus the ground weighted by (255 - alpha) / 255. An
    // alpha of 0x80 leaves the ground 127/255, and the tolerance of 1 absorbs rounding.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(Channel(picture.At(5, 0), shift),
                    Channel(0x80402010, shift) + Channel(ground, shift) * 127 / 255, 1);
    // x = 6 is the third pixel of cell column 1, whose alpha is 0.
    EXPECT_EQ(picture.At(6, 0), picture.GroundAt(6, 0)) << "transparent cells leave the ground";
    EXPECT_EQ(picture.At(0, 0), picture.GroundAt(0, 0)) << "a cell of the wrong size is not placed";
    EXPECT_NE(picture.GroundAt(0, 0), picture.GroundAt(4, 0)) << "neighbouring cells stand apart";
}

class ContactSheetDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps any video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        if (!stage.Open(QORN_RUN_DIR, kCell, error))
        {
            // Without a drawing context the test is skipped, unless QORN_REQUIRE_GL is set, which
            // turns the skip into a failure.
            if (std::getenv("QORN_REQUIRE_GL"))
                FAIL() << error;
            GTEST_SKIP() << error;
        }
    }
    cModelStage stage;
};

TEST_F(ContactSheetDrawTest, AnInsectAndATerrainChunkAreDrawnLitWhereTheCameraFramesThem)
{
    struct Probe
    {
        int x, y;
        uint32_t rgb; // 0: nothing drawn there
        const char* what;
    };
    struct Case
    {
        const char* model;
        float turn;
        std::vector<Probe> probes;
    };
    // Unlit (ambient only), the red shell would be below 0x40 and the grass below 0x50: the tolerance
    // keeps the probes above that.
    const Case cases[] = {
        {"Bugs/ant",
         90.0f,
         {{70, 50, 0x903E27, "the abdomen, from the side"},
          {4, 4, 0, "the corner above"},
          {90, 90, 0, "the corner below"}}},
        {"Terrain/meadow_1_0",
         0.0f,
         {{48, 48, 0x6E9033, "the middle of the chunk"},
          {66, 44, 0x709E35, "the grass further back"},
          {48, 8, 0, "the sky above the chunk"},
          {4, 90, 0, "below the chunk's near corner"}}},
    };
    // A probe rgb of 0 expects alpha 0. Any other value expects an opaque pixel, each channel
    // within 40 of the given colour.
    for (const Case& c : cases)
    {
        ASSERT_TRUE(stage.ShowModel(c.model)) << c.model;
        const cSheetPicture::Cell cell = stage.DrawModel(c.turn, -1, 0.0f);
        ASSERT_EQ(cell.size, kCell) << c.model;
        for (const Probe& probe : c.probes)
        {
            const uint32_t pixel = CellAt(cell, probe.x, probe.y);
            if (probe.rgb == 0)
            {
                EXPECT_EQ(pixel >> 24, 0u) << c.model << ": " << probe.what << " is empty";
                continue;
            }
            EXPECT_EQ(pixel >> 24, 0xFFu) << c.model << ": " << probe.what << " is covered";
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(Channel(pixel, shift), Channel(probe.rgb, shift), 40)
                    << c.model << ": " << probe.what << " at " << probe.x << "," << probe.y << " is "
                    << std::hex << (pixel & 0xFFFFFF) << " instead of about " << probe.rgb;
        }
    }
    // Checked once after both models, so a message from either one fails the test.
    EXPECT_EQ(stage.GetMessageCount(), 0)
        << "the models, their textures and materials load without a message";
}

TEST_F(ContactSheetDrawTest, TheReviewScriptShowsTheMeadowUnderAnOpenSky)
{
    constexpr int kPixels = 128;
    // A 128-pixel picture. Each ground probe must be opaque, with green above 0x60 and more than
    // 16 above both red and blue.
    const cSheetPicture::Cell picture = stage.DrawScript("Scripts/artreview", kPixels, 1.0f);
    ASSERT_EQ(picture.size, kPixels);
    // The camera looks down over the meadow: grass across the bottom, nothing drawn at the top.
    for (int x : {8, 64, 120})
    {
        const uint32_t sky = CellAt(picture, x, 4);
        EXPECT_EQ(sky >> 24, 0u) << "the sky at " << x;
        const uint32_t ground = CellAt(picture, x, kPixels - 4);
        EXPECT_EQ(ground >> 24, 0xFFu) << "the ground at " << x;
        EXPECT_GT(Channel(ground, 8), Channel(ground, 16) + 16) << std::hex << ground << ": green at " << x;
        EXPECT_GT(Channel(ground, 8), Channel(ground, 0) + 16) << std::hex << ground << ": green at " << x;
        EXPECT_GT(Channel(ground, 8), 0x60) << std::hex << ground << ": lit at " << x;
    }
    EXPECT_EQ(stage.GetMessageCount(), 0)
        << "every model and animation of the script loads without a message";
}

// The interface's pictures are laid as the interface lays them: the top bar upright (its wells at the top,
// clear below its art), tinted by the sprite's colour, and the HUD page finds every picture it names.
TEST_F(ContactSheetDrawTest, InterfacePicturesAreLaidUprightAndTinted)
{
    std::vector<std::string> missing;
    cModelStage::Sprite bar;
    bar.texture = "GUI/Main/maingui_top";
    bar.width = 512;
    bar.height = 256;
    cModelStage::Sprite socket;
    socket.texture = "GUI/main/maingui_circle";
    socket.x = 0;
    socket.y = 300;
    socket.width = 128;
    socket.height = 128;
    socket.colour = 0xFF00FF00;
    // The bar covers 512x256 from the top-left corner. The socket is tinted opaque green, and the
    // third sprite names a texture that does not exist, which must come back in `missing`.
    const cSheetPicture::Cell cell =
        stage.DrawSprites({bar, socket, cModelStage::Sprite{"GUI/none"}}, 512, 512.0f, missing);
    ASSERT_EQ(cell.size, 512);
    EXPECT_EQ(missing, std::vector<std::string>{"GUI/none"});
    EXPECT_EQ(CellAt(cell, 104, 32) >> 24, 0xFFu) << "the nectar well, near the top";
    EXPECT_EQ(CellAt(cell, 104, 230) >> 24, 0u) << "below the bar's art";
    // 64 is the socket's middle column and 312 is 12 pixels below its top. With a tint of pure
    // green, red and blue must be 0.
    const uint32_t ring = CellAt(cell, 64, 300 + 12);
    EXPECT_GT(Channel(ring, 8), 0x40) << std::hex << ring << ": the socket's ring, green";
    EXPECT_EQ(Channel(ring, 16), 0) << std::hex << ring;
    EXPECT_EQ(Channel(ring, 0), 0) << std::hex << ring;

    cGuiReview review(stage);
    std::vector<std::string> problems;
    // The HUD page is checked first, at 1600x1200, and any picture it cannot find appears in
    // `problems`.
    const std::vector<cGuiReview::Page> pages = review.Draw(QORN_RUN_DIR, problems);
    EXPECT_EQ(problems, std::vector<std::string>());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].name, "gui_hud");
    EXPECT_EQ(pages[0].picture.GetWidth(), 1600);
    EXPECT_EQ(pages[0].picture.GetHeight(), 1200);
    EXPECT_EQ(stage.GetMessageCount(), 0) << "every picture loads without a message";
}
