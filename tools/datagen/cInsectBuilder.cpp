// cInsectBuilder: turns a bug class's rig into its model: node meshes for body, head, legs, wings and more.
#include "tools/datagen/cInsectBuilder.h"

#include "tools/datagen/cMeshShapes.h"
#include "tools/datagen/cNoise.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Multiplies by pi over 180, so 90 degrees becomes about 1.5708 radians.
float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Folds each byte of the name into the seed with an xor and then a multiply that wraps modulo
// 2^32, so the same name always gives the same seed and the fur noise is the same on every run. An
// empty name returns the starting value unchanged.
uint32_t SeedOf(const std::string& text)
{
    uint32_t seed = 2166136261u;
    for (char c : text)
        seed = (seed ^ uint8_t(c)) * 16777619u;
    return seed;
}

// The style of the white, textured parts that take the side tint: the texture's upper half is the
// plain colour of head and thorax, its lower half the abdomen's pattern.
cLoftStyle ShellStyle(const cInsectRig& rig, bool abdomen, int segments)
{
    // Every shell part shares the class's one texture; vRepeat 0.5 maps a part onto half of it,
    // and vOffset chooses which half.
    cLoftStyle style;
    style.segments = segments;
    style.texture = cInsectBuilder::ShellTexture(rig.name);
    style.vOffset = abdomen ? 0.5f : 0.0f;
    style.vRepeat = 0.5f;
    // Fur is optional: with fur at zero or below, no displacement is set and the loft stays
    // smooth. With fur 2, depth is 0.1, and each vertex moves along its radial direction by 0.1
    // times (noise − 0.5).
    if (rig.fur > 0.0f)
    {
        // Adding 1 for the abdomen gives it a different noise field from the head and thorax of
        // the same bug, so the two fur patterns do not repeat each other.
        const uint32_t seed = SeedOf(rig.name) + (abdomen ? 1u : 0u);
        const float depth = rig.fur * 0.05f;
        // Seed and depth are captured by value because the style is returned and used after this
        // function's locals are gone.
        style.displace = [seed, depth](const cVector& point, const cVector& radial, float u, float v)
        { return point + radial * (depth * (Noise::Value(u * 24.0f, v * 16.0f, seed, 24) - 0.5f)); };
    }
    return style;
}

cLoftStyle LimbStyle(int segments = 8)
{
    // Limb parts take no texture offset or repeat, unlike ShellStyle, so they use the whole limb
    // texture.
    cLoftStyle style;
    style.segments = segments;
    style.texture = cInsectBuilder::kLimbTexture;
    return style;
}

cMatrix Place(const cVector& rotationDegrees, const cVector& position)
{
    // Each axis is converted from degrees to radians separately. The rotation order is whatever
    // PoseMatrix applies.
    return PoseMatrix({Radians(rotationDegrees.x), Radians(rotationDegrees.y), Radians(rotationDegrees.z)},
                      position);
}

// A curved horn or tusk: a tube through the points, thinning to a point.
cMesh Horn(const std::vector<cVector>& path, float radius, uint32_t colour, uint32_t tipColour)
{
    // The path needs at least two points, because path[1] and path[size − 2] are both read.
    std::vector<cLoftRing> rings;
    // A zero-radius ring set 15% of the first step behind the base closes the root end of the
    // tube.
    const cVector back = path[0] - (path[1] - path[0]) * 0.15f;
    rings.push_back({back, 0.0f, 0.0f, colour});
    for (size_t i = 0; i < path.size(); ++i)
    {
        // t runs i / size, so it never reaches 1 and the last path point keeps a nonzero radius.
        // With four points, the radii are r, 0.69r, 0.43r and 0.19r.
        const float t = float(i) / float(path.size());
        const float r = radius * (1.0f - t) * (1.0f - 0.3f * t);
        rings.push_back({path[i], r, r, Colour::Mix(colour, tipColour, t)});
    }
    const cVector last = path.back();
    // The closing zero-radius ring lies 35% of the last step beyond the final point; this gives
    // the sharp tip.
    rings.push_back({last + (last - path[path.size() - 2]) * 0.35f, 0.0f, 0.0f, tipColour});
    return MeshShapes::Loft(rings, LimbStyle(8));
}

// Holds the rig and the caller's skeleton by reference, adds nodes to the model it owns, and
// stores each node index in the skeleton so later nodes can use it as a parent. Build moves the
// model out, so each builder is meant for one call.
class cBuilder
{
public:
    cBuilder(const cInsectRig& insect, cInsectSkeleton& parts) : rig(insect), skeleton(parts) {}

