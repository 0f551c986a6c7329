// cCampaignWriter: turns the campaign source into the level files the game reads ("Scripts/Levels/").
#pragma once

#include "tools/datagen/cCampaignSource.h"
#include "tools/datagen/cDataWriter.h"

#include <string>

class cWorldSource;

// Each level of the campaign becomes "Scripts/Levels/<name>.qsc": its properties ("MapX" and "MapY"
// among them, read by the map), its "UnlockLevel" prerequisites, the world's light unless the level
// names its own, its hints, its enemy waves and its script. Before writing it checks what the source
// alone cannot: every world and music exists, and no two mission buttons overlap on the map.
class cCampaignWriter : public cDataWriter
{
public:
    cCampaignWriter(const cCampaignSource& campaignSource, const std::string& worldFolder,
                    const std::string& musicFolder)
        : campaign(campaignSource), worlds(worldFolder), music(musicFolder)
    {
    }

    std::string Describe() const override { return "campaign levels"; }
    bool Write(cOutputFolder& output) override;

    // The level file of one level whose world is `world`.
    static std::string Compose(const cCampaignSource::Level& level, const cWorldSource& world);
    // False with the reason when a button lies off the picture, in its quiet corner, or over another.
    static bool CheckMap(const cCampaignSource& campaign, std::string& problem);

private:
    const cCampaignSource& campaign;
    std::string worlds;
    std::string music;
};
