// cShape: one vertex per point and the triangles of the ear clipping.
#include "graphics/cShape.h"

cShape::cShape()
{
    vertexFormat = kPositionColour;
}

void cShape::Build()
{
    cModel::Build();
    const int n = points.Count();
    // With n points there are n vertices and n - 2 triangles, each cut removing one corner: five
    // points give 5 vertices and 9 indices.
    if (!PrepareGeometry(n >= 3 ? n : 0, int64_t(3) * (n - 2)))
        return;
    ColourVertex* vertices = VertexAt<ColourVertex>(0);
    remaining.SetCount(n);
    for (int i = 0; i < n; ++i)
    {
        vertices[i] = {points[i].x, points[i].y, 0.0f, colour};
        remaining[i] = i;
    }
    int position = 0;
    while (remaining.Count() > 2)
    {
        const int count = remaining.Count();
        // The last corner is cut when no corner passes the test, so each pass removes one corner
        // and the loop always ends.
        int ear = count - 1;
        for (int i = 0; i < count; ++i)
        {
            const cVector& c = points[remaining[i]];
            const cVector& p = points[remaining[i == 0 ? count - 1 : i - 1]];
            const cVector& q = points[remaining[i == count - 1 ? 0 : i + 1]];
            // This is the cross product of p - c and q - c: for the counter-clockwise square (0,0)
            // (1,0) (1,1) (0,1), corner (0,0) with p (0,1) and q (1,0) gives -1, an ear.
            if ((q.y - c.y) * (p.x - c.x) - (p.y - c.y) * (q.x - c.x) <= 0.0f)
            {
                ear = i;
                break;
            }
        }
        WriteIndex(position++, uint32_t(remaining[ear == 0 ? count - 1 : ear - 1]));
        WriteIndex(position++, uint32_t(remaining[ear]));
        WriteIndex(position++, uint32_t(remaining[ear == count - 1 ? 0 : ear + 1]));
        remaining.Remove(ear);
    }
}

void cShape::SetPoint(int index, float x, float y, float z)
{
    if (index < 0)
        return;
    if (index >= points.Count())
        points.SetCount(index + 1);
    points[index] = cVector(x, y, z);
    dirty = true;
}

void cShape::ClearPoints()
{
    points.Clear();
    dirty = true;
}

void cShape::SetColour(uint32_t newColour)
{
    colour = newColour;
    dirty = true;
}
