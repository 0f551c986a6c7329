// cBuiltModel: a model as the data tool builds it: named nodes with rest poses and meshes, and animations.
#include "tools/datagen/cBuiltModel.h"

#include "graphics/EulerRotation.h"

int cBuiltModel::AddNode(const std::string& nodeName, int parent, const cPose& rest)
{
    cModelNode node;
    node.name = nodeName;
    node.parent = parent;
    node.rest = rest;
    nodes.push_back(std::move(node));
    return int(nodes.size() - 1);
}

int cBuiltModel::Find(const std::string& nodeName) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i].name == nodeName)
            return int(i);
    }
    return -1;
}

cMatrix cBuiltModel::ModelMatrix(int node) const
{
    cMatrix matrix;
    for (int at = node; at >= 0; at = nodes[size_t(at)].parent)
        matrix = matrix * PoseMatrix(nodes[size_t(at)].rest.rotation, nodes[size_t(at)].rest.position);
    return matrix;
}

// The engine's own turn, so that the models the tool writes stand as the engine poses them.
cMatrix EulerRotation(const cVector& angles)
{
    cMatrix m;
    ::EulerRotation(m, angles);
    return m;
}

cMatrix PoseMatrix(const cVector& rotation, const cVector& position)
{
    return EulerPoseMatrix(rotation, position);
}
