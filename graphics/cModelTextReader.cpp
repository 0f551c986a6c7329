// cModelTextReader: the two passes over a text model: nodes and meshes first, then parents and skinning.
#include "graphics/cModelTextReader.h"

#include "base/cConsole.h"
#include "graphics/EulerRotation.h"
#include "graphics/cKeywordLines.h"
#include "graphics/cModelBinaryFormat.h"
#include "script/cModule.h"

#include <cmath>

namespace
{
// The section that the last section keyword started; OnData and the second pass's data handling
// decide by it what a data line fills, and kNoSection makes them ignore data lines.
enum eSection
{
    kNoSection,
    kVertices,
    kIndices,
    kNormals,
    kColours,
    kUvs,
    kCluster,
    kDeformers,
    kWeights,
};

struct SectionKeyword
{
    const char* word;
    eSection section;
};

// The keywords that start a section whose data lines follow them.
constexpr SectionKeyword kSectionKeywords[] = {
    {"*VERTICES", kVertices}, {"*INDICES", kIndices}, {"*NORMALS", kNormals},     {"*VERTEXCOLORS", kColours},
    {"*UVS", kUvs},           {"*CLUSTER", kCluster}, {"*DEFORMERS", kDeformers}, {"*WEIGHTS", kWeights},
};

// Characters of the art tools' folder prefix that "*TEXTURE" paths start with.
constexpr int kTexturePrefixLength = 9;

// Both passes must treat exactly these keywords as starting a node: the second pass finds its node
// only by counting them, in the same order the first pass appended nodes. Only "*MESH" gives the
// node a mesh.
bool IsNodeKeyword(const cKeywordLines& line)
{
    return line.Is("*BONE") || line.Is("*MODEL") || line.Is("*ROOT") || line.Is("*MESH");
}

// The section a keyword starts; kNoSection for one that ends the running section. "*TEXTURE" and data
// lines keep the section running, which the callers handle first.
eSection SectionOf(const cKeywordLines& line)
{
    // Linear search of the eight keywords; a keyword not in the table, such as "*NEUTRALPOS", ends
    // the running section.
    for (const SectionKeyword& keyword : kSectionKeywords)
    {
        if (line.Is(keyword.word))
            return keyword.section;
    }
    return kNoSection;
}

// Negates x only; positions, normals and rest translations all pass through it, so the data lands
// in the opposite handedness.
cVector Mirrored(const cVector& v)
{
    return {-v.x, v.y, v.z};
}

// Rounds and then clamps to 0..255, e.g. 255.6 gives 255 and -3.2 gives 0.
uint8_t ColourByte(float value)
{
    const float rounded = std::round(value);
    return uint8_t(rounded >= 0.0f ? (rounded <= 255.0f ? rounded : 255.0f) : 0.0f);
}

void LogProblem(const cModule& log, const cString& action, const cString& fileName, const cString& reason)
{
    log.Log("Cannot " + action + " in '" + fileName + "'. " + reason, kLogProblem);
}

// Pass 1: nodes, meshes, rest poses.
class cFirstPass
{
public:
    // lineLimit bounds every count: each vertex or triangle needs a data line of its own, so a
    // count above the file's line count cannot be filled and is refused before anything is
    // allocated for it.
    cFirstPass(cKeywordLines& fileLines, const cString& file, const cModule& logger, ModelFileData& target)
        : line(fileLines), fileName(file), log(logger), model(target), lineLimit(fileLines.CountLines())
    {
    }
    void Run();

private:
    ModelNode* Node() { return nodeIndex >= 0 ? &model.nodes[size_t(nodeIndex)] : nullptr; }
    // The mesh being filled; null for a node without one or a refused one.
    ModelMesh* Mesh()
    {
        ModelNode* node = Node();
        return node && node->hasMesh && !refused ? &node->mesh : nullptr;
    }
    void StartNode();
    void FinishMesh();
    bool BuildParts(ModelMesh& mesh);
    void Refuse(const cString& reason);
    void OnKeyword();
    void OnCount(eSection counted);
    void OnCluster();
    void OnTexture();
    void OnRestPose();
    void OnData();