    cBuiltModel Build()
    {
        model.name = "Bugs/" + rig.name;
        model.scale = rig.scale;
        // The larva plan builds a chain of segments; every other plan is built around a thorax,
        // with a head, abdomen, legs and optional wings.
        if (rig.plan == cInsectRig::Plan::Larva)
            BuildLarva();
        else
            BuildBody();
        // Markers come last because they attach to the head or abdomen, whose indices exist only
        // after the body is built.
        AddMarkers();
        return std::move(model);
    }

private:
    // The node's pose has a default rotation and only the given position. The mesh defaults to
    // empty, so marker and holder nodes carry no geometry. The returned index serves as the parent
    // for child nodes.
    int Node(const std::string& name, int parent, const cVector& position, cMesh mesh = cMesh())
    {
        const int index = model.AddNode(name, parent, cPose{{}, position});
        model.nodes[size_t(index)].mesh = std::move(mesh);
        return index;
    }

    void BuildBody()
    {
        // The thorax, head and abdomen arrays hold length, width and height. The ellipsoid radii
        // are half of each, and length runs along z.
        const bool spider = rig.plan == cInsectRig::Plan::Spider;
        const float tl = rig.thorax[0];
        const float tw = rig.thorax[1];
        const float th = rig.thorax[2];
        cMesh thorax =
            MeshShapes::Ellipsoid({tw * 0.5f, th * 0.5f, tl * 0.5f}, 12, ShellStyle(rig, false, 16), kWhite);
        AddSpines(thorax, tl, th);
        if (rig.saddle)
            AddSaddle(thorax, tl, th);
        if (rig.tanks)
            AddTanks(thorax, tl, tw, th);
        // The body node is raised to stance height. BuildLeg measures knee height from that same
        // stance so each foot lands at y 0.
        skeleton.body = Node("body", -1, {0.0f, rig.stance, 0.0f}, std::move(thorax));
        // Length is the sum of the part lengths along the body, including the waist.
        skeleton.length = tl + rig.head[0] + rig.abdomen[0] + rig.waist;
        // The head and abdomen must follow the body node, since they use skeleton.body as their
        // parent.
        BuildHead(spider);
        BuildAbdomen(spider);
        BuildLegs(spider);
        BuildWings();
        BuildElytra();
    }

    void AddSpines(cMesh& mesh, float tl, float th)
    {
        if (rig.spines <= 0.0f)
            return;
        // Three pairs of spines sit at z = 0.25, 0 and −0.25 of the thorax length. Each row is 20%
        // shorter than the one before: 1, 0.8 and 0.6 times rig.spines.
        for (int i = 0; i < 3; ++i)
        {
            const float z = tl * (0.25f - 0.25f * float(i));
            for (float side : {-1.0f, 1.0f})
            {
                const cVector base(side * rig.thorax[1] * 0.18f, th * 0.4f, z);
                const cVector tip =
                    base + cVector(side * 0.15f, 1.0f, -0.3f) * (rig.spines * (1.0f - 0.2f * float(i)));
                mesh.Append(MeshShapes::Spike(base, tip, rig.spines * 0.16f, 7, cInsectBuilder::kLimbTexture,
                                              rig.legColour, rig.accentColour));
            }
        }
    }

    void AddSaddle(cMesh& mesh, float tl, float th)
    {
        cLoftStyle style = LimbStyle(14);
        // A flat pad, a quarter of the thorax height, set at 0.46 of that height so it rests just
        // below the top of the thorax (0.5 of the height).
        cMesh pad =
            MeshShapes::Ellipsoid({rig.thorax[1] * 0.42f, th * 0.12f, tl * 0.4f}, 8, style, 0xFF4E8A3A);
        mesh.Append(pad, Place({0, 0, 0}, {0.0f, th * 0.46f, 0.0f}));
    }

    void AddTanks(cMesh& mesh, float tl, float tw, float th)
    {
        for (float side : {-1.0f, 1.0f})
        {
            // Each tank runs 0.7 of the thorax length from its rear base, rising by 0.2 of the
            // height. Its cap is then pushed forward by its own radius past the front end.
            const cVector base(side * tw * 0.26f, th * 0.35f, -tl * 0.35f);
            std::vector<cVector> path = {base, base + cVector(0.0f, th * 0.2f, tl * 0.7f)};
            cMesh tank = MeshShapes::Tube(path, {tw * 0.16f, tw * 0.16f}, LimbStyle(12), 0xFF6A7A30);
            mesh.Append(tank);
            cMesh cap =
                MeshShapes::Ellipsoid({tw * 0.12f, tw * 0.12f, tw * 0.1f}, 6, LimbStyle(10), 0xFF9CFF40);
            mesh.Append(cap, Place({0, 0, 0}, path[1] + cVector(0.0f, 0.0f, tw * 0.12f)));
        }
    }

