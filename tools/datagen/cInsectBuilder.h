// cInsectBuilder: turns a bug class's rig into its model: node meshes for body, head, legs, wings and more.
#pragma once

#include "tools/datagen/cBuiltModel.h"
#include "tools/datagen/cInsectRig.h"

#include <string>
#include <vector>

// Where the animator finds the parts it moves. The model's origin lies on the ground below the thorax;
// the bug faces +z. Every node rests unrotated, so an animation key's rotation is the movement itself.
struct cInsectSkeleton
{
    struct Leg
    {
        int femur = -1;
        int shin = -1;
        float side = 1.0f; // +1 right, -1 left
        int pair = 0;      // 0 is the front pair
        int group = 0;     // 0 or 1: the two alternating sets of the gait
    };
    int body = -1;
    int head = -1;
    int abdomen = -1;
    int jaws[2] = {-1, -1};
    int feelers[2] = {-1, -1};
    std::vector<Leg> legs;
    std::vector<int> wings;       // in pairs: right then left
    std::vector<float> wingSides; // +1 right, -1 left, per wing
    int shells[2] = {-1, -1};     // elytra, right then left
    std::vector<int> segments;    // larva, tail first
    int pairCount = 3;
    float length = 4.0f; // nose to tail, for scaling movements
};

class cInsectBuilder
{
public:
    // The shell texture the rig's head, thorax and abdomen use.
    static std::string ShellTexture(const std::string& className) { return "Bugs/" + className + "_shell"; }
    static constexpr const char* kLimbTexture = "Nature/chitin";
    static constexpr const char* kWingTexture = "Bugs/wing";

    // The model "Bugs/<class>" with its nodes; animations are added by cInsectAnimator.
    static cBuiltModel Build(const cInsectRig& rig, cInsectSkeleton& skeleton);
};
