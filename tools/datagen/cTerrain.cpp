// cTerrain: the rolling ground of the worlds as one height function, cut into chunks of mesh.
#include "tools/datagen/cTerrain.h"

#include "tools/datagen/cNoise.h"

#include <algorithm>
#include <cmath>

float cTerrain::Height(float x, float y) const
{
    // Three octaves of noise are sampled at 1/240 of world scale with an offset of 100. The value
    // is shifted by 0.5 and doubled, so 0 and 1 map to -hills and +hills.
    const float broad = Noise::Fractal(x / 240.0f + 100.0f, y / 240.0f + 100.0f, shape.seed, 3);
    float height = (broad - 0.5f) * 2.0f * shape.hills;
    if (shape.pondDepth > 0.0f && shape.pondRadius > 0.0f)
    {
        const float distance =
            std::sqrt((x - shape.pondX) * (x - shape.pondX) + (y - shape.pondY) * (y - shape.pondY));
        // t is 1 at the pond's centre and 0 at its radius and beyond; the smoothstep t*t*(3-2t)
        // gives a bowl with a soft rim. At half the radius, t = 0.5 and the ground lowers by half
        // the depth.
        const float t = std::clamp(1.0f - distance / shape.pondRadius, 0.0f, 1.0f);
        height -= shape.pondDepth * t * t * (3.0f - 2.0f * t);
    }
    for (const Basin& basin : shape.basins)
    {
        // Basins are subtracted the same way as the pond and add up where they overlap; a negative
        // depth raises a hill.
        const float distance = std::hypot(x - basin.x, y - basin.y);
        const float t = std::clamp(1.0f - distance / basin.radius, 0.0f, 1.0f);
        height -= basin.depth * t * t * (3.0f - 2.0f * t);
    }
    return height;
}

float cTerrain::PathCover(float x, float y) const
{
    // With no lanes, nearest stays at 1e9, so the cover works out to 0.
    float nearest = 1e9f;
    for (const std::vector<Point>& path : shape.paths)
    {
        for (size_t i = 1; i < path.size(); ++i)
        {
            const float sx = path[i].x - path[i - 1].x;
            const float sy = path[i].y - path[i - 1].y;
            const float px = x - path[i - 1].x;
            const float py = y - path[i - 1].y;
            const float length = sx * sx + sy * sy;
            // The point is projected onto the segment and clamped to its ends; for a zero-length
            // segment, the distance is measured to its start point.
            const float t = length > 0.0f ? std::clamp((px * sx + py * sy) / length, 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, std::hypot(px - sx * t, py - sy * t));
        }
    }
    // A ragged edge, so that the path looks trodden rather than drawn.
    const float ragged = (Noise::Fractal(x / 9.0f, y / 9.0f, shape.seed + 13u, 2) - 0.5f) * 3.0f;
    // Cover ramps from 1 to 0 as distance plus ragged goes from halfWidth - 1.5 to halfWidth +
    // 1.5. With a half width of 4.5, no ragged offset and a distance of 4.5, t = 0.5 and the cover
    // is 0.5.
    const float t = std::clamp((shape.pathHalfWidth + 1.5f - nearest - ragged) / 3.0f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

bool cTerrain::Chunk(const std::string& name, float x0, float y0, float size, cBuiltModel& model,
                     std::string& error) const
{
    // cells rounds size / spacing and is at least 1; size 100 with spacing 5 gives 20 cells and 21
    // x 21 = 441 vertices. The limit is checked before model is touched.
    const int cells = std::max(1, int(std::lround(size / shape.spacing)));
    if (size_t(cells + 1) * size_t(cells + 1) > 65536)
    {
        error = "the chunk '" + name + "' would need more than 65536 vertices.";
        return false;
    }
    model.name = name;
    model.scale = 1.0f;
    cMesh mesh;
    const int part = mesh.PartFor("Nature/turf");
    const float step = size / float(cells);
    // e is half a step, used for central differences of the height.
    const float e = step * 0.5f;
    for (int i = 0; i <= cells; ++i)
    {
        for (int j = 0; j <= cells; ++j)
        {
            // j steps along x and i along y, so vertex (i, j) gets index i * (cells + 1) + j,
            // which the triangle loop relies on.
            const float wx = x0 + float(j) * step;
            const float wy = y0 + float(i) * step;
            const float h = Height(wx, wy);
            cMeshVertex vertex;
            // World y becomes the model's z, and the height becomes the model's y.
            vertex.position = cVector(wx, h, wy);
            // The normal from the slopes of the height function, in the model frame (+y up).
            const float dx = (Height(wx + e, wy) - Height(wx - e, wy)) / (2.0f * e);
            const float dy = (Height(wx, wy + e) - Height(wx, wy - e)) / (2.0f * e);
            // The normal is (-dh/dx, 1, -dh/dy) normalised, so flat ground points straight up.
            vertex.normal = cVector(-dx, 1.0f, -dy).Normalise();
            // Bare soil on slopes and near the water, grass elsewhere, patches by a second noise.
            const float patches = Noise::Fractal(wx / 60.0f, wy / 60.0f, shape.seed + 5u, 3);
            const float slope = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 3.0f);
            // Used only when there is a pond: low rises from 0 at a height of -0.6 * hills to 1
            // three units below that.
            const float low =
                shape.pondDepth > 0.0f ? std::clamp((-h - shape.hills * 0.6f) / 3.0f, 0.0f, 1.0f) : 0.0f;
            // Soil takes the strongest of three things: slope (1 from a gradient of 1/3), low
            // ground, and noise patches above 0.62.
            const float soil = std::clamp(std::max({slope, low, (patches - 0.62f) * 4.0f}), 0.0f, 1.0f);
            // The lit materials show texture times vertex colour twice over, so the ground is stored at
            // little more than half the brightness it shows in the world.
            const float tone =
                0.55f * (0.9f + 0.2f * Noise::Fractal(wx / 17.0f, wy / 17.0f, shape.seed + 9u, 2));
            const uint32_t ground = Colour::Mix(shape.grass, shape.soil, soil);
            vertex.colour = Colour::Scale(Colour::Mix(ground, shape.path, PathCover(wx, wy)), tone);
            // u and v come from world coordinates, so the texture repeats every 40 units and
            // matches across chunk seams.
            vertex.u = wx / 40.0f;
            vertex.v = wy / 40.0f;
            mesh.AddVertex(vertex);
        }
    }
    for (int i = 0; i < cells; ++i)
    {
        for (int j = 0; j < cells; ++j)
        {
            // a is a cell's corner, b the next along x, c the next along y, d the diagonal; the
            // two triangles a c b and b c d share one winding.
            const uint32_t a = uint32_t(i * (cells + 1) + j);
            const uint32_t b = a + 1;
            const uint32_t c = a + uint32_t(cells + 1);
            const uint32_t d = c + 1;
            mesh.AddTriangle(part, a, c, b);
            mesh.AddTriangle(part, b, c, d);
        }
    }
    // A parent of -1 makes "ground" a root node.
    const int node = model.AddNode("ground", -1, cPose());
    model.nodes[size_t(node)].mesh = std::move(mesh);
    return true;
}
