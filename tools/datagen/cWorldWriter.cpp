// cWorldWriter: turns the world sources into the world files the game loads ("Worlds/<name>.qsc").
#include "tools/datagen/cWorldWriter.h"

#include "tools/datagen/cBuiltModel.h"
#include "tools/datagen/cModelWriter.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cScriptWriter.h"
#include "tools/datagen/cTerrainBlock.h"
#include "tools/datagen/cWorldSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace
{
using Point = cWorldSource::Point;

// Multiplies degrees into radians.
constexpr float kDegrees = 3.14159265f / 180.0f;
// Scenery sinks a little into the ground, so that no edge floats over a slope.
constexpr float kPropSink = 0.5f;

// Four decimals. A negative zero equals 0.0f, so it prints as 0.0000 rather than -0.0000.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(value == 0.0f ? 0.0f : value));
    return text;
}

std::string Quoted(const std::string& text)
{
    // The text is not escaped: any quote inside it stays as written.
    return "\"" + text + "\"";
}

float Distance(const Point& a, const Point& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The polyline cut into equal pieces of at most maxSpacing along its length, both ends kept.
std::vector<Point> Resample(const std::vector<Point>& control, float maxSpacing)
{
    // The total length of the polyline. control must hold at least one point, since front() and
    // back() are read.
    float length = 0.0f;
    for (size_t i = 1; i < control.size(); ++i)
        length += Distance(control[i - 1], control[i]);
    // With length 250 and maxSpacing 100: 3 pieces, step 83.33, points at 0, 83.33, 166.67 and the
    // end. A zero length gives one piece, so only the two ends.
    const int pieces = std::max(1, int(std::ceil(length / maxSpacing)));
    const float step = length / float(pieces);
    std::vector<Point> points{control.front()};
    size_t segment = 1;
    float walked = 0.0f; // length of the segments before `segment`
    for (int piece = 1; piece < pieces; ++piece)
    {
        const float at = step * float(piece);
        // Moves on to the segment that holds the distance at. The last segment is never passed, so
        // rounding cannot run past the end.
        while (segment + 1 < control.size() && walked + Distance(control[segment - 1], control[segment]) < at)
        {
            walked += Distance(control[segment - 1], control[segment]);
            ++segment;
        }
        const Point& a = control[segment - 1];
        const Point& b = control[segment];
        const float span = Distance(a, b);
        // t is the fraction of the way along this segment. A zero-length segment yields its start.
        const float t = span > 0.0f ? (at - walked) / span : 0.0f;
        points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    // The end is appended rather than interpolated, so it equals the last control point exactly.
    points.push_back(control.back());
    return points;
}

// One SpawnEntity plus one block of property lines in the script.
struct Entity
{
    std::string name;
    std::string className;
    std::vector<std::string> lines; // the block's lines, without the leading tab
};

// Builds the entities of one world, remembering the first fault.
class cWorldComposer
{
public:
    // The source and block are held by reference and must outlive the composer. terrain is built
    // from block.shape and gives the ground heights of points.
    cWorldComposer(const cWorldSource& layout, const cTerrainBlock& block, const std::string& name)
        : source(layout), ground(block), terrain(block.shape), sourceName(name)
    {
    }

    // Adds ground, light, lanes, branches and scenery in that order, which is also the order of
    // the spawn lines. It stops at the first failure.
    bool Build();
    std::string Script() const;
    const std::string& Error() const { return error; }
    // Every lane and branch as the way its points run, for the worn paths.
    const std::vector<std::vector<cTerrain::Point>>& Paths() const { return paths; }

private:
    struct LanePoint
    {
        std::string name;
        Point at;
    };

    void AddWorldProperties(std::vector<std::string>& lines) const;
    void AddGround();
    void AddLight();
    bool AddLane(const cWorldSource::Path& lane);
    bool AddBranch(const cWorldSource::Path& branch, int number);
    bool CheckSpacing(const std::vector<Point>& points, const cWorldSource::Path& path);
    Entity& AddPoint(const std::string& name, const std::string& className, const Point& at);
    void Connect(const std::string& from, const std::string& to);
    void AddScenery();
    Entity& Add(const std::string& name, const std::string& className);
    Entity* Find(const std::string& name);
    // The script's z is the negated terrain height, so higher ground has a smaller z.
    float GroundZ(const Point& at) const { return -terrain.Height(at.x, at.y); }
    const cWorldSource::Water* WaterAt(const Point& at) const;
    std::string Position(const Point& at, float z) const;
    bool Fail(int line, const std::string& message);

    const cWorldSource& source;
    const cTerrainBlock& ground;
    const cTerrain terrain;
    std::string sourceName;
    std::vector<Entity> entities;
    // Maps the lane index to its points in order, from side 0's start to side 1's.
    std::map<int, std::vector<LanePoint>> lanes;
    std::vector<std::vector<cTerrain::Point>> paths;
    std::string error;
};

bool cWorldComposer::Build()
{
    AddGround();
    AddLight();
    for (const cWorldSource::Path& lane : source.lanes)
    {
        if (!AddLane(lane))
            return false;
    }
    // Lanes 0, 1 and 2 are required and lane 3 is optional.
    for (int lane = 0; lane <= 2; ++lane)
    {
        if (!lanes.count(lane))
            return Fail(0, "lane " + std::to_string(lane) + " is missing; every world has lanes 0, 1 and 2.");
    }
    // Branches are numbered from 1 in source order. They come after all the lanes because they
    // attach to the lanes' chains.
    for (size_t i = 0; i < source.branches.size(); ++i)
    {
        if (!AddBranch(source.branches[i], int(i + 1)))
            return false;
    }
    AddScenery();
    return true;
}

// Height and Width are the area's size. Offset is its centre, with z fixed at 0.
void cWorldComposer::AddWorldProperties(std::vector<std::string>& lines) const
{
    lines.push_back("sp \"AmbientSfx\" " + Quoted(source.ambient));
    lines.push_back("sp \"DustParticle\" " + Quoted(source.dustColour));
    lines.push_back("sp \"FlyHeight\" " + Number(source.flyHeight));
    lines.push_back("sp \"FogColor\" " + Quoted(source.fogColour));
    lines.push_back("sp \"FogEnd\" " + Number(source.fogRange[1]));
    lines.push_back("sp \"FogStart\" " + Number(source.fogRange[0]));
    lines.push_back("sp \"FogType\" " + Number(float(source.fogType)));
    lines.push_back("sp \"Height\" " + Number(source.area[3]));
    lines.push_back("sp \"MaxCamDistance\" " + Number(source.camera[0]));
    lines.push_back("sp \"MaxYaw\" " + Number(source.camera[3]));
    lines.push_back("sp \"MinAngle\" " + Number(source.camera[2]));
    lines.push_back("sp \"MinCamDistance\" " + Number(source.camera[1]));
    lines.push_back("sp \"Offset\" " + Number(source.area[0]) + " " + Number(source.area[1]) + " 0.0000");
    lines.push_back("sp \"Width\" " + Number(source.area[2]));
}

void cWorldComposer::AddGround()
{
    for (int row = 0; row < ground.rows; ++row)
    {
        for (int column = 0; column < ground.columns; ++column)
        {
            // One STATIC entity per chunk, named by column and then row, such as ground_2_0.
            Entity& chunk = Add("ground_" + std::to_string(column) + "_" + std::to_string(row), "STATIC");
            chunk.lines.push_back("sp \"Model\" " + Quoted(ground.ChunkName(column, row)));
        }
    }
}

void cWorldComposer::AddLight()
{
    const cVector angles(source.lightAngles[0] * kDegrees, source.lightAngles[1] * kDegrees,
                         source.lightAngles[2] * kDegrees);
    // The light's direction is row 1 of the rotation built from the three angles in radians.
    const cVector direction = EulerRotation(angles).GetRow(1);
    Entity& light = Add("Light", "LIGHT");
    light.lines.push_back("sp \"Color\" " + Quoted(source.lightColour));
    light.lines.push_back("sp \"Direction\" " + Number(direction.x) + " " + Number(direction.y) + " " +
                          Number(direction.z));
    light.lines.push_back("sp \"Intensity\" " + Number(source.lightIntensity));
    light.lines.push_back("sp \"Mode\" 1");
}

bool cWorldComposer::AddLane(const cWorldSource::Path& lane)
{
    if (lanes.count(lane.lane))
        return Fail(lane.line, "lane " + std::to_string(lane.lane) + " is given twice.");
    // Start0_N is the first resampled point, Start1_N the last, and "laneN_NN" each point between,
    // such as lane1_03.
    const std::vector<Point> points = Resample(lane.points, cWorldWriter::kMaxSpacing);
    // Resample gives at least the two ends, so fewer than three points means no way point. If
    // CheckSpacing fails it has set its own message, so false is returned without replacing it.
    if (points.size() < 3 || !CheckSpacing(points, lane))
        return points.size() >= 3 ? false : Fail(lane.line, "a lane needs at least one way point.");
    const std::string index = std::to_string(lane.lane);
    std::vector<LanePoint>& chain = lanes[lane.lane];
    for (size_t i = 0; i < points.size(); ++i)
    {
        const bool first = i == 0;
        const bool last = i + 1 == points.size();
        char number[8];
        std::snprintf(number, sizeof number, "%02d", int(i));
        const std::string name = first  ? "Start0_" + index
                                 : last ? "Start1_" + index
                                        : "lane" + index + "_" + number;
        Entity& point = AddPoint(name, first || last ? "START" : "WAYPOINT", points[i]);
        // Each start's unit Direction points to its neighbour along the lane. Side 0's start faces
        // the first way point, and side 1's start faces the last.
        if (first || last)
        {
            const Point& next = first ? points[1] : points[i - 1];
            const float length = Distance(points[i], next);
            point.lines.push_back("sp \"Direction\" " + Number((next.x - points[i].x) / length) + " " +
                                  Number((next.y - points[i].y) / length) + " 0.0000");
            point.lines.push_back("sp \"Index\" " + index);
            point.lines.push_back(std::string("sp \"SideID\" ") + (first ? "0" : "1"));
        }
        // Each point is linked from the one before it, so the links run from side 0's start to
        // side 1's.
        if (!first)
            Connect(chain.back().name, name);
        chain.push_back({name, points[i]});
    }
    paths.emplace_back();
    for (const Point& point : points)
        paths.back().push_back({point.x, point.y});
    return true;
}

bool cWorldComposer::AddBranch(const cWorldSource::Path& branch, int number)
{
    if (!lanes.count(branch.lane))
        return Fail(branch.line,
                    "the branch's lane " + std::to_string(branch.lane) + " is not given above it.");
    const std::vector<LanePoint>& chain = lanes[branch.lane];
    // Searches only way points, indices 1 to size - 2, so a branch never attaches to a start. Ties
    // keep the lower index.
    auto nearest = [&](const Point& at)
    {
        size_t best = 1;
        for (size_t i = 1; i + 1 < chain.size(); ++i)
        {
            if (Distance(chain[i].at, at) < Distance(chain[best].at, at))
                best = i;
        }
        return best;
    };
    const size_t leave = nearest(branch.points.front());
    const size_t join = nearest(branch.points.back());
    // There must be a lane point between. For example, leave 3 and join 5 leave way point 4
    // between them.
    if (join <= leave + 1)
        return Fail(branch.line,
                    "a branch must leave its lane before it joins it again, with way points between.");
    // The branch's ends are moved onto the chosen lane points, so the resampled branch begins and
    // ends exactly there.
    std::vector<Point> control = branch.points;
    control.front() = chain[leave].at;
    control.back() = chain[join].at;
    const std::vector<Point> points = Resample(control, cWorldWriter::kMaxSpacing);
    if (!CheckSpacing(points, branch))
        return false;
    std::string previous = chain[leave].name;
    // Only the branch's inner points become new way points, such as lane1b2_01 for lane 1's second
    // branch. The leave and join points gain an extra ConnectTo.
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "lane%db%d_%02d", branch.lane, number, int(i));
        AddPoint(name, "WAYPOINT", points[i]);
        Connect(previous, name);
        previous = name;
    }
    Connect(previous, chain[join].name);
    paths.emplace_back();
    for (const Point& point : points)
        paths.back().push_back({point.x, point.y});
    return true;
}

