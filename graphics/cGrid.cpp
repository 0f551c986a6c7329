// cGrid: the two ends of every line and the line pairs.
#include "graphics/cGrid.h"

#include <cstdlib>

cGrid::cGrid()
{
    vertexFormat = kPositionColour;
    lineList = true;
    // Building at once lets a new grid be drawn before any field is changed.
    Build();
}

void cGrid::Build()
{
    cModel::Build();
    const int64_t n = Size;
    // t lines run each way: Size 25 gives 51, so 204 vertices and 204 indices. The 64-bit
    // arithmetic keeps 2n + 1 and 4t from overflowing for large sizes, a negative Size asks for 0
    // in the first count, and nothing is written when preparation fails.
    const int64_t t = 2 * n + 1;
    if (!PrepareGeometry(n >= 0 ? 4 * t : 0, 4 * t))
        return;
    const float s = Spacing;
    const float extent = float(n) * s;
    // Multiples of 0 are 0 alone: only the centre line is highlighted then.
    const int64_t every = std::llabs(int64_t(HighlightEvery));
    ColourVertex* vertices = VertexAt<ColourVertex>(0);
    for (int64_t j = 0; j < t; ++j)
    {
        const int64_t fromCentre = j - n;
        // Example with every 5 and n 25: j 0 is 25 lines from the centre and is highlighted; j 27
        // is 2 from it and is not.
        const bool highlighted = every == 0 ? fromCentre == 0 : fromCentre % every == 0;
        const uint32_t c = highlighted ? ColorHighlight : Color;
        // Runs from -extent at j 0 to +extent at j 2n: with Spacing 10 and Size 25, from -250 to
        // 250.
        const float along = s * float(j) - s * float(n);
        // Four blocks of t vertices: the low and high ends of the lines parallel to y, then the
        // low and high ends of those parallel to x.
        vertices[j] = {along, -extent, 0.0f, c};
        vertices[t + j] = {along, extent, 0.0f, c};
        vertices[2 * t + j] = {-extent, along, 0.0f, c};
        vertices[3 * t + j] = {extent, along, 0.0f, c};
    }
    int position = 0;
    for (int64_t j = 0; j < t; ++j)
    {
        // Vertices j and t + j are the two ends of one line, since the list is drawn as line
        // pairs.
        WriteIndex(position++, uint32_t(j));
        WriteIndex(position++, uint32_t(t + j));
    }
    for (int64_t j = 0; j < t; ++j)
    {
        WriteIndex(position++, uint32_t(2 * t + j));
        WriteIndex(position++, uint32_t(3 * t + j));
    }
}
