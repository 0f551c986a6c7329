// cWorldSource: a world's hand-written layout: ground, camera bounds, light, lanes, water, flowers, props.
#pragma once

#include "tools/datagen/cTerrain.h"

#include <string>
#include <vector>

// One item a line, "#" starting a comment; lengths in world units on the ground plane (x, y), heights
// above the ground, angles in degrees:
//
//   terrain Terrain/meadow            the ground: a terrain block of the props file
//   area X Y WIDTH HEIGHT             centre and size of the play area the camera pans over
//   camera MAX MIN MINANGLE MAXYAW    zoom distances, pitch at full zoom-out (radians), yaw range
//   fly_height H                      height of flying bugs
//   fog TYPE COLOUR START END         0 none, 1 linear, 2 exponential; colour AARRGGBB
//   dust COLOUR                       the dust walkers raise, AARRGGBB (none without the line)
//   ambient SOUND                     the looping ambient sound
//   light COLOUR INTENSITY A B C      the sun (the entity "Light"): colour and its three angles
//   shade COLOUR                      the ambient light the missions on this world start with
//   lane INDEX X Y X Y ...            a lane from side 0's start to side 1's start, as a polyline
//   branch LANE X Y X Y ...           a second way for a lane: it leaves the lane's way point nearest
//                                     its first point and joins it again at the one nearest its last
//   basin X Y RADIUS DEPTH            a round dip carved into the terrain (a hill for a negative depth)
//   water X Y LEVEL                   a 400-unit water plane centred at (X, Y) with its surface LEVEL
//                                     above zero; lane points on ground below it are water points
//   flower TYPE X Y                   a flower (1, 2 or 3)
//   prop MODEL X Y TURN               scenery standing on the ground, turned about the vertical
class cWorldSource
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Path
    {
        int lane = 0;
        std::vector<Point> points;
        int line = 0;
    };
    struct Water
    {
        Point centre;
        float level = 0.0f;
    };
    struct Flower
    {
        int type = 1;
        Point at;
    };
    struct Prop
    {
        std::string model;
        Point at;
        float turn = 0.0f;
    };

    // Half the side of the water plane model.
    static constexpr float kWaterHalfSize = 200.0f;

    bool Parse(const std::string& text, const std::string& fileName);
    bool Load(const std::string& path);
    const std::string& GetError() const { return error; }

    std::string terrain;
    float area[4] = {0.0f, -50.0f, 280.0f, 200.0f};
    float camera[4] = {300.0f, 150.0f, 0.8975979f, 1.5f};
    float flyHeight = 60.0f;
    int fogType = 0;
    std::string fogColour = "ff000000";
    float fogRange[2] = {0.0f, 1000.0f};
    std::string dustColour = "00000000";
    std::string ambient = "sfx/ambient_field_01";
    std::string lightColour = "ffffffff";
    float lightIntensity = 1.0f;
    float lightAngles[3] = {60.0f, 0.0f, 30.0f};
    std::string shade = "ff787878";
    std::vector<Path> lanes;
    std::vector<Path> branches;
    std::vector<Water> waters;
    std::vector<cTerrain::Basin> basins;
    std::vector<Flower> flowers;
    std::vector<Prop> props;

private:
    bool ParseLine(const std::vector<std::string>& words, int line);
    bool Numbers(const std::vector<std::string>& words, size_t first, float* values, size_t count, int line);
    bool ReadPath(const std::vector<std::string>& words, int line, Path& path);
    bool Colour(const std::string& word, std::string& colour, int line);
    bool Fail(int line, const std::string& message);

    std::string file;
    std::string error;
};
