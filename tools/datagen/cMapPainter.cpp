// cMapPainter: paints the campaign map's picture from the campaign source: a moor seen from above, its
// landmarks, and the worn paths that lead from each mission to the missions that unlock it.
#include "tools/datagen/cMapPainter.h"

#include "tools/datagen/cCampaignMap.h"
#include "tools/datagen/cMesh.h"
#include "tools/datagen/cNoise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Base seed for every noise layer; each layer adds its own offset (+1, +2, +5, +11 and so on), so
// no two layers draw from the same seed.
constexpr uint32_t kSeed = 4711;
// The canvas covers only the art, kWidth by kHeight; PaintLarge places it in the top-left corner
// of a texture that may be larger.
constexpr int kWidth = cCampaignMap::kPictureWidth;
constexpr int kHeight = cCampaignMap::kPictureHeight;

// A colour with channels nominally from 0 to 1; Scaled can push them outside that range, and only
// Byte clamps them on output.
struct Rgb
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// Keeps the red, green and blue bytes and drops alpha, each divided by 255, so a byte of 128
// becomes about 0.502.
Rgb FromArgb(uint32_t argb)
{
    return {float((argb >> 16) & 255u) / 255.0f, float((argb >> 8) & 255u) / 255.0f,
            float(argb & 255u) / 255.0f};
}

// Linear blend: t = 0 gives a, t = 1 gives b; t is not clamped here.
Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scaled(const Rgb& colour, float factor)
{
    return {colour.r * factor, colour.g * factor, colour.b * factor};
}

// 0 at `from`, 1 at `to`, smooth between; `to` may lie below `from`.
float Smooth(float from, float to, float x)
{
    // Dividing by (to - from) lets the ramp run either way: Smooth(40, 0, 10) gives t = (10 - 40)
    // / (0 - 40) = 0.75, and the result is 0.84375.
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    // 3t² - 2t³ has zero slope at both ends, so a fade joins the flat areas without a visible
    // crease.
    return t * t * (3.0f - 2.0f * t);
}

// The picture being painted, one colour per pixel of the art.
class cCanvas
{
public:
    // Every pixel starts black (all channels 0); painters must cover the whole canvas before
    // blending onto it.
    cCanvas() : pixels(size_t(kWidth) * size_t(kHeight)) {}
    // Row-major with no bounds check, so x must lie in [0, kWidth) and y in [0, kHeight); ForBox
    // keeps its callers inside.
    Rgb& At(int x, int y) { return pixels[size_t(y) * size_t(kWidth) + size_t(x)]; }
    // Alpha 0 leaves the pixel unchanged, alpha 1 replaces it, and values between blend linearly.
    void Blend(int x, int y, const Rgb& colour, float alpha) { At(x, y) = Mix(At(x, y), colour, alpha); }
    // Calls paint(x, y) for every pixel of the box that lies on the picture.
    static void ForBox(float left, float top, float right, float bottom,
                       const std::function<void(int, int)>& paint)
    {
        // The box is widened outward to whole pixels and clipped to the picture, with the right
        // and bottom edges inclusive: left -5.3 and right 12.2 give columns 0 to 13.
        const int x0 = std::max(0, int(std::floor(left)));
        const int y0 = std::max(0, int(std::floor(top)));
        const int x1 = std::min(kWidth - 1, int(std::ceil(right)));
        const int y1 = std::min(kHeight - 1, int(std::ceil(bottom)));
        // A box lying wholly off the picture gives y0 > y1 or x0 > x1, so nothing is painted.
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
                paint(x, y);
        }
    }

private:
    std::vector<Rgb> pixels;
};

// 1 in the corner kept quiet for the map's buttons, falling to 0 within 40 pixels of it.
float Calm(float x, float y)
{
    // dx and dy are each 0 inside the corner region (x at or right of kQuietLeft, y at or above
    // kQuietBottom, with y growing downward), so hypot is the distance to that rectangle.
    const float dx = std::max(0.0f, cCampaignMap::kQuietLeft - x);
    const float dy = std::max(0.0f, y - cCampaignMap::kQuietBottom);
    // At distance 0 the result is 1, at 40 or more it is 0; for example, 20 pixels left of the
    // corner gives 0.5.
    return Smooth(40.0f, 0.0f, std::hypot(dx, dy));
}

