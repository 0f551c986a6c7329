// Tests of the interface's pictures in the Data folder the build makes: every picture the screens name, the
// wells and slots where children sit, and the bug classes' portraits.
#include "RunFolderGame.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "tools/datagen/cSourceFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const fs::path kData = fs::path(QORN_RUN_DIR) / "Data";

// A texture file read by its layout (four 32-bit sizes, then blue, green, red, alpha per pixel), with
// the interface's pictures' rows seen upright: they are stored bottom row first.
class cPictureFile
{
public:
    explicit cPictureFile(const std::string& name)
    {
        if (!cSourceFile::Read((kData / "Textures" / (name + ".qtx")).string(), bytes) || bytes.size() < 16)
            return;
        width = Size(0);
        height = Size(4);
        imageWidth = Size(8);
        imageHeight = Size(12);
    }
    bool IsWhole() const { return width > 0 && bytes.size() == 16 + size_t(width) * size_t(height) * 4; }
    // The alpha of the pixel x across and y down from the top left of the picture.
    int Alpha(int x, int y) const
    {
        return uint8_t(bytes[16 + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4 + 3]);
    }

    int width = 0;
    int height = 0;
    int imageWidth = 0;
    int imageHeight = 0;

private:
    int Size(size_t at) const
    {
        return int(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
                   uint32_t(uint8_t(bytes[at + 3])) << 24);
    }
    std::string bytes;
};

// The classes for sale and the picture each shows: "sp "ButtonImage" "GUI/bugs/ant"" in its catalogue entry.
std::vector<std::pair<std::string, std::string>> ButtonImages()
{
    std::vector<std::pair<std::string, std::string>> images;
    for (const fs::directory_entry& entry : fs::directory_iterator(kData / "Scripts" / "BugInfos"))
    {
        std::string script;
        cSourceFile::Read(entry.path().string(), script);
        const std::string key = "sp \"ButtonImage\" \"";
        const size_t at = script.find(key);
        const std::string image =
            at == std::string::npos
                ? ""
                : script.substr(at + key.size(), script.find('"', at + key.size()) - at - key.size());
        images.emplace_back(entry.path().stem().string(), image);
    }
    std::sort(images.begin(), images.end());
    return images;
}
} // namespace

class GuiDataTest : public RunFolderGame
{
protected:
    static void SetUpTestSuite() { StartGame("qorn-gui-data-", false); }
    static void TearDownTestSuite() { StopGame(); }

    // Loads the picture as the interface does; the lines the engine printed meanwhile.
    static std::vector<std::string> Load(const std::string& name, cTexture*& texture)
    {
        const size_t before = game->lines.size();
        texture = game->GetRenderer()->GetResourceManager()->GetTexture(name.c_str(), true);
        return std::vector<std::string>(game->lines.begin() + long(before), game->lines.end());
    }
};

