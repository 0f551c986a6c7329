// cTexturePainter: paints the world's textures from code: materials for the models and the fixed sprites.
#include "tools/datagen/cTexturePainter.h"

#include "tools/datagen/cMesh.h"
#include "tools/datagen/cNoise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr float kPi = 3.14159265f;

using Shader = std::function<uint32_t(float x, float y)>;

// Paints every pixel from its centre in 0..1 coordinates.
cImage Paint(int width, int height, const Shader& shader)
{
    cImage image(width, height, 0);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, shader((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height)));
    }
    return image;
}

// Coverage of a shape from its signed distance (negative inside) in pixels.
float Cover(float distance, float pixel)
{
    return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

uint32_t WithAlpha(uint32_t rgb, float alpha)
{
    return (uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f) << 24) | (rgb & 0xFFFFFF);
}

// Source-over of a colour with coverage onto a pixel.
uint32_t Over(uint32_t below, uint32_t colour, float cover)
{
    const float a = float(colour >> 24) / 255.0f * cover;
    const float b = float(below >> 24) / 255.0f;
    const float out = a + b * (1.0f - a);
    if (out <= 0.0f)
        return 0;
    auto channel = [&](int shift)
    {
        const float top = float((colour >> shift) & 0xFF);
        const float bottom = float((below >> shift) & 0xFF);
        return int((top * a + bottom * b * (1.0f - a)) / out + 0.5f);
    };
    return Colour::Argb(int(out * 255.0f + 0.5f), channel(16), channel(8), channel(0));
}

float Ease(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// Distance from a point to the segment a-b.
float Segment(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Length(px - ax - t * dx, py - ay - t * dy);
}

uint32_t Grey(float value, float alpha = 1.0f)
{
    const int v = std::clamp(int(value * 255.0f + 0.5f), 0, 255);
    return Colour::Argb(int(alpha * 255.0f + 0.5f), v, v, v);
}

cImage Chitin()
{
    return Paint(64, 64,
                 [](float x, float y)
                 {
                     const float cells = Noise::Cells(x * 6.0f, y * 6.0f, 11u, 6);
                     const float grain = Noise::Fractal(x * 8.0f, y * 8.0f, 12u, 3, 8);
                     return Grey(0.84f + 0.1f * cells + 0.08f * (grain - 0.5f));
                 });
}

cImage WingVeins()
{
    return Paint(128, 128,
                 [](float x, float y)
                 {
                     // u across the wing (0.5 the middle), v along it: veins run along and branch out.
                     const float across = x - 0.5f;
                     float vein = 1.0f;
                     for (int k = -2; k <= 2; ++k)
                     {
                         const float line = float(k) * 0.11f * (0.3f + y);
                         vein = std::min(vein, std::fabs(across - line));
                     }
                     const float crossVein =
                         std::fabs(std::fmod(y * 5.0f + 0.5f * std::fabs(across), 1.0f) - 0.5f) * 0.2f;
                     const float d = std::min(vein, crossVein + 0.02f);
                     const float dark = 1.0f - 0.45f * Cover(d * 128.0f - 0.8f, 1.0f);
                     return Grey(dark);
                 });
}

cImage Soil()
{
    return Paint(128, 128,
                 [](float x, float y)
                 {
                     const float n = Noise::Fractal(x * 8.0f, y * 8.0f, 21u, 4, 8);
                     const float pebble = Noise::Cells(x * 12.0f, y * 12.0f, 22u, 12);
                     const uint32_t dark = 0xFF4A3322;
                     const uint32_t light = 0xFF8A6A48;
                     uint32_t c = Colour::Mix(dark, light, n);
                     if (pebble < 0.16f)
                         c = Colour::Mix(c, 0xFFA89880, 0.6f * (1.0f - pebble / 0.16f));
                     return c;
                 });
}

// Pale green for vertex colours to tint: broad mottling (seed) plus a fine grain of the given frequency
// across and along (seed + 1), repeating after period cells.
struct GreenGrain
{
    uint32_t seed;
    float across;
    float along;
    int period;
    float base;
    float mottle;
    float grain;
};

cImage Green(const GreenGrain& look)
{
    return Paint(128, 128,
                 [look](float x, float y)
                 {
                     const float n = Noise::Fractal(x * 4.0f, y * 4.0f, look.seed, 4, 4);
                     const float fine =
                         Noise::Value(x * look.across, y * look.along, look.seed + 1u, look.period);
                     const float tone = look.base + look.mottle * n + look.grain * (fine - 0.5f);
                     return Colour::Scale(0xFFE8F0D8, tone);
                 });
}

// The blades: streaks along them.
cImage Grass()
{
    return Green({31u, 64.0f, 6.0f, 64, 0.78f, 0.2f, 0.12f});
}

// The ground's grass, mottled alike in every direction: the blades' streaks, seen at a slant across the
// terrain, looked smeared.
cImage Turf()
{
    return Green({33u, 32.0f, 32.0f, 32, 0.8f, 0.18f, 0.1f});
}

cImage Bark()
{
    return Paint(128, 128,
                 [](float x, float y)
                 {
                     const float ridges = Noise::Fractal(x * 12.0f, y * 2.0f, 41u, 3, 12);
                     const float streak = 0.5f + 0.5f * std::sin((x * 16.0f + ridges * 3.0f) * kPi);
                     return Colour::Scale(0xFFEAE0D0, 0.7f + 0.3f * streak * ridges + 0.1f);
                 });
}

cImage Petals()
{
    return Paint(128, 128,
                 [](float x, float y)
                 {
                     // u across the petal, v from its base to its tip: a pale base and fine veins.
                     const float veins = 0.5f + 0.5f * std::cos((x - 0.5f) * 40.0f);
                     const float base = 1.0f - Ease(y * 3.0f);
                     const float tone = 0.9f + 0.1f * veins * (1.0f - y);
                     return Colour::Mix(Colour::Scale(0xFFFFFFFF, tone), 0xFFFFF2B0, 0.6f * base);
                 });
}
} // namespace

