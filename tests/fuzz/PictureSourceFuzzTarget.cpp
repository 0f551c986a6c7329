// Fuzz target for the data tool's picture sources: the input is read as the list of pictures and as an SVG
// layer whose root and text elements the tool takes apart.
//
// The word outlines are drawn from the DejaVu faces, so that every text the readers let through reaches
// FreeType; librsvg itself is not fuzzed here.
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
    std::string inner;
    cSvgComposer::Inner(text, inner);
    static cWordOutliner outliner(QORN_FONT_FACES);
    std::string outlined;
    std::string error;
    outliner.Outline(text, outlined, error);
    return 0;
}