// How much of a landmark covers a point: 1 well inside, 0 outside, with a ragged edge.
float Coverage(const cCampaignSource::Landmark& mark, float x, float y, uint32_t seed)
{
    // The noise is centred on zero and scaled; for noise between 0 and 1 this moves the edge by up
    // to 0.225 of the radius either way, at a 70-pixel scale.
    const float ragged = (Noise::Fractal(x / 70.0f, y / 70.0f, seed, 3) - 0.5f) * 0.45f;
    // d is the distance in radii, so the landmark's shape does not depend on its size.
    const float d = std::hypot(x - mark.x, y - mark.y) / mark.radius + ragged;
    // Full coverage inside 0.8 radii and none past 1.0. Multiplying by (1 - Calm) clears landmarks
    // out of the buttons' corner.
    return Smooth(1.0f, 0.8f, d) * (1.0f - Calm(x, y));
}

void PaintGround(cCanvas& canvas)
{
    const Rgb dark = FromArgb(0xFF5A8438);
    const Rgb light = FromArgb(0xFF93B862);
    const Rgb heather = FromArgb(0xFF7E6A6E);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const float fx = float(x);
            const float fy = float(y);
            // Three noise scales: broad 300-pixel patches pick between the dark and light grass,
            // and heath at 180 pixels (shifted by 50 and given its own seed so it does not follow
            // broad) places the heather.
            const float broad = Noise::Fractal(fx / 300.0f, fy / 300.0f, kSeed, 4);
            const float heath = Noise::Fractal(fx / 180.0f + 50.0f, fy / 180.0f + 50.0f, kSeed + 2u, 3);
            // The 9-pixel grain only varies brightness, at the last step.
            const float fine = Noise::Fractal(fx / 9.0f, fy / 9.0f, kSeed + 1u, 2);
            Rgb grass = Mix(dark, light, broad);
            // Heather appears only where the heath noise passes 0.58, reaches its full
            // half-strength blend from 0.75, and is kept out of the calm corner.
            grass = Mix(grass, heather, Smooth(0.58f, 0.75f, heath) * 0.5f * (1.0f - Calm(fx, fy)));
            // For grain between 0 and 1 this scales brightness between 0.92 and 1.08.
            canvas.At(x, y) = Scaled(grass, 0.92f + 0.16f * fine);
        }
    }
}

// Small dots of colour (flowers on the meadow, bells on the heath) where the landmark covers the ground.
void PaintSpecks(cCanvas& canvas, const cCampaignSource::Landmark& mark, uint32_t seed,
                 const std::vector<uint32_t>& colours)
{
    // A box of 1.3 radii leaves room for the ragged edge, which can push coverage out to about
    // 1.225 radii.
    const float reach = mark.radius * 1.3f;
    cCanvas::ForBox(mark.x - reach, mark.y - reach, mark.x + reach, mark.y + reach,
                    [&](int x, int y)
                    {
                        // The ground is split into 6 x 6 cells, and each cell holds at most one
                        // speck.
                        const int cellX = x / 6;
                        const int cellY = y / 6;
                        // A cell is kept only when its random value is at most 0.07, and the speck
                        // is the 2 x 2 pixels at the cell's top-left; for example, pixel (13, 7)
                        // is in cell (2, 1) at offset (1, 1), so it is painted if that cell is
                        // kept.
                        if (Noise::Random(cellX, cellY, seed) > 0.07f || x % 6 > 1 || y % 6 > 1)
                            return;
                        const float cover = Coverage(mark, float(x), float(y), seed);
                        // The colour is hashed from the cell, so all four pixels of a speck share
                        // one colour from the list.
                        const uint32_t pick = Noise::Hash(cellX, cellY, seed + 1u) % uint32_t(colours.size());
                        // Even at full coverage 10% of the ground shows through.
                        canvas.Blend(x, y, FromArgb(colours[pick]), cover * 0.9f);
                    });
}