    cKeywordLines& line;
    const cString& fileName;
    const cModule& log;
    ModelFileData& model;
    const int lineLimit;
    // An index into model.nodes rather than a pointer, so pushing later nodes cannot leave it
    // dangling; -1 until the first node keyword.
    int nodeIndex = -1;
    eSection section = kNoSection;
    // Counts the data lines since the section keyword, and each one's position in the section.
    int cursor = 0;
    bool refused = false;
    // Triangles of the current mesh as stored (i, k, j), the cluster of each, the current cluster and the
    // texture of each cluster.
    std::vector<int32_t> triangles;
    std::vector<uint8_t> clusterOf;
    int cluster = 0;
    cString clusterTextures[cModelTextReader::kMaxClusters];
};

// The final FinishMesh builds the parts of the last node, which no later node keyword would
// finish.
void cFirstPass::Run()
{
    while (line.Next())
    {
        if (line.IsData())
            OnData();
        else
            OnKeyword();
    }
    FinishMesh();
}

// "*TEXTURE" is handled before the section changes so that it never ends a running section. Every
// other keyword replaces the section and restarts the cursor at 0.
void cFirstPass::OnKeyword()
{
    if (IsNodeKeyword(line))
    {
        StartNode();
        return;
    }
    if (line.Is("*TEXTURE"))
    {
        OnTexture();
        return;
    }
    section = SectionOf(line);
    cursor = 0;
    if (section == kVertices || section == kIndices)
        OnCount(section);
    else if (section == kCluster)
        OnCluster();
    else if (line.Is("*NEUTRALPOS") || line.Is("*NEUTRALROT"))
        OnRestPose();
}

// The previous mesh is finished first, while triangles, clusterOf and clusterTextures still hold
// its data; they are only cleared after that.
void cFirstPass::StartNode()
{
    FinishMesh();
    section = kNoSection;
    ModelNode node;
    node.name = line.Text(0);
    node.hasMesh = line.Is("*MESH");
    model.nodes.push_back(std::move(node));
    nodeIndex = int(model.nodes.size()) - 1;
    refused = false;
    triangles.clear();
    clusterOf.clear();
    cluster = 0;
    for (cString& texture : clusterTextures)
        texture.Clear();
}

// Mesh() is null once refused, so each mesh logs one reason at most, and all of its later lines
// are skipped.
void cFirstPass::Refuse(const cString& reason)
{
    if (!Mesh())
        return;
    LogProblem(log, "load the mesh of '" + Node()->name + "'", fileName, reason);
    refused = true;
}

// A vertex count sizes the plain and skin vertex lists together, zero-filled; a triangle count of
// 4 gives 12 index slots and four triangles in cluster 0. Data lines before their count find empty
// lists and are dropped.
void cFirstPass::OnCount(eSection counted)
{
    ModelMesh* mesh = Mesh();
    if (!mesh)
        return;
    const int32_t count = line.Integer(0);
    const bool vertices = counted == kVertices;
    if (count < 0 || count > lineLimit || (vertices && count > ModelMesh::kMaxVertices))
    {
        Refuse(cString::Format("Its %s count %d does not fit the file%s.", vertices ? "vertex" : "triangle",
                               count, vertices ? " or 16-bit indices" : ""));
        return;
    }
    if (vertices)
    {
        mesh->vertices.assign(size_t(count), ModelVertex{});
        mesh->skinVertices.assign(size_t(count), ModelSkinVertex{});
        return;
    }
    triangles.assign(size_t(count) * 3, 0);
    clusterOf.assign(size_t(count), 0);
}

// Clusters are numbered from 1 as they appear; triangles and a texture given before the first
// "*CLUSTER" stay in cluster 0. Refusing once the number reaches kMaxClusters keeps
// clusterTextures[cluster] in range.
void cFirstPass::OnCluster()
{
    if (!Mesh())
        return;
    if (++cluster >= cModelTextReader::kMaxClusters)
        Refuse(cString::Format("It has more than %d clusters.", cModelTextReader::kMaxClusters));
}

// Removes the first kTexturePrefixLength characters. A name too long for the binary field is
// logged and skipped, but the mesh stays.
void cFirstPass::OnTexture()
{
    if (!Mesh())
        return;
    const cString path = line.Text(0);
    cString texture = path.Mid(kTexturePrefixLength);
    // The binary form ends a name at its first zero byte; the text form does the same, so both agree.
    for (int i = 0; i < texture.Length(); ++i)
    {
        if (texture[i] == '\0')
        {
            texture = texture.Left(i);
            break;
        }
    }
    if (texture.Length() >= cModelBinaryFormat::kTextureNameBytes)
    {
        LogProblem(log, "use the texture '" + texture + "'", fileName,
                   cString::Format("Texture names are at most %d bytes long.",
                                   cModelBinaryFormat::kTextureNameBytes - 1));
        return;
    }
    clusterTextures[cluster] = texture;
}

// Applies to any node, mesh or not. The rotation keeps x and negates y and z, matching the x
// mirror of positions; values are in degrees.
void cFirstPass::OnRestPose()
{
    ModelNode* node = Node();
    if (!node)
        return;
    const cVector values = line.Vector(0);
    if (line.Is("*NEUTRALPOS"))
    {
        node->local.SetTranslation(Mirrored(values));
        return;
    }
    EulerRotation(node->local,
                  {DegreesToRadians(values.x), -DegreesToRadians(values.y), -DegreesToRadians(values.z)});
}

// The cursor advances even for a line beyond the counted size, so surplus lines are skipped
// without shifting later ones.
void cFirstPass::OnData()
{
    ModelMesh* mesh = Mesh();
    if (!mesh)
        return;
    const int at = cursor++;
    const size_t index = size_t(at);
    switch (section)
    {
    case kVertices:
        if (index < mesh->vertices.size())
            mesh->vertices[index].position = mesh->skinVertices[index].position = Mirrored(line.Vector(0));
        return;
    case kNormals:
        if (index < mesh->vertices.size())
            mesh->vertices[index].normal = mesh->skinVertices[index].normal = Mirrored(line.Vector(0));
        return;
    case kColours:
        // Packs alpha (column 3) into the top byte, then columns 0, 1 and 2.
        if (index < mesh->vertices.size())
            mesh->vertices[index].colour =
                uint32_t(ColourByte(line.Number(3))) << 24 | uint32_t(ColourByte(line.Number(0))) << 16 |
                uint32_t(ColourByte(line.Number(1))) << 8 | ColourByte(line.Number(2));
        return;
    case kUvs:
        if (index < mesh->vertices.size())
        {
            mesh->vertices[index].u = line.Number(0);
            // The v coordinate is flipped, so 0.25 is stored as 0.75.
            mesh->vertices[index].v = 1.0f - line.Number(1);
        }
        return;
    case kIndices:
        if (index < clusterOf.size())
        {
            // The second and third corners are swapped, reversing the winding to match the
            // mirrored x.
            triangles[3 * index] = line.Integer(0);
            triangles[3 * index + 1] = line.Integer(2);
            triangles[3 * index + 2] = line.Integer(1);
        }
        return;
    case kCluster:
    {
        // A cluster data line names a triangle of the current cluster; an unknown triangle number
        // is ignored.
        const int32_t triangle = line.Integer(0);
        if (triangle >= 0 && size_t(triangle) < clusterOf.size())
            clusterOf[size_t(triangle)] = uint8_t(cluster);
        return;
    }
    default:
        return;
    }
}

// Any index outside the vertices fails the whole mesh before any part is made. Each cluster
// 0..cluster with triangles becomes one part, in cluster order and keeping file order within it;
// empty clusters make no part, so part numbers and cluster numbers may differ.
bool cFirstPass::BuildParts(ModelMesh& mesh)
{
    const int vertexCount = int(mesh.vertices.size());
    for (int32_t index : triangles)
    {
        if (index < 0 || index >= vertexCount)
            return false;
    }
    for (int c = 0; c <= cluster && c < cModelTextReader::kMaxClusters; ++c)
    {
        ModelPart part;
        for (size_t t = 0; t < clusterOf.size(); ++t)
        {
            if (clusterOf[t] != c)
                continue;
            for (size_t corner = 0; corner < 3; ++corner)
                part.indices.push_back(uint16_t(triangles[3 * t + corner]));
        }
        if (part.indices.empty())
            continue;
        part.texture = clusterTextures[c];
        mesh.parts.push_back(std::move(part));
    }
    return true;
}

// A refused mesh leaves its node in the list without a mesh, so node order still matches the
// second pass.
void cFirstPass::FinishMesh()
{
    ModelNode* node = Node();
    if (!node || !node->hasMesh)
        return;
    if (!refused && !BuildParts(node->mesh))
        Refuse(cString::Format("An index lies beyond its %d vertices.", int(node->mesh.vertices.size())));
    if (refused)
    {
        node->hasMesh = false;
        node->mesh = ModelMesh();
    }
}

// Pass 2: parents, deformers and weights. Nodes are taken in the order the first pass made them.
class cSecondPass
{
public:
    cSecondPass(cKeywordLines& fileLines, const cModule& logger, ModelFileData& target)
        : line(fileLines), log(logger), model(target)
    {
    }
    void Run();

private:
    ModelNode* Node() { return nodeIndex >= 0 ? &model.nodes[size_t(nodeIndex)] : nullptr; }
    void OnParent();
    void OnDeformer();
    void OnWeights();

