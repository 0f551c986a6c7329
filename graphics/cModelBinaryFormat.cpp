// cModelBinaryFormat: encoding and bounds-checked decoding of binary model files.
#include "graphics/cModelBinaryFormat.h"

#include "base/cConsole.h"
#include "graphics/cByteReader.h"
#include "script/cModule.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "model records are copied as they lie in the file");

namespace
{
// A node takes at least its name length, matrix, parent, mesh flag and deformer count.
constexpr int64_t kSmallestNode = 4 + 64 + 4 + 4 + 4;
constexpr int64_t kSmallestPart = 4 + cModelBinaryFormat::kTextureNameBytes;
// The parent written for a node the text form left out of the tree (no parent line, or a parent no node
// has): -1 names the animated object itself.
constexpr int32_t kOutsideTheTree = -2;

void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(bits >> shift));
}

void PutBytes(std::vector<uint8_t>& bytes, const void* data, size_t count)
{
    const uint8_t* start = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), start, start + count);
}

void PutMesh(std::vector<uint8_t>& bytes, const ModelMesh& mesh)
{
    PutInt(bytes, int32_t(mesh.vertices.size()));
    PutBytes(bytes, mesh.vertices.data(), mesh.vertices.size() * sizeof(ModelVertex));
    PutInt(bytes, int32_t(mesh.parts.size()));
    for (const ModelPart& part : mesh.parts)
    {
        PutInt(bytes, int32_t(part.indices.size()));
        PutBytes(bytes, part.indices.data(), part.indices.size() * sizeof(uint16_t));
        char texture[cModelBinaryFormat::kTextureNameBytes] = {};
        const int length = part.texture.Length() < cModelBinaryFormat::kTextureNameBytes
                               ? part.texture.Length()
                               : cModelBinaryFormat::kTextureNameBytes - 1;
        std::memcpy(texture, part.texture.Text(), size_t(length));
        PutBytes(bytes, texture, sizeof texture);
    }
    const bool skinned = mesh.skinned && mesh.skinVertices.size() == mesh.vertices.size();
    PutInt(bytes, skinned ? 1 : 0);
    if (skinned)
        PutBytes(bytes, mesh.skinVertices.data(), mesh.skinVertices.size() * sizeof(ModelSkinVertex));
}

// Reads one file; every failure names what was wrong and where.
class cDecoder
{
public:
    cDecoder(const uint8_t* bytes, int64_t size, ModelFileData& target) : in(bytes, size), model(target) {}

    bool Run();
    const cString& Problem() const { return problem; }

private:
    bool Fail(int node, const char* what)
    {
        problem = node < 0 ? cString(what) : cString::Format("Node %d: %s", node, what);
        return false;
    }
    bool ReadFlag(int node, const char* flagName, bool& flag);
    bool ReadNode(int index);
    bool ReadMesh(int index, ModelMesh& mesh);
    bool ReadPart(int index, ModelPart& part);
    bool ReadDeformers(int index);

    cByteReader in;
    ModelFileData& model;
    cString problem;
};

// Empties a model that may have been decoded into before down to what a decode does not write over,
// keeping the blocks of its lists: a loader that decodes into the same model again allocates little.
void EmptyKeepingBlocks(ModelFileData& model)
{
    for (ModelNode& node : model.nodes)
    {
        node.attached = true;
        // The vertices stay: a mesh's are written over whole, and a node without one empties them.
        ModelMesh& mesh = node.mesh;
        mesh.skinned = false;
        mesh.skinVertices.clear();
        mesh.bones.clear();
    }
}

bool cDecoder::Run()
{
    int32_t count = 0;
    if (!in.Int32(count))
        return Fail(-1, "The file has no node count.");
    if (!in.Holds(count, kSmallestNode))
        return Fail(-1, "The node count does not fit the file.");
    model.nodes.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        if (!ReadNode(i))
            return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (!ReadDeformers(i))
            return false;
    }
    return true;
}

bool cDecoder::ReadFlag(int node, const char* flagName, bool& flag)
{
    int32_t value = 0;
    if (!in.Int32(value))
        return Fail(node, "the file ends early.");
    if (value != 0 && value != 1)
    {
        problem = cString::Format("Node %d: its %s flag is %d.", node, flagName, value);
        return false;
    }
    flag = value == 1;
    return true;
}