    void BuildHead(bool spider)
    {
        const float hl = rig.head[0];
        const float hw = rig.head[1];
        const float hh = rig.head[2];
        cMesh head =
            MeshShapes::Ellipsoid({hw * 0.5f, hh * 0.5f, hl * 0.5f}, 10, ShellStyle(rig, false, 14), kWhite);
        // The tilt is applied before eyes and horns are appended, so those extras are placed in
        // the head node's untilted frame.
        head.Transform(Place({rig.headTilt, 0, 0}, {}));
        AddEyes(head, spider, hl, hw, hh);
        AddHorn(head, hl, hh);
        // The head centre sits 0.45 of the thorax length forward, plus 0.4 of its own length, so
        // the two ellipsoids overlap slightly.
        const cVector at(0.0f, rig.thorax[2] * 0.08f, rig.thorax[0] * 0.45f + hl * 0.4f);
        // The head node must exist before the jaws and feelers, because they use skeleton.head as
        // their parent.
        skeleton.head = Node("head", skeleton.body, at, std::move(head));
        AddJaws(hl, hw, hh);
        AddFeelers(hl, hw, hh);
    }

    void AddEyes(cMesh& head, bool spider, float hl, float hw, float hh)
    {
        const float r = rig.eyeSize;
        cLoftStyle style = LimbStyle(10);
        // The highlight is the eye colour mixed 55% toward near-white. Each eye gets one
        // highlight, placed up and forward of its centre.
        const uint32_t shine = Colour::Mix(rig.eyeColour, 0xFFFEFEFE, 0.55f);
        auto eye = [&](const cVector& at, float size)
        {
            head.Append(MeshShapes::Ellipsoid({size * 0.8f, size, size * 0.9f}, 8, style, rig.eyeColour),
                        Place({0, 0, 0}, at));
            head.Append(MeshShapes::Ellipsoid({size * 0.25f, size * 0.25f, size * 0.2f}, 5, style, shine),
                        Place({0, 0, 0}, at + cVector(0.0f, size * 0.45f, size * 0.55f)));
        };
        // A spider gets three eyes per side at sizes r, 0.6r and 0.5r, six in all. Other plans get
        // one eye per side.
        if (spider)
        {
            for (float side : {-1.0f, 1.0f})
            {
                eye({side * hw * 0.14f, hh * 0.3f, hl * 0.42f}, r);
                eye({side * hw * 0.32f, hh * 0.26f, hl * 0.32f}, r * 0.6f);
                eye({side * hw * 0.22f, hh * 0.38f, hl * 0.2f}, r * 0.5f);
            }
            return;
        }
        for (float side : {-1.0f, 1.0f})
            eye({side * hw * 0.42f, hh * 0.12f, hl * 0.12f}, r);
    }

    void AddHorn(cMesh& head, float hl, float hh)
    {
        const float L = rig.hornLength;
        // "none" or a non-positive length adds nothing. "rhino" gives one curved horn and "twin"
        // gives a pair. Any other string gives three midline spikes of length L, 0.75L and 0.5L,
        // each leaning back.
        if (rig.horn == "none" || L <= 0.0f)
            return;
        const uint32_t tip = Colour::Scale(rig.hornColour, 1.5f);
        if (rig.horn == "rhino")
        {
            const cVector base(0.0f, hh * 0.15f, hl * 0.35f);
            head.Append(Horn({base, base + cVector(0, L * 0.3f, L * 0.45f),
                              base + cVector(0, L * 0.8f, L * 0.55f), base + cVector(0, L * 1.05f, L * 0.3f)},
                             L * 0.22f, rig.hornColour, tip));
        }
        else if (rig.horn == "twin")
        {
            for (float side : {-1.0f, 1.0f})
            {
                const cVector base(side * rig.head[1] * 0.25f, hh * 0.3f, hl * 0.25f);
                head.Append(Horn({base, base + cVector(side * L * 0.3f, L * 0.35f, L * 0.4f),
                                  base + cVector(side * L * 0.45f, L * 0.8f, L * 0.55f)},
                                 L * 0.18f, rig.hornColour, tip));
            }
        }
        else
        {
            for (int i = 0; i < 3; ++i)
            {
                const cVector base(0.0f, hh * 0.42f, hl * (0.25f - 0.25f * float(i)));
                head.Append(
                    MeshShapes::Spike(base, base + cVector(0, L * (1.0f - 0.25f * float(i)), -L * 0.25f),
                                      L * 0.25f, 8, cInsectBuilder::kLimbTexture, rig.hornColour, tip));
            }
        }
    }