// Every point must lie on the ground. Each neighbour distance must be within kMinSpacing and
// kLimitSpacing. Resampling spaces points equally along the line, but across a sharp corner the
// straight distance between neighbours is shorter.
bool cWorldComposer::CheckSpacing(const std::vector<Point>& points, const cWorldSource::Path& path)
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (!ground.Covers(points[i].x, points[i].y))
            return Fail(path.line, "the point " + Number(points[i].x) + " " + Number(points[i].y) +
                                       " lies off the ground.");
        if (i == 0)
            continue;
        const float distance = Distance(points[i - 1], points[i]);
        if (distance < cWorldWriter::kMinSpacing || distance > cWorldWriter::kLimitSpacing)
            return Fail(path.line, "lane points " + std::to_string(i - 1) + " and " + std::to_string(i) +
                                       " are " + Number(distance) +
                                       " apart; make the corners gentler or the piece longer.");
    }
    return true;
}

Entity& cWorldComposer::AddPoint(const std::string& name, const std::string& className, const Point& at)
{
    Entity& point = Add(name, className);
    const cWorldSource::Water* water = WaterAt(at);
    // A point is wet when a water plane covers it and the ground is under the surface. With level
    // 5 and height 2, the ground z is -2, which is above -5, so the point sits at z -5.
    const bool wet = water && GroundZ(at) > -water->level;
    point.lines.push_back("sp \"Position\" " + Position(at, wet ? -water->level : GroundZ(at)));
    if (wet)
        point.lines.push_back("sp \"Water\" 1");
    return point;
}