void PaintWater(cCanvas& canvas, const cCampaignSource::Landmark& mark, uint32_t seed)
{
    const Rgb shore = FromArgb(0xFFB8A070);
    const Rgb shallow = FromArgb(0xFF6FA8C0);
    const Rgb deep = FromArgb(0xFF2F5F88);
    const float reach = mark.radius * 1.3f;
    cCanvas::ForBox(mark.x - reach, mark.y - reach, mark.x + reach, mark.y + reach,
                    [&](int x, int y)
                    {
                        const float fx = float(x);
                        const float fy = float(y);
                        // The same ragged edge and distance as Coverage, so the shore follows the
                        // outline the other landmarks would have.
                        const float ragged = (Noise::Fractal(fx / 70.0f, fy / 70.0f, seed, 3) - 0.5f) * 0.45f;
                        const float d = std::hypot(fx - mark.x, fy - mark.y) / mark.radius + ragged;
                        const float calm = 1.0f - Calm(fx, fy);
                        // The shore colour begins at 1.05 radii and is full inside 0.9, painted
                        // first so the water covers its inner part.
                        canvas.Blend(x, y, shore, Smooth(1.05f, 0.9f, d) * calm);
                        // The ripple makes diagonal stripes varying brightness by up to 4%, bent
                        // by the edge noise.
                        const float ripple = 0.04f * std::sin(fx * 0.21f + fy * 0.09f + 6.0f * ragged);
                        // Shallow colour at 0.8 radii and beyond, deepening to full deep at 0.2
                        // radii.
                        const Rgb water = Scaled(Mix(shallow, deep, Smooth(0.8f, 0.2f, d)), 1.0f + ripple);
                        // The water is full inside 0.84 radii and gone by 0.9, which leaves a ring
                        // of shore between 0.9 and about 1.05 radii.
                        canvas.Blend(x, y, water, Smooth(0.9f, 0.84f, d) * calm);
                    });
}

void PaintMarsh(cCanvas& canvas, const cCampaignSource::Landmark& mark, uint32_t seed)
{
    const Rgb olive = FromArgb(0xFF5F7A4A);
    const Rgb pool = FromArgb(0xFF3F6A70);
    const float reach = mark.radius * 1.3f;
    cCanvas::ForBox(mark.x - reach, mark.y - reach, mark.x + reach, mark.y + reach,
                    [&](int x, int y)
                    {
                        // The olive ground covers at 80% of the landmark's coverage.
                        const float cover = Coverage(mark, float(x), float(y), seed);
                        canvas.Blend(x, y, olive, cover * 0.8f);
                        const float wet = Noise::Fractal(float(x) / 28.0f, float(y) / 28.0f, seed + 7u, 3);
                        // Pools form where the 28-pixel noise passes 0.6, with a sharp edge by
                        // 0.64, and only as far as the marsh covers.
                        canvas.Blend(x, y, pool, Smooth(0.6f, 0.64f, wet) * cover);
                    });
}

// Ground tinted by a landmark: the sand's ripples, the wood's shade, bare earth round the hives.
void PaintTint(cCanvas& canvas, const cCampaignSource::Landmark& mark, uint32_t seed, uint32_t colour,
               float strength, float ripples)
{
    const Rgb tint = FromArgb(colour);
    const float reach = mark.radius * 1.3f;
    cCanvas::ForBox(mark.x - reach, mark.y - reach, mark.x + reach, mark.y + reach,
                    [&](int x, int y)
                    {
                        const float fx = float(x);
                        const float fy = float(y);
                        const float cover = Coverage(mark, fx, fy, seed);
                        // The wave noise bends the bands so they do not run dead straight.
                        const float wave = Noise::Fractal(fx / 40.0f, fy / 40.0f, seed + 3u, 2);
                        // With ripples 0 the tint is flat. The sand's 0.04 gives ±4% bands about
                        // 2π·5/0.7 ≈ 45 pixels apart along x.
                        const float shade =
                            1.0f + ripples * std::sin((fx * 0.7f + fy * 0.35f) / 5.0f + wave * 8.0f);
                        canvas.Blend(x, y, Scaled(tint, shade), cover * strength);
                    });
}

// A round thing seen from above (a tree's crown, a stone, a hive's dome), lit from the upper left, with
// its shadow to the lower right.
struct Disc
{
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    uint32_t colour = 0;
    float lumps = 0.0f; // how knobbly its top is (tree crowns)
    uint32_t door = 0;  // a dark opening at its front (hive domes), 0 for none
    uint32_t ring = 0;  // a coloured band round its top (our hive), 0 for none
};

