// Tests of the art the data tool makes: the model and animation files, read back by their layout, and the
// textures the world needs under every name the game uses.
#include "game/entities/ceFlower.h"
#include "tests/tools/cModelFileReader.h"
#include "tools/datagen/cArtWriter.h"
#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cInsectRig.h"
#include "tools/datagen/cMeshShapes.h"
#include "tools/datagen/cModelWriter.h"
#include "tools/datagen/cSourceFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Root of the generated data, below the run directory the build passes as QORN_RUN_DIR. Every path
// in these tests is joined onto it.
const fs::path kData = fs::path(QORN_RUN_DIR) / "Data";

// A failed read is recorded as a test failure naming the path, but the test keeps going with
// whatever the reader left in bytes, so the later parse fails with its own message.
std::string Read(const fs::path& path)
{
    std::string bytes;
    EXPECT_TRUE(cSourceFile::Read(path.string(), bytes)) << path;
    return bytes;
}

// Returns false after recording the reader's error, so loops can skip that model with continue
// instead of stopping the whole test.
bool LoadModel(const std::string& name, std::vector<cReadNode>& nodes)
{
    std::string error;
    const bool ok = cModelFileReader::ReadModel(Read(kData / "Models" / (name + ".q3d")), nodes, error);
    EXPECT_TRUE(ok) << name << ": " << error;
    return ok;
}

// Reads Models/<name>.qan into one key track per node, reporting failure the same way LoadModel
// does.
bool LoadAnimation(const std::string& name, std::vector<std::vector<cReadKey>>& tracks)
{
    std::string error;
    const bool ok = cModelFileReader::ReadAnimation(Read(kData / "Models" / (name + ".qan")), tracks, error);
    EXPECT_TRUE(ok) << name << ": " << error;
    return ok;
}

// The animation runs from 0 to its length with a key on every node; returns the length.
float CheckAnimation(const std::string& name, const std::vector<cReadNode>& nodes)
{
    std::vector<std::vector<cReadKey>> tracks;
    if (!LoadAnimation(name, tracks))
        return 0.0f;
    // Tracks carry no node names, so the nth track drives the nth node. A count mismatch would
    // shift every later track onto the wrong node.
    EXPECT_EQ(tracks.size(), nodes.size()) << name << ": nodes are matched by position";
    float length = 0.0f;
    // Bounded by both sizes, so a mismatch already reported above never indexes past either
    // vector.
    for (size_t n = 0; n < tracks.size() && n < nodes.size(); ++n)
    {
        // An empty track would pull the node to its parent's origin.
        EXPECT_FALSE(tracks[n].empty()) << name << ": no key for " << nodes[n].name;
        if (tracks[n].empty())
            continue;
        EXPECT_EQ(tracks[n].front().time, 0.0f) << name << ": " << nodes[n].name;
        // The first non-empty track sets the length, and every later track's last key is compared
        // with it. For example, tracks ending at 1.2, 1.2 and 1.0 give a length of 1.2 and one
        // failure, for the third. A track whose last key is at 0 leaves length at 0, so the next
        // track sets it.
        if (length == 0.0f)
            length = tracks[n].back().time;
        EXPECT_EQ(tracks[n].back().time, length) << name << ": every track ends together";
    }
    // Returns 0 when the file fails to load or every track is empty, which the callers' length
    // checks then catch.
    return length;
}

// The 24 classes with the node names the game looks up on them and the least lengths of their slots
// (slot 2 the attack, 3 the special attack): an attack must outlast its hit times.
struct ClassNeeds
{
    const char* name;
    std::vector<const char*> nodes;
    // Least length for slot 2, in seconds. The test requires the attack animation to run at least
    // 0.15 s beyond it.
    float attack;
    float special;
};

