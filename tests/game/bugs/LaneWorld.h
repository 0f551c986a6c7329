// Test worlds of lanes (way points and starts with their connections) and a fixture that sends bugs on them.
#pragma once

#include "game/bugs/ceBug.h"
#include "tests/game/WorldFixture.h"

#include <string>
#include <vector>

// A lane point of a test world: a way point, or a start when side >= 0.
struct Point
{
    std::string name;
    float x;
    float y;
    std::vector<std::string> next; // outgoing connections, in order
    int side = -1;
    int index = 0;
    bool water = false;
};

inline std::string WorldText(const std::vector<Point>& points)
{
    std::string text;
    for (const Point& point : points)
        text += "SpawnEntity \"" + point.name + "\" \"" + (point.side >= 0 ? "START" : "WAYPOINT") + "\"\r\n";
    for (const Point& point : points)
    {
        text += "> \"" + point.name + "\"\r\n";
        for (const std::string& next : point.next)
            text += "\tConnectTo \"" + next + "\"\r\n";
        text += "\tsp \"Position\" " + std::to_string(point.x) + " " + std::to_string(point.y) + " 0\r\n";
        if (point.side >= 0)
            text += "\tsp \"SideID\" " + std::to_string(point.side) + "\r\n\tsp \"Index\" " +
                    std::to_string(point.index) + "\r\n";
        if (point.water)
            text += "\tsp \"Water\" 1\r\n";
        text += "\t<\r\n";
    }
    return text;
}

// One straight lane 300 units long along y: side 0's start, two way points, side 1's start.
inline std::vector<Point> StraightLane()
{
    return {{"home", 0, 0, {"wp1"}, 0, 0},
            {"wp1", 0, 100, {"wp2"}},
            {"wp2", 0, 200, {"away"}},
            {"away", 0, 300, {}, 1, 0}};
}

// Ticks of 0.01 s on a world of lanes, with the bugs sent there.
class LaneTest : public WorldTest
{
protected:
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            world->Update(0.01f, 0.01f);
            ++ticks;
        }
    }
    // Ticks until the condition holds; the ticks taken, or -1 after the limit.
    template <typename Condition>
    int TicksUntil(Condition condition, int limit = 10000)
    {
        for (int taken = 0; taken <= limit; ++taken)
        {
            if (condition())
                return taken;
            Tick();
        }
        return -1;
    }
    ceBug* Send(const char* bugClass, int side = 0, int lane = 0, bool trapped = false)
    {
        return world->SpawnBug(bugClass, side, lane, trapped, true);
    }
    std::vector<ceBug*> Bugs()
    {
        std::vector<ceBug*> bugs;
        for (int i = 0; i < world->children.Count(); ++i)
        {
            if (ceBug* bug = dynamic_cast<ceBug*>(world->children.At(i)))
                bugs.push_back(bug);
        }
        return bugs;
    }
    int LinesWith(const char* text) const
    {
        int count = 0;
        for (const std::string& line : printed)
            count += line.find(text) != std::string::npos;
        return count;
    }

    int ticks = 0;
};
