// cPropBuilder: flowers, cactus, held spikes, rocks, grass, pebbles, hives, water and terrain from their
// descriptions.
#include "tools/datagen/cPropBuilder.h"

#include "tools/datagen/cMeshShapes.h"
#include "tools/datagen/cNoise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr float kPi = 3.14159265f;

float Ease(float t)
{
    // Smoothstep clamped to 0..1: values of 0 or less give 0, values of 1 or more give 1, and 0.5
    // gives 0.5, with flat ends.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

cLoftStyle Style(const std::string& texture, int segments = 12)
{
    cLoftStyle style;
    style.texture = texture;
    style.segments = segments;
    return style;
}

// A lumpy stone: an ellipsoid pushed in and out by noise, grey with patches of lichen.
cMesh Stone(const cVector& radii, uint32_t seed, uint32_t colour, uint32_t lichen, int rings = 10)
{
    cLoftStyle style = Style("Nature/chitin", 14);
    // The noise is centred by subtracting 0.5 and scaled by the smaller of the x and y radii, so
    // thin stones are not dented through.
    style.displace = [seed, radii](const cVector& point, const cVector& radial, float u, float v)
    {
        const float bump = Noise::Fractal(u * 6.0f, v * 4.0f, seed, 3, 6) - 0.5f;
        return point + radial * (bump * 0.45f * std::min(radii.x, radii.y));
    };
    style.colour = [seed, lichen](uint32_t ring, float u, float v)
    {
        const float patch = Noise::Fractal(u * 5.0f, v * 3.0f, seed + 3u, 2, 5);
        // Stored at little more than half the brightness shown: the lit materials double the colour.
        const float shade = 0.55f * (0.85f + 0.3f * Noise::Value(u * 9.0f, v * 7.0f, seed + 4u, 9));
        // Lichen starts where the patch noise passes 0.58 and is full from 0.78, since (0.78 −
        // 0.58) × 5 is 1; it is cut to 30% where v is 0.45 or less.
        return Colour::Scale(
            Colour::Mix(ring, lichen, Ease((patch - 0.58f) * 5.0f) * (v > 0.45f ? 1.0f : 0.3f)), shade);
    };
    cMesh stone = MeshShapes::Ellipsoid(radii, rings, style, colour);
    // Stand on the ground: the ellipsoid's z axis becomes up.
    stone.Transform(PoseMatrix({-kPi * 0.5f, 0.0f, 0.0f}, {0.0f, radii.z * 0.75f, 0.0f}));
    return stone;
}

class cProp
{
public:
    cProp(const cBlockFile& file, const cBlockFile::Block& block, cBuiltModel& built)
        : reader(file, block), model(built)
    {
    }

    bool Build(std::string& error)
    {
        // Name, scale, nodes and animations are reset, so a reused model keeps nothing from a
        // previous build.
        model.name = reader.Name();
        model.scale = reader.Number("scale", 1.0f);
        model.nodes.clear();
        model.animations.clear();
        const std::string kind = reader.Word("kind", "");
        if (kind == "flower" || kind == "bell")
            Flower(kind == "bell");
        else if (kind == "cactus")
            Cactus();
        else if (kind == "spike")
            HeldSpike();
        else if (kind == "rock")
            Rock();
        else if (kind == "grass")
            Grass();
        else if (kind == "pebbles")
            Pebbles();
        else if (kind == "hive")
            Hive();
        else if (kind == "water")
            Water();
        else
            reader.Fault("kind", "'" + kind + "' is not a kind of prop.");
        // Errors come from the reader, so a fault raised by any builder, such as Grow's length
        // check, fails the build even though that builder ran to the end.
        error = reader.GetError();
        return reader.Ok();
    }

private:
    int Node(const std::string& name, int parent, const cPose& rest, cMesh mesh = cMesh())
    {
        // The mesh is moved into the node after AddNode, using the index it returns.
        const int index = model.AddNode(name, parent, rest);
        model.nodes[size_t(index)].mesh = std::move(mesh);
        return index;
    }

    uint32_t Seed() const
    {
        // 32-bit FNV-1a of the model's name: every random value of a prop depends only on its
        // name, so the same block always builds the same shape.
        uint32_t seed = 2166136261u;
        for (char c : model.name)
            seed = (seed ^ uint8_t(c)) * 16777619u;
        return seed;
    }

    // Leaves around the foot of a plant: two-sided sheets arching outward.
    void Leaves(cMesh& mesh, int count, float length, uint32_t colour)
    {
        MeshShapes::cSheetStyle style;
        style.rows = 6;
        style.columns = 2;
        style.texture = "Nature/petals";
        // The width is zero at both ends of the leaf, and the power 0.8 moves the widest point a
        // little past the middle.
        style.width = [length](float t) { return length * 0.16f * std::sin(kPi * std::pow(t, 0.8f)); };
        style.bend = [length](float t, float s)
        { return length * (0.25f * std::sin(kPi * t * 0.9f) - 0.35f * t * t + 0.05f * s * s); };
        const uint32_t dark = Colour::Scale(colour, 0.7f);
        style.colour = [colour, dark](float t, float) { return Colour::Mix(dark, colour, t); };
        for (int k = 0; k < count; ++k)
        {
            // Each leaf's length is 0.8 plus 0.3 times a random value for its index.
            cMesh leaf = MeshShapes::Sheet(length * (0.8f + 0.3f * Noise::Random(k, 0, Seed())), style);
            // Leaves are spaced evenly in yaw, offset by 0.3 of a step, tilted by −0.25 and raised
            // 0.05.
            mesh.Append(leaf, PoseMatrix({-0.25f, 2.0f * kPi * (float(k) + 0.3f) / float(count), 0.0f},
                                         {0.0f, 0.05f, 0.0f}));
        }
    }

    // Petals around a bloom, each its own node so that the growth animation can open them.
    std::vector<int> Petals(int bloom, int count, float length, float width, float cup, uint32_t colour,
                            uint32_t base, float openTilt)
    {
        MeshShapes::cSheetStyle style;
        style.rows = 6;
        style.columns = 3;
        style.texture = "Nature/petals";
        style.width = [width](float t)
        { return width * 0.5f * std::pow(std::sin(kPi * std::min(0.12f + t * 0.85f, 1.0f)), 0.6f); };
        style.bend = [cup, length](float t, float s) { return cup * length * (0.3f * s * s + 0.15f * t); };
        // The colour moves from base to petal colour over the first 40% of the length, since
        // Ease(t × 2.5) is 1 from t = 0.4.
        style.colour = [colour, base](float t, float) { return Colour::Mix(base, colour, Ease(t * 2.5f)); };
        std::vector<int> petals;
        for (int k = 0; k < count; ++k)
        {
            const float yaw = 2.0f * kPi * float(k) / float(count);
            const std::string name = "petal_" + std::to_string(k + 1);
            petals.push_back(
                Node(name, bloom, cPose{{openTilt, yaw, 0.0f}, {}}, MeshShapes::Sheet(length, style)));
        }
        return petals;
    }

    // The growth animation: the bloom rises and its petals open from a closed bud, done before the
    // nectar time; the last pose holds the open flower.
    void Grow(int bloom, const std::vector<int>& petals, float budTilt, float openTilt, float bloomRise)
    {
        const float nectarTime = reader.Number("nectar_time", 3.0f);
        // When length is given it must exceed nectar_time by at least 0.2; otherwise the reader
        // records a fault, but the animation is still built.
        const float length = reader.Number("length", nectarTime + 0.7f);
        if (length < nectarTime + 0.2f)
            reader.Fault("length", "the growth must run past the nectar time.");
        cAnimation animation;
        animation.name = model.name;
        // There is one track per node that exists now, so Grow must run after every node is added;
        // Flower and Cactus add the nektar node first.
        animation.tracks.resize(model.nodes.size());
        // Fifteen keys per second plus the end key: a length of 4 gives 61 keys at t = 0, 1/15, up
        // to 4.
        const int keys = int(std::lround(length * 15.0f)) + 1;
        for (int k = 0; k < keys; ++k)
        {
            const float t = float(k) * length / float(keys - 1);
            // With nectar_time 3 the bloom finishes rising at 1.8 s, the petals open from 0.75 s
            // to 2.7 s, and the sway fades out between 3 s and 3.5 s.
            const float rise = Ease(t / (nectarTime * 0.6f));
            const float open = Ease((t - nectarTime * 0.25f) / (nectarTime * 0.65f));
            const float sway = 0.04f * std::sin(t * 2.2f) * (1.0f - Ease((t - nectarTime) * 2.0f));
            for (size_t n = 0; n < model.nodes.size(); ++n)
            {
                cPose pose = model.nodes[n].rest;
                if (int(n) == bloom)
                {
                    // The bloom starts bloomRise below its rest position and rises to it.
                    pose.position.y -= bloomRise * (1.0f - rise);
                    pose.rotation.z += sway;
                }
                if (std::find(petals.begin(), petals.end(), int(n)) != petals.end())
                    pose.rotation.x = budTilt + (openTilt - budTilt) * open;
                // Every node gets a key at every time; nodes that do not move repeat their rest
                // pose. Positions are multiplied by the model's scale, rotations are not.
                animation.tracks[n].push_back(cAnimationKey{t, pose.rotation, pose.position * model.scale});
            }
        }
        model.animations.push_back(std::move(animation));
    }

    void Flower(bool bell)
    {
        const float height = reader.Number("height", 3.0f);
        const uint32_t stemColour = reader.Colour("stem_colour", 0xFF4C8A30);
        const uint32_t petalColour = reader.Colour("petal_colour", 0xFFFFFFFF);
        const uint32_t baseColour = reader.Colour("base_colour", 0xFFFFE070);
        const uint32_t centreColour = reader.Colour("centre_colour", 0xFFFFB020);
        const int petalCount = int(reader.Number("petals", bell ? 6.0f : 12.0f));
        const float petalLength = reader.Number("petal_length", 1.3f);
        const float lean = reader.Number("lean", 0.25f);

        cMesh stem;
        // The stem bends sideways along x by lean, reaching lean at the top, which is where the
        // bloom node sits.
        const std::vector<cVector> path = {{0, 0, 0},
                                           {lean * 0.3f, height * 0.4f, 0.0f},
                                           {lean * 0.8f, height * 0.8f, 0.0f},
                                           {lean, height, 0.0f}};
        stem.Append(MeshShapes::Tube(path, {0.16f, 0.13f, 0.11f, 0.1f}, Style("Nature/bark", 8), stemColour));
        // The leaves are half again as long as half the stem height, slightly lighter than the
        // stem.
        Leaves(stem, int(reader.Number("leaves", 5.0f)), height * 0.55f, Colour::Scale(stemColour, 1.1f));
        const int root = Node("stem", -1, cPose(), std::move(stem));

        cMesh centre =
            MeshShapes::Ellipsoid({0.32f, 0.32f, 0.2f}, 8, Style("Nature/petals", 12), centreColour);
        // The centre's z axis is turned to point up and raised 0.08 above the stem's top.
        centre.Transform(PoseMatrix({-kPi * 0.5f, 0, 0}, {0.0f, 0.08f, 0.0f}));
        if (bell)
        {
            // A tall pistil in the middle of the cup.
            centre.Append(MeshShapes::Tube({{0, 0, 0}, {0, 0.5f, 0}}, {0.06f, 0.05f},
                                           Style("Nature/petals", 6), baseColour));
            centre.Append(
                MeshShapes::Ellipsoid({0.11f, 0.11f, 0.11f}, 6, Style("Nature/petals", 8), centreColour),
                PoseMatrix({}, {0, 0.55f, 0}));
        }
        else
        {
            // Florets: a ring of little knobs.
            for (int k = 0; k < 10; ++k)
            {
                const float a = 2.0f * kPi * float(k) / 10.0f;
                centre.Append(MeshShapes::Ellipsoid({0.07f, 0.07f, 0.07f}, 4, Style("Nature/petals", 6),
                                                    Colour::Scale(centreColour, 0.75f)),
                              PoseMatrix({}, {0.24f * std::cos(a), 0.18f, 0.24f * std::sin(a)}));
            }
        }
        // The bloom is tilted about z by a third of the lean so it follows the bent stem.
        const int bloom =
            Node("bloom", root, cPose{{0.0f, 0.0f, -lean * 0.3f}, path.back()}, std::move(centre));
        // The tilts are about x: the bud tilt −1.45 is the closed pose, and the open tilt differs
        // between a bell and a flat flower.
        const float openTilt = bell ? -0.75f : 0.12f;
        const float budTilt = -1.45f;
        const std::vector<int> petals =
            Petals(bloom, petalCount, petalLength, petalLength * (bell ? 0.8f : 0.42f), bell ? 0.35f : 0.08f,
                   petalColour, baseColour, openTilt);
        // The nektar node has no mesh, only a position above the bloom that moves with it.
        Node("nektar", bloom, cPose{{}, {0.0f, bell ? 0.45f : 0.3f, 0.0f}});
        // The growth animation is built only when nectar_time is given; otherwise the flower has
        // no animation.
        if (reader.Has("nectar_time"))
            Grow(bloom, petals, budTilt, openTilt, height * 0.25f);
    }

    void Cactus()
    {
        const float height = reader.Number("height", 12.0f);
        const float radius = reader.Number("radius", 2.4f);
        const uint32_t body = reader.Colour("body_colour", 0xFF4E8A46);
        const uint32_t spineColour = reader.Colour("spine_colour", 0xFFF0E6C0);
        cLoftStyle style = Style("Nature/bark", 24);
        style.displace = [radius](const cVector& point, const cVector& radial, float u, float)
        { return point + radial * (radius * 0.1f * std::cos(u * 2.0f * kPi * 8.0f)); };
        style.colour = [](uint32_t ring, float u, float)
        { return Colour::Scale(ring, 0.85f + 0.2f * (0.5f + 0.5f * std::cos(u * 2.0f * kPi * 8.0f))); };
        // Rings of radius 0 at the bottom and top close the loft at both ends.
        std::vector<cLoftRing> rings = {{{0, -0.2f, 0}, 0, 0, body}};
        for (int i = 0; i <= 8; ++i)
        {
            const float t = float(i) / 8.0f;
            // The radius tapers 10% up to t = 0.85, then closes in a dome: at t = 1 it is 0.9 ×
            // √0.0625 + 0.05, which is 0.275 of the radius.
            const float r =
                radius * (t < 0.85f ? 1.0f - 0.1f * t
                                    : 0.9f * std::sqrt(std::max(0.0f, 1.0f - (t - 0.85f) / 0.16f)) + 0.05f);
            rings.push_back({{0.0f, t * height, 0.0f}, r, r, Colour::Scale(body, 0.85f + 0.2f * t)});
        }
        rings.push_back({{0.0f, height + radius * 0.05f, 0.0f}, 0, 0, body});
        style.up = cVector(0, 0, 1);
        cMesh trunk = MeshShapes::Loft(rings, style);
        // Two arms bending upward.
        for (float side : {-1.0f, 1.0f})
        {
            // The right arm leaves at 40% of the height and the left at 55%.
            const float y = height * (side > 0 ? 0.4f : 0.55f);
            const std::vector<cVector> arm = {{side * radius * 0.6f, y, 0},
                                              {side * radius * 1.7f, y + radius * 0.2f, 0},
                                              {side * radius * 2.1f, y + radius * 1.0f, 0},
                                              {side * radius * 2.1f, y + height * 0.3f, 0}};
            trunk.Append(MeshShapes::Tube(arm, {radius * 0.5f, radius * 0.5f, radius * 0.5f, radius * 0.45f},
                                          Style("Nature/bark", 14), body));
        }
        for (int k = 0; k < 36; ++k)
        {
            // There are 8 columns of spines, half a step off, in rows k/8 from 0 to 4. Row 4 holds
            // only spines 32 to 35 and sits at 0.1 + 0.8 × 4/4.5, about 81% of the height.
            const float a = 2.0f * kPi * (float(k % 8) + 0.5f) / 8.0f;
            const float y = height * (0.1f + 0.8f * float(k / 8) / 4.5f);
            const cVector base(std::cos(a) * radius * 1.08f, y, std::sin(a) * radius * 1.08f);
            trunk.Append(MeshShapes::Spike(base,
                                           base + cVector(std::cos(a), 0.3f, std::sin(a)) * (radius * 0.35f),
                                           radius * 0.05f, 4, "Nature/bark", spineColour, spineColour));
        }
        const int root = Node("trunk", -1, cPose(), std::move(trunk));
        // The flower grows from the side of the top, low enough to be picked.
        const cVector at(radius * 0.7f, height * reader.Number("flower_height", 0.62f), radius * 0.85f);
        // With flower 0 the cactus gets only a nektar node at the flower's place and no bloom,
        // petals or animation.
        if (reader.Number("flower", 1.0f) == 0.0f)
        {
            // Without its flower the cactus still makes nectar, where the flower would sit.
            Node("nektar", root, cPose{{}, at});
            return;
        }
        cMesh centre =
            MeshShapes::Ellipsoid({0.45f, 0.45f, 0.25f}, 8, Style("Nature/petals", 12), 0xFFFFD040);
        centre.Transform(PoseMatrix({-kPi * 0.5f, 0, 0}, {}));
        const int bloom = Node("bloom", root, cPose{{-0.6f, 0.6f, 0.0f}, at}, std::move(centre));
        const std::vector<int> petals = Petals(bloom, 9, radius * 0.75f, radius * 0.35f, 0.2f,
                                               reader.Colour("petal_colour", 0xFFFF5A8A), 0xFFFFE0A0, -0.2f);
        Node("nektar", bloom, cPose{{}, {0.0f, 0.5f, 0.0f}});
        if (reader.Has("nectar_time"))
            Grow(bloom, petals, -1.45f, -0.2f, 0.0f);
    }

    // A projectile a bug carries and throws; it points along +z.
    void HeldSpike()
    {
        const float length = reader.Number("length", 2.0f);
        const float radius = reader.Number("radius", 0.25f);
        const uint32_t base = reader.Colour("base_colour", 0xFF8A5A30);
        const uint32_t tip = reader.Colour("tip_colour", 0xFF201008);
        // The spike spans −0.4 to +0.6 of its length along z; an optional bulb sits at the back
        // end.
        cMesh mesh = MeshShapes::Spike({0, 0, -length * 0.4f}, {0, 0, length * 0.6f}, radius, 10,
                                       "Nature/chitin", base, tip);
        if (reader.Number("bulb", 0.0f) != 0.0f)
            mesh.Append(MeshShapes::Ellipsoid({radius * 1.6f, radius * 1.6f, radius * 2.0f}, 8,
                                              Style("Nature/chitin", 12),
                                              reader.Colour("bulb_colour", 0xFF9F30FF)),
                        PoseMatrix({}, {0, 0, -length * 0.4f}));
        const int barbs = int(reader.Number("barbs", 0.0f));
        for (int k = 0; k < barbs; ++k)
        {
            const float a = 2.0f * kPi * float(k) / float(std::max(barbs, 1));
            // Barbs are spread evenly around the shaft and alternate between 10% and 35% of the
            // length, pointing outward and back along −z.
            const cVector at(0, 0, length * (0.1f + 0.25f * float(k % 2)));
            const cVector out(std::cos(a), std::sin(a), -1.0f);
            mesh.Append(MeshShapes::Spike(at, at + out * (radius * 1.5f), radius * 0.3f, 5, "Nature/chitin",
                                          base, tip));
        }
        Node("spike", -1, cPose(), std::move(mesh));
    }

    void Rock()
    {
        const std::vector<float> size = reader.Numbers("size", {12.0f, 8.0f, 9.0f});
        // Size is read as width, height and depth; height goes to the ellipsoid's z radius, which
        // Stone turns upward.
        cMesh mesh = Stone({size[0] * 0.5f, size[2] * 0.5f, size[1] * 0.5f}, Seed(),
                           reader.Colour("colour", 0xFF8A8680), reader.Colour("lichen", 0xFF9AA050), 12);
        Node("rock", -1, cPose(), std::move(mesh));
    }

    void Pebbles()
    {
        cMesh mesh;
        const int count = int(reader.Number("count", 7.0f));
        const float spread = reader.Number("spread", 6.0f);
        for (int k = 0; k < count; ++k)
        {
            const float r = 0.6f + 1.2f * Noise::Random(k, 1, Seed());
            const float a = 2.0f * kPi * Noise::Random(k, 2, Seed());
            // The square root spreads the distances evenly over the disc's area rather than
            // bunching them at the centre.
            const float d = spread * std::sqrt(Noise::Random(k, 3, Seed()));
            const uint32_t colour = Colour::Mix(0xFF9A9488, 0xFFC8BCA8, Noise::Random(k, 4, Seed()));
            // Each pebble gets its own seed, so no two share a surface.
            cMesh stone = Stone({r, r * 0.8f, r * 0.6f}, Seed() + uint32_t(k), colour, 0xFF8A9A60, 7);
            // Each pebble is sunk by a tenth of its radius and turned by the same angle that
            // places it.
            mesh.Append(stone, PoseMatrix({0, a, 0}, {std::cos(a) * d, -r * 0.1f, std::sin(a) * d}));
        }
        Node("pebbles", -1, cPose(), std::move(mesh));
    }

    void Grass()
    {
        const int count = int(reader.Number("blades", 14.0f));
        const float height = reader.Number("height", 8.0f);
        const uint32_t colour = reader.Colour("colour", 0xFF6AA040);
        cMesh mesh;
        for (int k = 0; k < count; ++k)
        {
            // Each blade is between 0.55 and 1 of the height, tapering to 5% of its base width at
            // the tip.
            const float h = height * (0.55f + 0.45f * Noise::Random(k, 1, Seed()));
            const float lean = 0.2f + 0.5f * Noise::Random(k, 2, Seed());
            MeshShapes::cSheetStyle style;
            style.rows = 5;
            style.columns = 1;
            style.texture = "Nature/grass";
            style.width = [h](float t) { return h * 0.06f * (1.0f - t * 0.95f); };
            style.bend = [h, lean](float t, float) { return -h * lean * t * t; };
            const uint32_t tip = Colour::Mix(colour, 0xFFE0E080, 0.4f * Noise::Random(k, 3, Seed()));
            const uint32_t root = Colour::Scale(colour, 0.55f);
            style.colour = [root, tip](float t, float) { return Colour::Mix(root, tip, t); };
            cMesh blade = MeshShapes::Sheet(h, style);
            // Blades are spaced evenly in angle with up to one step of random offset, and set out
            // up to 12% of the height from the centre.
            const float a = 2.0f * kPi * (float(k) + Noise::Random(k, 4, Seed())) / float(count);
            const float d = height * 0.12f * Noise::Random(k, 5, Seed());
            // Upright: the sheet's length (+z) turned to +y, bending outward.
            mesh.Append(blade, PoseMatrix({-kPi * 0.5f + lean * 0.3f, a, 0.0f},
                                          {std::cos(a) * d, 0.0f, std::sin(a) * d}));
        }
        Node("grass", -1, cPose(), std::move(mesh));
    }

    void Hive()
    {
        const float radius = reader.Number("radius", 22.0f);
        const float height = reader.Number("height", 20.0f);
        const uint32_t clay = reader.Colour("colour", 0xFFB08A5A);
        const uint32_t accent = reader.Colour("accent_colour", 0xFF4060FF);
        const uint32_t seed = Seed();
        cLoftStyle style = Style("Nature/soil", 32);
        style.up = cVector(0, 0, 1);
        style.uRepeat = 4.0f;
        style.vRepeat = 2.0f;
        style.displace = [seed, radius](const cVector& point, const cVector& radial, float u, float v)
        {
            const float lumps = Noise::Fractal(u * 10.0f, v * 6.0f, seed, 3, 10) - 0.5f;
            // Five terraces along v raise the wall by up to 2.5% of the radius on top of lumps of
            // about 6%.
            const float terraces = 0.5f + 0.5f * std::cos(v * 2.0f * kPi * 5.0f);
            return point + radial * (radius * (0.06f * lumps + 0.025f * terraces));
        };
        style.colour = [clay](uint32_t, float u, float v)
        {
            const float terraces = 0.5f + 0.5f * std::cos(v * 2.0f * kPi * 5.0f);
            // The same terraces shade the clay, and it darkens by up to 0.15 toward v = 0.
            return Colour::Scale(clay, 0.8f + 0.25f * terraces - 0.15f * (1.0f - v));
        };
        std::vector<cLoftRing> rings = {{{0, -1.0f, 0}, 0, 0, clay}};
        for (int i = 0; i <= 10; ++i)
        {
            const float t = float(i) / 10.0f;
            // The radius falls by 92% up to the top while the height follows sin(tπ/2), giving a
            // dome that is steep low down and flat on top.
            const float r = radius * (1.0f - 0.92f * std::pow(t, 2.2f));
            rings.push_back({{0, height * std::sin(t * kPi * 0.5f), 0}, r, r, clay});
        }
        rings.push_back({{0, height * 1.04f, 0}, 0, 0, clay});
        cMesh mound = MeshShapes::Loft(rings, style);
        // Entrances: dark openings half sunk into the wall, with a lip of clay.
        for (int k = 0; k < 3; ++k)
        {
            const float a = kPi * 0.5f + (float(k) - 1.0f) * 0.8f;
            // The entrances face around a = π/2 at −0.8, 0 and +0.8, at 12%, 34% and 12% of the
            // height.
            const float y = height * (0.12f + 0.22f * float(k % 2));
            // The radius is the wall's profile at that height, scaled by 0.97 so the opening sinks
            // into the wall.
            const float r = radius * (1.0f - 0.92f * std::pow(y / height, 2.2f)) * 0.97f;
            const cVector at(std::cos(a) * r, y, std::sin(a) * r);
            mound.Append(MeshShapes::Ellipsoid({radius * 0.12f, radius * 0.1f, radius * 0.05f}, 6,
                                               Style("Nature/soil", 10), 0xFF1A100A),
                         PoseMatrix({0, kPi * 0.5f - a, 0}, at));
            // The lip is a short tube just above the opening, pointing outward, slightly lighter
            // than the clay.
            mound.Append(MeshShapes::Tube({at + cVector(0, radius * 0.11f, 0),
                                           at + cVector(0, radius * 0.11f, 0) +
                                               cVector(std::cos(a), 0, std::sin(a)) * (radius * 0.04f)},
                                          {radius * 0.05f, radius * 0.04f}, Style("Nature/soil", 8),
                                          Colour::Scale(clay, 1.1f)));
        }
        // Side-coloured crystals of hardened nectar crowning the top.
        for (int k = 0; k < 5; ++k)
        {
            const float a = 2.0f * kPi * float(k) / 5.0f;
            const cVector base(std::cos(a) * radius * 0.18f, height * 0.95f, std::sin(a) * radius * 0.18f);
            // Five crystals sit near the top's centre, leaning outward, fading from the accent
            // colour toward white at the tip.
            mound.Append(MeshShapes::Spike(
                base, base + cVector(std::cos(a) * 0.3f, 1.0f, std::sin(a) * 0.3f) * (height * 0.28f),
                radius * 0.06f, 6, "Nature/chitin", accent, Colour::Mix(accent, 0xFFFEFEFE, 0.6f)));
        }
        for (int k = 0; k < 9; ++k)
        {
            // Nine stones ring the base from 1.05 to 1.15 of the radius, with jittered angles.
            const float a = 2.0f * kPi * (float(k) + 0.5f * Noise::Random(k, 1, seed)) / 9.0f;
            const float r = radius * (1.05f + 0.1f * Noise::Random(k, 2, seed));
            const float s = radius * (0.06f + 0.05f * Noise::Random(k, 3, seed));
            mound.Append(Stone({s, s * 0.8f, s * 0.7f}, seed + uint32_t(k), 0xFF9A9084, 0xFF8A9A50, 7),
                         PoseMatrix({0, a, 0}, {std::cos(a) * r, 0.0f, std::sin(a) * r}));
        }
        Node("hive", -1, cPose(), std::move(mound));
    }

    // A flat surface facing up, seen only from above; the world gives it the water material.
    void Water()
    {
        const float size = reader.Number("size", 400.0f);
        const int cells = int(reader.Number("cells", 16.0f));
        const uint32_t colour = reader.Colour("colour", 0xA0407090);
        cMesh mesh;
        const int part = mesh.PartFor("");
        // A grid of cells by cells squares, which makes (cells+1)² vertices: the default 16 gives
        // 289 vertices and 512 triangles.
        const float step = size / float(cells);
        for (int i = 0; i <= cells; ++i)
        {
            for (int j = 0; j <= cells; ++j)
            {
                cMeshVertex vertex;
                vertex.position =
                    cVector(-size * 0.5f + float(j) * step, 0.0f, -size * 0.5f + float(i) * step);
                vertex.normal = cVector(0, 1, 0);
                vertex.colour = colour;
                // The texture repeats four times across the surface, whatever its size or cell
                // count.
                vertex.u = float(j) / float(cells) * 4.0f;
                vertex.v = float(i) / float(cells) * 4.0f;
                mesh.AddVertex(vertex);
            }
        }
        for (int i = 0; i < cells; ++i)
        {
            for (int j = 0; j < cells; ++j)
            {
                // The index of the cell's corner at row i and column j, with rows cells+1 vertices
                // long; the two triangles split the cell using the same winding for both.
                const uint32_t a = uint32_t(i * (cells + 1) + j);
                mesh.AddTriangle(part, a, a + uint32_t(cells + 1), a + 1);
                mesh.AddTriangle(part, a + 1, a + uint32_t(cells + 1), a + uint32_t(cells + 2));
            }
        }
        Node("surface", -1, cPose(), std::move(mesh));
    }

    cBlockReader reader;
    cBuiltModel& model;
};
} // namespace

bool cPropBuilder::Build(const cBlockFile& file, const cBlockFile::Block& block, cBuiltModel& model,
                         std::string& error)
{
    // A temporary cProp reads the block and fills the caller's model; its result and error are
    // those of cProp::Build.
    return cProp(file, block, model).Build(error);
}
