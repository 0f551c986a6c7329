// Fuzz target for the data tool's picture sources: the input is read as the list of pictures, as a level
// script for the map's trails, and as an SVG layer whose root and text elements the tool takes apart.
//
// The word outlines are drawn from the DejaVu faces, so that every text the readers let through reaches
// FreeType; librsvg itself is not fuzzed here.
#include "tools/datagen/cCampaignTrails.h"
#include "tools/datagen/cPictureList.h"
#include "tools/datagen/cSvgComposer.h"
#include "tools/datagen/cWordOutliner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cPictureList list;
    list.Parse(text, "fuzz.txt");
    cCampaignTrails trails;
    if (trails.AddLevel("fuzz", text) &&
        trails.AddLevel("next", "UnlockLevel \"fuzz\"\r\nsp \"MapX\" 1\r\nsp \"MapY\" 2\r\n"))
        trails.Fragment();
    std::string inner;
    cSvgComposer::Inner(text, inner);
    static cWordOutliner outliner(QORN_FONT_FACES);
    std::string outlined;
    std::string error;
    outliner.Outline(text, outlined, error);
    return 0;
}