    void AddJaws(float hl, float hw, float hh)
    {
        if (rig.mandibles == "none")
            return;
        const float L = rig.mandibleLength;
        const uint32_t tip = Colour::Scale(rig.hornColour, 0.6f);
        for (int i = 0; i < 2; ++i)
        {
            // Index 0 is the right side (+x) and index 1 the left, matching the node names. Each
            // path mirrors its x by side.
            const float side = i == 0 ? 1.0f : -1.0f;
            std::vector<cVector> path;
            cVector at(side * hw * 0.2f, -hh * 0.22f, hl * 0.42f);
            if (rig.mandibles == "stag")
                path = {{0, 0, 0},
                        {side * L * 0.3f, L * 0.1f, L * 0.35f},
                        {side * L * 0.28f, L * 0.18f, L * 0.75f},
                        {-side * L * 0.02f, L * 0.16f, L * 1.0f}};
            else if (rig.mandibles == "fang")
            {
                at = cVector(side * hw * 0.16f, -hh * 0.12f, hl * 0.45f);
                path = {{0, 0, 0}, {0, -L * 0.45f, L * 0.25f}, {-side * L * 0.1f, -L * 0.9f, L * 0.15f}};
            }
            else
                path = {
                    {0, 0, 0}, {side * L * 0.2f, 0, L * 0.5f}, {-side * L * 0.25f, -L * 0.05f, L * 0.95f}};
            // The radius never drops below 0.05, so very short jaws stay visible.
            cMesh jaw = Horn(path, std::max(L * 0.16f, 0.05f), rig.hornColour, tip);
            if (rig.mandibles == "stag")
            {
                // A tine on the inside of each antler.
                jaw.Append(Horn({path[2], path[2] + cVector(-side * L * 0.2f, L * 0.05f, L * 0.02f)},
                                L * 0.07f, rig.hornColour, tip));
            }
            skeleton.jaws[i] = Node(i == 0 ? "jaw_r" : "jaw_l", skeleton.head, at, std::move(jaw));
        }
    }

    void AddFeelers(float hl, float hw, float hh)
    {
        if (rig.antennae == "none")
            return;
        const float L = rig.antennaLength;
        for (int i = 0; i < 2; ++i)
        {
            const float side = i == 0 ? 1.0f : -1.0f;
            std::vector<cVector> path;
            // "elbow" gives a four-point bent feeler. Every other non-"none" type gets the
            // three-point curve, and "club" adds a knob on top of that curve.
            if (rig.antennae == "elbow")
                path = {{0, 0, 0},
                        {side * L * 0.1f, L * 0.35f, L * 0.1f},
                        {side * L * 0.3f, L * 0.5f, L * 0.55f},
                        {side * L * 0.42f, L * 0.45f, L * 0.95f}};
            else
                path = {{0, 0, 0},
                        {side * L * 0.2f, L * 0.45f, L * 0.35f},
                        {side * L * 0.4f, L * 0.75f, L * 0.75f}};
            // Every point gets half the leg thickness except the tip, which narrows to 0.35 of it.
            std::vector<float> radii(path.size(), rig.legThickness * 0.5f);
            radii.back() = rig.legThickness * 0.35f;
            cMesh feeler = MeshShapes::Tube(path, radii, LimbStyle(6), rig.legColour);
            if (rig.antennae == "club")
                feeler.Append(
                    MeshShapes::Ellipsoid({L * 0.07f, L * 0.07f, L * 0.12f}, 6, LimbStyle(8), rig.legColour),
                    Place({-35, 0, 0}, path.back()));
            const cVector at(side * hw * 0.2f, hh * 0.3f, hl * 0.32f);
            skeleton.feelers[i] =
                Node(i == 0 ? "feeler_r" : "feeler_l", skeleton.head, at, std::move(feeler));
        }
    }