// from is always a point added earlier. The link goes before the block's first "sp " line, after
// any earlier ConnectTo lines, so links keep the order in which they were made.
void cWorldComposer::Connect(const std::string& from, const std::string& to)
{
    Entity* entity = Find(from);
    const auto firstProperty =
        std::find_if(entity->lines.begin(), entity->lines.end(),
                     [](const std::string& line) { return line.rfind("sp ", 0) == 0; });
    entity->lines.insert(firstProperty, "ConnectTo " + Quoted(to));
}

void cWorldComposer::AddScenery()
{
    for (size_t i = 0; i < source.waters.size(); ++i)
    {
        const cWorldSource::Water& water = source.waters[i];
        // Waters and flowers are numbered from 1 in source order.
        Entity& plane = Add("water_" + std::to_string(i + 1), "STATIC");
        plane.lines.push_back("sp \"Model\" \"Props/water_a\"");
        plane.lines.push_back("sp \"Position\" " + Position(water.centre, -water.level));
        // The water's surface node takes the water material through the model holder's block.
        plane.lines.push_back("> \"Props.water_a\"");
        plane.lines.push_back("\t> \"surface\"");
        plane.lines.push_back("\t\tsp \"Material0\" \"SYSTEM/blendedlightedbrightwater\"");
        plane.lines.push_back("\t\t<");
        plane.lines.push_back("\t<");
    }
    for (size_t i = 0; i < source.flowers.size(); ++i)
    {
        const cWorldSource::Flower& flower = source.flowers[i];
        Entity& entity = Add("flower_" + std::to_string(i + 1), "FLOWER");
        entity.lines.push_back("sp \"FlowerType\" " + std::to_string(flower.type));
        entity.lines.push_back("sp \"Position\" " + Position(flower.at, GroundZ(flower.at) + kPropSink));
    }
    std::map<std::string, int> counts;
    for (const cWorldSource::Prop& prop : source.props)
    {
        // If there is no '/', rfind gives npos and npos + 1 is 0, so the whole model name is used.
        // Two "Props/rock_a" props become rock_a_1 and rock_a_2.
        const std::string base = prop.model.substr(prop.model.rfind('/') + 1);
        Entity& entity = Add(base + "_" + std::to_string(++counts[base]), "STATIC");
        const float turn = prop.turn * kDegrees;
        // A turn of 0 faces (0, 1), and a turn of 90 faces (1, 0).
        entity.lines.push_back("sp \"Direction\" " + Number(std::sin(turn)) + " " + Number(std::cos(turn)) +
                               " 0.0000");
        entity.lines.push_back("sp \"Model\" " + Quoted(prop.model));
        entity.lines.push_back("sp \"Position\" " + Position(prop.at, GroundZ(prop.at) + kPropSink));
    }
}

