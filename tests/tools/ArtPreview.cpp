// qorn-artpreview: draws models of a Data folder in software into one PNG, for a person to look at the art.
//
//   qorn-artpreview <Data folder> <picture.png> <model>[:<animation>] ...
//
// One row per model: three turns of its rest pose, then four moments of the animation when one is
// named. A stand-in for review until the engine's own renderer draws the contact sheet.
#include "tests/tools/cModelFileReader.h"
#include "tools/datagen/cSourceFile.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// Each cell is a kCell-pixel square; a row holds three rest-pose cells and four animation cells,
// hence kColumns 7.
constexpr int kCell = 200;
constexpr int kColumns = 7;

// Texels are kept as read, one little-endian 32-bit word each, row after row.
struct Texture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Cache keyed by texture name; an entry whose width is 0 records a texture that could not be
// loaded.
std::map<std::string, Texture> textures;
std::string dataFolder;

// The map entry is created before reading, so a file that is missing or shorter than 16 bytes
// leaves width 0, and every later lookup of that name returns null without reading again. Width
// and height are the first two little-endian words, and texels start at byte 16.
const Texture* FindTexture(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto found = textures.find(name);
    if (found != textures.end())
        return found->second.width ? &found->second : nullptr;
    Texture& texture = textures[name];
    std::string bytes;
    if (!cSourceFile::Read(dataFolder + "/Textures/" + name + ".qtx", bytes) || bytes.size() < 16)
        return nullptr;
    auto u32 = [&](size_t at)
    {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    texture.width = int(u32(0));
    texture.height = int(u32(4));
    for (size_t i = 0; i < size_t(texture.width) * size_t(texture.height); ++i)
        texture.pixels.push_back(u32(16 + i * 4));
    return &texture;
}

// With no texture the sample is opaque white, so the vertex colour shows unchanged. Coordinates
// wrap by their fractional part: u = 1.25 or -0.75 on a 64-wide texture both give x = 16, and the
// modulo catches a fraction that rounds up to the full width.
uint32_t SampleTexture(const Texture* texture, float u, float v)
{
    if (!texture)
        return 0xFFFFFFFF;
    const int x = int(std::floor((u - std::floor(u)) * float(texture->width))) % texture->width;
    const int y = int(std::floor((v - std::floor(v)) * float(texture->height))) % texture->height;
    return texture->pixels[size_t(y) * size_t(texture->width) + size_t(x)];
}

// colour holds ARGB words and depth the distance along the view per pixel, both width*height,
// row-major.
struct Canvas
{
    int width;
    int height;
    std::vector<uint32_t> colour;
    std::vector<float> depth;
};

// x and y are canvas pixels; z is the distance along the camera's forward axis.
struct Screen
{
    float x, y, z;
};

// ox and oy are the top-left pixel of the cell being drawn, and focal is in pixels.
struct Camera
{
    cVector eye;
    cVector right, up, forward;
    float focal;
    int ox, oy;
};

// The offset from the eye is measured along right, up and forward; x and y are divided by the
// forward distance and centred in the cell, with y negated because the canvas grows downward.
// Example: a point 1 right and 2 ahead, with focal 290, lands at ox + 100 + 145.
Screen Project(const Camera& camera, const cVector& p)
{
    const cVector d = p - camera.eye;
    const float z = d.Dot(camera.forward);
    return {float(camera.ox) + kCell * 0.5f + camera.focal * d.Dot(camera.right) / z,
            float(camera.oy) + kCell * 0.5f - camera.focal * d.Dot(camera.up) / z, z};
}

// World positions, normals, ARGB colours and texture coordinates per corner, with one texture for
// the whole triangle.
struct Triangle
{
    cVector p[3];
    cVector n[3];
    uint32_t c[3];
    float u[3], v[3];
    const Texture* texture;
};

float Channel(uint32_t argb, int shift)
{
    return float((argb >> shift) & 0xFF) / 255.0f;
}

void Draw(Canvas& canvas, const Camera& camera, const Triangle& t)
{
    Screen s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = Project(camera, t.p[i]);
    // A corner nearer than 0.1 along the view drops the whole triangle, since nothing is clipped
    // and dividing by a tiny or negative z would throw the projection wide.
    if (s[0].z < 0.1f || s[1].z < 0.1f || s[2].z < 0.1f)
        return;
    // Drawn only from the side the winding faces: clockwise on screen (y down) is the front.
    const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (area <= 0.0f)
        return;
    // Clamping the box to the cell keeps a triangle from painting into a neighbouring cell.
    const int x0 = std::max(camera.ox, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(camera.ox + kCell - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(camera.oy, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(camera.oy + kCell - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    const cVector light = cVector(-0.4f, 0.8f, -0.45f).Normalise();
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            float w[3];
            // Barycentric weights come from edge functions divided by the whole area; the pixel
            // centre is inside only when all three are non-negative.
            w[0] = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
            w[1] = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
            w[2] = 1.0f - w[0] - w[1];
            if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                continue;
            const float z = w[0] * s[0].z + w[1] * s[1].z + w[2] * s[2].z;
            const size_t at = size_t(y) * size_t(canvas.width) + size_t(x);
            // Only a strictly nearer depth replaces what is stored.
            if (z >= canvas.depth[at])
                continue;
            cVector n = t.n[0] * w[0] + t.n[1] * w[1] + t.n[2] * w[2];
            n.Normalise();
            // Ambient 0.45 plus up to 0.75 of diffuse light, so a fully lit surface can pass 1 and
            // is clamped per channel below.
            const float lit = 0.45f + 0.75f * std::max(0.0f, n.Dot(light));
            const uint32_t texel = SampleTexture(t.texture, w[0] * t.u[0] + w[1] * t.u[1] + w[2] * t.u[2],
                                                 w[0] * t.v[0] + w[1] * t.v[1] + w[2] * t.v[2]);
            float rgb[3];
            float alpha = 0;
            for (int c = 0; c < 3; ++c)
            {
                // Shifts 16, 8 and 0 pick red, green and blue out of the ARGB word.
                const int shift = 16 - 8 * c;
                const float vc = w[0] * Channel(t.c[0], shift) + w[1] * Channel(t.c[1], shift) +
                                 w[2] * Channel(t.c[2], shift);
                rgb[c] = std::min(1.0f, vc * Channel(texel, shift) * lit);
            }
            // Opacity comes from the vertex colours only, interpolated like the colour channels.
            alpha = w[0] * Channel(t.c[0], 24) + w[1] * Channel(t.c[1], 24) + w[2] * Channel(t.c[2], 24);
            const uint32_t below = canvas.colour[at];
            uint32_t out = 0xFF000000;
            for (int c = 0; c < 3; ++c)
            {
                const int shift = 16 - 8 * c;
                // Blends over what is already on the canvas; the stored pixel is always fully
                // opaque.
                const float value = rgb[c] * alpha + Channel(below, shift) * (1.0f - alpha);
                out |= uint32_t(std::lround(value * 255.0f)) << shift;
            }
            canvas.colour[at] = out;
            // Only mostly opaque pixels write depth, so a faint surface does not hide what is
            // drawn after it.
            if (alpha > 0.5f)
                canvas.depth[at] = z;
        }
    }
}

// tracks is indexed like nodes, and length is the latest key time over all tracks.
struct Model
{
    std::vector<cReadNode> nodes;
    std::vector<std::vector<cReadKey>> tracks;
    float length = 0;
};

// World matrices are built in one pass, so each node's parent must come earlier in nodes. In the
// rest pose the node translation is scaled to match the scaled vertices; an animated node instead
// takes the sampled key as its local matrix, unscaled.
std::vector<Triangle> Pose(const Model& model, float scale, float time, bool animated)
{
    std::vector<cMatrix> world(model.nodes.size());
    std::vector<Triangle> triangles;
    for (size_t n = 0; n < model.nodes.size(); ++n)
    {
        const cReadNode& node = model.nodes[n];
        cMatrix local = node.local;
        local.m[3][0] *= scale;
        local.m[3][1] *= scale;
        local.m[3][2] *= scale;
        if (animated && n < model.tracks.size())
            local = cModelFileReader::Sample(model.tracks[n], time);
        world[n] = node.parent < 0 ? local : local * world[size_t(node.parent)];
        for (const cReadPart& part : node.parts)
        {
            const Texture* texture = FindTexture(part.texture);
            // Indices are taken three at a time, and a trailing one or two that make no full
            // triangle are skipped.
            for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
            {
                Triangle t;
                t.texture = texture;
                for (int k = 0; k < 3; ++k)
                {
                    const cReadVertex& v = node.vertices[part.indices[i + size_t(k)]];
                    t.p[k] =
                        world[n].TransformPoint(cVector(v.position[0], v.position[1], v.position[2]) * scale);
                    t.n[k] = world[n].TransformDirection(cVector(v.normal[0], v.normal[1], v.normal[2]));
                    t.c[k] = v.colour;
                    t.u[k] = v.u;
                    t.v[k] = v.v;
                }
                triangles.push_back(t);
            }
        }
    }
    return triangles;
}

// The camera circles the model's centre at 3.2 radii, looking down at a pitch of 0.45 radians and
// turned by yaw about the vertical axis.
void DrawCell(Canvas& canvas, int column, int row, const std::vector<Triangle>& triangles, float yaw,
              const cVector& centre, float radius)
{
    Camera camera;
    const float pitch = 0.45f;
    camera.forward =
        cVector(-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    camera.eye = centre - camera.forward * (radius * 3.2f);
    camera.right = cVector(0, 1, 0).Cross(camera.forward).Normalise();
    camera.up = camera.forward.Cross(camera.right).Normalise();
    camera.focal = kCell * 1.45f;
    camera.ox = column * kCell;
    camera.oy = row * kCell;
    // Transparent parts last, so that what is behind them is drawn first.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Triangle& t : triangles)
        {
            // A triangle counts as clear when its first corner's alpha is below 0xF0; pass 0 draws
            // the opaque ones and pass 1 the clear ones.
            const bool clear = (t.c[0] >> 24) < 0xF0;
            if (clear == (pass == 1))
                Draw(canvas, camera, t);
        }
    }
}

// Reads Models/<name>.q3d and, when one is named, Models/<animation>.qan under the Data folder; on
// failure it prints the file name with the reader's error, which stays empty when the file itself
// could not be read.
bool Load(const std::string& name, const std::string& animation, Model& model)
{
    std::string bytes;
    std::string error;
    if (!cSourceFile::Read(dataFolder + "/Models/" + name + ".q3d", bytes) ||
        !cModelFileReader::ReadModel(bytes, model.nodes, error))
    {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    if (animation.empty())
        return true;
    if (!cSourceFile::Read(dataFolder + "/Models/" + animation + ".qan", bytes) ||
        !cModelFileReader::ReadAnimation(bytes, model.tracks, error))
    {
        std::fprintf(stderr, "%s: %s\n", animation.c_str(), error.c_str());
        return false;
    }
    for (const auto& track : model.tracks)
        if (!track.empty())
            model.length = std::max(model.length, track.back().time);
    return true;
}

// Each ARGB word sits in memory as B, G, R, A on a little-endian machine, which is the layout
// PNG_FORMAT_BGRA expects; returns false when libpng fails.
bool WritePng(const Canvas& canvas, const char* path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(canvas.width);
    image.height = png_uint_32(canvas.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path, 0, canvas.colour.data(), 0, nullptr) != 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <Data folder> <picture.png> <model>[:<animation>[@scale]] ...\n",
                     argv[0]);
        return 2;
    }
    dataFolder = argv[1];
    // One row per model argument after the Data folder and the picture path.
    const int rows = argc - 3;
    Canvas canvas{kColumns * kCell, rows * kCell, {}, {}};
    canvas.colour.resize(size_t(canvas.width) * size_t(canvas.height));
    // Depth starts far away, so the first fragment at any pixel always passes.
    canvas.depth.assign(canvas.colour.size(), 1e30f);
    // The background alternates between two colours cell by cell, like a checkerboard.
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.colour[size_t(y) * size_t(canvas.width) + size_t(x)] =
                ((x / kCell + y / kCell) % 2) ? 0xFF8A9AA0 : 0xFF9AAAB0;
    for (int row = 0; row < rows; ++row)
    {
        // The '@' part is cut off first, then the colon splits name from animation: "bug:walk@2"
        // gives scale 2, name bug and animation walk; without '@' the scale stays 1.5.
        std::string spec = argv[3 + row];
        float scale = 1.5f;
        if (spec.find('@') != std::string::npos)
        {
            scale = std::stof(spec.substr(spec.find('@') + 1));
            spec = spec.substr(0, spec.find('@'));
        }
        const size_t colon = spec.find(':');
        const std::string name = spec.substr(0, colon);
        const std::string animation = colon == std::string::npos ? "" : spec.substr(colon + 1);
        Model model;
        if (!Load(name, animation, model))
            return 1;
        const std::vector<Triangle> rest = Pose(model, scale, 0, false);
        // The bounds come from the rest pose only, so every cell in the row, the animated ones
        // included, shares one centre and framing.
        cVector low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (const Triangle& t : rest)
            for (const cVector& p : t.p)
            {
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
        const cVector centre = (low + high) * 0.5f;
        const float radius = (high - low).Length() * 0.5f;
        const float yaws[3] = {0.7f, 2.2f, -1.57f};
        for (int k = 0; k < 3; ++k)
            DrawCell(canvas, k, row, rest, yaws[k], centre, radius);
        if (!model.tracks.empty())
        {
            for (int k = 0; k < 4; ++k)
            {
                // The moments are at 0, 1/4, 1/2 and 3/4 of the length, the last pushed on by a
                // further 0.2 of it: with length 2 the times are 0, 0.5, 1 and 1.9.
                const float t = model.length * float(k) / 4.0f + (k == 3 ? model.length * 0.2f : 0.0f);
                DrawCell(canvas, 3 + k, row, Pose(model, scale, t, true), 0.9f, centre, radius);
            }
        }
    }
    // Exit code 0 only when the PNG was written; usage errors return 2 and load failures 1.
    return WritePng(canvas, argv[2]) ? 0 : 1;
}