    void BuildAbdomen(bool spider)
    {
        const float al = rig.abdomen[0];
        const float aw = rig.abdomen[1];
        const float ah = rig.abdomen[2];
        cMesh abdomen;
        const float start = rig.waist;
        // Only a positive waist adds a stalk. It runs from r ahead of the origin to r past the
        // waist, and its middle ring is 1.5r thick.
        if (rig.waist > 0.0f)
        {
            // The stalk radius follows the narrower of the thorax and abdomen widths, so it never
            // exceeds either of them.
            const float r = std::min(rig.thorax[1], aw) * 0.14f;
            abdomen.Append(
                MeshShapes::Tube({{0, 0, r}, {0, r * 0.5f, -rig.waist * 0.5f}, {0, 0, -rig.waist - r}},
                                 {r, r * 1.5f, r}, LimbStyle(8), rig.legColour));
        }
        cMesh gaster =
            MeshShapes::Ellipsoid({aw * 0.5f, ah * 0.5f, al * 0.5f}, 14, ShellStyle(rig, true, 18), kWhite);
        if (rig.stinger > 0.0f)
            gaster.Append(MeshShapes::Spike(
                {0, 0, -al * 0.45f}, {0, -rig.stinger * 0.15f, -al * 0.5f - rig.stinger}, rig.stinger * 0.18f,
                8, cInsectBuilder::kLimbTexture, 0xFF302418, 0xFF101010));
        if (rig.fuse)
        {
            const std::vector<cVector> path = {{0, ah * 0.4f, 0},
                                               {0, ah * 0.75f, -al * 0.1f},
                                               {0, ah * 0.95f, al * 0.1f},
                                               {0, ah * 1.1f, al * 0.05f}};
            gaster.Append(MeshShapes::Tube(path, {0.07f, 0.06f, 0.05f, 0.05f}, LimbStyle(6), 0xFFB09060));
        }
        // The gaster's centre sits at −waist − 0.47 of its length, so its front (+0.5) overlaps
        // the waist end by 0.03 of its length.
        abdomen.Append(gaster, Place({0, 0, 0}, {0.0f, 0.0f, -start - al * 0.47f}));
        // The tilt turns the whole abdomen about the node origin, which is the pivot at the rear
        // of the thorax, so the joint stays in place.
        abdomen.Transform(Place({-rig.abdomenTilt, 0, 0}, {}));
        const float pivot = spider ? 0.45f : 0.42f;
        skeleton.abdomen = Node("abdomen", skeleton.body,
                                {0.0f, rig.thorax[2] * 0.05f, -rig.thorax[0] * pivot}, std::move(abdomen));
    }

    struct LegPlan
    {
        float z;     // along the thorax, as a fraction of its length
        float yaw;   // degrees the leg points forward (+) or back (-)
        float reach; // share of the leg length
    };

    void BuildLegs(bool spider)
    {
        // Pairs go front to back. Front legs yaw forward, rear legs yaw back, and the rearmost
        // reach further.
        static const LegPlan sixLegs[] = {{0.3f, 40.0f, 1.0f}, {0.0f, -5.0f, 1.0f}, {-0.3f, -40.0f, 1.1f}};
        static const LegPlan eightLegs[] = {
            {0.32f, 55.0f, 1.1f}, {0.12f, 20.0f, 1.0f}, {-0.08f, -15.0f, 1.0f}, {-0.28f, -45.0f, 1.1f}};
        // An odd leg count drops its extra leg. The eight-leg table is used only at exactly four
        // pairs; other counts read the six-leg table.
        const int pairs = rig.legCount / 2;
        skeleton.pairCount = pairs;
        for (int pair = 0; pair < pairs; ++pair)
        {
            const LegPlan& plan = pairs == 4 ? eightLegs[pair] : sixLegs[pair];
            for (int i = 0; i < 2; ++i)
            {
                const float side = i == 0 ? 1.0f : -1.0f;
                BuildLeg(pair, side, plan, spider);
            }
        }
    }

