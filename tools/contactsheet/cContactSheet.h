// cContactSheet: finds the models, animations and textures of a Data folder and draws a PNG page per group.
#pragma once

#include "tools/contactsheet/cModelStage.h"
#include "tools/contactsheet/cSheetPicture.h"

#include <string>
#include <vector>

// Pages: "insects" (Models/Bugs/), "terrain" (Models/Terrain/), "props" (every other model: flowers,
// cactus, spikes, rocks, grass, hives, water) and "textures" (every texture but the font sheets and the
// interface's pictures, which cGuiReview shows).
// A model's row holds three turns of its rest pose (front three-quarter, side, back
// three-quarter), for bugs the front three-quarter again as side 1 shows it (tinted; the carried
// "tick" classes are never tinted), then two moments (a third and two thirds in) of each of its
// animations in slot order. An animation belongs to the model whose name it carries: "Bugs/ant_walk" to
// "Bugs/ant", "Props/flower_a" to itself, the longest such name winning ("Bugs/wasphero_tick_walk"). Beside
// each page a text file names what every row and cell shows.
class cContactSheet
{
public:
    struct ModelEntry
    {
        std::string name;                    // below Models/, without extension
        std::vector<std::string> animations; // in slot order
        bool tinted = false;                 // a bug the game tints on side 1
    };
    struct Page
    {
        std::string name;
        std::vector<ModelEntry> models;
        std::vector<std::string> textures;
    };

    static constexpr int kTurns = 3;
    static constexpr int kFramesPerAnimation = 2;
    static constexpr int kTextureColumns = 8;

    // The pages of the Data folder below baseFolder, each sorted by name.
    static std::vector<Page> FindPages(const std::string& baseFolder);

    explicit cContactSheet(cModelStage& modelStage) : stage(modelStage) {}
    // The page drawn; problems (a model that does not load) are added to problems.
    cSheetPicture Draw(const Page& page, std::vector<std::string>& problems);
    // The scene a review script sets up ("Scripts/artreview": terrain, a hive, flowers and insects at
    // play), three seconds in, as one square picture.
    cSheetPicture DrawScene(const std::string& scriptName, int pixels, std::vector<std::string>& problems);
    // What each row and cell of the page shows.
    static std::string Index(const Page& page);

private:
    cSheetPicture DrawModels(const Page& page, std::vector<std::string>& problems);
    cSheetPicture DrawTextures(const Page& page, std::vector<std::string>& problems);
    // tintColumn: where the tinted still goes, -1 when the page has none.
    void DrawModelRow(const ModelEntry& entry, int row, int tintColumn, cSheetPicture& picture,
                      std::vector<std::string>& problems);

    cModelStage& stage;
};