const std::vector<ClassNeeds>& Classes()
{
    // Built once on first call as a function-local static and returned by reference, so every
    // caller shares one table. Each entry names the model Bugs/<name>, and each hero's _tick
    // variant repeats that hero's needs.
    static const std::vector<ClassNeeds> classes = {
        {"ant", {"blow"}, 0.5f, 0.5f},
        {"militant", {"blow"}, 0.5f, 0.5f},
        {"bee", {"blow"}, 0.5f, 0.5f},
        {"wildbee", {"blow"}, 0.5f, 0.5f},
        {"littlebeetle", {"blow"}, 0.5f, 0.5f},
        {"rhinobeetle", {"blow"}, 0.5f, 0.5f},
        {"stagbeetle", {"blow"}, 0.5f, 0.5f},
        {"stinkbug", {"blow"}, 0.5f, 0.5f},
        {"toxicbug", {"blow"}, 0.5f, 0.5f},
        {"spider", {"blow"}, 0.5f, 1.15f},
        {"caterpillar", {"blow", "Spike1", "Spike2", "Spike3", "Spike4"}, 0.5f, 1.1f},
        {"poisonpillar", {"blow", "spike_1", "spike_2", "spike_3", "spike_4", "spike_5"}, 0.5f, 3.6f},
        {"bigbangbug", {"blow", "spark"}, 0.5f, 0.5f},
        {"wasp", {"blow"}, 0.5f, 0.5f},
        {"bomberbee", {"blow", "BombDrop"}, 0.5f, 0.5f},
        {"waterbeetle", {"blow"}, 0.5f, 0.5f},
        {"giantwaterbeetle", {"blow"}, 0.5f, 0.5f},
        {"beetlehero", {"blow", "Tick"}, 0.5f, 0.5f},
        {"toxichero", {"blow_1", "blow_2", "Tick"}, 0.5f, 1.0f},
        {"wasphero", {"blow", "Tick"}, 4.1f, 3.0f},
        {"tick", {"blow"}, 0.5f, 0.5f},
        {"wasphero_tick", {"blow", "Tick"}, 4.1f, 3.0f},
        {"beetlehero_tick", {"blow", "Tick"}, 0.5f, 0.5f},
        {"toxichero_tick", {"blow_1", "blow_2", "Tick"}, 0.5f, 1.0f},
    };
    return classes;
}

// A linear, exact, case-sensitive search. "Spike1" and "spike_1" are different names, which is why
// each class lists its own spelling.
bool HasNode(const std::vector<cReadNode>& nodes, const std::string& name)
{
    for (const cReadNode& node : nodes)
    {
        if (node.name == name)
            return true;
    }
    return false;
}

// Every model file below Models/, by its name without extension.
std::vector<std::string> AllModels()
{
    std::vector<std::string> names;
    // Names keep their subfolder: Models/Bugs/ant.q3d gives "Bugs/ant", the same form LoadModel
    // takes. replace_extension() with no argument strips ".q3d". The order is whatever the
    // directory iterator yields.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kData / "Models"))
    {
        if (entry.path().extension() == ".q3d")
            names.push_back(fs::relative(entry.path(), kData / "Models").replace_extension().string());
    }
    return names;
}

