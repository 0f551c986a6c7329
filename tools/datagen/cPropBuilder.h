// cPropBuilder: flowers, cactus, held spikes, rocks, grass, pebbles, hives, water and terrain from their
// descriptions.
#pragma once

#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cBuiltModel.h"

#include <string>

// A block names the model ("[Props/flower_a]") and its `kind`; the other keys shape it. Props stand up
// along +y on their origin; the world turns them so that up is -z. Flowers and cactus carry the node
// "nektar" where nectar appears, and a growth animation of the model's own name that runs past the
// moment the game makes nectar (`nectar_time`).
class cPropBuilder
{
public:
    // The model, or false with the fault (file and line) in error.
    static bool Build(const cBlockFile& file, const cBlockFile::Block& block, cBuiltModel& model,
                      std::string& error);
};
