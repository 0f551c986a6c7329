// cGuiReview: the contact sheet's pages of the interface's pictures, drawn by the engine's renderer.
#include "tools/contactsheet/cGuiReview.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using Sprite = cModelStage::Sprite;

// The HUD page is laid out in these units: the right-hand top bar, buttons and enemy hive plate
// are placed relative to the width, and the page picture takes both sizes.
constexpr float kScreenWidth = 1600.0f;
constexpr float kScreenHeight = 1200.0f;
// The review scene's sky, behind what the scene leaves open.
constexpr uint32_t kSky = 0x9CC0E0;
constexpr uint32_t kDark = 0x202020;
// Pixels left between neighbouring pictures, shelves, medal rows and portrait columns.
constexpr int kGap = 12;
// The same name selects the widths file under FontMetrics (read in Draw) and the glyph sheet under
// Fonts/ (used in AddText).
const char* const kFont = "menufont_01_cn";
// The buttons' classes on the HUD page, in the catalogue's order.
const char* const kHudBugs[] = {"ant",  "bee",    "littlebeetle", "stinkbug",
                                "wasp", "spider", "toxicbug",     "stagbeetle"};
// PortraitsPage lists the classes found in this order first, then any others in the sorted order
// FindPictures gives.
const char* const kCatalogue[] = {
    "ant",         "militant",         "bee",        "wildbee",   "littlebeetle",
    "rhinobeetle", "stagbeetle",       "stinkbug",   "toxicbug",  "spider",
    "caterpillar", "poisonpillar",     "bigbangbug", "wasp",      "bomberbee",
    "waterbeetle", "giantwaterbeetle", "beetlehero", "toxichero", "wasphero"};

// The looks of a bug button on the HUD page.
enum eButtonLook
{
    // AddBugButton treats every look other than kLive with the shrunk-portrait layout; only
    // kReloading adds the countdown.
    kLive,
    kReloading,
    // Shown with a red price plate and red price.
    kTooPoor,
};

// Only the texture, rectangle and colour are set here; the colour defaults to opaque white, and uv
// is left as Sprite holds it.
Sprite Laid(const std::string& texture, float x, float y, float width, float height,
            uint32_t colour = 0xFFFFFFFF)
{
    Sprite sprite;
    sprite.texture = texture;
    sprite.x = x;
    sprite.y = y;
    sprite.width = width;
    sprite.height = height;
    sprite.colour = colour;
    return sprite;
}

// Reads four bytes as one little-endian unsigned value.
uint32_t ReadUint32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The smallest power of two not below value, e.g. 300 gives 512; a value of 1 or less gives 1.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// Formats a placement for the index as "(x, y) width x height", e.g. "(12, 40) 256 x 128".
std::string Position(int x, int y, int width, int height)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(width) + " x " +
           std::to_string(height);
}
} // namespace

