// cContactSheet: the search of the Data folder, the layout of the pages and their index.
#include "tools/contactsheet/cContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace
{
// Each turn gives one rest-pose column in this order; the first angle is also used for every
// animation frame and for the tinted still.
const float kTurnDegrees[cContactSheet::kTurns] = {-35.0f, 90.0f, 145.0f};
// The bugs' slots in the order the game numbers them; other animations follow by name.
const char* const kSlotSuffixes[] = {"_walk", "_idle", "_attack", "_special", "_hurt", "_move"};

// Files below folder with the extension, as names relative to folder without it, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder, const std::string& extension)
{
    // Names come out relative to folder with '/' separators and no extension, e.g. "Bugs/ant"; a
    // folder that cannot be opened or a read error ends the walk and keeps what was found so far.
    std::vector<std::string> names;
    std::error_code fault;
    for (std::filesystem::recursive_directory_iterator it(folder, fault), end; !fault && it != end;
         it.increment(fault))
    {
        if (it->is_regular_file() && it->path().extension() == extension)
            names.push_back(it->path().lexically_relative(folder).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The prefix test is case-sensitive, and the returned names must match the page names FindPages
// creates, since FindPages assigns each model by comparing against them.
std::string PageOf(const std::string& modelName)
{
    if (modelName.rfind("Bugs/", 0) == 0)
        return "insects";
    if (modelName.rfind("Terrain/", 0) == 0)
        return "terrain";
    return "props";
}

// The game tints side 1's bugs, all but the classes whose name ends in "tick".
bool IsTintedOnSideOne(const std::string& modelName)
{
    const std::string tick = "tick";
    return PageOf(modelName) == "insects" &&
           !(modelName.size() >= tick.size() &&
             modelName.compare(modelName.size() - tick.size(), tick.size(), tick) == 0);
}

// Example: owner "Bugs/ant" and animation "Bugs/ant_idle" leave "_idle", rank 1; a suffix not in
// the table ranks 6, after every slot, and the stable sort keeps such animations in name order.
int SlotRank(const std::string& owner, const std::string& animation)
{
    const std::string rest = animation.substr(owner.size());
    for (int slot = 0; slot < int(std::size(kSlotSuffixes)); ++slot)
    {
        if (rest == kSlotSuffixes[slot])
            return slot;
    }
    return int(std::size(kSlotSuffixes));
}

// The longest model name the animation is named after, or empty.
std::string OwnerOf(const std::string& animation, const std::vector<std::string>& models)
{
    std::string owner;
    for (const std::string& model : models)
    {
        // Requiring "_" after the model name stops "Bugs/ant" from claiming an animation named
        // "Bugs/antlion_walk"; an animation with no owner returns empty and is dropped by
        // FindPages.
        const bool named = animation == model || (animation.size() > model.size() + 1 &&
                                                  animation.compare(0, model.size() + 1, model + "_") == 0);
        if (named && model.size() > owner.size())
            owner = model;
    }
    return owner;
}

// Every row of a page gets as many columns as the row with the most animations needs; example: 4
// animations on a page with a tinted bug give 3 + 1 + 4 * 2 = 12 columns.
int ColumnsFor(const cContactSheet::Page& page)
{
    if (page.models.empty())
        return cContactSheet::kTextureColumns;
    size_t animations = 0;
    bool tinted = false;
    for (const cContactSheet::ModelEntry& entry : page.models)
    {
        animations = std::max(animations, entry.animations.size());
        tinted = tinted || entry.tinted;
    }
    return cContactSheet::kTurns + (tinted ? 1 : 0) + int(animations) * cContactSheet::kFramesPerAnimation;
}
} // namespace

std::vector<cContactSheet::Page> cContactSheet::FindPages(const std::string& baseFolder)
{
    const std::filesystem::path data = std::filesystem::path(baseFolder) / "Data";
    const std::vector<std::string> models = FilesBelow(data / "Models", ".q3d");
    // Indexing a model that has no animations inserts an empty list for it, so the lookup below
    // always yields a vector.
    std::map<std::string, std::vector<std::string>> animations;
    for (const std::string& animation : FilesBelow(data / "Models", ".qan"))
    {
        const std::string owner = OwnerOf(animation, models);
        if (!owner.empty())
            animations[owner].push_back(animation);
    }
    // The page order is fixed, and the texture loop depends on "textures" being last.
    std::vector<Page> pages = {
        {"insects", {}, {}}, {"props", {}, {}}, {"terrain", {}, {}}, {"textures", {}, {}}};
    for (const std::string& model : models)
    {
        std::vector<std::string>& own = animations[model];
        std::stable_sort(own.begin(), own.end(),
                         [&](const std::string& a, const std::string& b)
                         { return SlotRank(model, a) < SlotRank(model, b); });
        for (Page& page : pages)
        {
            // Each model lands on exactly one of the three model pages, since PageOf returns one
            // of their names; models keep the sorted order from FilesBelow.
            if (page.name == PageOf(model))
                page.models.push_back({model, own, IsTintedOnSideOne(model)});
        }
    }
    for (const std::string& texture : FilesBelow(data / "Textures", ".qtx"))
    {
        // The font sheets are reviewed with the texts, the interface's pictures on their own pages.
        if (texture.rfind("Fonts/", 0) != 0 && texture.rfind("fonts/", 0) != 0 &&
            texture.rfind("GUI/", 0) != 0)
            pages.back().textures.push_back(texture);
    }
    return pages;
}

cSheetPicture cContactSheet::Draw(const Page& page, std::vector<std::string>& problems)
{
    // A model page with no models, such as a Data folder without terrain, is drawn by DrawTextures
    // and comes out as one empty row of eight cells.
    return page.models.empty() ? DrawTextures(page, problems) : DrawModels(page, problems);
}

cSheetPicture cContactSheet::DrawModels(const Page& page, std::vector<std::string>& problems)
{
    cSheetPicture picture(ColumnsFor(page), int(page.models.size()), stage.GetCellSize());
    // A page with tinted bugs keeps a column for them after the turns.
    const bool tinted = std::any_of(page.models.begin(), page.models.end(),
                                    [](const ModelEntry& entry) { return entry.tinted; });
    for (size_t row = 0; row < page.models.size(); ++row)
        DrawModelRow(page.models[row], int(row), tinted ? kTurns : -1, picture, problems);
    return picture;
}

void cContactSheet::DrawModelRow(const ModelEntry& entry, int row, int tintColumn, cSheetPicture& picture,
                                 std::vector<std::string>& problems)
{
    // A model that will not load leaves its whole row empty, and its animations are not tried.
    if (!stage.ShowModel(entry.name))
    {
        problems.push_back("Cannot load model '" + entry.name + "'.");
        return;
    }
    int column = 0;
    for (float turn : kTurnDegrees)
        picture.Place(column++, row, stage.DrawModel(turn, -1, 0.0f));
    // Animations start right after the turns (column 3), or after the tint column (column 4) when
    // the page keeps one; a row that is not tinted on such a page leaves that column empty.
    column = tintColumn < 0 ? column : tintColumn + 1;
    for (size_t slot = 0; slot < entry.animations.size(); ++slot)
    {
        const float length = stage.LoadAnimation(entry.animations[slot], int(slot));
        if (length <= 0.0f)
            problems.push_back("Cannot load animation '" + entry.animations[slot] + "'.");
        for (int frame = 1; frame <= kFramesPerAnimation; ++frame)
        {
            // The frames fall at a third and two thirds of the length: a 1.2 s animation is shown
            // at 0.4 s and 0.8 s. An animation that fails to load is still given its cells.
            const float time = length * float(frame) / float(kFramesPerAnimation + 1);
            picture.Place(column++, row, stage.DrawModel(kTurnDegrees[0], int(slot), time));
        }
    }
    // Last, as the tinted model replaces the plain one.
    if (entry.tinted && tintColumn >= 0 && stage.ShowModel(entry.name, cModelStage::kSideOneTint))
        picture.Place(tintColumn, row, stage.DrawModel(kTurnDegrees[0], -1, 0.0f));
}

cSheetPicture cContactSheet::DrawTextures(const Page& page, std::vector<std::string>& problems)
{
    // Rows are the texture count divided by eight, rounded up, at least one: 17 textures give 3
    // rows, and texture 9 sits in column 1 of row 1, counting from 0.
    const int rows = std::max(1, (int(page.textures.size()) + kTextureColumns - 1) / kTextureColumns);
    cSheetPicture picture(kTextureColumns, rows, stage.GetCellSize());
    for (size_t i = 0; i < page.textures.size(); ++i)
    {
        const cSheetPicture::Cell cell = stage.DrawTexture(page.textures[i]);
        if (cell.pixels.empty())
            problems.push_back("Cannot draw texture '" + page.textures[i] + "'.");
        // The cell is placed even when the drawing failed, so every texture keeps the position
        // that Index lists for it.
        picture.Place(int(i) % kTextureColumns, int(i) / kTextureColumns, cell);
    }
    return picture;
}

cSheetPicture cContactSheet::DrawScene(const std::string& scriptName, int pixels,
                                       std::vector<std::string>& problems)
{
    cSheetPicture picture(1, 1, pixels);
    const cSheetPicture::Cell cell = stage.DrawScript(scriptName, pixels, 3.0f);
    if (cell.pixels.empty())
        problems.push_back("Cannot draw the scene of '" + scriptName + "'.");
    picture.Place(0, 0, cell);
    return picture;
}

std::string cContactSheet::Index(const Page& page)
{
    std::string text;
    if (page.models.empty())
    {
        // The row and column numbers are the 1-based form of the placement in DrawTextures, so
        // both must keep using kTextureColumns.
        text += "Textures as stored (first row at the top), " + std::to_string(kTextureColumns) +
                " to a row, left to right:\n";
        for (size_t i = 0; i < page.textures.size(); ++i)
            text += "row " + std::to_string(i / kTextureColumns + 1) + ", column " +
                    std::to_string(i % kTextureColumns + 1) + ": " + page.textures[i] + "\n";
        return text;
    }
    text += "Each row: the rest pose from the front three-quarter, the side and the back "
            "three-quarter, for bugs also as side 1 shows them (tinted), then each animation a third "
            "and two thirds in.\n";
    // Row numbers follow page.models in the same order that DrawModels draws them.
    for (size_t row = 0; row < page.models.size(); ++row)
    {
        const ModelEntry& entry = page.models[row];
        text += "row " + std::to_string(row + 1) + ": " + entry.name;
        for (const std::string& animation : entry.animations)
            text += ", " + animation;
        text += "\n";
    }
    return text;
}