// What is wrong with a mesh's surface, or empty: closed (every edge, its ends welded by position, met
// as often one way as the other), or, for a surface meant to be seen from one side, facing up; and every
// triangle facing the way its vertex normals point.
std::string SurfaceFault(const cReadNode& node, bool oneSided)
{
    // Vertices whose positions agree after rounding to 1e-4 share one id, so seams duplicated for
    // texture or normals still count as one point. For example, x = 0.50001 and 0.50004 become
    // 5000.1 and 5000.4, and both round to 5000.
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> id(node.vertices.size());
    for (size_t i = 0; i < node.vertices.size(); ++i)
    {
        const float* p = node.vertices[i].position;
        const auto key =
            std::make_tuple(std::lround(p[0] * 1e4), std::lround(p[1] * 1e4), std::lround(p[2] * 1e4));
        // emplace inserts only a new key, so ids run 0, 1, 2… in order of first appearance. The id
        // given is the map size before insertion, and a repeated position gets its earlier id
        // back.
        id[i] = welded.emplace(key, int(welded.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    // Signed volume, summed as tetrahedra from the origin (a·(b×c)/6 per triangle). For a closed
    // surface wound counter-clockwise seen from outside, it comes out positive wherever the origin
    // lies.
    double volume = 0.0;
    for (const cReadPart& part : node.parts)
    {
        // The condition t + 2 < size drops a trailing incomplete triangle instead of reading past
        // the index list.
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3)
        {
            const cReadVertex* v[3] = {&node.vertices[part.indices[t]], &node.vertices[part.indices[t + 1]],
                                       &node.vertices[part.indices[t + 2]]};
            const cVector a(v[0]->position[0], v[0]->position[1], v[0]->position[2]);
            const cVector b(v[1]->position[0], v[1]->position[1], v[1]->position[2]);
            const cVector c(v[2]->position[0], v[2]->position[1], v[2]->position[2]);
            // The winding's normal by the right-hand rule; its length is twice the triangle's
            // area.
            const cVector face = (b - a).Cross(c - a);
            cVector normals;
            for (const cReadVertex* vertex : v)
                normals += cVector(vertex->normal[0], vertex->normal[1], vertex->normal[2]);
            // Near-zero-area triangles skip the normal check because their face direction is
            // meaningless. Every other triangle's summed vertex normals must lie on the same side
            // as its winding.
            if (face.Length() > 1e-7f && face.Dot(normals) <= 0.0f)
                return "a triangle faces against its normals";
            // This check also rejects vertical triangles, since y <= 0 includes zero.
            if (oneSided && face.y <= 0.0f)
                return "a triangle of a one-sided surface faces down";
            volume += double(a.Dot(b.Cross(c))) / 6.0;
            for (int k = 0; k < 3; ++k)
            {
                // Directed edges between welded ids are counted. An edge whose ends weld to one
                // point is skipped.
                const int from = id[part.indices[t + size_t(k)]];
                const int to = id[part.indices[t + size_t((k + 1) % 3)]];
                if (from != to)
                    ++edges[{from, to}];
            }
        }
    }
    // One-sided surfaces have open borders by design, so the edge and volume checks apply only to
    // the rest. The volume summed above goes unused for them.
    if (oneSided)
        return "";
    // Each directed edge needs its reverse, equally often. In a closed cube, the edge between ids
    // 3 and 7 appears once as (3,7) in one face and once as (7,3) in its neighbour. A border edge
    // has only one direction and is reported open.
    for (const auto& [edge, count] : edges)
    {
        const auto back = edges.find({edge.second, edge.first});
        // A solid meets each edge once each way; a two-sided sheet twice each way inside.
        if (back == edges.end() || back->second != count)
            return "an edge is open";
    }
    // The small negative tolerance lets a flat two-sided sheet through, since its front and back
    // cancel to a volume near zero.
    if (volume < -1e-4)
        return "the surface is inside out";
    return "";
}

bool IsOneSided(const std::string& model)
{
    // rfind with position 0 matches only at the start, making this a prefix test. Terrain and
    // water props are checked as one-sided.
    return model.rfind("Terrain/", 0) == 0 || model.rfind("Props/water", 0) == 0;
}
} // namespace

TEST(ArtTest, EveryBugClassHasItsNodesAndSixAnimationsLongEnough)
{
    for (const ClassNeeds& needs : Classes())
    {
        const std::string model = std::string("Bugs/") + needs.name;
        std::vector<cReadNode> nodes;
        // LoadModel has already reported the missing model. Its animations are skipped because
        // they could not be matched to nodes.
        if (!LoadModel(model, nodes))
            continue;
        for (const char* node : needs.nodes)
            EXPECT_TRUE(HasNode(nodes, node)) << model << " lacks " << node;
        // Slots in order: walk, idle, attack, special, hurt, move, so indices 2 and 3 line up with
        // ClassNeeds' attack and special. Each call also checks that the animation has one track
        // per node of this model.
        const float lengths[6] = {
            CheckAnimation(model + "_walk", nodes),   CheckAnimation(model + "_idle", nodes),
            CheckAnimation(model + "_attack", nodes), CheckAnimation(model + "_special", nodes),
            CheckAnimation(model + "_hurt", nodes),   CheckAnimation(model + "_move", nodes)};
        // The 0.3 floor also catches the 0 that CheckAnimation returns for a missing or keyless
        // file.
        for (float length : lengths)
            EXPECT_GT(length, 0.3f) << model;
        // Past each hit with room to spare, so a hit never falls into the loop's wrap.
        EXPECT_GE(lengths[2], needs.attack + 0.15f) << model;
        // For example, the spider's special of 1.15 demands a special animation of at least 1.3 s,
        // and wasphero's attack of 4.1 demands at least 4.25 s.
        EXPECT_GE(lengths[3], needs.special + 0.15f) << model;
    }
}

TEST(ArtTest, TheLoadingScreenAntWalks)
{
    std::vector<cReadNode> nodes;
    // ASSERT rather than EXPECT, because the checks below index nodes[0] and walk[0].
    ASSERT_TRUE(LoadModel("Bugs/ant", nodes));
    std::vector<std::vector<cReadKey>> walk;
    ASSERT_TRUE(LoadAnimation("Bugs/ant_walk", walk));
    // A loop: each node's first and last keys match, and the legs do move in between.
    float travel = 0.0f;
    // travel ends as the largest change of any rotation component from its track's first key, over
    // every node. Passing 0.3 means at least one joint visibly swings.
    for (const std::vector<cReadKey>& track : walk)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(track.front().rotation[c], track.back().rotation[c], 1e-4f);
            EXPECT_NEAR(track.front().translation[c], track.back().translation[c], 1e-4f);
            for (const cReadKey& key : track)
                travel = std::max(travel, std::fabs(key.rotation[c] - track.front().rotation[c]));
        }
    }
    EXPECT_GT(travel, 0.3f);
    // Keys are in world units for the scale 1.5: the body's key sits 1.5 times its rest height up.
    ASSERT_EQ(nodes[0].name, "body");
    // m[3][1] is the body's rest height, since row 3 of the local matrix holds the position. The
    // tolerance scales with the key: 0.05 × 1.5 = 0.075.
    EXPECT_NEAR(walk[0].front().translation[1], nodes[0].local.m[3][1] * 1.5f, 0.05f * 1.5f);
}