// Names are made relative to Textures, not GUI, so they start with "GUI/" and can be used directly
// as sprite textures; a missing folder gives an empty list.
std::vector<std::string> cGuiReview::FindPictures(const std::string& baseFolder)
{
    const std::filesystem::path textures = std::filesystem::path(baseFolder) / "Data" / "Textures";
    std::vector<std::string> names;
    std::error_code fault;
    for (std::filesystem::recursive_directory_iterator it(textures / "GUI", fault), end; !fault && it != end;
         it.increment(fault))
    {
        if (it->is_regular_file() && it->path().extension() == ".qtx")
            names.push_back(it->path().lexically_relative(textures).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<cGuiReview::Page> cGuiReview::Draw(const std::string& baseFolder,
                                               std::vector<std::string>& problems)
{
    // Draw has to run before the page builders, because base and fontWidths, set here, are read by
    // PriceOf, AddText and OpenMapPage.
    base = baseFolder;
    // Each glyph starts at width 64, a full cell in AddText's units, so glyphs past the end of a
    // short or missing metrics file keep a full advance; each file entry is two little-endian
    // bytes.
    fontWidths.assign(1024, 64);
    std::ifstream metrics(std::filesystem::path(base) / "Data" / "FontMetrics" /
                              (std::string(kFont) + ".qfm"),
                          std::ios::binary);
    for (size_t glyph = 0; glyph < fontWidths.size() && metrics; ++glyph)
    {
        unsigned char bytes[2] = {0, 0};
        if (metrics.read(reinterpret_cast<char*>(bytes), 2))
            fontWidths[glyph] = uint16_t(bytes[0] | bytes[1] << 8);
    }

    std::vector<Picture> main;
    std::vector<Picture> menu;
    std::vector<Picture> map;
    std::vector<std::string> bugs;
    for (const std::string& name : FindPictures(base))
    {
        std::ifstream file(std::filesystem::path(base) / "Data" / "Textures" / (name + ".qtx"),
                           std::ios::binary);
        unsigned char header[16] = {};
        if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        {
            problems.push_back("Cannot read the texture '" + name + "'.");
            continue;
        }
        // Bytes 8 to 15 of the texture header are read as the width and the height.
        const Picture picture{name, int(ReadUint32(header + 8)), int(ReadUint32(header + 12))};
        // The folder is the name up to its second slash; searching from 4 skips the slash after
        // "GUI". Example: "GUI/Bugs/ant" gives "gui/bugs" after lowering; a picture directly in
        // GUI/ has no second slash and keeps its whole name.
        std::string folder = name.substr(0, name.find('/', 4));
        std::transform(folder.begin(), folder.end(), folder.begin(),
                       [](char c) { return char(std::tolower(c)); });
        if (folder == "gui/bugs")
            bugs.push_back(name.substr(9));
        else if (folder == "gui/menu")
            menu.push_back(picture);
        else if (folder == "gui/map")
            map.push_back(picture);
        else if (name.find("/medal_") == std::string::npos)
            main.push_back(picture);
    }
    std::vector<Page> pages;
    pages.push_back(HudPage(problems));
    pages.push_back(PicturesPage("gui_main", main, problems));
    pages.push_back(PicturesPage("gui_menu", menu, problems));
    pages.push_back(PicturesPage("gui_map", map, problems));
    pages.push_back(OpenMapPage(problems));
    pages.push_back(MedalsPage(problems));
    pages.push_back(PortraitsPage(bugs, problems));
    return pages;
}

cSheetPicture::Cell cGuiReview::Draw(const std::vector<Sprite>& sprites, int pixels,
                                     std::vector<std::string>& problems)
{
    std::vector<std::string> missing;
    // pixels is passed both as the cell size and as the units across, so one interface unit lands
    // on one pixel. Each missing texture is reported by name, and an empty cell as a failure of
    // the whole drawing.
    cSheetPicture::Cell cell = stage.DrawSprites(sprites, pixels, float(pixels), missing);
    for (const std::string& name : missing)
        problems.push_back("Cannot load the texture '" + name + "'.");
    if (cell.pixels.empty())
        problems.push_back("Cannot draw the interface's pictures.");
    return cell;
}

void cGuiReview::AddText(std::vector<Sprite>& sprites, const std::string& text, float x, float y, float cell,
                         uint32_t colour) const
{
    // Glyph g sits in column g mod 32, row g div 32 of the sheet, stored top row first; the sprite shows
    // uv[3] at its top edge.
    for (unsigned char code : text)
    {
        Sprite glyph = Laid(std::string("Fonts/") + kFont, x, y, cell, cell, colour);
        const float column = float(code % 32) / 32.0f;
        const float row = float(code / 32) / 32.0f;
        glyph.uv[0] = column;
        glyph.uv[1] = row + 1.0f / 32.0f;
        glyph.uv[2] = column + 1.0f / 32.0f;
        glyph.uv[3] = row;
        sprites.push_back(glyph);
        // The advance is the glyph's width scaled from 64 to the cell: width 32 at cell 40 moves
        // on 20 units. code never exceeds 255, well inside the 1024 entries.
        x += cell * float(fontWidths[code]) / 64.0f;
    }
}

// Offset 11 is the length of the prefix matched above; atoi stops at the first non-digit, and a
// missing script or missing line gives a price of 0.
int cGuiReview::PriceOf(const std::string& bug) const
{
    std::ifstream file(std::filesystem::path(base) / "Data" / "Scripts" / "BugInfos" / (bug + ".qsc"));
    for (std::string line; std::getline(file, line);)
    {
        if (line.rfind("sp \"Price\" ", 0) == 0)
            return std::atoi(line.c_str() + 11);
    }
    return 0;
}

// A bug button as the in-game display draws it: the socket in the state's tint, the class's portrait, the
// price plate with the nectar drop and the price; reloading, the portrait shrunk by the progress and the
// countdown as the caption.
void cGuiReview::AddBugButton(std::vector<Sprite>& sprites, float x, float y, const std::string& bug,
                              int look, float progress) const
{
    const std::string picture = "GUI/bugs/" + bug;
    const std::string price = std::to_string(PriceOf(bug));
    if (look == kLive)
    {
        sprites.push_back(Laid("GUI/main/maingui_circle", x, y, 128, 128, 0xC0808080));
        sprites.push_back(Laid(picture, x, y, 128, 128, 0xC0C0C0C0));
        sprites.push_back(Laid("GUI/main/maingui_bar", x + 15, y + 88, 128, 32, 0xC0808080));
        sprites.push_back(Laid("Particles/nectar_01", x + 31, y + 92, 20, 20));
        AddText(sprites, price, x + 50, y + 84, 34, 0xFFFFFFC0);
        return;
    }
    // The portrait grows from half size at progress 0 to full size at 1, kept centred in the
    // socket: progress 0.3 gives scale 0.65, size 83.2 and an offset of 22.4.
    const float scale = 0.5f + 0.5f * progress;
    const float size = 128.0f * scale;
    sprites.push_back(Laid("GUI/main/maingui_circle", x, y, 128, 128, 0x40000000));
    sprites.push_back(Laid(picture, x + (128 - size) / 2, y + (128 - size) / 2, size, size,
                           look == kTooPoor ? 0xC0C08080 : 0xC08080C0));
    sprites.push_back(
        Laid("GUI/main/maingui_bar", x + 15, y + 88, 128, 32, look == kTooPoor ? 0xFFFF4040 : 0x80000000));
    sprites.push_back(Laid("Particles/nectar_01", x + 31, y + 92, 20, 20));
    AddText(sprites, price, x + 50, y + 84, 34, look == kTooPoor ? 0xFFFF8080 : 0xFF808080);
    if (look == kReloading)
        AddText(sprites, "0:0" + std::to_string(int((1.0f - progress) * 8.0f) + 1), x + 34, y + 40, 32,
                0xFFC0C0C0);
}

// A top bar as the in-game display lays it: the counters' texts start at their boxes' top left corners
// ((128, 12), (336, 12) and (128, 92)) in cells 40 high, as the display draws them.
void cGuiReview::AddTopBar(std::vector<Sprite>& sprites, float x, bool essence) const
{
    // x == 0 selects the left bar and its sample values; any other x selects the right bar.
    sprites.push_back(
        Laid(x == 0.0f ? "GUI/Main/maingui_top" : "GUI/Main/maingui_top_right", x, 0, 512, 256));
    sprites.push_back(Laid("GUI/Gizmos/glow_star_01", x + 56, -16, 96, 96, 0x60FFFFFF));
    sprites.push_back(Laid("Particles/nectar_01", x + 88, 16, 32, 32));
    AddText(sprites, x == 0.0f ? "152" : "87", x + 128, 12, 40, 0xFFFFFFC0);
    sprites.push_back(Laid("GUI/main/bug_01", x + 284, 14, 48, 48));
    AddText(sprites, x == 0.0f ? "12/20" : "20/20", x + 336, 12, 40, x == 0.0f ? 0xFFFFD060 : 0xFFFF8080);
    if (!essence)
        return;
    sprites.push_back(Laid("GUI/Gizmos/glow_star_01", x + 56, 64, 96, 96, 0x609FB0FF));
    sprites.push_back(Laid("Particles/essence_01", x + 88, 96, 32, 32));
    AddText(sprites, "340", x + 128, 92, 40, 0xFFFFFFC0);
}

void cGuiReview::AddHivePlate(std::vector<Sprite>& sprites, bool own, float strength) const
{
    // The own plate sits at the left edge, hanging 16 units off screen; the enemy's starts at 1600
    // - 356 = 1244.
    const float x = own ? -16.0f : kScreenWidth - 356.0f;
    const float y = 1088.0f;
    sprites.push_back(
        Laid(own ? "GUI/Main/maingui_base_small" : "GUI/Main/maingui_base_small_right", x, y, 512, 128));
    const float slot = own ? 96.0f : 36.0f;
    const float width = 238.0f * strength;
    // The frame bar (blinking grey) and the strength bar showing its own part of the picture: the own
    // bar from the left, the enemy's from the right.
    sprites.push_back(Laid("GUI/Main/maingui_basebar_small", x + slot, y + 68, 238, 26, 0x80606060));
    // The enemy bar's right edge stays at x + 274, the end of its frame (36 + 238). The colour
    // test is low for 0.4 and below, the 0.01 margin keeping an exact 0.4 on the low side despite
    // float rounding.
    Sprite bar = Laid("GUI/Main/maingui_basebar_small", own ? x + slot : x + 274 - width, y + 68, width, 26,
                      strength < 0.4f + 0.01f ? 0xFFFF8040 : 0xFFFFC060);
    // uv crops the texture to the shown fraction rather than squeezing the whole bar: at 0.4 the
    // enemy bar shows uv 0.6 to 1.0.
    bar.uv[0] = own ? 0.0f : 1.0f - strength;
    bar.uv[2] = own ? strength : 1.0f;
    sprites.push_back(bar);
    // The 0.1 keeps a product such as 0.4 * 100 that rounds just under 40 from being cut to 39.
    AddText(sprites, std::to_string(int(strength * 100.0f + 0.1f)) + "%", x + slot + 80, y + 20, 40,
            0xC0FFFFC0);
}

cGuiReview::Page cGuiReview::HudPage(std::vector<std::string>& problems)
{
    std::vector<Sprite> sprites;
    AddTopBar(sprites, 0.0f, true);
    AddTopBar(sprites, kScreenWidth - 512.0f, false);
    for (int k = 0; k < 8; ++k)
    {
        const int look = k < 3 ? kLive : k < 6 ? kReloading : kTooPoor;
        // Buttons 0-2 are live (progress unused), 3-5 reload at 0.3, 0.6 and 0.9, and 6-7 are too
        // poor with progress 1.2 and 1.5.
        AddBugButton(sprites, 16, 96.0f + 120.0f * float(k), kHudBugs[k], look, float(k - 2) * 0.3f);
        // Side 1's column lists the same classes in reverse, all live.
        AddBugButton(sprites, kScreenWidth - 136.0f, 96.0f + 120.0f * float(k), kHudBugs[7 - k], kLive, 1.0f);
    }
    AddHivePlate(sprites, true, 1.0f);
    AddHivePlate(sprites, false, 0.4f);
    // A medal being announced, a tooltip and a carried bug at the pointer.
    sprites.push_back(Laid("GUI/main/medal_gold_04", kScreenWidth / 2 - 128, 160, 256, 256));
    sprites.push_back(Laid("GUI/main/maingui_black", 640, 620, 380, 150, 0x80000000));
    AddText(sprites, "Stink bug", 676, 640, 40, 0xFFFFFFC0);
    AddText(sprites, "Gas that hurts all near.", 676, 696, 28, 0xFFFFC080);
    sprites.push_back(Laid("GUI/bugs/wasp", 1040, 800, 48, 48));
    sprites.push_back(Laid("GUI/gizmos/cursor_v1_a", 1064 - 16, 824 - 26, 64 * 1.3f, 64 * 1.3f));

    std::vector<std::string> missing;
    // The sprites are drawn over the review script's scene 3 seconds in, as one 1600-pixel cell
    // spanning 1600 units.
    const cSheetPicture::Cell cell =
        stage.DrawSpritesOverScript("Scripts/artreview", 3.0f, sprites, 1600, 1600.0f, missing);
    for (const std::string& name : missing)
        problems.push_back("Cannot load the texture '" + name + "'.");
    if (cell.pixels.empty())
        problems.push_back("Cannot draw the HUD over the scene of 'Scripts/artreview'.");
    Page page{"gui_hud", cSheetPicture(int(kScreenWidth), int(kScreenHeight)), ""};
    // The sky fill goes first so that PlaceAt draws the scene over it.
    page.picture.Fill(0, 0, int(kScreenWidth), int(kScreenHeight), kSky);
    page.picture.PlaceAt(0, 0, cell, int(kScreenWidth), int(kScreenHeight));
    page.index =
        "The head-up display on a 1600 x 1200 screen over the scene of Scripts/artreview:\n"
        "top bars of side 0 (with the essence row) and side 1; side 0's bug buttons: three live, three\n"
        "reloading (a third, two thirds and all the way), two too poor; side 1's buttons live; the own\n"
        "hive at 100 %, the enemy's at 40 %; a gold medal announced; a tooltip; a wasp carried at the\n"
        "pointer.\n";
    return page;
}

cGuiReview::Page cGuiReview::PicturesPage(const std::string& name, const std::vector<Picture>& pictures,
                                          std::vector<std::string>& problems)
{
    // Shelves of pictures, tallest first; each twice side by side: on the checks, then on dark ground.
    std::vector<Picture> order = pictures;
    // Tallest first, so each shelf's height is set by its first picture; the stable sort keeps
    // name order among equal heights.
    std::stable_sort(order.begin(), order.end(),
                     [](const Picture& a, const Picture& b) { return a.height > b.height; });
    // At least 2200 wide, and widened so the widest picture's pair fits with its gaps: width * 2 +
    // 3 * kGap.
    int pageWidth = 2200;
    for (const Picture& picture : order)
        pageWidth = std::max(pageWidth, picture.width * 2 + 3 * kGap);
    struct Placed
    {
        Picture picture;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap;
    int y = kGap;
    int shelf = 0;
    for (const Picture& picture : order)
    {
        const int pairWidth = picture.width * 2 + kGap;
        // Example at width 2200 with 512-wide pictures: the first pair sits at x 12, the second at
        // 1072, and a third (2132 + 1036 + 12 > 2200) starts a new shelf at y + tallest + 12.
        if (x + pairWidth + kGap > pageWidth)
        {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        placed.push_back({picture, x, y});
        x += pairWidth + 2 * kGap;
        shelf = std::max(shelf, picture.height);
    }
    // An empty list gives a 2200 x 24 page: y stays at 12 and the shelf at 0.
    Page page{name, cSheetPicture(pageWidth, y + shelf + kGap), ""};
    page.index =
        "Every picture at its own size (texture pixels = interface units), on the checks and then on "
        "dark ground:\n";
    for (const Placed& item : placed)
    {
        const Picture& picture = item.picture;
        // Each picture is drawn alone into a power-of-two cell that holds its larger side, e.g.
        // 300 x 120 into 512, then placed twice at its own size.
        const int pixels = NextPowerOfTwo(std::max(picture.width, picture.height));
        const cSheetPicture::Cell cell =
            Draw({Laid(picture.name, 0, 0, float(picture.width), float(picture.height))}, pixels, problems);
        const int darkX = item.x + picture.width + kGap;
        // The dark ground is filled before the second copy is placed over it.
        page.picture.Fill(darkX, item.y, picture.width, picture.height, kDark);
        page.picture.PlaceAt(item.x, item.y, cell, picture.width, picture.height);
        page.picture.PlaceAt(darkX, item.y, cell, picture.width, picture.height);
        page.index += picture.name + ": " + Position(item.x, item.y, picture.width, picture.height) + "\n";
    }
    return page;
}

cGuiReview::Page cGuiReview::OpenMapPage(std::vector<std::string>& problems)
{
    // The map fills the 1200-unit height: 1821 x 1024 pixels at 1200 / 1024 units each; a level's button
    // stands at its MapX, MapY in those units, the marks over it as the map lays them.
    constexpr float kScale = 1200.0f / 1024.0f;
    // 1821 * 1200 / 1024 gives about 2134 units across, so the map is wider than it is tall.
    const float mapWidth = 1821.0f * kScale;
    struct Level
    {
        std::string name, type;
        float x = -1.0f, y = -1.0f;
    };
    std::vector<Level> levels;
    std::error_code fault;
    std::vector<std::filesystem::path> files;
    // Level scripts are read in sorted path order, which fixes the order the looks are handed out
    // in.
    for (std::filesystem::directory_iterator it(std::filesystem::path(base) / "Data/Scripts/Levels", fault),
         end;
         !fault && it != end; it.increment(fault))
        files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        Level level{file.stem().string(), "", -1.0f, -1.0f};
        std::ifstream script(file);
        for (std::string line; std::getline(script, line);)
        {
            std::istringstream words(line);
            std::string sp, property, value;
            if (!(words >> sp >> property >> value) || sp != "sp")
                continue;
            if (property == "\"Type\"")
                level.type = value.substr(1, value.find('"', 1) - 1);
            else if (property == "\"MapX\"")
                level.x = std::strtof(value.c_str(), nullptr);
            else if (property == "\"MapY\"")
                level.y = std::strtof(value.c_str(), nullptr);
        }
        // The map as one player sees it: no menu level, no two-player levels.
        const bool onePlayer =
            level.type != "menu" && level.type != "multibattle" && level.type != "multirandom";
        // Levels keep -1 for a coordinate their script does not set, so levels without both MapX
        // and MapY are left off the map.
        if (level.x >= 0.0f && level.y >= 0.0f && onePlayer)
            levels.push_back(level);
    }
    std::vector<Sprite> sprites{Laid("GUI/map/map_bg_hires", 0, 0, mapWidth, 1200, 0xE0FFFFFF)};
    std::string index = "The campaign map open as one player sees it, 1200 units high (drawn at 2048 pixels "
                        "across), every level's button at its place (levels in name order):\n";
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const Level& level = levels[i];
        const float x = level.x * kScale;
        const float y = level.y * kScale;
        const std::string& type = level.type;
        // Two completed, then the new ones ringed (a challenge in blue), the last few locked.
        std::string look = i < 2 ? "completed" : i < 6 ? "new" : i + 4 < levels.size() ? "open" : "locked";
        if (look == "locked")
        {
            sprites.push_back(Laid("GUI/Map/map_button_empty", x, y, 128, 128, 0xFF808080));
        }
        else
        {
            // The button texture is picked by the level's type, so every type needs its own
            // map_button_ picture.
            sprites.push_back(Laid("GUI/map/map_button_" + type, x, y, 128, 128, 0xFF909090));
            if (look == "completed")
                sprites.push_back(Laid("GUI/map/map_completed", x, y, 102, 103, 0xA0FFFFFF));
            if (look == "new")
                sprites.push_back(Laid("GUI/gizmos/warning_01", x - 21, y - 22, 144, 144,
                                       level.type == "challenge" ? 0xFF80CFFF : 0xFFFFCF00));
        }
        index += level.name + " (" + level.type + "): " + look + "\n";
    }
    const cSheetPicture::Cell cell = [&]
    {
        std::vector<std::string> missing;
        cSheetPicture::Cell drawn = stage.DrawSprites(sprites, 2048, mapWidth, missing);
        for (const std::string& name : missing)
            problems.push_back("Cannot load the texture '" + name + "'.");
        return drawn;
    }();
    // Drawn a little smaller than its units, so the whole map fits the largest cell.
    const int height = int(1200.0f * 2048.0f / mapWidth);
    Page page{"gui_map_open", cSheetPicture(2048, height), index};
    page.picture.Fill(0, 0, 2048, height, kDark);
    page.picture.PlaceAt(0, 0, cell, 2048, height);
    return page;
}

cGuiReview::Page cGuiReview::MedalsPage(std::vector<std::string>& problems)
{
    // Rows: brass, silver, gold at 128; then gold dimmed as the status screen shows medals earned fewer
    // than five times (0xFF808080) and as the results show them (0xFF404040); then each grade at 90, the
    // size of the status screen's row, on dark ground.
    constexpr int kSize = 128;
    const char* const grades[] = {"brass", "silver", "gold"};
    const uint32_t dims[] = {0xFF808080, 0xFF404040};
    std::vector<Sprite> sprites;
    // Ten medals numbered "01" to "10", one per 140-unit column; the three grade rows and two
    // dimmed rows are 140 apart, and the 90-size rows begin at 700 with a 95 spacing.
    for (int medal = 0; medal < 10; ++medal)
    {
        const std::string number = (medal < 9 ? "0" : "") + std::to_string(medal + 1);
        const float x = float(medal * (kSize + kGap));
        for (int grade = 0; grade < 3; ++grade)
            sprites.push_back(Laid(std::string("GUI/main/medal_") + grades[grade] + "_" + number, x,
                                   float(grade * (kSize + kGap)), kSize, kSize));
        for (int dim = 0; dim < 2; ++dim)
            sprites.push_back(Laid("GUI/main/medal_gold_" + number, x, float((3 + dim) * (kSize + kGap)),
                                   kSize, kSize, dims[dim]));
        for (int grade = 0; grade < 3; ++grade)
            sprites.push_back(Laid(std::string("GUI/main/medal_") + grades[grade] + "_" + number,
                                   float(medal * 95), float(5 * (kSize + kGap) + grade * 95), 90, 90));
    }
    const int width = 10 * (kSize + kGap);
    // 1400 x 985: five rows of 140 plus three rows of 95.
    const int height = 5 * (kSize + kGap) + 3 * 95;
    const cSheetPicture::Cell cell = Draw(sprites, 2048, problems);
    Page page{"gui_medals", cSheetPicture(width, height), ""};
    // The dark ground starts under the three full-colour rows, at 420, and covers the dimmed and
    // small rows.
    page.picture.Fill(0, 3 * (kSize + kGap), width, height - 3 * (kSize + kGap), kDark);
    page.picture.PlaceAt(0, 0, cell, width, height);
    page.index =
        "The medals 01 to 10 across; rows: brass, silver, gold at 128; gold dimmed by 0xFF808080 and by "
        "0xFF404040 (on dark ground); brass, silver and gold at 90, as the status screen's row.\n";
    return page;
}

cGuiReview::Page cGuiReview::PortraitsPage(const std::vector<std::string>& bugs,
                                           std::vector<std::string>& problems)
{
    // Rows per class, ten classes across: the portrait on the checks, on its socket as a live button
    // shows it, as the locked catalogue's dark silhouette, and at 48 (the carried bug) on checks and dark.
    std::vector<std::string> order;
    // Only catalogue classes with a portrait are kept; any other portraits are then added in the
    // order FindPictures gave them, with no repeats.
    for (const char* bug : kCatalogue)
    {
        if (std::find(bugs.begin(), bugs.end(), bug) != bugs.end())
            order.push_back(bug);
    }
    for (const std::string& bug : bugs)
    {
        if (std::find(order.begin(), order.end(), bug) == order.end())
            order.push_back(bug);
    }
    constexpr int kColumn = 128 + kGap;
    // Each class's block is 480 high: three 140 rows for the full-size views and one 48 row for
    // the two small copies plus a gap.
    constexpr int kBlock = 3 * kColumn + 48 + kGap;
    std::vector<Sprite> sprites;
    for (size_t i = 0; i < order.size(); ++i)
    {
        const std::string picture = "GUI/bugs/" + order[i];
        const float x = float(int(i % 10) * kColumn);
        const float y = float(int(i / 10) * kBlock);
        sprites.push_back(Laid(picture, x, y, 128, 128));
        sprites.push_back(Laid("GUI/main/maingui_circle", x, y + kColumn, 128, 128, 0xFFFFFFFF));
        sprites.push_back(Laid(picture, x, y + kColumn, 128, 128));
        sprites.push_back(Laid("GUI/main/maingui_circle", x, y + 2 * kColumn, 128, 128, 0xC0202020));
        sprites.push_back(Laid(picture, x, y + 2 * kColumn, 128, 128, 0xFF202020));
        sprites.push_back(Laid(picture, x, y + 3 * kColumn, 48, 48));
        sprites.push_back(Laid(picture, x + 64, y + 3 * kColumn, 48, 48));
    }
    const int rows = int((order.size() + 9) / 10);
    const int width = 10 * kColumn;
    // With no portraits the page keeps the height of one block.
    const int height = std::max(rows, 1) * kBlock;
    const cSheetPicture::Cell cell = Draw(sprites, 2048, problems);
    Page page{"gui_portraits", cSheetPicture(width, height), ""};
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < 10; ++column)
        {
            // Dark ground goes behind the second small copy at x + 64, and mid grey behind the two
            // socket rows (268 high), before the drawing is placed over them.
            page.picture.Fill(column * kColumn + 64, row * kBlock + 3 * kColumn, 48, 48, kDark);
            page.picture.Fill(column * kColumn, row * kBlock + kColumn, 128, 2 * kColumn - kGap, 0x606060);
        }
    }
    page.picture.PlaceAt(0, 0, cell, width, height);
    page.index =
        "Each class's portrait, ten to a row in the catalogue's order; per class downward: on the checks, "
        "on its socket (live), as the locked catalogue's silhouette (0xFF202020), and at 48 on the checks "
        "and on dark ground.\nClasses: ";
    for (const std::string& bug : order)
        page.index += bug + (bug == order.back() ? "\n" : ", ");
    return page;
}