void PaintDisc(cCanvas& canvas, const Disc& disc)
{
    const float r = disc.radius;
    // The shadow is the same circle moved 0.35 radii right and 0.4 radii down: for radius 10 it
    // sits 3.5 and 4 pixels off.
    const float sx = disc.x + 0.35f * r;
    const float sy = disc.y + 0.4f * r;
    cCanvas::ForBox(
        sx - r - 1.0f, sy - r - 1.0f, sx + r + 1.0f, sy + r + 1.0f,
        [&](int x, int y)
        {
            // clamp(r - d + 0.5) gives a one-pixel soft edge: full when d ≤ r - 0.5 and none when
            // d ≥ r + 0.5. The shadow darkens by at most 35%.
            const float d = std::hypot(float(x) - sx, float(y) - sy);
            canvas.Blend(x, y, {0.08f, 0.1f, 0.05f}, 0.35f * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        });
    const Rgb body = FromArgb(disc.colour);
    // The body is painted after its shadow, so it covers the part of the shadow beneath it.
    cCanvas::ForBox(disc.x - r - 1.0f, disc.y - r - 1.0f, disc.x + r + 1.0f, disc.y + r + 1.0f,
                    [&](int x, int y)
                    {
                        // dx and dy are measured in radii, but cover works out to r - distance +
                        // 0.5 in pixels, the same soft edge as the shadow.
                        const float dx = (float(x) - disc.x) / r;
                        const float dy = (float(y) - disc.y) / r;
                        const float d = std::hypot(dx, dy);
                        const float cover = std::clamp((1.0f - d) * r + 0.5f, 0.0f, 1.0f);
                        if (cover <= 0.0f)
                            return;
                        // The disc is brighter toward the upper left, where dx + dy is negative.
                        // The centre gets 0.9 and the upper-left rim about 1.197 before the
                        // falloff on the next line, which multiplies the rim by 0.7 to give about
                        // 0.84; the lower-right rim ends near 0.42.
                        float lit = 0.9f - 0.3f * (dx + dy) * 0.7f;
                        lit *= 1.0f - 0.3f * d * d * d * d;
                        // The lumps vary brightness by ±lumps/2 with 4-pixel noise; stones and
                        // domes use small values, and trees use 0.5.
                        lit *= 1.0f +
                               disc.lumps *
                                   (Noise::Fractal(float(x) / 4.0f, float(y) / 4.0f, kSeed + 11u, 2) - 0.5f);
                        Rgb colour = Scaled(body, lit);
                        // The ring is a band from 0.55 to 0.72 radii and keeps the disc's
                        // lighting.
                        if (disc.ring && d > 0.55f && d < 0.72f)
                            colour = Scaled(FromArgb(disc.ring), lit);
                        // The door is a circle of 0.22 radii centred 0.55 radii below the middle,
                        // on the side facing the viewer, drawn unlit and over the ring.
                        if (disc.door && std::hypot(dx, dy - 0.55f) < 0.22f)
                            colour = FromArgb(disc.door);
                        canvas.Blend(x, y, colour, cover);
                    });
}

// Things scattered over a landmark on a jittered grid: each cell's point, kept where the landmark
// covers the ground.
void Scatter(const cCampaignSource::Landmark& mark, uint32_t seed, float spacing, float chance,
             const std::function<Disc(float, float, float, float)>& make, std::vector<Disc>& discs)
{
    // The grid reaches 1.2 radii each way: radius 100 with spacing 20 gives 6 cells each side, so
    // 13 x 13 candidates.
    const int cells = int(std::ceil(mark.radius * 1.2f / spacing));
    for (int j = -cells; j <= cells; ++j)
    {
        for (int i = -cells; i <= cells; ++i)
        {
            // Each cell is kept only when its random value is at most chance; every decision uses
            // its own seed offset (+21 to +25), so the choices do not depend on one another.
            if (Noise::Random(i, j, seed + 21u) > chance)
                continue;
            // The jitter of up to ±0.4 spacing breaks up the rows without letting neighbouring
            // points swap places.
            const float x = mark.x + (float(i) + (Noise::Random(i, j, seed + 22u) - 0.5f) * 0.8f) * spacing;
            const float y = mark.y + (float(j) + (Noise::Random(i, j, seed + 23u) - 0.5f) * 0.8f) * spacing;
            // A point is kept only on well-covered ground (coverage of at least 0.6) and wholly
            // outside the calm corner's 40-pixel fade.
            if (Coverage(mark, x, y, seed) < 0.6f || Calm(x, y) > 0.0f)
                continue;
            // The two further random values reach make as a and b, which each kind uses for size
            // and colour.
            discs.push_back(make(x, y, Noise::Random(i, j, seed + 24u), Noise::Random(i, j, seed + 25u)));
        }
    }
}

// Kinds without objects (meadow, heath, water, marsh, sand) return no discs.
std::vector<Disc> Things(const cCampaignSource::Landmark& mark, uint32_t seed)
{
    std::vector<Disc> discs;
    if (mark.kind == "wood")
        Scatter(
            mark, seed, 20.0f, 0.9f,
            [](float x, float y, float a, float b) {
                // Tree crowns have a radius of 10 to 17 pixels, a colour between two greens, and
                // knobbly tops.
                return Disc{x, y, 10.0f + 7.0f * a, Colour::Mix(0xFF2F5A28, 0xFF4C7A34, b), 0.5f};
            },
            discs);
    if (mark.kind == "stones")
        Scatter(
            mark, seed, 34.0f, 0.5f,
            [](float x, float y, float a, float b) {
                return Disc{x, y, 5.0f + 9.0f * a, Colour::Mix(0xFF8A8A84, 0xFFB4B0A4, b), 0.15f};
            },
            discs);
    // Domes with dark doors are scattered over the city, plus one larger ringed dome at its
    // centre.
    if (mark.kind == "city")
    {
        Scatter(
            mark, seed, 30.0f, 0.85f,
            [](float x, float y, float a, float b)
            { return Disc{x, y, 9.0f + 9.0f * a, Colour::Mix(0xFF8A3A26, 0xFFB0583A, b), 0.1f, 0xFF2A140C}; },
            discs);
        discs.push_back({mark.x, mark.y, mark.radius * 0.3f, 0xFF9A4430, 0.1f, 0xFF2A140C, 0xFFFF4030});
    }
    if (mark.kind == "home")
    {
        for (int i = 0; i < 5; ++i)
        {
            // 1.2566 is about 2π/5, so the five domes sit 72° apart, starting at 0.4 radians, on a
            // circle of 0.55 radii.
            const float angle = float(i) * 1.2566f + 0.4f;
            discs.push_back({mark.x + std::cos(angle) * mark.radius * 0.55f,
                             mark.y + std::sin(angle) * mark.radius * 0.55f, mark.radius * 0.18f, 0xFFB88A40,
                             0.1f, 0xFF3A2410});
        }
        // The central, larger dome is the only one here with a ring.
        discs.push_back({mark.x, mark.y, mark.radius * 0.35f, 0xFFC89A48, 0.1f, 0xFF3A2410, 0xFF4060FF});
    }
    return discs;
}

void PaintLandmarks(cCanvas& canvas, const cCampaignSource& campaign)
{
    std::vector<Disc> discs;
    // Each landmark gets its own seed: the first uses kSeed + 117 and each one after adds 17, so
    // reordering the landmarks changes how they look.
    uint32_t seed = kSeed + 100u;
    for (const cCampaignSource::Landmark& mark : campaign.GetLandmarks())
    {
        seed += 17u;
        // The ground tints are painted at once and in list order, so a later landmark tints over
        // an earlier one; every kind not named here, city and home included, gets the plain earth
        // tint, with its own colour for a city.
        if (mark.kind == "meadow")
        {
            PaintTint(canvas, mark, seed, 0xFF9CC468, 0.6f, 0.0f);
            PaintSpecks(canvas, mark, seed, {0xFFFFFFF0, 0xFFFFE060, 0xFFF0A0C8});
        }
        else if (mark.kind == "heath")
        {
            PaintTint(canvas, mark, seed, 0xFF8A6478, 0.7f, 0.0f);
            PaintSpecks(canvas, mark, seed, {0xFFB070C0, 0xFFD090D8});
        }
        else if (mark.kind == "water")
            PaintWater(canvas, mark, seed);
        else if (mark.kind == "marsh")
            PaintMarsh(canvas, mark, seed);
        else if (mark.kind == "sand")
            PaintTint(canvas, mark, seed, 0xFFD9C08A, 0.85f, 0.04f);
        else if (mark.kind == "wood")
            PaintTint(canvas, mark, seed, 0xFF3E5C2C, 0.6f, 0.0f);
        else if (mark.kind == "stones")
            PaintTint(canvas, mark, seed, 0xFF8C9478, 0.35f, 0.0f);
        else
            PaintTint(canvas, mark, seed, mark.kind == "city" ? 0xFF8A6048 : 0xFFA08458, 0.75f, 0.0f);
        // Discs are only collected here, so every object is painted above all of the ground tints.
        const std::vector<Disc> things = Things(mark, seed);
        discs.insert(discs.end(), things.begin(), things.end());
    }
    // Farther things first, so that nearer ones (lower on the picture) overlap them.
    std::stable_sort(discs.begin(), discs.end(), [](const Disc& a, const Disc& b) { return a.y < b.y; });
    // Each disc lays its shadow and then its body, so a lower disc's shadow darkens the higher
    // discs it overlaps.
    for (const Disc& disc : discs)
        PaintDisc(canvas, disc);
}

// How much of a path of that half width covers each pixel, the largest of all paths.
void AddPathMask(std::vector<float>& mask, const std::vector<cMapPainter::Point>& points, float halfWidth)
{
    // The path is treated as straight segments between consecutive points; fewer than two points
    // add nothing.
    for (size_t i = 1; i < points.size(); ++i)
    {
        const cMapPainter::Point& a = points[i - 1];
        const cMapPainter::Point& b = points[i];
        const float reach = halfWidth + 1.0f;
        cCanvas::ForBox(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
                        std::max(a.y, b.y) + reach,
                        [&](int x, int y)
                        {
                            // The pixel is projected onto segment a→b, with t clamped to [0, 1],
                            // so the ends are rounded; a zero-length segment measures from a.
                            const float px = float(x) - a.x;
                            const float py = float(y) - a.y;
                            const float sx = b.x - a.x;
                            const float sy = b.y - a.y;
                            const float length = sx * sx + sy * sy;
                            const float t =
                                length > 0.0f ? std::clamp((px * sx + py * sy) / length, 0.0f, 1.0f) : 0.0f;
                            // For a = (0, 0), b = (10, 0) and pixel (4, 3): t = 0.4, d = 3, and
                            // with half width 5 the cover is clamp(2.5) = 1.
                            const float d = std::hypot(px - sx * t, py - sy * t);
                            float& cover = mask[size_t(y) * size_t(kWidth) + size_t(x)];
                            // Taking the maximum keeps joints and crossing paths from stacking up
                            // into darker spots.
                            cover = std::max(cover, std::clamp(halfWidth - d + 0.5f, 0.0f, 1.0f));
                        });
    }
}

void PaintPaths(cCanvas& canvas, const cCampaignSource& campaign)
{
    // The rim mask is wider than the trail mask (5 against 3), so the rim shows as a 2-pixel
    // border on each side.
    std::vector<float> rim(size_t(kWidth) * size_t(kHeight), 0.0f);
    std::vector<float> trail(rim.size(), 0.0f);
    for (const cCampaignSource::Level& level : campaign.GetLevels())
    {
        // No way leads to a two-player level: its button shows only in two-player games, which hide the
        // campaign's buttons, so a way to it would end at nothing in either kind of game.
        if (cCampaignSource::IsTwoPlayerType(level.type))
            continue;
        // One path runs from the level to each level named in its after list.
        for (const std::string& need : level.after)
        {
            const std::vector<cMapPainter::Point> path =
                cMapPainter::PathBetween(level, *campaign.Find(need));
            AddPathMask(rim, path, cMapPainter::kRimHalfWidth);
            AddPathMask(trail, path, cMapPainter::kTrailHalfWidth);
        }
    }
    const Rgb rimColour = FromArgb(cMapPainter::kRimColour);
    const Rgb trailColour = FromArgb(cMapPainter::kTrailColour);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const size_t at = size_t(y) * size_t(kWidth) + size_t(x);
            // On the same path the trail's cover never exceeds the rim's, so pixels without rim
            // have no trail either and can be skipped.
            if (rim[at] <= 0.0f)
                continue;
            // For noise between 0 and 1 the trail's brightness ranges from 0.92 to 1.04, at a
            // 3-pixel scale.
            const float worn =
                0.92f + 0.12f * Noise::Fractal(float(x) / 3.0f, float(y) / 3.0f, kSeed + 5u, 2);
            // The rim goes down at 85% so a little ground shows through, and the trail is laid
            // over it at full strength.
            canvas.Blend(x, y, rimColour, rim[at] * 0.85f);
            canvas.Blend(x, y, Scaled(trailColour, worn), trail[at]);
        }
    }
}