// Every picture the screens name, under each spelling they use, is a power-of-two texture whose picture
// covers it (the map's background alone covers a part), and loads through the engine without a message.
TEST_F(GuiDataTest, EveryPictureTheScreensNameLoadsUnderEachOfItsSpellings)
{
    struct Named
    {
        std::string name;
        int width, height, imageWidth, imageHeight;
    };
    std::vector<Named> names = {
        {"GUI/Main/maingui_top", 512, 256, 512, 256},
        {"GUI/Main/maingui_top_right", 512, 256, 512, 256},
        {"GUI/main/bug_01", 64, 64, 64, 64},
        {"GUI/Main/maingui_base_small", 512, 128, 512, 128},
        {"GUI/Main/maingui_base_small_right", 512, 128, 512, 128},
        {"GUI/Main/maingui_basebar_small", 256, 32, 256, 32},
        {"GUI/main/maingui_black", 64, 64, 64, 64},
        {"GUI/main/maingui_circle", 128, 128, 128, 128},
        {"GUI/main/maingui_bar", 128, 32, 128, 32},
        {"GUI/menu/menu_button_small", 256, 64, 256, 64},
        {"GUI/Menu/menu_briefing_panel", 512, 1024, 512, 1024},
        {"GUI/menu/menu_briefing_panel", 512, 1024, 512, 1024},
        {"GUI/menu/company_logo_01", 1024, 512, 1024, 512},
        {"GUI/menu/logo_01", 1024, 512, 1024, 512},
        {"GUI/menu/menu_profile_panel", 512, 1024, 512, 1024},
        {"GUI/menu/menu_profile_button", 512, 64, 400, 64}, // shown 400 units wide, unstretched
        {"GUI/menu/menu_delete_button", 64, 64, 64, 64},
        {"GUI/menu/menu_profilecreate_panel", 512, 512, 512, 512},
        {"GUI/menu/menu_profilecreate_button", 256, 64, 256, 64},
        {"GUI/menu/menu_pause_panel", 512, 1024, 512, 1024},
        {"GUI/menu/menu_pause_button", 512, 64, 512, 64},
        {"GUI/menu/menu_popup_panel", 1024, 512, 1024, 512},
        {"GUI/menu/menu_popup_button", 256, 64, 256, 64},
        {"GUI/menu/check_out", 64, 64, 64, 64},
        {"GUI/menu/check_in", 64, 64, 64, 64},
        {"GUI/menu/menu_status_panel", 1024, 1024, 1024, 1024},
        {"GUI/map/map_bg_hires", 2048, 1024, 1821, 1024},
        {"GUI/map/map_bg_lowres", 1024, 512, 910, 512},
        {"GUI/Map/map_button_empty", 128, 128, 128, 128},
        {"GUI/map/map_completed", 128, 128, 128, 128},
        {"GUI/gizmos/warning_01", 128, 128, 128, 128},
    };
    for (const char* grade : {"brass", "silver", "gold"})
        for (int medal = 1; medal <= 10; ++medal)
            names.push_back(
                {std::string("GUI/main/medal_") + grade + (medal < 10 ? "_0" : "_") + std::to_string(medal),
                 256, 256, 256, 256});
    for (const char* button : {"story", "two", "options", "status", "quit"})
    {
        names.push_back({std::string("GUI/menu/menu_button_") + button + "_a", 512, 128, 512, 128});
        names.push_back({std::string("GUI/menu/menu_button_") + button + "_b", 256, 256, 256, 256});
    }
    for (int page = 1; page <= 6; ++page)
        names.push_back({"GUI/menu/help_page_0" + std::to_string(page), 512, 256, 512, 256});
    for (const char* type : {"gather", "battle", "defense", "rescue", "random", "challenge"})
        names.push_back({std::string("GUI/map/map_button_") + type, 128, 128, 128, 128});

    for (const Named& named : names)
    {
        // Under this exact spelling, not found by the file layer's fallback to another case.
        ASSERT_TRUE(fs::exists(kData / "Textures" / (named.name + ".qtx"))) << named.name;
        const cPictureFile file(named.name);
        ASSERT_TRUE(file.IsWhole()) << named.name;
        EXPECT_EQ(file.width, named.width) << named.name;
        EXPECT_EQ(file.height, named.height) << named.name;
        EXPECT_EQ(file.imageWidth, named.imageWidth) << named.name;
        EXPECT_EQ(file.imageHeight, named.imageHeight) << named.name;
        cTexture* texture = nullptr;
        EXPECT_EQ(Load(named.name, texture), std::vector<std::string>()) << named.name;
        ASSERT_NE(texture, nullptr) << named.name;
        ASSERT_FALSE(texture->IsEmpty())
            << named.name << ": a missing or damaged file loads as an empty texture";
        EXPECT_EQ(texture->GetWidth(), named.width) << named.name;
        EXPECT_EQ(texture->GetImageWidth(), named.imageWidth) << named.name;
    }
}

