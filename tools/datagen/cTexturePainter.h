// cTexturePainter: paints the world's textures from code: materials for the models and the fixed sprites.
#pragma once

#include "tools/datagen/cImage.h"
#include "tools/datagen/cInsectRig.h"

#include <string>
#include <vector>

// Pictures are painted upright (row 0 at the top). Sprites drawn whole (frame -1) are stored bottom
// row first, sprite sheets top row first: Named::bottomRowFirst says which, and the writer flips.
class cTexturePainter
{
public:
    struct Named
    {
        std::vector<std::string> names; // every spelling the game asks for
        cImage image;
        bool bottomRowFirst = false;
    };

    // The tileable materials of the models: chitin, wing veins, soil, grass, bark, petals.
    static std::vector<Named> Materials();
    // The shell of one bug class: its upper half the plain colour of head and thorax, its lower half
    // the abdomen with its pattern; u runs around the body, v from tail to nose.
    static cImage Shell(const cInsectRig& rig);
    // Particles, gizmos (but the interface's attention ring, drawn with the other interface pictures), cursor
    // and the water's sphere map under every name the game uses.
    static std::vector<Named> Fixed();
    // The picture turned upside down.
    static cImage Flipped(const cImage& image);
};
