// cTerrainBlock: a terrain's description in the props file: its height function and how it is cut.
#include "tools/datagen/cTerrainBlock.h"

bool cTerrainBlock::Read(const cBlockFile& file, const cBlockFile::Block& block, std::string& error)
{
    cBlockReader reader(file, block);
    name = block.name;
    // The seed is read as a number and truncated to an unsigned integer; it defaults to 1.
    shape.seed = uint32_t(reader.Number("seed", 1.0f));
    shape.hills = reader.Number("hills", shape.hills);
    shape.spacing = reader.Number("spacing", shape.spacing);
    // pond takes x, y, radius and depth; the all-zero default means no pond, since Height needs a
    // depth and radius above 0.
    const std::vector<float> pond = reader.Numbers("pond", {0.0f, 0.0f, 0.0f, 0.0f});
    shape.pondX = pond[0];
    shape.pondY = pond[1];
    shape.pondRadius = pond[2];
    shape.pondDepth = pond[3];
    shape.grass = reader.Colour("grass", shape.grass);
    shape.soil = reader.Colour("soil", shape.soil);
    // origin and chunks default to the block's current values, so a block that omits them keeps
    // them.
    const std::vector<float> origin = reader.Numbers("origin", {originX, originY});
    const std::vector<float> chunks = reader.Numbers("chunks", {float(columns), float(rows)});
    chunkSize = reader.Number("chunk_size", chunkSize);
    // name, shape and chunkSize are already assigned when the reader reports an error; origin,
    // columns and rows change only on success.
    if (!reader.Ok())
    {
        error = reader.GetError();
        return false;
    }
    originX = origin[0];
    originY = origin[1];
    // Chunk counts are truncated toward zero, so 2.7 gives 2.
    columns = int(chunks[0]);
    rows = int(chunks[1]);
    return true;
}

bool cTerrainBlock::Load(const std::string& propsPath, const std::string& terrainName, std::string& error)
{
    cBlockFile file;
    if (!file.Load(propsPath))
    {
        error = file.GetError();
        return false;
    }
    const cBlockFile::Block* block = file.Find(terrainName);
    // The block must exist and its kind must be exactly the one word "terrain".
    if (!block || cBlockReader(file, *block).Words("kind") != std::vector<std::string>{"terrain"})
    {
        error = propsPath + ": no terrain block '" + terrainName + "'.";
        return false;
    }
    return Read(file, *block, error);
}

std::string cTerrainBlock::ChunkName(int column, int row) const
{
    // For example, "meadow" with column 2 and row 0 gives "meadow_2_0".
    return name + "_" + std::to_string(column) + "_" + std::to_string(row);
}

bool cTerrainBlock::Covers(float x, float y) const
{
    // Both ends are inclusive, so a point on the far edge of the last chunk still counts as
    // covered.
    return x >= originX && y >= originY && x <= originX + float(columns) * chunkSize &&
           y <= originY + float(rows) * chunkSize;
}
