// cTerrain: the rolling ground of the worlds as one height function, cut into chunks of mesh.
#pragma once

#include "tools/datagen/cBuiltModel.h"

#include <cstdint>
#include <string>
#include <vector>

// Heights are in world units above the zero plane (the game's -z); the world files place every chunk
// at the origin, since each chunk's vertices are already at their place on the whole ground. The same
// function tells where way points must sit: Height(x, y) at the way point's world x and y.
class cTerrain
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    // A round dip in the ground (a hill when its depth is below 0).
    struct Basin
    {
        float x = 0.0f;
        float y = 0.0f;
        float radius = 0.0f;
        float depth = 0.0f;
    };
    struct Shape
    {
        uint32_t seed = 1;
        float hills = 6.0f;   // height of the rolling hills
        float spacing = 5.0f; // distance between vertices
        float pondX = 0.0f;   // centre of a pond basin, when pondDepth > 0
        float pondY = 0.0f;
        float pondRadius = 0.0f;
        float pondDepth = 0.0f;
        uint32_t grass = 0xFF6A9A3A;
        uint32_t soil = 0xFF8A6A44;
        std::vector<Basin> basins;
        // The lanes, worn into the grass as bare paths of this half width.
        std::vector<std::vector<Point>> paths;
        float pathHalfWidth = 4.5f;
        uint32_t path = 0xFFB89A6A;
    };

    explicit cTerrain(const Shape& terrainShape) : shape(terrainShape) {}

    float Height(float x, float y) const;
    // How much of a worn path covers the ground there: 1 on a lane, 0 away from every lane.
    float PathCover(float x, float y) const;
    // A chunk covering [x0, x0 + size] x [y0, y0 + size] as one mesh node "ground"; false with the
    // reason when the chunk would need more than 65,536 vertices.
    bool Chunk(const std::string& name, float x0, float y0, float size, cBuiltModel& model,
               std::string& error) const;

private:
    Shape shape;
};
