// cBuiltModel: a model as the data tool builds it: named nodes with rest poses and meshes, and animations.
#pragma once

#include "tools/datagen/cMesh.h"

#include <string>
#include <vector>

// A node's pose: Euler angles in radians (about x, then y, then z, as the engine turns them) and a
// position relative to its parent, in model units before the model scale.
struct cPose
{
    cVector rotation;
    cVector position;
};

struct cModelNode
{
    std::string name;
    int parent = -1; // index of the parent node, -1 for the model itself
    cPose rest;
    cMesh mesh; // empty for a node without mesh (a marker such as "blow")
};

// One key of a node's track: the node's whole pose at that time. Translations are in world units, that
// is, the rest position multiplied by the scale the model is meant to be loaded at.
struct cAnimationKey
{
    float time = 0.0f;
    cVector rotation;
    cVector translation;
};

struct cAnimation
{
    std::string name;                               // file name below Models/, without extension
    std::vector<std::vector<cAnimationKey>> tracks; // one per node, in node order
};

class cBuiltModel
{
public:
    // Adds a node and returns its index.
    int AddNode(const std::string& name, int parent, const cPose& rest);
    // Index of the first node of that name, -1 when none.
    int Find(const std::string& name) const;
    // The node's placement in model space (its parents' poses applied).
    cMatrix ModelMatrix(int node) const;

    std::string name;   // file name below Models/, without extension
    float scale = 1.0f; // the factor the game loads it with; animation translations are made for it
    std::vector<cModelNode> nodes;
    std::vector<cAnimation> animations;
};

// The engine's rotation from Euler angles: about x by a, then y by b, then z by c, for row vectors.
cMatrix EulerRotation(const cVector& angles);
// The node matrix of a pose: the rotation with the position in row 3.
cMatrix PoseMatrix(const cVector& rotation, const cVector& position);