    void BuildLeg(int pair, float side, const LegPlan& plan, bool spider)
    {
        // The raptor grasping leg is only ever the front pair, and the paddle only the last pair.
        const bool raptor = rig.raptor && pair == 0;
        const bool paddle = rig.paddles && pair == skeleton.pairCount - 1;
        // For example, legLength 1 with reach 1.1 on a paddle pair gives 1 × 1.1 × 1.15 = 1.265.
        const float length = rig.legLength * plan.reach * (raptor ? 0.9f : 1.0f) * (paddle ? 1.15f : 1.0f);
        const float thick = rig.legThickness * (raptor ? 1.8f : 1.0f);
        const cVector hip(side * rig.thorax[1] * 0.4f, -rig.thorax[2] * 0.18f, rig.thorax[0] * plan.z);
        const float yaw = Radians(plan.yaw);
        // The horizontal direction of the leg, mirrored by side. At yaw 40 on the right this is
        // (0.766, 0, 0.643).
        const cVector out(side * std::cos(yaw), 0.0f, std::sin(yaw));
        const float lift = Radians(spider ? 55.0f : 40.0f);
        const float femurLength = length * (spider ? 0.5f : 0.42f);
        // The femur rises at the lift angle along out. With length 1 and no spider, the femur is
        // 0.42, lift is 40°, the knee sits 0.32 outward and 0.27 up.
        cVector knee =
            out * (femurLength * std::cos(lift)) + cVector(0.0f, femurLength * std::sin(lift), 0.0f);
        if (raptor)
            knee = cVector(side * 0.25f * femurLength, femurLength * 0.45f, femurLength * 0.85f);

        cMesh femur = MeshShapes::Tube({{0, 0, 0}, knee * 0.5f + cVector(0, thick * 0.3f, 0), knee},
                                       {thick * 1.3f, thick * 1.25f, thick}, LimbStyle(), rig.legColour);
        // A ball at the hip hides the joint between the femur and the thorax.
        femur.Append(
            MeshShapes::Ellipsoid({thick * 1.6f, thick * 1.6f, thick * 1.6f}, 6, LimbStyle(), rig.legColour));

        // The shin reaches the ground (model y 0) from the knee's height.
        const float kneeHeight = rig.stance + hip.y + knee.y;
        // Spiders get a longer femur and shin share (0.5 and 0.6 against 0.42 and 0.58), so their
        // legs come out longer overall.
        const float shinLength = length * (spider ? 0.6f : 0.58f);
        cVector foot;
        if (raptor)
            foot = cVector(side * 0.1f * shinLength, -shinLength * 0.55f, -shinLength * 0.55f);
        else
        {
            // Legs splay outward, so the bug stands wide and low rather than on stilts.
            foot = out * std::max(shinLength * (spider ? 0.45f : 0.55f), kneeHeight * 0.9f) +
                   cVector(0.0f, -kneeHeight, 0.0f);
        }
        // The last joint carries on the way the shin points, so the tube never folds back on itself.
        const cVector reach = raptor ? cVector(foot).Normalise() : out;
        // The toe lifts slightly (2% of the shin) except on raptor legs, which hang free.
        const cVector toe =
            foot + reach * (shinLength * 0.14f) + cVector(0.0f, raptor ? 0.0f : shinLength * 0.02f, 0.0f);
        cMesh shin;
        if (paddle)
        {
            // The paddle is a flattened loft from just behind the knee to just past the toe. Its
            // flat width is thick × (1 + 2.2 sin(tπ)), widest at about 3.2 × thick mid-way, and
            // closed by zero rings at both ends.
            std::vector<cLoftRing> rings = {{toe * -0.08f, 0, 0, rig.legColour}};
            for (int k = 0; k <= 4; ++k)
            {
                const float t = 0.02f + 0.96f * float(k) / 4.0f;
                const float flat = thick * (1.0f + 2.2f * std::sin(t * kPi));
                rings.push_back({toe * t, flat, thick * 0.45f, rig.legColour});
            }
            rings.push_back({toe * 1.06f, 0, 0, rig.legColour});
            cLoftStyle style = LimbStyle(10);
            style.up = cVector(0, 0, 1);
            shin = MeshShapes::Loft(rings, style);
        }
        else
        {
            // The midpoint is pushed outward and up a little so the shin bows rather than running
            // straight.
            const cVector middle = foot * 0.5f + out * (shinLength * 0.05f) + cVector(0, thick * 0.5f, 0);
            shin = MeshShapes::Tube({{0, 0, 0}, middle, foot, toe},
                                    {thick * 0.95f, thick * 0.8f, thick * 0.6f, thick * 0.45f}, LimbStyle(),
                                    Colour::Scale(rig.legColour, 0.85f));
            if (raptor)
            {
                // A row of hooks along the grasping shin.
                for (int k = 1; k <= 3; ++k)
                {
                    // The hooks sit at a quarter, a half and three quarters of the way to the
                    // foot.
                    const cVector base = foot * (0.25f * float(k));
                    shin.Append(MeshShapes::Spike(base, base + cVector(0, -thick * 0.4f, thick * 1.4f),
                                                  thick * 0.3f, 6, cInsectBuilder::kLimbTexture,
                                                  rig.legColour, 0xFF202020));
                }
            }
        }
        // A ball at the shin origin covers the knee joint.
        shin.Append(MeshShapes::Ellipsoid({thick * 1.15f, thick * 1.15f, thick * 1.15f}, 6, LimbStyle(),
                                          rig.legColour));

        // The suffix combines side and pair number counted from 1, for example "r1" or "l3".
        const std::string suffix = std::string(side > 0 ? "r" : "l") + std::to_string(pair + 1);
        cInsectSkeleton::Leg leg;
        leg.femur = Node("leg_" + suffix, skeleton.body, hip, std::move(femur));
        leg.shin = Node("shin_" + suffix, leg.femur, knee, std::move(shin));
        leg.side = side;
        leg.pair = pair;
        // Groups alternate by pair and side. For six legs, group 1 is r1, l2 and r3, and group 0
        // is l1, r2 and l3.
        leg.group = (pair + (side > 0 ? 1 : 0)) % 2;
        skeleton.legs.push_back(leg);
    }