// Names are not checked for duplicates. The reference returned is valid only until the next Add,
// because the vector may reallocate.
Entity& cWorldComposer::Add(const std::string& name, const std::string& className)
{
    entities.push_back({name, className, {}});
    return entities.back();
}

// A linear search that returns the first entity with the name.
Entity* cWorldComposer::Find(const std::string& name)
{
    for (Entity& entity : entities)
    {
        if (entity.name == name)
            return &entity;
    }
    return nullptr;
}

// A plane covers a square with 200-unit half sides, edges included. If planes overlap, the first
// one in the source wins.
const cWorldSource::Water* cWorldComposer::WaterAt(const Point& at) const
{
    for (const cWorldSource::Water& water : source.waters)
    {
        if (std::fabs(at.x - water.centre.x) <= cWorldSource::kWaterHalfSize &&
            std::fabs(at.y - water.centre.y) <= cWorldSource::kWaterHalfSize)
            return &water;
    }
    return nullptr;
}

std::string cWorldComposer::Position(const Point& at, float z) const
{
    return Number(at.x) + " " + Number(at.y) + " " + Number(z);
}

bool cWorldComposer::Fail(int line, const std::string& message)
{
    error = sourceName + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    return false;
}

std::string cWorldComposer::Script() const
{
    // The world properties, then a spawn line for every entity, then each entity's tab-indented
    // block closed by "\t<".
    std::vector<std::string> lines;
    AddWorldProperties(lines);
    for (const Entity& entity : entities)
        lines.push_back("SpawnEntity " + Quoted(entity.name) + " " + Quoted(entity.className));
    for (const Entity& entity : entities)
    {
        lines.push_back("> " + Quoted(entity.name));
        for (const std::string& line : entity.lines)
            lines.push_back("\t" + line);
        lines.push_back("\t<");
    }
    return cScriptWriter::Compose(lines);
}
} // namespace