void PaintVignette(cCanvas& canvas)
{
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            // u and v run from -0.5 to 0.5, scaled separately by width and height, so the
            // darkening follows the picture's shape.
            const float u = float(x) / float(kWidth) - 0.5f;
            const float v = float(y) / float(kHeight) - 0.5f;
            // Darkening begins where u² + v² = 0.18 and reaches 30% at the corners (0.5); the
            // middle of a side (0.25) is darkened by only about 3.7%.
            canvas.At(x, y) = Scaled(canvas.At(x, y), 1.0f - 0.3f * Smooth(0.18f, 0.5f, u * u + v * v));
        }
    }
}

uint8_t Byte(float value)
{
    // Clamping catches channels that Scaled or the ripples pushed past 1; 0.5 becomes 127.5, which
    // rounds to 128.
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

std::vector<cMapPainter::Point> cMapPainter::PathBetween(const cCampaignSource::Level& from,
                                                         const cCampaignSource::Level& to)
{
    // Paths run between the centres of the level buttons, not their corners.
    const Point a{from.mapX + cCampaignMap::kIconCentreX, from.mapY + cCampaignMap::kIconCentreY};
    const Point b{to.mapX + cCampaignMap::kIconCentreX, to.mapY + cCampaignMap::kIconCentreY};
    // A gentle bend to one side, the same for the same two levels on every run.
    uint32_t hash = 2166136261u;
    for (char c : from.name + "/" + to.name)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    // hash % 1000 / 1000 lies in [0, 0.999], so the bend lies in [-0.15, 0.15).
    const float bend = (float(hash % 1000u) / 1000.0f - 0.5f) * 0.3f;
    // The control point is the midpoint pushed along the perpendicular by bend times the distance:
    // a = (0, 0), b = (100, 0) and bend 0.1 give (50, 10).
    const Point control{(a.x + b.x) * 0.5f - (b.y - a.y) * bend, (a.y + b.y) * 0.5f + (b.x - a.x) * bend};
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // There is about one point every 4 pixels and at least two steps: length 100 gives 25 steps
    // and 26 points.
    const int steps = std::max(2, int(length / 4.0f));
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = float(i) / float(steps);
        const float u = 1.0f - t;
        // A quadratic Bézier: t = 0 gives a and t = 1 gives b, and at t = 0.5 it reaches half the
        // control's offset (y = 5 in the example above).
        points.push_back({u * u * a.x + 2.0f * u * t * control.x + t * t * b.x,
                          u * u * a.y + 2.0f * u * t * control.y + t * t * b.y});
    }
    return points;
}

