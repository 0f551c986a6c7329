// cModelWriter: writes models as binary .q3d files and their animations as .qan files.
#include "tools/datagen/cModelWriter.h"

#include "tools/datagen/cOutputFolder.h"

#include <cstring>

namespace
{
// Indices are stored in 16 bits, so vertex numbers 0 to 65535 fit, which is 65536 vertices.
constexpr size_t kMaxVertices = 65536;
constexpr size_t kTextureNameBytes = 128;

// Little-endian, low byte first: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
void PutInt(std::string& bytes, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes += char((bits >> (8 * i)) & 0xFF);
}

void PutUint(std::string& bytes, uint32_t value)
{
    PutInt(bytes, int32_t(value));
}

void PutFloat(std::string& bytes, float value)
{
    uint32_t bits = 0;
    // memcpy copies the float's bit pattern into the integer without converting its value.
    std::memcpy(&bits, &value, 4);
    PutUint(bytes, bits);
}

void PutVector(std::string& bytes, const cVector& v)
{
    PutFloat(bytes, v.x);
    PutFloat(bytes, v.y);
    PutFloat(bytes, v.z);
}

// Each vertex takes 36 bytes: two 3-float vectors, the colour and u and v, at 4 bytes apiece.
void PutMesh(std::string& bytes, const cMesh& mesh)
{
    PutInt(bytes, int32_t(mesh.vertices.size()));
    for (const cMeshVertex& vertex : mesh.vertices)
    {
        PutVector(bytes, vertex.position);
        PutVector(bytes, vertex.normal);
        PutUint(bytes, vertex.colour);
        PutFloat(bytes, vertex.u);
        PutFloat(bytes, vertex.v);
    }
    PutInt(bytes, int32_t(mesh.parts.size()));
    for (const cMesh::Part& part : mesh.parts)
    {
        PutInt(bytes, int32_t(part.indices.size()));
        for (uint32_t index : part.indices)
        {
            bytes += char(index & 0xFF);
            bytes += char((index >> 8) & 0xFF);
        }
        std::string name = part.texture;
        // Pads with zeros to 128 bytes; Check rejects names of 128 bytes or more, so at least one
        // zero always ends the name.
        name.resize(kTextureNameBytes, '\0');
        bytes += name;
    }
    PutInt(bytes, 0); // not skinned: each mesh follows its own node
}
} // namespace

// Stops at the first problem found; problem is written only when false is returned.
bool cModelWriter::Check(const cBuiltModel& model, std::string& problem)
{
    for (const cModelNode& node : model.nodes)
    {
        const cMesh& mesh = node.mesh;
        if (mesh.vertices.size() > kMaxVertices)
        {
            problem = "the mesh of '" + node.name + "' has " + std::to_string(mesh.vertices.size()) +
                      " vertices; 16-bit indices reach 65536.";
            return false;
        }
        for (const cMesh::Part& part : mesh.parts)
        {
            if (part.texture.size() >= kTextureNameBytes)
            {
                problem = "the texture name '" + part.texture + "' is longer than 127 bytes.";
                return false;
            }
            for (uint32_t index : part.indices)
            {
                if (index >= mesh.vertices.size())
                {
                    problem = "the mesh of '" + node.name + "' uses a vertex it does not have.";
                    return false;
                }
            }
        }
    }
    for (const cAnimation& animation : model.animations)
    {
        // Tracks are matched to nodes by position, so their count must equal the node count.
        if (animation.tracks.size() != model.nodes.size())
        {
            problem = "the animation '" + animation.name + "' does not key every node.";
            return false;
        }
        for (size_t i = 0; i < animation.tracks.size(); ++i)
        {
            if (animation.tracks[i].empty())
            {
                problem =
                    "the animation '" + animation.name + "' has no key for '" + model.nodes[i].name + "'.";
                return false;
            }
        }
    }
    return true;
}

std::string cModelWriter::EncodeModel(const cBuiltModel& model)
{
    std::string bytes;
    PutInt(bytes, int32_t(model.nodes.size()));
    for (const cModelNode& node : model.nodes)
    {
        PutInt(bytes, int32_t(node.name.size()));
        bytes += node.name;
        // The local matrix comes from the node's rest pose and is written row by row.
        const cMatrix local = PoseMatrix(node.rest.rotation, node.rest.position);
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                PutFloat(bytes, local.m[row][column]);
        }
        PutInt(bytes, node.parent);
        PutInt(bytes, node.mesh.IsEmpty() ? 0 : 1);
        if (!node.mesh.IsEmpty())
            PutMesh(bytes, node.mesh);
    }
    // One deformer count per node, all zero.
    for (size_t i = 0; i < model.nodes.size(); ++i)
        PutInt(bytes, 0);
    return bytes;
}

std::string cModelWriter::EncodeAnimation(const cAnimation& animation)
{
    std::string bytes;
    PutInt(bytes, int32_t(animation.tracks.size()));
    for (const std::vector<cAnimationKey>& track : animation.tracks)
    {
        PutInt(bytes, int32_t(track.size()));
        for (const cAnimationKey& key : track)
        {
            PutFloat(bytes, key.time);
            PutVector(bytes, key.rotation);
            PutVector(bytes, key.translation);
        }
    }
    return bytes;
}

bool cModelWriter::Write(cOutputFolder& output)
{
    std::string problem;
    // The whole model is checked before any file is written; an animation that fails to write
    // stops the rest, leaving the model file already written.
    if (!Check(model, problem))
        return Fail(problem);
    if (!output.WriteFile(FileName(model.name, ".q3d"), EncodeModel(model)))
        return Fail(output.GetError());
    for (const cAnimation& animation : model.animations)
    {
        if (!output.WriteFile(FileName(animation.name, ".qan"), EncodeAnimation(animation)))
            return Fail(output.GetError());
    }
    return true;
}
