// Fuzz target for the JPEG import: the input is a picture file, decoded into a texture.
#include "GraphicsFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cGraphicsFuzzHarness harness;
    cTexture texture;
    texture.LoadFromJpegData(data, int64_t(size), "fuzz");
    harness.ForgetCalls();
    return 0;
}