    cKeywordLines& line;
    const cModule& log;
    ModelFileData& model;
    int nodeIndex = -1;
    eSection section = kNoSection;
    std::vector<int32_t> deformers;
    int weightLine = 0;
};

// Every parent is reset first: a node without a "*PARENT" line stays out of the tree, as the
// binary form records it.
void cSecondPass::Run()
{
    for (ModelNode& node : model.nodes)
    {
        node.attached = false;
        node.parent = -1;
    }
    while (line.Next())
    {
        if (line.IsData())
        {
            if (section == kDeformers)
                OnDeformer();
            else if (section == kWeights)
                OnWeights();
            continue;
        }
        if (line.Is("*TEXTURE"))
            continue;
        section = SectionOf(line);
        if (IsNodeKeyword(line))
        {
            // Each node starts a new deformer list, whose positions pair with the columns of its
            // weight lines.
            ++nodeIndex;
            deformers.clear();
        }
        else if (line.Is("*PARENT"))
        {
            OnParent();
        }
        else if (section == kDeformers && Node() && Node()->hasMesh)
        {
            Node()->mesh.skinned = true;
        }
        else if (section == kWeights)
        {
            weightLine = 0;
        }
    }
}

// A parent may name a node that appears later in the file, which the finished first pass already
// holds. "Scene_Root" attaches the node to the animated object itself (-1); an unknown name is
// logged and leaves the node out of the tree.
void cSecondPass::OnParent()
{
    ModelNode* node = Node();
    if (!node)
        return;
    const cString parentName = line.Text(0);
    if (parentName == "Scene_Root")
    {
        node->parent = -1;
        node->attached = true;
        return;
    }
    const int parent = model.FindNode(parentName);
    if (parent < 0)
    {
        log.Log("Cannot find parent '" + parentName + "' of '" + node->name + "'.", kLogProblem);
        return;
    }
    node->parent = parent;
    node->attached = true;
}

// Even a name that was not found takes its slot, so the deformers after it keep their column in
// the weight lines.
void cSecondPass::OnDeformer()
{
    ModelNode* node = Node();
    if (!node || !node->hasMesh)
        return;
    const cString deformerName = line.Text(0);
    const int deformer = model.FindNode(deformerName);
    if (deformer < 0)
        log.Log("Cannot find deformer '" + deformerName + "' of '" + node->name + "'.", kLogProblem);
    deformers.push_back(deformer);
}

// weightLine numbers the vertex each weight line belongs to; column d pairs with deformers[d], and
// columns beyond the deformers are ignored.
void cSecondPass::OnWeights()
{
    ModelNode* node = Node();
    if (!node || !node->hasMesh)
        return;
    // Weights missing from a line are 0, which adds nothing.
    const size_t given = size_t(line.ArgumentCount());
    for (size_t d = 0; d < deformers.size() && d < given; ++d)
        node->mesh.AddInfluence(weightLine, deformers[d], line.Number(int(d)));
    ++weightLine;
}
} // namespace

// Unlike Decode, this empties the model and keeps nothing. Two passes let parents and deformers
// name nodes defined later in the file. Meshes left unskinned drop the skin vertices the first
// pass filled for them, and then the checks shared with the binary form run.
void cModelTextReader::Read(const uint8_t* bytes, int size, const cString& fileName, const cModule& log,
                            ModelFileData& model)
{
    model.nodes.clear();
    cKeywordLines lines(bytes, size);
    cFirstPass(lines, fileName, log, model).Run();
    lines.Rewind();
    cSecondPass(lines, log, model).Run();
    for (ModelNode& node : model.nodes)
    {
        if (node.hasMesh && !node.mesh.skinned)
        {
            node.mesh.skinVertices.clear();
            node.mesh.bones.clear();
        }
    }
    cModelBinaryFormat::CheckNodes(model, fileName, log);
}
