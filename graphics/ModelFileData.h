// ModelFileData: a model file as read into memory, the same for the text and the binary form, before it becomes nodes and meshes.
#pragma once

#include "base/cMatrix.h"
#include "base/cString.h"
#include "base/cVector.h"

#include <cstdint>
#include <vector>

// A vertex of a loaded mesh, as the binary file stores it and the skinned mesh draws it (vertex format
// 4: position, normal, ARGB colour, texture coordinates).
struct ModelVertex
{
    cVector position;
    cVector normal;
    uint32_t colour = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(ModelVertex) == 36, "the binary model file stores vertices as they lie in memory");

// How strongly a vertex follows one bone of its mesh's bone list; bone -1 is none.
struct ModelInfluence
{
    int32_t bone = -1;
    float weight = 0.0f;
};

// The skinning record of a vertex: its rest position and normal and up to four bones it follows.
struct ModelSkinVertex
{
    cVector position;
    cVector normal{0.0f, 0.0f, -1.0f};
    ModelInfluence influences[4];
};
static_assert(sizeof(ModelSkinVertex) == 56,
              "the binary model file stores skin vertices as they lie in memory");

// A group of triangles drawn with one texture.
struct ModelPart
{
    std::vector<uint16_t> indices;
    cString texture; // empty for none
};

struct ModelMesh
{
    // The most vertices a mesh can address with 16-bit indices.
    static constexpr int kMaxVertices = 65536;

    std::vector<ModelVertex> vertices;
    std::vector<ModelPart> parts;
    // Skinned meshes carry one skin vertex per vertex and the list of bones they follow, as node
    // indices (-1 for a deformer that names no node); influences count in that list.
    bool skinned = false;
    std::vector<ModelSkinVertex> skinVertices;
    std::vector<int32_t> bones;

    // Adds weight of the bone (a node index, -1 for none) to a vertex: the bone joins the bone list when
    // it is new; the vertex keeps the four largest weights. A weight of 0 or a vertex out of range only
    // lists the bone.
    void AddInfluence(int vertex, int32_t node, float weight);
};

// One node: its name, its rest pose relative to its parent, its parent's index (-1: the animated object
// itself) and its mesh, if any.
struct ModelNode
{
    cString name;
    cMatrix local;
    int32_t parent = -1;
    // A node whose parent could not be found stays out of the tree: it is neither drawn nor animated.
    bool attached = true;
    bool hasMesh = false;
    ModelMesh mesh;
};

struct ModelFileData
{
    std::vector<ModelNode> nodes;

    // The index of the first node of that name, -1 when none.
    int FindNode(const cString& nodeName) const;
};