cImage cMapPainter::PaintLarge(const cCampaignSource& campaign)
{
    // Each layer blends over the ones before it, so paths cross the trees and stones, and the
    // vignette darkens everything evenly.
    cCanvas canvas;
    PaintGround(canvas);
    PaintLandmarks(canvas, campaign);
    PaintPaths(canvas, campaign);
    PaintVignette(canvas);
    // The texture keeps its full size, and texels outside the art stay 0, fully transparent.
    cImage image(cCampaignMap::kTextureWidth, cCampaignMap::kTextureHeight, 0x00000000);
    image.imageWidth = kWidth;
    image.imageHeight = kHeight;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const Rgb& c = canvas.At(x, y);
            // Every texel of the art is opaque.
            image.SetPixel(x, y, Colour::Argb(255, Byte(c.r), Byte(c.g), Byte(c.b)));
        }
    }
    return image;
}

cImage cMapPainter::Halved(const cImage& large)
{
    // Each small texel averages a 2 x 2 block; the full texture size is halved with integer
    // division.
    cImage small(large.GetWidth() / 2, large.GetHeight() / 2, 0x00000000);
    small.imageWidth = large.imageWidth / 2;
    small.imageHeight = large.imageHeight / 2;
    // Only the art region is averaged. An art width of 1821 gives 910 columns, read from large
    // columns 0 to 1819.
    for (int y = 0; y < small.imageHeight; ++y)
    {
        for (int x = 0; x < small.imageWidth; ++x)
        {
            uint32_t sum[4] = {0, 0, 0, 0};
            // k from 0 to 3 picks the block's pixels (0,0), (1,0), (0,1) and (1,1).
            for (int k = 0; k < 4; ++k)
            {
                const uint32_t p = large.GetPixel(2 * x + (k & 1), 2 * y + (k >> 1));
                // Alpha is averaged too, along with red, green and blue.
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += (p >> (8 * channel)) & 255u;
            }
            uint32_t pixel = 0;
            for (int channel = 0; channel < 4; ++channel)
                pixel |= ((sum[channel] + 2u) / 4u) << (8 * channel);
            small.SetPixel(x, y, pixel);
        }
    }
    return small;
}
