// ModelFileData: the influence bookkeeping of skinned meshes and the node search of a read model.
#include "graphics/ModelFileData.h"

void ModelMesh::AddInfluence(int vertex, int32_t node, float weight)
{
    if (weight == 0.0f)
        return;
    int32_t bone = -1;
    for (int i = int(bones.size()) - 1; i >= 0 && bone < 0; --i)
    {
        if (bones[size_t(i)] == node)
            bone = i;
    }
    if (bone < 0)
    {
        bone = int32_t(bones.size());
        bones.push_back(node);
    }
    if (vertex < 0 || size_t(vertex) >= skinVertices.size())
        return;
    // The slot to write: one that holds the bone already, else an empty one, else the lightest.
    ModelInfluence* slots = skinVertices[size_t(vertex)].influences;
    int chosen = 0;
    for (int slot = 1; slot < 4; ++slot)
    {
        const ModelInfluence& at = slots[slot];
        const ModelInfluence& best = slots[chosen];
        if (at.bone == bone ||
            (best.bone != bone && (at.bone == -1 || (best.bone != -1 && best.weight > at.weight))))
            chosen = slot;
    }
    if (weight > slots[chosen].weight)
        slots[chosen] = ModelInfluence{bone, weight};
}

int ModelFileData::FindNode(const cString& nodeName) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i].name == nodeName)
            return int(i);
    }
    return -1;
}