bool cDecoder::ReadNode(int index)
{
    ModelNode& node = model.nodes[size_t(index)];
    int32_t nameLength = 0;
    if (!in.Int32(nameLength) || !in.Holds(nameLength, 1))
        return Fail(index, "its name length does not fit the file.");
    node.name.Assign(reinterpret_cast<const char*>(in.Take(nameLength)), nameLength);
    if (!in.Bytes(node.local.m, sizeof node.local.m) || !in.Int32(node.parent))
        return Fail(index, "the file ends early.");
    if (node.parent == kOutsideTheTree)
    {
        node.parent = -1;
        node.attached = false;
    }
    if (!ReadFlag(index, "mesh", node.hasMesh))
        return false;
    if (node.hasMesh)
        return ReadMesh(index, node.mesh);
    // Vertices and parts left from a model decoded before go; the rest of the mesh is empty already.
    node.mesh.vertices.clear();
    node.mesh.parts.clear();
    return true;
}

bool cDecoder::ReadMesh(int index, ModelMesh& mesh)
{
    int32_t vertexCount = 0;
    if (!in.Int32(vertexCount) || vertexCount > ModelMesh::kMaxVertices ||
        !in.Holds(vertexCount, sizeof(ModelVertex)))
        return Fail(index, "its vertex count does not fit the file or 16-bit indices.");
    // A block kept from a model decoded before already holds vertices, which the file's bytes write
    // over: only those beyond it are made.
    mesh.vertices.resize(size_t(vertexCount));
    in.Bytes(mesh.vertices.data(), int64_t(vertexCount) * int64_t(sizeof(ModelVertex)));
    int32_t partCount = 0;
    if (!in.Int32(partCount) || !in.Holds(partCount, kSmallestPart))
        return Fail(index, "its part count does not fit the file.");
    mesh.parts.resize(size_t(partCount));
    for (ModelPart& part : mesh.parts)
    {
        if (!ReadPart(index, part))
            return false;
    }
    if (!ReadFlag(index, "skinned", mesh.skinned))
        return false;
    if (!mesh.skinned)
        return true;
    if (!in.Holds(vertexCount, sizeof(ModelSkinVertex)))
        return Fail(index, "its skin vertices do not fit the file.");
    mesh.skinVertices.resize(size_t(vertexCount));
    in.Bytes(mesh.skinVertices.data(), int64_t(vertexCount) * int64_t(sizeof(ModelSkinVertex)));
    return true;
}

bool cDecoder::ReadPart(int index, ModelPart& part)
{
    int32_t indexCount = 0;
    if (!in.Int32(indexCount) || !in.Holds(indexCount, sizeof(uint16_t)))
        return Fail(index, "an index count does not fit the file.");
    part.indices.resize(size_t(indexCount));
    in.Bytes(part.indices.data(), int64_t(indexCount) * int64_t(sizeof(uint16_t)));
    char texture[cModelBinaryFormat::kTextureNameBytes + 1] = {};
    if (!in.Bytes(texture, cModelBinaryFormat::kTextureNameBytes))
        return Fail(index, "the file ends early.");
    part.texture = texture;
    return true;
}

bool cDecoder::ReadDeformers(int index)
{
    int32_t count = 0;
    if (!in.Int32(count) || !in.Holds(count, 4))
        return Fail(index, "its deformer count does not fit the file.");
    std::vector<int32_t> bones(static_cast<size_t>(count));
    in.Bytes(bones.data(), int64_t(count) * 4);
    ModelNode& node = model.nodes[size_t(index)];
    // Only a mesh has a bone list; deformers of a node without one are passed over.
    if (node.hasMesh)
        node.mesh.bones.swap(bones);
    return true;
}

// ---- Checks shared by both forms ----

void LogProblem(const cModule& log, const cString& action, const cString& fileName, const cString& reason)
{
    log.Log("Cannot " + action + " in '" + fileName + "'. " + reason, kLogProblem);
}

// A node whose parents lead back to it is taken out of the tree, which breaks the circle.
void CheckParents(ModelFileData& model, const cString& fileName, const cModule& log)
{
    const int count = int(model.nodes.size());
    for (ModelNode& node : model.nodes)
    {
        if (node.attached && (node.parent < -1 || node.parent >= count))
        {
            LogProblem(log, "attach '" + node.name + "'", fileName,
                       cString::Format("Its parent %d is not a node of the file.", node.parent));
            node.attached = false;
        }
    }
    enum : uint8_t
    {
        kUnseen,
        kOnPath,
        kDone
    };
    std::vector<uint8_t> state(size_t(count), kUnseen);
    std::vector<int> path;
    for (int start = 0; start < count; ++start)
    {
        path.clear();
        int at = start;
        while (at >= 0 && state[size_t(at)] == kUnseen)
        {
            state[size_t(at)] = kOnPath;
            path.push_back(at);
            const ModelNode& node = model.nodes[size_t(at)];
            at = node.attached ? node.parent : -1;
        }
        if (at >= 0 && state[size_t(at)] == kOnPath)
        {
            ModelNode& looped = model.nodes[size_t(at)];
            LogProblem(log, "attach '" + looped.name + "'", fileName, "Its parents form a circle.");
            looped.attached = false;
        }
        for (int visited : path)
            state[size_t(visited)] = kDone;
    }
}

