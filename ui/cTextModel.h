// cTextModel: a plain model of textured quads that a text or the console view writes one glyph at a time.
#pragma once

#include "graphics/cModel.h"

#include <cstdint>

// Quads are written between Begin and End; each has four vertices (top left, top right, bottom left,
// bottom right: the top pair in the top colour, the bottom pair in the bottom colour) and the indices
// 4k, 4k+1, 4k+2, 4k+3, 4k+2, 4k+1. The blocks grow to the capacity asked for and never shrink, so
// rebuilding a text of the same length allocates nothing.
class cTextModel : public cModel
{
public:
    struct Quad
    {
        float left, top, right, bottom, z;
        // The texture rectangle: (u, v) at the top-left corner, du and dv across.
        float u, v, du, dv;
        uint32_t topColour, bottomColour;
    };

    cTextModel();

    // Starts a new set of at most capacity quads; none is drawn until End.
    void Begin(int capacity);
    // False, writing nothing, when the set is full.
    bool Add(const Quad& quad);
    // The quads added since Begin become the model's geometry.
    void End();
    int GetQuadCount() const { return quadCount; }
    const TexturedVertex& GetVertex(int index) const
    {
        return reinterpret_cast<const TexturedVertex*>(vertexData)[index];
    }

private:
    int capacity = 0;
    int quadCount = 0;
};