cTerrainBlock cWorldWriter::GroundOf(const cWorldSource& source, const cTerrainBlock& block,
                                     const std::string& worldName)
{
    // A copy of the props block is renamed "Terrain/<world>". The world's basins are added after
    // the block's own.
    cTerrainBlock ground = block;
    ground.name = "Terrain/" + worldName;
    ground.shape.basins.insert(ground.shape.basins.end(), source.basins.begin(), source.basins.end());
    return ground;
}

// Builds only the script and makes no terrain chunks.
bool cWorldWriter::Compose(const cWorldSource& source, const cTerrainBlock& ground,
                           const std::string& sourceName, std::string& script, std::string& error)
{
    cWorldComposer composer(source, ground, sourceName);
    if (!composer.Build())
    {
        error = composer.Error();
        return false;
    }
    script = composer.Script();
    return true;
}

// The composer's terrain, used for point heights, has no paths. Only the chunks are built from a
// copy whose paths are the lanes and branches. Each chunk's corner is the origin plus column or
// row times chunkSize. On a failure, chunks keeps the chunks built before it.
bool cWorldWriter::Build(const cWorldSource& source, const cTerrainBlock& ground,
                         const std::string& sourceName, std::string& script, std::vector<cBuiltModel>& chunks,
                         std::string& error)
{
    cWorldComposer composer(source, ground, sourceName);
    if (!composer.Build())
    {
        error = composer.Error();
        return false;
    }
    script = composer.Script();
    cTerrain::Shape worn = ground.shape;
    worn.paths = composer.Paths();
    const cTerrain terrain(worn);
    chunks.clear();
    for (int row = 0; row < ground.rows; ++row)
    {
        for (int column = 0; column < ground.columns; ++column)
        {
            cBuiltModel chunk;
            if (!terrain.Chunk(
                    ground.ChunkName(column, row), ground.originX + float(column) * ground.chunkSize,
                    ground.originY + float(row) * ground.chunkSize, ground.chunkSize, chunk, error))
                return false;
            chunks.push_back(std::move(chunk));
        }
    }
    return true;
}

// Handles each .txt file in the folder in sorted path order. "meadow.txt" becomes
// "Worlds/meadow.qsc" with its ground named "Terrain/meadow". The chunk models are written after
// the script. It stops at the first failure.
bool cWorldWriter::Write(cOutputFolder& output)
{
    std::error_code failure;
    std::vector<std::filesystem::path> sources;
    // Iterates with an error_code, so a listing fault ends the loop and is reported below instead
    // of being thrown.
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
         it.increment(failure))
    {
        if (it->is_regular_file() && it->path().extension() == ".txt")
            sources.push_back(it->path());
    }
    if (failure)
        return Fail("Cannot list '" + folder + "'. " + failure.message() + ".");
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& path : sources)
    {
        cWorldSource source;
        cTerrainBlock block;
        std::string script;
        std::vector<cBuiltModel> chunks;
        std::string problem;
        if (!source.Load(path.string()))
            return Fail(source.GetError());
        const std::string name = path.stem().string();
        if (!block.Load(props, source.terrain, problem) ||
            !Build(source, GroundOf(source, block, name), path.string(), script, chunks, problem))
            return Fail(problem);
        if (!output.WriteFile("Worlds/" + name + ".qsc", script))
            return Fail(output.GetError());
        for (cBuiltModel& chunk : chunks)
        {
            // Each chunk is moved into its writer, which leaves the entry in chunks empty.
            cModelWriter writer(std::move(chunk));
            if (!writer.Write(output))
                return Fail(writer.Describe() + ": " + writer.GetError());
        }
    }
    return true;
}
