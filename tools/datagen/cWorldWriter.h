// cWorldWriter: turns the world sources into the world files the game loads ("Worlds/<name>.qsc").
#pragma once

#include "tools/datagen/cBuiltModel.h"
#include "tools/datagen/cDataWriter.h"
#include "tools/datagen/cTerrainBlock.h"

#include <string>
#include <vector>

class cWorldSource;

// Every "<name>.txt" of the source folder becomes "Worlds/<name>.qsc": the world's properties, then one
// "SpawnEntity" line per entity, then each entity's block (its "ConnectTo" and "sp" lines). The ground
// is the world's own terrain, "Terrain/<name>_<column>_<row>": the terrain block's hills with the
// world's basins, and every lane worn into the grass as a bare path, so that players see where bugs
// walk. Lanes become way points 30 to 40 units apart on the ground's height, with a start of each side
// at their ends and connections pointing away from side 0; the sun is the entity named "Light".
class cWorldWriter : public cDataWriter
{
public:
    // Lane points are placed at most this far apart, and no point may be nearer than kMinSpacing.
    static constexpr float kMaxSpacing = 38.0f;
    static constexpr float kMinSpacing = 30.0f;
    static constexpr float kLimitSpacing = 40.0f;

    // worldFolder holds the sources; propsPath is the props file with the terrain blocks.
    cWorldWriter(const std::string& worldFolder, const std::string& propsPath)
        : folder(worldFolder), props(propsPath)
    {
    }

    std::string Describe() const override { return "worlds from '" + folder + "'"; }
    bool Write(cOutputFolder& output) override;

    // The world's own ground: the terrain block with the world's basins, named after the world.
    static cTerrainBlock GroundOf(const cWorldSource& source, const cTerrainBlock& block,
                                  const std::string& worldName);
    // The world file's text of one source on its ground; false with the fault in error.
    static bool Compose(const cWorldSource& source, const cTerrainBlock& ground,
                        const std::string& sourceName, std::string& script, std::string& error);
    // The same, with the ground's chunks, the lanes worn into them.
    static bool Build(const cWorldSource& source, const cTerrainBlock& ground, const std::string& sourceName,
                      std::string& script, std::vector<cBuiltModel>& chunks, std::string& error);

private:
    std::string folder;
    std::string props;
};
