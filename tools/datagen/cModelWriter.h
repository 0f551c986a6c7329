// cModelWriter: writes models as binary .q3d files and their animations as .qan files.
#pragma once

#include "tools/datagen/cBuiltModel.h"
#include "tools/datagen/cDataWriter.h"

#include <string>

// The .q3d layout (little-endian): node count; per node its name (length, bytes), its 16-float local
// matrix, its parent index (-1: the model), a has-mesh flag and, with a mesh, the vertex count and
// 36-byte vertices (position, normal, ARGB colour, u, v), the part count and per part its 16-bit
// indices (count first) and a 128-byte zero-padded texture name, and a skinned flag (always 0 here);
// then a deformer count per node (always 0). The matrix is unscaled: the loader scales row 3.
//
// The .qan layout: node count, then per node (matched by position) a key count and 28-byte keys (time,
// rotation x, y, z in radians, translation x, y, z), sorted by time.
class cModelWriter : public cDataWriter
{
public:
    explicit cModelWriter(cBuiltModel built) : model(std::move(built)) {}

    std::string Describe() const override { return "model '" + model.name + "'"; }
    bool Write(cOutputFolder& output) override;

    // False with the reason when the model cannot be stored: a mesh past 65,536 vertices, a texture name
    // past 127 bytes, an index out of range, an animation without a track for every node.
    static bool Check(const cBuiltModel& model, std::string& problem);
    static std::string EncodeModel(const cBuiltModel& model);
    static std::string EncodeAnimation(const cAnimation& animation);
    static std::string FileName(const std::string& name, const char* extension)
    {
        return "Models/" + name + extension;
    }

    const cBuiltModel& GetModel() const { return model; }

private:
    cBuiltModel model;
};
