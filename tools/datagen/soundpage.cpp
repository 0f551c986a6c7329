// qorn-soundpage: writes the listening page of the sounds in a Data folder, for review in a browser.
//
//   qorn-soundpage <Data folder> <page file>
#include "tools/datagen/cListeningPage.h"
#include "tools/datagen/cOutputFolder.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <Data folder> <page file>\n", argv[0]);
        return 2;
    }
    cListeningPage page;
    if (!page.Collect(argv[1], argv[2]))
    {
        std::fprintf(stderr, "qorn-soundpage: error: %s\n", page.GetError().c_str());
        return 1;
    }
    const std::filesystem::path target = std::filesystem::absolute(argv[2]);
    cOutputFolder folder(target.parent_path().string());
    if (!folder.WriteFile(target.filename().string(), page.Compose()))
    {
        std::fprintf(stderr, "qorn-soundpage: error: %s\n", folder.GetError().c_str());
        return 1;
    }
    return 0;
}