TEST(ArtTest, FlowersOpenBeforeTheirNectarAndEveryModelAFlowerUsesCarriesTheNectarPoint)
{
    // Counts every non-null model name, including ones that then fail to load.
    int models = 0;
    // The loop stops at the first type number for which FindType returns null.
    for (int type = 1; ceFlower::FindType(type); ++type)
    {
        const ceFlower::TypeInfo& info = *ceFlower::FindType(type);
        // The ordinary model grows (its animation opens the bloom before the nectar); the rescue
        // missions' swapped one stands still. Both must say where nectar hangs.
        for (const char* model : {info.model, info.rescueModel})
        {
            if (!model)
                continue;
            ++models;
            std::vector<cReadNode> nodes;
            if (!LoadModel(model, nodes))
                continue;
            EXPECT_TRUE(HasNode(nodes, "nektar")) << model;
            // Whether a model is animated is decided by a .qan file of the same name existing next
            // to it.
            const bool animated = fs::exists(kData / "Models" / (std::string(model) + ".qan"));
            // Only the ordinary model may have an animation. A rescue model with one fails, and so
            // does an ordinary model without one.
            EXPECT_EQ(animated, model == info.model) << model;
            if (animated)
            {
                // The animation must run more than 0.2 s past the moment the type's nectar
                // appears.
                EXPECT_GT(CheckAnimation(model, nodes), info.nectarTime + 0.2f) << model;
            }
        }
    }
    // Exactly five model names across all flower types, ordinary and rescue together.
    EXPECT_EQ(models, 5);
    for (const char* spike : {"Props/caterpillar_spike", "Props/poisonpillar_spike", "Props/wasphero_spike"})
        EXPECT_TRUE(fs::exists(kData / "Models" / (std::string(spike) + ".q3d"))) << spike;
}

TEST(ArtTest, EveryMeshIsClosedOrOneSidedFacingOutAndUsesTexturesThatExist)
{
    const std::vector<std::string> models = AllModels();
    // A floor rather than an exact count, so adding models never breaks this check.
    EXPECT_GE(models.size(), 24u + 5u + 3u + 3u);
    for (const std::string& model : models)
    {
        std::vector<cReadNode> nodes;
        if (!LoadModel(model, nodes))
            continue;
        for (const cReadNode& node : nodes)
        {
            // Nodes without a mesh, such as marker nodes like blow, have no surface to check.
            if (!node.hasMesh)
                continue;
            // The model's path decides one-sidedness for all of its nodes.
            EXPECT_EQ(SurfaceFault(node, IsOneSided(model)), "") << model << ", node " << node.name;
            for (const cReadPart& part : node.parts)
            {
                // Untextured parts are skipped. A texture name is its path under Textures/ without
                // the .qtx extension.
                if (part.texture.empty())
                    continue;
                EXPECT_TRUE(fs::exists(kData / "Textures" / (part.texture + ".qtx")))
                    << model << ": " << part.texture;
            }
        }
    }
}

