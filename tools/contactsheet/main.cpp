// qorn-contactsheet: draws the models, animations and textures of a Data folder with the engine, into PNGs.
//
//   qorn-contactsheet <folder holding Data> <output folder> [cell size in pixels, default 160]
//
// Runs on SDL's offscreen video driver unless SDL_VIDEODRIVER names another. Writes insects.png,
// props.png, terrain.png and textures.png with a .txt beside each naming its rows, world.png, the
// scene Scripts/artreview sets up, and the interface's pages gui_*.png (see cGuiReview). Exit code 1 when
// there is no OpenGL device, a page cannot be written or anything fails to load.
#include "tools/contactsheet/cContactSheet.h"
#include "tools/contactsheet/cGuiReview.h"
#include "tools/contactsheet/cModelStage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
    {
        std::fprintf(stderr, "usage: qorn-contactsheet <folder holding Data> <output folder> [cell size]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int cellSize = argc == 4 ? std::atoi(argv[3]) : 160;
    if (cellSize < 16 || cellSize > 1024)
    {
        std::fprintf(stderr, "The cell size must lie between 16 and 1024 pixels.\n");
        return 2;
    }
    cModelStage stage;
    std::string error;
    if (!stage.Open(argv[1], cellSize, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path output = argv[2];
    std::error_code fault;
    std::filesystem::create_directories(output, fault);
    cContactSheet sheet(stage);
    std::vector<std::string> problems;
    for (const cContactSheet::Page& page : cContactSheet::FindPages(argv[1]))
    {
        if (page.models.empty() && page.textures.empty())
            continue;
        const cSheetPicture picture = sheet.Draw(page, problems);
        const std::string path = (output / (page.name + ".png")).string();
        if (!picture.WritePng(path, error))
            problems.push_back(error);
        std::ofstream(output / (page.name + ".txt")) << cContactSheet::Index(page);
        std::printf("%s: %zu models, %zu textures, %d x %d pixels\n", path.c_str(), page.models.size(),
                    page.textures.size(), picture.GetWidth(), picture.GetHeight());
    }
    // The review scene, when the Data folder has one.
    if (std::filesystem::exists(std::filesystem::path(argv[1]) / "Data/Scripts/artreview.qsc"))
    {
        const std::string path = (output / "world.png").string();
        if (!sheet.DrawScene("Scripts/artreview", 1024, problems).WritePng(path, error))
            problems.push_back(error);
        std::printf("%s: the scene of Scripts/artreview\n", path.c_str());
    }
    // The interface's pictures, when the Data folder has them.
    if (!cGuiReview::FindPictures(argv[1]).empty())
    {
        cGuiReview review(stage);
        for (const cGuiReview::Page& page : review.Draw(argv[1], problems))
        {
            const std::string path = (output / (page.name + ".png")).string();
            if (!page.picture.WritePng(path, error))
                problems.push_back(error);
            std::ofstream(output / (page.name + ".txt")) << page.index;
            std::printf("%s: %d x %d pixels\n", path.c_str(), page.picture.GetWidth(),
                        page.picture.GetHeight());
        }
    }
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (stage.GetMessageCount() > 0)
        std::fprintf(stderr, "The engine logged %d lines while drawing.\n", stage.GetMessageCount());
    return problems.empty() && stage.GetMessageCount() == 0 ? 0 : 1;
}
