// cModelFileReader: reads .q3d models and .qan animations by their documented layout, refusing anything off.
#pragma once

#include "base/cMatrix.h"

#include <cstdint>
#include <string>
#include <vector>

// Kept apart from the tool's writer on purpose: a second reading of the layout, written from its
// description, so that the two cannot share a mistake.
struct cReadVertex
{
    float position[3];
    float normal[3];
    uint32_t colour;
    float u;
    float v;
};

struct cReadPart
{
    std::vector<uint16_t> indices;
    std::string texture;
};

struct cReadNode
{
    std::string name;
    cMatrix local;
    int parent = -1;
    bool hasMesh = false;
    std::vector<cReadVertex> vertices;
    std::vector<cReadPart> parts;
    int deformers = 0;
};

struct cReadKey
{
    float time;
    float rotation[3];
    float translation[3];
};

class cModelFileReader
{
public:
    // False with the reason when the bytes do not follow the layout exactly (sizes, counts, parent
    // indices before their children, indices inside the mesh, no bytes left over).
    static bool ReadModel(const std::string& bytes, std::vector<cReadNode>& nodes, std::string& error);
    static bool ReadAnimation(const std::string& bytes, std::vector<std::vector<cReadKey>>& tracks,
                              std::string& error);
    // A node's local matrix at a time of its track, as the engine's playback computes it.
    static cMatrix Sample(const std::vector<cReadKey>& track, float time);
};