TEST(ArtTest, TheWorldsFixedTexturesExistUnderEverySpelling)
{
    // Names differing only in case are listed separately, because a case-sensitive file system
    // treats them as distinct files.
    const char* names[] = {"GUI/gizmos/cursor_v1_a",
                           "GUI/gizmos/cursor_v1_b",
                           "GUI/gizmos/glow_star_01",
                           "GUI/Gizmos/glow_star_01",
                           "GUI/gizmos/circlebutton_01",
                           "GUI/gizmos/warning_01",
                           "GUI/gizmos/startarrow_01",
                           "particles/blob_01",
                           "Particles/blob_01",
                           "particles/nectar_01",
                           "Particles/nectar_01",
                           "particles/essence_01",
                           "Particles/essence_01",
                           "particles/pe_dandelion",
                           "Particles/pe_spiderweb",
                           "water_reflection_01",
                           "Nature/chitin",
                           "Nature/soil",
                           "Nature/grass",
                           "Nature/turf",
                           "Nature/bark",
                           "Nature/petals"};
    for (const char* name : names)
    {
        const std::string bytes = Read(kData / "Textures" / (std::string(name) + ".qtx"));
        // The 16-byte header holds four fields, at offsets 0, 4, 8 and 12, followed by 4 bytes per
        // pixel.
        ASSERT_GE(bytes.size(), 16u) << name;
        auto u32 = [&](size_t at)
        {
            return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                   uint32_t(uint8_t(bytes[at + 2])) << 16;
        };
        const uint32_t width = u32(0);
        const uint32_t height = u32(4);
        // For example, a 64×64 texture must be 16 + 64·64·4 = 16400 bytes.
        EXPECT_EQ(bytes.size(), 16 + size_t(width) * height * 4) << name;
        // width & (width − 1) clears the lowest set bit, so the result is zero only when a single
        // bit is set.
        EXPECT_EQ(width & (width - 1), 0u) << name << " is a power of two wide";
        // The fields at 8 and 12 must repeat the width and height.
        EXPECT_EQ(u32(8), width) << name << ": the picture covers the texture";
        EXPECT_EQ(u32(12), height) << name;
    }
    // The cursor's tip is at its hot spot: pixel (12, 20) from the top is opaque, the corner is clear.
    // Stored bottom row first, so row 20 from the top is row 43 of 64 in the file.
    const std::string cursor = Read(kData / "Textures/GUI/gizmos/cursor_v1_a.qtx");
    // The fourth byte of each pixel is read as its alpha, with rows of 64 pixels following the
    // 16-byte header.
    auto alpha = [&](int x, int rowInFile)
    { return uint8_t(cursor[16 + (size_t(rowInFile) * 64 + size_t(x)) * 4 + 3]); };
    EXPECT_GT(alpha(13, 63 - 21), 128);
    EXPECT_EQ(alpha(60, 63 - 2), 0);
}