    void BuildWings()
    {
        for (int pair = 0; pair < rig.wingPairs; ++pair)
        {
            // The second wing pair is 78% as long and 80% as wide as the first.
            const float length = rig.wingLength * (pair == 0 ? 1.0f : 0.78f);
            const float width = rig.wingWidth * (pair == 0 ? 1.0f : 0.8f);
            MeshShapes::cSheetStyle style;
            style.rows = 8;
            style.columns = 3;
            style.texture = cInsectBuilder::kWingTexture;
            // The width rises and falls along the wing as a sine. The 0.06 shift and the 0.92
            // scale keep both the root and the tip from narrowing to zero: about 0.31 and 0.14 of
            // the half width.
            style.width = [width](float t)
            { return width * 0.5f * std::pow(std::sin(kPi * std::min(t * 0.92f + 0.06f, 1.0f)), 0.7f); };
            // The arch is zero at s = ±1 and at both ends of the length, and largest at
            // mid-length.
            style.bend = [width](float t, float s)
            { return width * 0.06f * (1.0f - s * s) * std::sin(kPi * t); };
            const uint32_t base = rig.wingColour;
            const uint32_t edge = Colour::Mix(rig.wingColour, 0x60FFFFFF, 0.6f);
            // The colour fades along the length from the wing colour toward its 60% mix with the
            // lighter edge colour.
            style.colour = [base, edge](float t, float) { return Colour::Mix(base, edge, t); };
            for (int i = 0; i < 2; ++i)
            {
                const float side = i == 0 ? 1.0f : -1.0f;
                cMesh wing = MeshShapes::Sheet(length, style);
                // The yaw is side × 158° for the first pair and side × 150° for the second, with
                // an 8° pitch.
                wing.Transform(Place({-8.0f, side * (180.0f - 22.0f - 8.0f * float(pair)), 0}, {}));
                const cVector hinge(side * rig.thorax[1] * 0.18f, rig.thorax[2] * 0.4f,
                                    rig.thorax[0] * (pair == 0 ? 0.12f : -0.12f));
                const std::string name =
                    std::string("wing_") + (side > 0 ? "r" : "l") + std::to_string(pair + 1);
                skeleton.wings.push_back(Node(name, skeleton.body, hinge, std::move(wing)));
                // wingSides grows alongside wings, so both vectors share the same index for each
                // wing.
                skeleton.wingSides.push_back(side);
            }
        }
    }

    void BuildElytra()
    {
        if (!rig.elytra)
            return;
        const float al = rig.abdomen[0];
        const float aw = rig.abdomen[1];
        const float ah = rig.abdomen[2];
        // This pivot equals the non-spider abdomen pivot, so the shells hinge where the abdomen
        // attaches.
        const cVector pivot(0.0f, rig.thorax[2] * 0.05f, -rig.thorax[0] * 0.42f);
        for (int i = 0; i < 2; ++i)
        {
            const float side = i == 0 ? 1.0f : -1.0f;
            cMesh half = MeshShapes::Ellipsoid({aw * 0.32f, ah * 0.4f, al * 0.54f}, 12,
                                               ShellStyle(rig, true, 16), kWhite);
            // Each half uses the gaster's offset and tilt, shifted to its side, and is a little
            // larger than the gaster, so the two halves cover it.
            half.Transform(Place({0, 0, 0}, {side * aw * 0.17f, ah * 0.12f, -rig.waist - al * 0.47f}) *
                           Place({-rig.abdomenTilt, 0, 0}, {}));
            skeleton.shells[i] =
                Node(side > 0 ? "shell_r" : "shell_l", skeleton.body, pivot, std::move(half));
        }
    }