std::vector<cTexturePainter::Named> cTexturePainter::Materials()
{
    std::vector<Named> set;
    set.push_back({{"Nature/chitin"}, Chitin(), false});
    set.push_back({{"Bugs/wing"}, WingVeins(), false});
    set.push_back({{"Nature/soil"}, Soil(), false});
    set.push_back({{"Nature/grass"}, Grass(), false});
    set.push_back({{"Nature/turf"}, Turf(), false});
    set.push_back({{"Nature/bark"}, Bark(), false});
    set.push_back({{"Nature/petals"}, Petals(), false});
    return set;
}

namespace
{
// How much of the pattern covers a point of the abdomen (u around from the right side over the top,
// v from the tail to the front).
float PatternAt(const cInsectRig& rig, float u, float v)
{
    const float top = std::fabs(u - 0.25f); // 0 along the top line
    const int count = std::max(rig.patternCount, 1);
    if (rig.pattern == "bands" || rig.pattern == "rings")
    {
        const float wave = 0.5f + 0.5f * std::cos(2.0f * kPi * v * float(count) + kPi * 0.3f);
        const float band = Ease((wave - 0.4f) * 6.0f);
        return v < 0.1f ? 1.0f : band;
    }
    if (rig.pattern == "spots")
    {
        float best = 1.0f;
        for (int k = 0; k < count; ++k)
        {
            const float su = 0.1f + 0.13f * Noise::Random(k, 1, 7u);
            const float sv = 0.15f + 0.7f * (float(k) + 0.5f) / float(count);
            const float dist = Length((top - (0.25f - su)) * 2.2f, v - sv);
            best = std::min(best, dist);
        }
        return Cover(best - 0.075f, 0.01f);
    }
    if (rig.pattern == "cross")
    {
        const float along = top * 2.5f;
        const float across = std::fabs(v - 0.62f);
        const float diamond = std::fabs(top * 3.0f + std::fabs(v - 0.4f) - 0.22f);
        return std::max({Cover(along - 0.04f, 0.01f) * (v > 0.25f ? 1.0f : 0.0f),
                         Cover(across - 0.035f, 0.01f) * Cover(top - 0.2f, 0.01f),
                         Cover(diamond - 0.025f, 0.01f)});
    }
    if (rig.pattern == "chevrons")
    {
        const float chevron = std::fmod(v * float(count) + top * 3.0f + 10.0f, 1.0f);
        return Cover(std::fabs(chevron - 0.5f) - 0.16f, 0.04f) * Cover(top - 0.22f, 0.03f);
    }
    if (rig.pattern == "margin")
    {
        const float side = std::min(std::fabs(u), std::fabs(u - 0.5f));
        return Cover(side - 0.05f, 0.02f) * (u < 0.55f ? 1.0f : 0.0f);
    }
    return 0.0f;
}

uint32_t ShellPixel(const cInsectRig& rig, float x, float y)
{
    const bool abdomen = y >= 0.5f;
    const float v = abdomen ? (y - 0.5f) * 2.0f : y * 2.0f;
    const float u = x;
    uint32_t colour = abdomen ? rig.shell : rig.plain;
    if (abdomen)
    {
        uint32_t patternColour = rig.patternColour;
        if (rig.pattern == "rings" && v < 0.22f)
            patternColour = rig.accentColour;
        colour = Colour::Mix(colour, patternColour, PatternAt(rig, u, v));
    }
    // The belly (u near 0.75) is softer in colour.
    const float belly = Ease((0.2f - std::fabs(u - 0.75f)) * 6.0f);
    colour = Colour::Mix(colour, rig.belly, belly * 0.8f);
    // Fine grain, hair for the furry classes, and a painted sheen along the back.
    const float grain = Noise::Fractal(u * 16.0f, v * 8.0f, 51u, 3, 16);
    const float hair = Noise::Value(u * 96.0f, v * 48.0f, 52u, 96);
    float light = 0.92f + 0.16f * (grain - 0.5f) + rig.fur * 0.35f * (hair - 0.5f);
    light += rig.gloss * 0.22f * std::exp(-std::pow((u - 0.22f) / 0.05f, 2.0f)) *
             (0.6f + 0.4f * std::sin(v * kPi));
    return Colour::Scale(colour, light);
}
} // namespace

