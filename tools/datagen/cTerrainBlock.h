// cTerrainBlock: a terrain's description in the props file: its height function and how it is cut.
#pragma once

#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cTerrain.h"

#include <string>

// "[Terrain/meadow] kind terrain": the shape of the ground (seed, hills, pond, colours) and the grid of
// chunks (origin, chunks, chunk_size) named <block>_<column>_<row>. The art writer builds the chunks
// from it; the world writer places them and samples the same heights for the way points.
struct cTerrainBlock
{
    std::string name; // "Terrain/meadow"
    cTerrain::Shape shape;
    float originX = -400.0f;
    float originY = -200.0f;
    int columns = 4;
    int rows = 2;
    float chunkSize = 200.0f;

    // Reads the block; false with the fault (file and line) in error.
    bool Read(const cBlockFile& file, const cBlockFile::Block& block, std::string& error);
    // Finds the block of that name in the props file at path and reads it.
    bool Load(const std::string& propsPath, const std::string& terrainName, std::string& error);
    std::string ChunkName(int column, int row) const;
    // Whether the point lies on the ground the chunks cover.
    bool Covers(float x, float y) const;
};
