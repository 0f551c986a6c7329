// Fuzz target for the .qtx reader: the input is a texture file, loaded as each kind of texture, its channel data edited and written back.
#include "GraphicsFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cGraphicsFuzzHarness harness;
    const int usages[] = {cTexture::kUsageMipmapped, cTexture::kUsageTemporary, cTexture::kUsageDynamic};
    for (int usage : usages)
    {
        cTexture texture;
        if (!texture.LoadFromQtx(data, int64_t(size), "fuzz", usage, true))
            continue;
        texture.ClearChannel(cChannelData::kColour, 0.5f);
        texture.WriteChannels();
        cTexture small;
        small.Create(cTexture::kFormatA8, "small", 3, 5, cTexture::kUsageNormal, true);
        cTexture::CopyChannel(texture, cChannelData::kAll, small, cChannelData::kRed,
                              cChannelData::kBilinear);
        cTexture::CopyChannel(small, cChannelData::kAlpha, texture, cChannelData::kAll,
                              cChannelData::kNearest);
    }
    harness.ForgetCalls();
    return 0;
}
