// cInsectAnimator: the six animations of a bug class: walk, idle, attack, special attack, hurt, special move.
#pragma once

#include "tools/datagen/cInsectBuilder.h"

#include <string>

// Every animation keys every node of the model from time 0 to its length, and the last key repeats the
// first, so looping is seamless. Key translations are rest positions (plus movement) times the rig's
// scale, because the loader scales rest poses but not keys.
class cInsectAnimator
{
public:
    // The animation slots the game plays, in slot order, with the suffix of their file names.
    static constexpr const char* kSlotSuffixes[6] = {"_walk",    "_idle", "_attack",
                                                     "_special", "_hurt", "_move"};
    static constexpr float kWalkLength = 1.0f;
    static constexpr float kIdleLength = 2.0f;
    static constexpr float kHurtLength = 0.8f;
    static constexpr float kMoveLength = 1.0f;

    // Adds the six animations "Bugs/<class><suffix>" to the model.
    static void Animate(const cInsectRig& rig, const cInsectSkeleton& skeleton, cBuiltModel& model);
};