    void BuildLarva()
    {
        const int count = rig.segments;
        const float sl = rig.segment[0];
        const float sw = rig.segment[1];
        const float sh = rig.segment[2];
        skeleton.body = Node("body", -1, {0.0f, 0.0f, 0.0f});
        // Segments are spaced 0.8 of their length apart, so neighbours overlap by 20%.
        skeleton.length = sl * 0.8f * float(count) + rig.head[0];
        // This centres the chain on the origin. With five segments of length 1, the centres fall
        // at −1.6, −0.8, 0, 0.8 and 1.6.
        const float first = -sl * 0.8f * float(count - 1) * 0.5f;
        for (int k = 0; k < count; ++k)
        {
            // Needs at least two segments, since the divisor is count − 1.
            const float t = float(k) / float(count - 1);
            // Size grows from 0.8 to 1 and falls back to 0.8 by 83% of the way along. With five
            // segments, the sizes come out at 0.8, 0.96, 0.99, 0.86 and 0.8.
            const float size = 0.8f + 0.2f * std::sin(kPi * std::min(t * 1.2f, 1.0f));
            cLoftStyle style = ShellStyle(rig, true, 16);
            cMesh segment =
                MeshShapes::Ellipsoid({sw * 0.5f * size, sh * 0.5f * size, sl * 0.5f}, 10, style, kWhite);
            for (float side : {-1.0f, 1.0f})
            {
                // A stub leg sits under each side, rolled 15° outward.
                segment.Append(
                    MeshShapes::Ellipsoid({sw * 0.1f, sh * 0.18f, sl * 0.13f}, 6, LimbStyle(), rig.legColour),
                    Place({0, 0, side * 15.0f}, {side * sw * 0.28f, -sh * 0.42f * size, 0.0f}));
                if (rig.fur > 0.0f)
                {
                    const cVector base(side * sw * 0.3f * size, sh * 0.32f * size, 0.0f);
                    segment.Append(MeshShapes::Spike(
                        base, base + cVector(side * 0.3f, 0.8f, -0.2f) * (rig.fur * sh * 0.6f), sw * 0.06f, 6,
                        cInsectBuilder::kLimbTexture, rig.accentColour, rig.patternColour));
                }
            }
            // Each segment is raised by half its scaled height so its underside reaches y 0.
            const cVector at(0.0f, sh * 0.5f * size, first + sl * 0.8f * float(k));
            skeleton.segments.push_back(
                Node("seg" + std::to_string(k + 1), skeleton.body, at, std::move(segment)));
        }
        // The head rides on the front segment.
        const float hl = rig.head[0];
        cMesh head = MeshShapes::Ellipsoid({rig.head[1] * 0.5f, rig.head[2] * 0.5f, hl * 0.5f}, 10,
                                           ShellStyle(rig, false, 14), kWhite);
        head.Transform(Place({rig.headTilt, 0, 0}, {}));
        AddEyes(head, false, hl, rig.head[1], rig.head[2]);
        AddHorn(head, hl, rig.head[2]);
        // The last segment has the largest z, so it is the front one.
        skeleton.head = Node("head", skeleton.segments.back(), {0.0f, sh * 0.05f, sl * 0.35f + hl * 0.35f},
                             std::move(head));
        AddJaws(hl, rig.head[1], rig.head[2]);
        AddFeelers(hl, rig.head[1], rig.head[2]);
        AddSpikeMarkers(sh);
    }

    // The larva's held spikes sit on the back of evenly spread segments, front to back.
    void AddSpikeMarkers(float sh)
    {
        const int count = rig.spikeCount;
        const int segments = int(skeleton.segments.size());
        for (int k = 0; k < count; ++k)
        {
            // Markers start one segment behind the head's and step back evenly. With five segments
            // and three spikes, they land on segments 3, 2 and 1. The clamp keeps the index in
            // range.
            const int segment = segments - 2 - (k * (segments - 2)) / std::max(count, 1);
            const int parent = skeleton.segments[size_t(std::clamp(segment, 0, segments - 1))];
            Node(rig.spikePrefix + std::to_string(k + 1), parent, {0.0f, sh * 0.55f, 0.0f});
        }
    }

    void AddMarkers()
    {
        for (const cInsectRig::Marker& marker : rig.markers)
        {
            int parent = skeleton.body;
            // Any parent name other than "head" or "abdomen" attaches to the body. So does
            // "abdomen" when the abdomen index is negative.
            if (marker.parent == "head")
                parent = skeleton.head;
            else if (marker.parent == "abdomen" && skeleton.abdomen >= 0)
                parent = skeleton.abdomen;
            // Markers carry no mesh; only their name and position matter.
            Node(marker.name, parent, {marker.x, marker.y, marker.z});
        }
    }

    // Both references must outlive the builder. Build below keeps it as a temporary inside one
    // call.
    const cInsectRig& rig;
    cInsectSkeleton& skeleton;
    cBuiltModel model;
};
} // namespace

cBuiltModel cInsectBuilder::Build(const cInsectRig& rig, cInsectSkeleton& skeleton)
{
    // Resetting first clears indices and vectors from any earlier build, since legs, wings and
    // segments are appended with push_back.
    skeleton = cInsectSkeleton();
    return cBuilder(rig, skeleton).Build();
}