// The review scene (Scripts/artreview) names only models and animations that exist, and stands every
// piece on the ground of the terrain chunks it shows: bugs follow the same heights on their way points.
TEST(ArtTest, TheReviewSceneStandsOnItsGroundAndNamesOnlyWhatExists)
{
    // A non-terrain piece from a Model line, with the position given by its words 3, 4 and 5.
    struct Placed
    {
        std::string model;
        float x, y, z;
    };
    std::vector<Placed> placed;
    // Vertices of every terrain chunk pooled together, so a piece can stand on any chunk.
    std::vector<cReadVertex> ground;
    // Models placed so far. An Animation line must come after the Model line of the model it
    // names.
    std::set<std::string> models;
    std::istringstream lines(Read(kData / "Scripts/artreview.qsc"));
    std::string line;
    while (std::getline(lines, line))
    {
        // getline splits only on '\n', so a CR LF line keeps its '\r'. ASSERT stops the test at
        // the first line without one.
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "scripts need CR LF: " << line;
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;)
            words.push_back(word.front() == '"' ? word.substr(1, word.size() - 2) : word);
        // Only the part after the last '/' counts. Without a slash, rfind gives npos, and npos + 1
        // wraps to 0, keeping the whole word.
        const std::string command = words[0].substr(words[0].rfind('/') + 1);
        if (command == "Animation")
        {
            // words[1] is a model already placed, and words[2] is an animation file.
            EXPECT_TRUE(models.count(words[1])) << line;
            EXPECT_TRUE(fs::exists(kData / "Models" / (words[2] + ".qan"))) << line;
        }
        if (command != "Model")
            continue;
        std::vector<cReadNode> nodes;
        if (!LoadModel(words[1], nodes))
            continue;
        // Only models that loaded are recorded, so an Animation line naming a model that failed to
        // load fails as well.
        models.insert(words[1]);
        if (words[1].rfind("Terrain/", 0) == 0)
        {
            for (const cReadNode& node : nodes)
                ground.insert(ground.end(), node.vertices.begin(), node.vertices.end());
            continue;
        }
        // std::stof throws on a word that is not a number, which gtest reports as a failure of
        // this test.
        placed.push_back({words[1], std::stof(words[3]), std::stof(words[4]), std::stof(words[5])});
    }
    ASSERT_FALSE(ground.empty());
    EXPECT_GE(placed.size(), 12u);
    // The ground's vertices are a regular grid: (x, height, y) in the file, the world's z is -height.
    const float spacing = std::fabs(ground[1].position[0] - ground[0].position[0]);
    // Bilinear tent weighting: each vertex within one spacing in both x and y weighs (1 −
    // |dx|/s)(1 − |dy|/s). For example, at a cell's centre with s = 1, the four corners weigh 0.25
    // each. Dividing by the summed weights also evens out vertices repeated on shared chunk
    // borders.
    for (const Placed& piece : placed)
    {
        float height = 0.0f;
        float weights = 0.0f;
        for (const cReadVertex& vertex : ground)
        {
            const float wx = 1.0f - std::fabs(vertex.position[0] - piece.x) / spacing;
            const float wy = 1.0f - std::fabs(vertex.position[2] - piece.y) / spacing;
            if (wx <= 0.0f || wy <= 0.0f)
                continue;
            height += wx * wy * vertex.position[1];
            weights += wx * wy;
        }
        ASSERT_GT(weights, 0.0f) << piece.model << " stands off the ground";
        // The file stores height in y, so the piece's world z must equal the negated, interpolated
        // height.
        EXPECT_NEAR(piece.z, -height / weights, 0.05f) << piece.model << " at " << piece.x << ", " << piece.y;
    }
}

TEST(ModelWriterTest, TheLayoutOfATinyModelAndItsAnimation)
{
    cBuiltModel model;
    model.name = "Test/tiny";
    const int root = model.AddNode("root", -1, cPose{{}, {1.0f, 2.0f, 3.0f}});
    cLoftStyle style;
    style.texture = "Nature/chitin";
    style.segments = 4;
    model.nodes[size_t(root)].mesh = MeshShapes::Ellipsoid({1, 1, 1}, 3, style, 0xFFFFFFFF);
    model.AddNode("blow", root, cPose{{0.5f, 0, 0}, {0, 1, 0}});
    // Two tracks in node order. The root has keys at 0 s and 1 s (the second rotated 0.1 and moved
    // 2 along z), and blow has a single key at 0 s.
    cAnimation walk{"Test/tiny_walk", {{{0.0f, {}, {}}, {1.0f, {0.1f, 0, 0}, {0, 0, 2}}}, {{0.0f, {}, {}}}}};
    model.animations.push_back(walk);
    std::string problem;
    // Check runs before encoding, because the encoder is not exercised on models that Check
    // refuses.
    ASSERT_TRUE(cModelWriter::Check(model, problem)) << problem;

    const std::string bytes = cModelWriter::EncodeModel(model);
    std::vector<cReadNode> nodes;
    std::string error;
    ASSERT_TRUE(cModelFileReader::ReadModel(bytes, nodes, error)) << error;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "root");
    EXPECT_EQ(nodes[0].local.m[3][2], 3.0f) << "row 3 holds the position, unscaled";
    // Two poles and two rings of 4 vertices plus the seam's repeat.
    EXPECT_EQ(nodes[0].vertices.size(), 1u + 5u + 5u + 1u);
    ASSERT_EQ(nodes[0].parts.size(), 1u);
    EXPECT_EQ(nodes[0].parts[0].texture, "Nature/chitin");
    // Four triangles fan round each pole and eight join the two rings: 16 triangles, or 48
    // indices.
    EXPECT_EQ(nodes[0].parts[0].indices.size(), (4u + 8u + 4u) * 3u);
    EXPECT_EQ(nodes[1].parent, 0);
    EXPECT_FALSE(nodes[1].hasMesh);
    // A rotation of 0.5 radians about the first axis places sin(0.5) ≈ 0.479 at m[1][2].
    EXPECT_NEAR(nodes[1].local.m[1][2], std::sin(0.5f), 1e-6f) << "the rotation of the engine's Euler angles";
    // Node 0: 4 + 4 name, 64 matrix, 8 parent and flag, 4 + 12 * 36 vertices, 4 parts, 4 + 48 * 2 + 128
    // part, 4 skinned; node 1: 4 + 4, 64, 8; then two deformer counts.
    EXPECT_EQ(bytes.size(), 4u + (8 + 64 + 8 + 4 + 12 * 36 + 4 + 4 + 96 + 128 + 4) + (8 + 64 + 8) + 8);
    // The writer's own ellipsoid must come out closed and facing outward under the same check used
    // on the data files.
    EXPECT_EQ(SurfaceFault(nodes[0], false), "");

    std::vector<std::vector<cReadKey>> tracks;
    ASSERT_TRUE(cModelFileReader::ReadAnimation(cModelWriter::EncodeAnimation(walk), tracks, error)) << error;
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0][1].translation[2], 2.0f);
    // Halfway between keys with z of 0 and 2, the sample gives 1, so translation is interpolated
    // linearly.
    EXPECT_EQ(cModelFileReader::Sample(tracks[0], 0.5f).GetTranslation().z, 1.0f);
}