cImage cTexturePainter::Shell(const cInsectRig& rig)
{
    // The lit materials double texture times light, which drove bright shells (yellow, lime) flat
    // to full colour: each channel is softened towards 0.6 at its top while dark colours keep theirs.
    return Paint(128, 128,
                 [&rig](float x, float y)
                 {
                     const uint32_t pixel = ShellPixel(rig, x, y);
                     uint32_t soft = pixel & 0xFF000000u;
                     for (int shift = 0; shift < 24; shift += 8)
                     {
                         const float c = float((pixel >> shift) & 0xFF) / 255.0f;
                         soft |= uint32_t(std::lround(c * (1.0f - 0.4f * c) * 255.0f)) << shift;
                     }
                     return soft;
                 });
}

cImage cTexturePainter::Flipped(const cImage& image)
{
    cImage flipped(image.GetWidth(), image.GetHeight(), 0);
    flipped.imageWidth = image.imageWidth;
    flipped.imageHeight = image.imageHeight;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
            flipped.SetPixel(x, image.GetHeight() - 1 - y, image.GetPixel(x, y));
    }
    return flipped;
}

namespace
{
// A soft round spot of white, for shadows and dust.
cImage Blob()
{
    return Paint(64, 64,
                 [](float x, float y)
                 {
                     const float r = Length(x - 0.5f, y - 0.5f) * 2.0f;
                     return WithAlpha(0xFFFFFF, std::pow(std::max(0.0f, 1.0f - r * r), 1.6f));
                 });
}

// A glowing nectar drop: amber, rounded below and pointed above, with a bright highlight.
cImage NectarDrop()
{
    return Paint(64, 64,
                 [](float x, float y)
                 {
                     const float px = (x - 0.5f) * 2.0f;
                     const float py = (y - 0.58f) * 2.0f;
                     const float widen = py < 0.0f ? 1.0f + py * 0.9f : 1.0f;
                     const float d = Length(px / std::max(widen, 0.05f), py) - 0.72f;
                     const float body = Cover(d * 32.0f, 1.0f);
                     const float halo = std::max(0.0f, 1.0f - Length(px, py) / 1.0f) * 0.35f;
                     uint32_t colour =
                         Colour::Mix(0xFFFFB020, 0xFFFFE080, std::clamp(-py * 0.6f + 0.3f, 0.0f, 1.0f));
                     const float shine = Cover((Length(px + 0.22f, py + 0.2f) - 0.16f) * 32.0f, 1.0f);
                     colour = Colour::Mix(colour, 0xFFFFFFF0, shine * 0.8f);
                     return WithAlpha(colour, std::max(body, halo));
                 });
}

// A spark of essence: a bright core with four soft points, violet blue.
cImage EssenceSpark()
{
    return Paint(64, 64,
                 [](float x, float y)
                 {
                     const float px = (x - 0.5f) * 2.0f;
                     const float py = (y - 0.5f) * 2.0f;
                     const float r = Length(px, py);
                     const float star = std::max(0.0f, 1.0f - std::fabs(px * py) * 14.0f - r * 0.9f);
                     const float core = std::max(0.0f, 1.0f - r * 2.2f);
                     const float alpha =
                         std::clamp(core + star * 0.8f + std::max(0.0f, 0.3f - r * 0.3f), 0.0f, 1.0f);
                     return WithAlpha(Colour::Mix(0xFF9FB0FF, 0xFFFFFFFF, core), alpha);
                 });
}

// Where a point of a 2 x 2 sprite sheet falls: the frame (left to right, then top to bottom) and the
// point within it, -1..1 across.
struct SheetCell
{
    int frame;
    float x;
    float y;
};

SheetCell CellOf(float x, float y)
{
    return {(x >= 0.5f ? 1 : 0) + (y >= 0.5f ? 2 : 0), std::fmod(x, 0.5f) * 4.0f - 1.0f,
            std::fmod(y, 0.5f) * 4.0f - 1.0f};
}

// Four frames of a dandelion seed drifting, top row first.
cImage DandelionSheet()
{
    return Paint(
        128, 128,
        [](float x, float y)
        {
            const SheetCell cell = CellOf(x, y);
            const int frame = cell.frame;
            const float px = cell.x;
            const float py = cell.y;
            const float tilt = -0.35f + 0.25f * float(frame);
            const float rx = px * std::cos(tilt) - py * std::sin(tilt);
            const float ry = px * std::sin(tilt) + py * std::cos(tilt);
            float alpha = Cover((Length(rx, ry + 0.55f) - 0.07f) * 32.0f, 1.0f);
            alpha =
                std::max(alpha, Cover((Segment(rx, ry, 0.0f, -0.55f, 0.0f, 0.1f) - 0.025f) * 32.0f, 1.0f));
            for (int k = 0; k < 9; ++k)
            {
                const float angle = kPi * (0.1f + 0.8f * float(k) / 8.0f) + float(frame) * 0.05f;
                const float ex = std::cos(angle) * 0.75f;
                const float ey = 0.1f - std::sin(angle) * 0.75f;
                alpha = std::max(alpha,
                                 0.8f * Cover((Segment(rx, ry, 0.0f, 0.1f, ex, ey) - 0.012f) * 32.0f, 1.0f));
                alpha = std::max(alpha, 0.6f * Cover((Length(rx - ex, ry - ey) - 0.05f) * 32.0f, 1.0f));
            }
            return WithAlpha(0xFFFFFF, alpha);
        });
}

// Four frames of spider web, top row first.
cImage SpiderWebSheet()
{
    return Paint(
        256, 256,
        [](float x, float y)
        {
            const SheetCell cell = CellOf(x, y);
            const int frame = cell.frame;
            const float px = cell.x;
            const float py = cell.y;
            const float r = Length(px, py);
            if (r > 0.95f)
                return 0u;
            const int spokes = 7 + frame;
            const float angle = std::atan2(py, px) + float(frame) * 0.4f;
            const float sector = 2.0f * kPi / float(spokes);
            const float along = std::fmod(angle + 10.0f * kPi, sector);
            const float spoke = std::min(along, sector - along) * r;
            const float ring =
                std::fabs(std::fmod(r * (5.0f + float(frame)) + 0.3f * std::sin(angle * 3.0f), 1.0f) - 0.5f) /
                (5.0f + float(frame));
            const float d = std::min(spoke, ring);
            const float fade = 1.0f - Ease((r - 0.75f) * 5.0f);
            return WithAlpha(0xFFFFFF, Cover(d * 128.0f - 0.6f, 1.0f) * 0.9f * fade);
        });
}

// A soft glow with six rays, white, for side glows and flashes.
cImage GlowStar()
{
    return Paint(128, 128,
                 [](float x, float y)
                 {
                     const float px = (x - 0.5f) * 2.0f;
                     const float py = (y - 0.5f) * 2.0f;
                     const float r = Length(px, py);
                     const float angle = std::atan2(py, px);
                     const float rays =
                         std::pow(std::fabs(std::cos(angle * 3.0f)), 12.0f) * std::max(0.0f, 1.0f - r);
                     const float glow = std::pow(std::max(0.0f, 1.0f - r), 2.5f);
                     return WithAlpha(0xFFFFFF, std::clamp(glow + rays * 0.6f, 0.0f, 1.0f));
                 });
}

// A white ring with a soft inner edge: the side ring under a bug.
cImage CircleButton()
{
    return Paint(128, 128,
                 [](float x, float y)
                 {
                     const float r = Length(x - 0.5f, y - 0.5f) * 2.0f;
                     const float ring = Cover((std::fabs(r - 0.82f) - 0.09f) * 64.0f, 1.0f);
                     const float inner = std::max(0.0f, 0.25f * (1.0f - std::fabs(r - 0.7f) * 5.0f));
                     return WithAlpha(0xFFFFFF, std::max(ring, inner));
                 });
}

// A white arrow pointing up (along the lane once turned), with a soft dark rim.
cImage StartArrow()
{
    return Paint(
        128, 128,
        [](float x, float y)
        {
            const float px = x - 0.5f;
            const float py = y - 0.5f;
            const float head = std::max({(std::fabs(px) - (py + 0.42f) * 0.8f) * 0.78f, py, -(py + 0.42f)});
            const float shaft = std::max(std::fabs(px) - 0.11f, std::fabs(py - 0.2f) - 0.2f);
            const float shape = std::min(head, shaft);
            const float body = Cover(shape * 128.0f, 1.0f);
            const float rim = Cover((shape - 0.03f) * 128.0f, 1.5f);
            return Over(WithAlpha(0x000000, rim * 0.5f), 0xFFFFFFFF, body);
        });
}

// The pointer: a slim amber thorn with a dark outline, its tip at the hot spot (16, 26 units of a
// sprite 1.3 times the texture's size, so pixel 12.3, 20). Held down, it glows brighter.
cImage Cursor(bool held)
{
    return Paint(64, 64,
                 [held](float x, float y)
                 {
                     const float px = x * 64.0f;
                     const float py = y * 64.0f;
                     const float tipX = 12.3f;
                     const float tipY = 20.0f;
                     // A leaf-shaped pointer from the tip toward the lower right.
                     const float dx = px - tipX;
                     const float dy = py - tipY;
                     const float along = (dx * 0.6f + dy * 0.8f);
                     const float across = (-dx * 0.8f + dy * 0.6f);
                     const float half =
                         std::max(0.0f, along) * 0.75f * std::max(0.0f, 1.0f - along / 34.0f) + 0.4f;
                     const float d = std::max(std::fabs(across) - half, std::max(-along, along - 34.0f));
                     const float body = Cover(d, 1.0f);
                     const float outline = Cover(d - 1.6f, 1.0f);
                     const uint32_t fill = held ? 0xFFFFE070 : 0xFFFFB830;
                     const uint32_t inner = Colour::Mix(
                         fill, 0xFFFFFFF0, std::max(0.0f, 1.0f - std::fabs(across) / 2.0f) * 0.5f);
                     return Over(WithAlpha(0x201000, outline), inner, body);
                 });
}

// The sky seen in water: a sphere map, bright toward the middle, with soft clouds.
cImage WaterReflection()
{
    return Paint(256, 256,
                 [](float x, float y)
                 {
                     const float px = (x - 0.5f) * 2.0f;
                     const float py = (y - 0.5f) * 2.0f;
                     const float r = std::min(Length(px, py), 1.0f);
                     uint32_t sky = Colour::Mix(0xFFD8F0FF, 0xFF4A7AA8, std::pow(r, 1.5f));
                     const float clouds = Noise::Fractal(x * 6.0f, y * 6.0f, 61u, 4, 6);
                     sky = Colour::Mix(sky, 0xFFFFFFFF, Ease((clouds - 0.55f) * 4.0f) * (1.0f - r) * 0.8f);
                     return sky;
                 });
}
} // namespace

std::vector<cTexturePainter::Named> cTexturePainter::Fixed()
{
    std::vector<Named> set;
    set.push_back({{"particles/blob_01", "Particles/blob_01"}, Blob(), true});
    set.push_back({{"particles/nectar_01", "Particles/nectar_01"}, NectarDrop(), true});
    set.push_back({{"particles/essence_01", "Particles/essence_01"}, EssenceSpark(), true});
    set.push_back({{"particles/pe_dandelion"}, DandelionSheet(), false});
    set.push_back({{"Particles/pe_spiderweb"}, SpiderWebSheet(), false});
    set.push_back({{"GUI/gizmos/glow_star_01", "GUI/Gizmos/glow_star_01"}, GlowStar(), true});
    set.push_back({{"GUI/gizmos/circlebutton_01"}, CircleButton(), true});
    set.push_back({{"GUI/gizmos/startarrow_01"}, StartArrow(), true});
    set.push_back({{"GUI/gizmos/cursor_v1_a"}, Cursor(false), true});
    set.push_back({{"GUI/gizmos/cursor_v1_b"}, Cursor(true), true});
    set.push_back({{"water_reflection_01"}, WaterReflection(), false});
    return set;
}
