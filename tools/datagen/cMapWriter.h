// cMapWriter: writes the campaign map's pictures, large and small, painted from the campaign source.
#pragma once

#include "tools/datagen/cCampaignSource.h"
#include "tools/datagen/cDataWriter.h"

#include <string>

// "GUI/map/map_bg_hires" (2048 x 1024, the art in 1821 x 1024) and "GUI/map/map_bg_lowres" (half the
// size), stored bottom row first as every picture drawn whole.
class cMapWriter : public cDataWriter
{
public:
    static constexpr const char* kLargeName = "GUI/map/map_bg_hires";
    static constexpr const char* kSmallName = "GUI/map/map_bg_lowres";

    explicit cMapWriter(const cCampaignSource& campaignSource) : campaign(campaignSource) {}

    std::string Describe() const override { return "campaign map"; }
    bool Write(cOutputFolder& output) override;

private:
    const cCampaignSource& campaign;
};
