// cBuiltModel: a model as the data tool builds it: named nodes with rest poses and meshes, and animations.
#include "tools/datagen/cBuiltModel.h"

#include <cmath>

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

cMatrix EulerRotation(const cVector& angles)
{
    const float sa = std::sin(angles.x);
    const float ca = std::cos(angles.x);
    const float sb = std::sin(angles.y);
    const float cb = std::cos(angles.y);
    const float sc = std::sin(angles.z);
    const float cc = std::cos(angles.z);
    cMatrix m;
    m.m[0][0] = cb * cc;
    m.m[0][1] = cb * sc;
    m.m[0][2] = -sb;
    m.m[1][0] = sa * sb * cc - ca * sc;
    m.m[1][1] = sa * sb * sc + ca * cc;
    m.m[1][2] = sa * cb;
    m.m[2][0] = ca * sb * cc + sa * sc;
    m.m[2][1] = ca * sb * sc - sa * cc;
    m.m[2][2] = ca * cb;
    return m;
}

cMatrix PoseMatrix(const cVector& rotation, const cVector& position)
{
    cMatrix m = EulerRotation(rotation);
    m.SetTranslation(position);
    return m;
}
