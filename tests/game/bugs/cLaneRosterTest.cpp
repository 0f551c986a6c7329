// Tests of the lane roster's indexes against a plain walk over every entry.
#include "game/bugs/cLaneRoster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kCell = 50.0f;

struct Place
{
    float x, y;
};

// The slots whose place lies in the cells the square around the centre touches, cell by cell (x, then
// y), each cell's in slot order: what the search must be handed, found by looking at every entry.
std::vector<int> EverySlotNear(cLaneRoster& roster, const cVector& centre, float reach)
{
    const auto cellOf = [](float coordinate) { return int(std::floor(coordinate / kCell)); };
    std::vector<int> slots;
    for (int x = cellOf(centre.x - reach); x <= cellOf(centre.x + reach); ++x)
    {
        for (int y = cellOf(centre.y - reach); y <= cellOf(centre.y + reach); ++y)
        {
            for (int slot = 0; slot < roster.Count(); ++slot)
            {
                const cVector& place = roster.At(slot).position;
                if (cellOf(place.x) == x && cellOf(place.y) == y)
                    slots.push_back(slot);
            }
        }
    }
    return slots;
}

TEST(cLaneRosterTest, TheCellIndexHandsOutTheSlotsNearAPlaceInCellOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Place> places;
        bool grid; // the places span few enough cells for the grid
    };
    const Case cases[] = {
        {"lanes", {{0, 10}, {80, 70}, {160, 70}, {0, 60}, {80, 2400}, {1, 11}, {-1, -1}, {0, 49.9f}}, true},
        {"one cell", {{5, 5}, {6, 6}, {7, 7}}, true},
        {"negative corners", {{-120, -75}, {-50, -50}, {-49.9f, 0}, {0, -0.1f}, {99, -101}}, true},
        {"spread too far", {{0, 0}, {1e6f, 1e6f}, {-1e6f, 30}, {20, 20}, {1e6f + 10, 1e6f}}, false},
    };
    const cVector centres[] = {{0, 0, 0},     {40, 60, 0},     {-60, -60, 0},
                               {80, 2390, 0}, {1e6f, 1e6f, 0}, {500, 500, 0}};
    const float reaches[] = {0.0f, 28.0f, 70.0f, 125.0f};
    for (const Case& test : cases)
    {
        cLaneRoster roster;
        for (const Place& place : test.places)
            roster.At(roster.Add(nullptr)).position = cVector(place.x, place.y, 0.0f);
        roster.IndexPlaces(kCell);
        EXPECT_EQ(roster.IsGridIndexed(), test.grid) << test.name;
        for (const cVector& centre : centres)
        {
            for (float reach : reaches)
            {
                std::vector<int> visited;
                ASSERT_TRUE(roster.VisitNear(centre, reach, [&](int slot) { visited.push_back(slot); }));
                EXPECT_EQ(visited, EverySlotNear(roster, centre, reach))
                    << test.name << " at " << centre.x << ", " << centre.y << " within " << reach;
            }
        }
        // A reach over too many cells asks the caller to look at every slot.
        EXPECT_FALSE(roster.VisitNear({0, 0, 0}, 1000.0f, [](int) {})) << test.name;
        // So does an index made before a bug went.
        roster.Remove(roster.Count() - 1);
        EXPECT_FALSE(roster.VisitNear({0, 0, 0}, 10.0f, [](int) {})) << test.name;
    }
}

TEST(cLaneRosterTest, ThePointIndexHandsOutTheSlotsOfASideThatLeftFromAPointInSlotOrder)
{
    // Stand-ins for lane points: the roster only compares their addresses.
    char points[4] = {};
    const auto point = [&](int index) { return reinterpret_cast<const cBody*>(&points[index]); };
    const int fromOf[] = {2, 0, 2, 1, 2, 0, 3, 3, 1, 2};
    const int sideOf[] = {0, 1, 1, 0, 0, 0, 1, 1, 0, 1};
    cLaneRoster roster;
    for (int bug = 0; bug < 10; ++bug)
        roster.SetLane(roster.Add(nullptr), point(fromOf[bug]), sideOf[bug]);
    const auto expectSlotsFrom = [&](const char* when)
    {
        for (int index = 0; index < 4; ++index)
        {
            for (int side = 0; side < 2; ++side)
            {
                std::vector<int> expected;
                for (int slot = 0; slot < roster.Count(); ++slot)
                {
                    if (roster.At(slot).From() == point(index) && roster.At(slot).Side() == side)
                        expected.push_back(slot);
                }
                const int* first = nullptr;
                const int* last = nullptr;
                roster.SlotsFrom(point(index), side, first, last);
                EXPECT_EQ(std::vector<int>(first, last), expected)
                    << when << ", point " << index << ", side " << side;
            }
        }
        const int* first = nullptr;
        const int* last = nullptr;
        roster.SlotsFrom(nullptr, 0, first, last);
        EXPECT_EQ(first, last) << when << ": no bug left from nowhere";
    };
    expectSlotsFrom("as added");
    // Bugs change points and sides: the index is made again on the next search.
    roster.SetLane(0, point(3), 0);
    roster.SetLane(6, point(0), 1);
    roster.SetLane(9, point(1), 1);
    expectSlotsFrom("after moves");
    roster.SetLane(1, point(0), 0);
    roster.SetLane(7, point(3), 0);
    expectSlotsFrom("after a change of side");
    roster.SetLane(2, point(1), 1);
    roster.Remove(roster.Count() - 1);
    expectSlotsFrom("after a bug went");
}
} // namespace