// The pictures that carry children at fixed offsets have opaque art where the children sit, and nothing
// outside their art's box. Points are in the picture's units from its top left.
TEST_F(GuiDataTest, MarkedPicturesHaveArtInTheirWellsAndSlotsAndNothingOutsideTheirArt)
{
    struct Probe
    {
        int x, y;
        bool art; // opaque art, or clear
        const char* what;
    };
    const struct
    {
        const char* name;
        std::vector<Probe> probes;
    } cases[] = {
        {"GUI/Main/maingui_top",
         {{104, 32, true, "nectar icon's well"},
          {130, 14, true, "digits' well, top left"},
          {252, 52, true, "digits' well, bottom right"},
          {280, 45, true, "bug icon's well"},
          {505, 45, true, "bug counter's well"},
          {184, 112, true, "essence icon's well"},
          {210, 94, true, "essence digits' well, top left"},
          {332, 132, true, "essence digits' well, bottom right"},
          {30, 130, false, "left of the essence row"},
          {400, 130, false, "right of the essence row"},
          {100, 200, false, "below the art's 150"},
          {400, 160, false, "below the art's 150"}}},
        {"GUI/Main/maingui_top_right",
         {{104, 32, true, "nectar icon's well"},
          {192, 45, true, "digits' well"},
          {400, 45, true, "bug counter's well"},
          {420, 130, false, "over side 1's bug buttons"},
          {200, 130, false, "no essence row"},
          {256, 200, false, "below the art"}}},
        {"GUI/Main/maingui_base_small",
         {{98, 81, true, "the slot's left end"},
          {215, 70, true, "the slot"},
          {332, 81, true, "the slot's right end"},
          {56, 58, true, "the emblem"},
          {215, 40, true, "the percent's room"},
          {380, 60, false, "right of the art's 356"},
          {200, 122, false, "below the art's 112"}}},
        {"GUI/Main/maingui_base_small_right",
         {{38, 81, true, "the slot's left end"},
          {155, 70, true, "the slot"},
          {272, 81, true, "the slot's right end"},
          {314, 58, true, "the emblem"},
          {380, 60, false, "right of the art's 356"},
          {200, 122, false, "below the art's 112"}}},
        {"GUI/main/maingui_circle",
         {{64, 64, true, "the middle"},
          {64, 12, true, "the ring's top"},
          {116, 64, true, "the ring's right"},
          {6, 6, false, "a corner"},
          {122, 122, false, "a corner"}}},
        {"GUI/main/maingui_bar",
         {{26, 14, true, "the price icon's place"},
          {70, 14, true, "the digits"},
          {112, 14, false, "right of the art's 96"},
          {48, 30, false, "below the art's 28"}}},
        {"GUI/menu/menu_profile_button",
         {{30, 32, true, "the name"},
          {360, 32, true, "under the delete button"},
          {200, 8, true, "the plate's top in the middle of the 400 shown"},
          {394, 32, true, "the plate's right end, at the 400 shown"},
          {440, 32, false, "beyond 400"}}},
        {"GUI/Map/map_button_empty",
         {{51, 50, true, "the stone"},
          {116, 50, false, "right of the 102"},
          {51, 114, false, "below the 100"}}},
    };
    for (const auto& c : cases)
    {
        const cPictureFile file(c.name);
        ASSERT_TRUE(file.IsWhole()) << c.name;
        for (const Probe& probe : c.probes)
        {
            if (probe.art)
                EXPECT_EQ(file.Alpha(probe.x, probe.y), 255) << c.name << ": " << probe.what;
            else
                EXPECT_EQ(file.Alpha(probe.x, probe.y), 0) << c.name << ": " << probe.what;
        }
    }
    for (const char* type : {"gather", "battle", "defense", "rescue", "random", "challenge"})
    {
        const cPictureFile button(std::string("GUI/map/map_button_") + type);
        EXPECT_EQ(button.Alpha(51, 50), 255) << type << ": the icon's middle";
        EXPECT_EQ(button.Alpha(51, 12), 255) << type << ": the token's top";
        EXPECT_EQ(button.Alpha(116, 50), 0) << type << ": right of the 102";
        EXPECT_EQ(button.Alpha(51, 114), 0) << type << ": below the 100";
    }
    // The attention ring and the completion mark leave the button they lie over to be seen.
    EXPECT_EQ(cPictureFile("GUI/gizmos/warning_01").Alpha(64, 64), 0);
    EXPECT_EQ(cPictureFile("GUI/map/map_completed").Alpha(64, 64), 0);
}

// Every class for sale shows its own portrait; at the carried bug's 48 x 48 the bug covers a fair share of
// the circle it is drawn in: neither a speck nor a full disc.
TEST_F(GuiDataTest, EveryClassShowsItsPortraitWhichFillsAFairShareOfItsCircleAt48)
{
    const std::vector<std::pair<std::string, std::string>> images = ButtonImages();
    ASSERT_EQ(images.size(), 20u);
    for (const auto& [bug, image] : images)
    {
        EXPECT_EQ(image, "GUI/bugs/" + bug);
        cTexture* texture = nullptr;
        EXPECT_EQ(Load(image, texture), std::vector<std::string>()) << image;
        ASSERT_TRUE(texture && !texture->IsEmpty()) << image;
        const cPictureFile portrait(image);
        ASSERT_TRUE(portrait.IsWhole()) << image;
        ASSERT_EQ(portrait.width, 128) << image;
        // Shrunk to 48 the way a filter does: each small pixel the mean of the 128-pixels it covers.
        constexpr int kSmall = 48;
        const float step = 128.0f / float(kSmall);
        double covered = 0.0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                covered += portrait.Alpha(x, y) / 255.0 / double(step * step);
        const double circle = 3.14159265 * std::pow(100.0 / 128.0 * kSmall / 2.0, 2.0);
        EXPECT_GT(covered / circle, 0.1) << bug << " is a speck";
        EXPECT_LT(covered / circle, 0.7) << bug << " is a disc";
        EXPECT_EQ(portrait.Alpha(4, 4) + portrait.Alpha(123, 123), 0) << bug << ": clear outside its circle";
    }
}