// The largest of the indices. Eight running maxima, one for each of eight neighbours, let the compiler
// take eight indices at once.
uint16_t LargestIndex(const std::vector<uint16_t>& indices)
{
    uint16_t lanes[8] = {};
    const size_t count = indices.size();
    const uint16_t* at = indices.data();
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        for (int lane = 0; lane < 8; ++lane)
            lanes[lane] = at[i + size_t(lane)] > lanes[lane] ? at[i + size_t(lane)] : lanes[lane];
    }
    for (; i < count; ++i)
        lanes[0] = at[i] > lanes[0] ? at[i] : lanes[0];
    uint16_t largest = 0;
    for (uint16_t lane : lanes)
        largest = lane > largest ? lane : largest;
    return largest;
}

bool IndicesFit(const ModelMesh& mesh)
{
    // The largest index of a part decides for all of them.
    for (const ModelPart& part : mesh.parts)
    {
        if (!part.indices.empty() && LargestIndex(part.indices) >= mesh.vertices.size())
            return false;
    }
    return true;
}

void CheckBones(ModelNode& node, int nodeCount, const cString& fileName, const cModule& log)
{
    ModelMesh& mesh = node.mesh;
    bool reported = false;
    for (int32_t& bone : mesh.bones)
    {
        if (bone < -1 || bone >= nodeCount)
        {
            reported = true;
            bone = -1;
        }
    }
    for (ModelSkinVertex& vertex : mesh.skinVertices)
    {
        for (ModelInfluence& influence : vertex.influences)
        {
            if (influence.bone < -1 || influence.bone >= int32_t(mesh.bones.size()))
            {
                reported = true;
                influence = ModelInfluence{};
            }
        }
    }
    if (reported)
        LogProblem(log, "skin the mesh of '" + node.name + "'", fileName,
                   "Some of its bones are not nodes of the file; they are left out.");
}
} // namespace

std::vector<uint8_t> cModelBinaryFormat::Encode(const ModelFileData& model)
{
    std::vector<uint8_t> bytes;
    PutInt(bytes, int32_t(model.nodes.size()));
    for (const ModelNode& node : model.nodes)
    {
        PutInt(bytes, node.name.Length());
        PutBytes(bytes, node.name.Text(), size_t(node.name.Length()));
        PutBytes(bytes, node.local.m, sizeof node.local.m);
        // A node left out of the tree is written as such, so that the binary form loads it out of the tree
        // as the text form it came from did.
        PutInt(bytes, node.attached ? node.parent : kOutsideTheTree);
        PutInt(bytes, node.hasMesh ? 1 : 0);
        if (node.hasMesh)
            PutMesh(bytes, node.mesh);
    }
    for (const ModelNode& node : model.nodes)
    {
        const bool skinned = node.hasMesh && node.mesh.skinned;
        PutInt(bytes, skinned ? int32_t(node.mesh.bones.size()) : 0);
        if (skinned)
            PutBytes(bytes, node.mesh.bones.data(), node.mesh.bones.size() * sizeof(int32_t));
    }
    return bytes;
}

bool cModelBinaryFormat::Decode(const uint8_t* bytes, int64_t size, const cString& fileName,
                                const cModule& log, ModelFileData& model)
{
    EmptyKeepingBlocks(model);
    cDecoder decoder(bytes, size, model);
    if (!decoder.Run())
    {
        model.nodes.clear();
        log.Log("Cannot load model '" + fileName + "'. " + decoder.Problem(), kLogProblem);
        return false;
    }
    CheckNodes(model, fileName, log);
    return true;
}

void cModelBinaryFormat::CheckNodes(ModelFileData& model, const cString& fileName, const cModule& log)
{
    CheckParents(model, fileName, log);
    for (ModelNode& node : model.nodes)
    {
        if (!node.hasMesh)
            continue;
        if (!IndicesFit(node.mesh))
        {
            LogProblem(
                log, "load the mesh of '" + node.name + "'", fileName,
                cString::Format("An index lies beyond its %d vertices.", int(node.mesh.vertices.size())));
            node.hasMesh = false;
            node.mesh = ModelMesh();
            continue;
        }
        CheckBones(node, int(model.nodes.size()), fileName, log);
    }
}