TEST(ModelWriterTest, ModelsTheFilesCannotHoldAreRefused)
{
    cBuiltModel model;
    model.name = "Test/bad";
    model.AddNode("big", -1, cPose());
    // One vertex more than 16-bit indices can address. PartFor("") gives the mesh a part, so the
    // vertex limit is what gets refused.
    model.nodes[0].mesh.vertices.resize(65537);
    model.nodes[0].mesh.PartFor("");
    std::string problem;
    EXPECT_FALSE(cModelWriter::Check(model, problem));
    EXPECT_EQ(problem, "the mesh of 'big' has 65537 vertices; 16-bit indices reach 65536.");

    // Back to 3 vertices, so the only fault left is the animation's empty track for 'big'.
    model.nodes[0].mesh.vertices.resize(3);
    model.animations.push_back(cAnimation{"Test/bad_walk", {{}}});
    EXPECT_FALSE(cModelWriter::Check(model, problem));
    EXPECT_EQ(problem, "the animation 'Test/bad_walk' has no key for 'big'.");
}

TEST(ArtSourcesTest, FaultyDescriptionsAreRefusedWithTheirLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"head 1 1 1", "art.txt:1: 'head' stands before the first block."},
        {"[a]\n[a]", "art.txt:2: the block 'a' is written twice."},
        {"[a]\nlike b", "art.txt:2: 'like' names one block written above."},
        {"[a]\nlegs 7", "art.txt:2: [a] legs: a bug has 6 or 8 legs."},
        {"[a]\nhead 1 x 1", "art.txt:2: [a] head: 'x' is not a number."},
        {"[a]\nattack_length 0.6\nhits 0.5",
         "art.txt:3: [a] hits: the attack must run at least 0.15 s past each hit."},
        {"[a]\nplain 12345", "art.txt:2: [a] plain: a colour is written RRGGBB or AARRGGBB."},
        {"[a]\nblow tail 0 0 1", "art.txt:2: [a] blow: a marker is written '<body|head|abdomen> x y z'."},
    };
    for (const auto& c : cases)
    {
        cBlockFile file;
        std::string error;
        if (file.Parse(c.text, "art.txt"))
        {
            cInsectRig rig;
            ASSERT_FALSE(file.GetBlocks().empty()) << c.text;
            EXPECT_FALSE(rig.Read(file, file.GetBlocks().back(), error)) << c.text;
        }
        else
        {
            error = file.GetError();
        }
        EXPECT_EQ(error, c.error) << c.text;
    }
}
