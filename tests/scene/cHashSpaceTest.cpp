// Tests of cHashSpace: cell ranges and keys, the cell tree, levels, neighbour lists against brute force.
#include "scene/cHashSpace.h"

#include "scene/cBoundedObject.h"
#include "tests/scene/SceneFixture.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

namespace
{
class HashSpaceTest : public SceneTest
{
protected:
    ~HashSpaceTest() override
    {
        // Newest first: each leaves the end of its neighbours' lists.
        while (!objects.empty())
            objects.pop_back();
    }

    cBoundedObject* Make(const cVector& position, const cVector& boxMin, const cVector& boxMax)
    {
        objects.push_back(std::make_unique<cBoundedObject>());
        cBoundedObject* object = objects.back().get();
        object->name = cString::Format("Object%d", int(objects.size()));
        object->SetBox(boxMin, boxMax);
        object->SetPosition(position);
        return object;
    }
    cBoundedObject* Insert(const cVector& position, const cVector& boxMin, const cVector& boxMax)
    {
        cBoundedObject* object = Make(position, boxMin, boxMax);
        hash.InsertObject(object);
        return object;
    }

    static bool Lists(const cBoundedObject* object, const cBoundedObject* other)
    {
        return object->GetNeighbours().Find(const_cast<cBoundedObject*>(other)) >= 0;
    }

    std::vector<std::string> Keys(const cBoundedObject* object)
    {
        std::vector<std::string> keys;
        for (const cHashSection* section : object->GetCells())
            keys.push_back(section->name.Text());
        return keys;
    }

    cHashSpace hash;
    std::vector<std::unique_ptr<cBoundedObject>> objects;
};

const cVector kUnit(1, 1, 1);
} // namespace

TEST_F(HashSpaceTest, ABoxAroundTheOriginTouchesEightCellsWithTheirKeys)
{
    const HashCellRange range = hash.ComputeCellRange(0, -kUnit, kUnit);
    EXPECT_EQ(range.MinX, -1);
    EXPECT_EQ(range.MaxZ, 0);
    EXPECT_EQ(range.Count, 8);
    cBoundedObject* object = Insert({}, -kUnit, kUnit);
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"0:-1,-1,-1", "0:-1,-1,0", "0:-1,0,-1", "0:-1,0,0",
                                                      "0:0,-1,-1", "0:0,-1,0", "0:0,0,-1", "0:0,0,0"}));
    EXPECT_EQ(hash.FindSection(0, 0, 0, 0, false)->Objects[0], object);
    // Finer levels halve the edge; negative coordinates round down.
    const HashCellRange fine = hash.ComputeCellRange(2, {-25.5f, 24.9f, 0}, {-0.1f, 25.0f, 0});
    EXPECT_EQ(fine.MinX, -2);
    EXPECT_EQ(fine.MaxX, -1);
    EXPECT_EQ(fine.MinY, 0);
    EXPECT_EQ(fine.MaxY, 1);
    EXPECT_EQ(fine.Count, 4);
}

TEST_F(HashSpaceTest, ACellIsMadeWithItsChainOfCoarserCells)
{
    cHashSection* cell = hash.FindSection(2, 3, -3, 5, true);
    ASSERT_NE(cell->Parent, nullptr);
    EXPECT_EQ(std::string(cell->Parent->name.Text()), "1:1,-2,2");
    EXPECT_EQ(std::string(cell->Parent->Parent->name.Text()), "0:0,-1,1");
    EXPECT_EQ(cell->Parent->Parent->Parent, nullptr);
    EXPECT_EQ(cell->Parent->Children[0], cell);
    EXPECT_EQ(hash.GetSectionCount(), 3);
    EXPECT_EQ(hash.FindSection(2, 3, -3, 5, true), cell);
    EXPECT_EQ(hash.FindSection(2, 3, -3, 4, false), nullptr);
    hash.Clear();
    EXPECT_EQ(hash.GetSectionCount(), 0);
}

TEST_F(HashSpaceTest, CellKeysSpellEveryIndexInFullDecimal)
{
    const struct
    {
        int32_t level, x, y, z;
        const char* key;
    } cases[] = {
        {0, 0, 0, 0, "0:0,0,0"},
        {3, -1, 10, -100, "3:-1,10,-100"},
        {12, INT32_MIN, INT32_MAX, -999999999, "12:-2147483648,2147483647,-999999999"},
        {1, INT32_MIN, -1, 0, "1:-2147483648,-1,0"},
    };
    for (const auto& c : cases)
    {
        const cHashSection* cell = hash.FindSection(c.level, c.x, c.y, c.z, true);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::string(cell->name.Text()), c.key);
        EXPECT_EQ(hash.FindSection(c.level, c.x, c.y, c.z, false), cell);
    }
    // The lowest index has a parent below zero too, the half of it rounded down.
    const cHashSection* lowest = hash.FindSection(1, INT32_MIN, -1, 0, false);
    ASSERT_NE(lowest, nullptr);
    ASSERT_NE(lowest->Parent, nullptr);
    EXPECT_EQ(std::string(lowest->Parent->name.Text()), "0:-1073741824,-1,0");
}

TEST_F(HashSpaceTest, InsertingTwiceWarnsOnceAndChangesNothing)
{
    cBoundedObject* object = Insert({50, 50, 50}, -kUnit, kUnit);
    const std::vector<std::string> before = Keys(object);
    printed.clear();
    hash.InsertObject(object);
    EXPECT_EQ(printed, std::vector<std::string>{"HashSpace: Warning: Object already added to HashSpace."});
    EXPECT_EQ(Keys(object), before);
    EXPECT_EQ(hash.FindSection(0, 0, 0, 0, false)->Objects.Count(), 1);
}

TEST_F(HashSpaceTest, NeighbourCellsAloneMakeNoNeighboursUntilAMoveSharesACell)
{
    cBoundedObject* left = Insert({50, 50, 50}, -kUnit, kUnit);
    cBoundedObject* right = Insert({150, 50, 50}, -kUnit, kUnit);
    EXPECT_EQ(left->GetNeighbours().Count(), 0);
    right->SetPosition(100.5f, 50, 50); // its box now reaches into the left cell
    hash.Rehash(right);
    EXPECT_TRUE(Lists(left, right));
    EXPECT_TRUE(Lists(right, left));
    cHashSpace::RemoveObject(right);
    EXPECT_EQ(left->GetNeighbours().Count(), 0);
    EXPECT_EQ(hash.FindSection(0, 1, 0, 0, false)->Objects.Count(), 0);
    cHashSpace::RemoveObject(right); // in no cell: nothing happens
}

TEST_F(HashSpaceTest, ObjectsAtDifferentLevelsAreNeighboursThroughTheParentCell)
{
    hash.SetCrowdLimit(1);
    cBoundedObject* coarse1 = Insert({-60, 10, 10}, -kUnit, kUnit);
    cBoundedObject* coarse2 = Insert({-70, 10, 10}, -kUnit, kUnit);
    cBoundedObject* fine = Insert({-80, 20, 20}, -kUnit, kUnit); // the level-0 cell holds two: finer
    EXPECT_EQ(coarse2->GetCellRange().Level, 0);
    EXPECT_EQ(fine->GetCellRange().Level, 1);
    EXPECT_EQ(Keys(fine), std::vector<std::string>{"1:-2,0,0"});
    EXPECT_TRUE(Lists(fine, coarse1));
    EXPECT_TRUE(Lists(coarse2, fine));
    // A later coarse object reaches the fine one downward.
    cBoundedObject* late = Make({-90, 10, 10}, -kUnit, kUnit);
    hash.SetCrowdLimit(128);
    hash.InsertObject(late);
    EXPECT_EQ(late->GetCellRange().Level, 0);
    EXPECT_TRUE(Lists(late, fine));
}

TEST_F(HashSpaceTest, AnObjectIsNotSpreadOverMoreThanItsMaxCellsWhenCrowded)
{
    hash.SetCrowdLimit(0);
    Insert({45, 45, 45}, -kUnit, kUnit);
    Insert({46, 45, 45}, -kUnit, kUnit); // the level-0 cell is crowded: to level 1
    cBoundedObject* big = Insert({40, 40, 40}, {-20, -20, -20}, {20, 20, 20});
    // Level 1 is crowded too, but level 2 would spread the box over 27 cells (MaxCells is 8).
    EXPECT_EQ(big->GetCellRange().Level, 1);
    EXPECT_EQ(big->GetCells().Count(), 8);
    cBoundedObject* bigger = Make({40, 40, 40}, {-20, -20, -20}, {20, 20, 20});
    bigger->SetMaxCells(27);
    hash.InsertObject(bigger);
    EXPECT_EQ(bigger->GetCellRange().Level, 2);
}

// Each level counts only its own objects, so a crowd at one point fills level after level; the level
// stops at the bound whatever the crowd.
TEST_F(HashSpaceTest, AThousandObjectsAtOnePointStopAtTheFinestLevel)
{
    struct Case
    {
        int32_t crowdLimit;
        int32_t lastLevel;
    };
    for (const Case c : {Case{128, 999 / 129}, Case{8, cHashSpace::kMaxLevel}})
    {
        SCOPED_TRACE(c.crowdLimit);
        hash.SetCrowdLimit(c.crowdLimit);
        for (int i = 0; i < 1000; ++i)
            Insert({12.5f, -7.0f, 3.0f}, {}, {});
        const cBoundedObject* last = objects.back().get();
        EXPECT_EQ(last->GetCellRange().Level, c.lastLevel);
        EXPECT_EQ(last->GetNeighbours().Count(), 999);
        EXPECT_EQ(objects.front()->GetNeighbours().Count(), 999);
        EXPECT_EQ(hash.GetSectionCount(), c.lastLevel + 1);
        while (!objects.empty())
            objects.pop_back();
        hash.Clear();
    }
}

TEST_F(HashSpaceTest, CellSizeZeroTakesTheFirstBoxOrTheDefault)
{
    hash.SetCellSize(0.0f);
    Insert({}, {-1, -2, -3}, {1, 2, 3});
    EXPECT_EQ(hash.GetCellSize(), 6.0f);
    cHashSpace other;
    other.SetCellSize(0.0f);
    cBoundedObject* point = Make({5, 5, 5}, {}, {});
    other.InsertObject(point);
    EXPECT_EQ(other.GetCellSize(), cHashSpace::kDefaultCellSize);
    EXPECT_EQ(Keys(point), std::vector<std::string>{"0:0,0,0"});
    cHashSpace::RemoveObject(point);
}

TEST_F(HashSpaceTest, BrokenAndHugeBoxesNeitherCrashNorHang)
{
    const float nan = std::nanf("");
    cBoundedObject* lost = Insert({nan, 1e30f, -INFINITY}, -kUnit, kUnit);
    EXPECT_EQ(lost->GetCells().Count(), 1);
    printed.clear();
    cBoundedObject* huge = Insert({}, {-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f});
    EXPECT_EQ(huge->GetCells().Count(), 0);
    EXPECT_EQ(
        printed,
        std::vector<std::string>{
            "HashSpace: Warning: Cannot add object 'Object2' to HashSpace. Its box covers too many cells."});
    printed.clear();
    hash.Rehash(huge); // same cells: no second attempt
    EXPECT_EQ(printed, std::vector<std::string>{});
    // Moving across cell borders tries again each time, and says nothing more.
    for (int step = 1; step <= 5; ++step)
    {
        huge->SetPosition(cVector(float(step) * 150.0f, 0.0f, 0.0f));
        hash.Rehash(huge);
        EXPECT_EQ(huge->GetCells().Count(), 0);
    }
    EXPECT_EQ(printed, std::vector<std::string>{});
}

TEST_F(HashSpaceTest, DeletingAHashedObjectTakesItOutOfCellsAndNeighbourLists)
{
    cBoundedObject* stays = Insert({10, 10, 10}, -kUnit, kUnit);
    cBoundedObject* doomed = Make({12, 10, 10}, -kUnit, kUnit);
    hash.InsertObject(doomed);
    ASSERT_TRUE(Lists(stays, doomed));
    objects.pop_back();
    EXPECT_EQ(stays->GetNeighbours().Count(), 0);
    EXPECT_EQ(hash.FindSection(0, 0, 0, 0, false)->Objects.Count(), 1);
}

// Random boxes moved, resized, inserted and removed; after every change each overlapping pair are
// neighbours, the lists are symmetric without duplicates, and cells and objects point at each other.
TEST_F(HashSpaceTest, NeighbourListsCoverEveryOverlapAfterRandomChanges)
{
    hash.SetCrowdLimit(3); // crowds appear quickly, so several levels are in use
    uint32_t seed = 2024;
    auto fraction = [&]()
    {
        seed = seed * 69069u + 1u;
        return float(seed) / 4294967296.0f;
    };
    auto randomBox = [&](cVector& position, cVector& extent)
    {
        position = {fraction() * 400 - 200, fraction() * 400 - 200, fraction() * 60 - 30};
        const float size = fraction() < 0.2f ? 60.0f : 8.0f;
        extent = {fraction() * size, fraction() * size, fraction() * size};
    };
    std::vector<cBoundedObject*> inserted;
    std::set<int> levels;
    for (int step = 0; step < 1500; ++step)
    {
        cVector position, extent;
        randomBox(position, extent);
        const float choice = fraction();
        if (inserted.size() < 20 || choice < 0.25f)
        {
            inserted.push_back(Insert(position, -extent, extent * 0.5f));
        }
        else if (choice < 0.4f)
        {
            const size_t index = size_t(fraction() * float(inserted.size()));
            cHashSpace::RemoveObject(inserted[index]);
            inserted.erase(inserted.begin() + long(index));
        }
        else
        {
            cBoundedObject* object = inserted[size_t(fraction() * float(inserted.size()))];
            if (choice < 0.8f) // a small move
                object->SetPosition(object->GetPosition() +
                                    cVector(fraction() - 0.5f, fraction() - 0.5f, 0) * 30);
            else
                object->SetBox(-extent, extent);
            hash.Rehash(object);
        }
        for (const cBoundedObject* a : inserted)
        {
            levels.insert(a->GetCellRange().Level);
            const auto& neighbours = a->GetNeighbours();
            std::set<const cBoundedObject*> unique(neighbours.begin(), neighbours.end());
            ASSERT_EQ(unique.size(), size_t(neighbours.Count())) << "duplicate, step " << step;
            ASSERT_EQ(unique.count(a), 0u) << "self, step " << step;
            for (const cBoundedObject* b : neighbours)
                ASSERT_TRUE(Lists(b, a)) << "one-sided, step " << step;
            for (const cHashSection* section : a->GetCells())
            {
                ASSERT_GE(section->Objects.Find(const_cast<cBoundedObject*>(a)), 0) << "step " << step;
                ASSERT_EQ(section->Level, a->GetCellRange().Level) << "step " << step;
            }
            for (const cBoundedObject* b : inserted)
            {
                if (a != b && cBoundedObject::BoxesOverlap(*a, *b))
                {
                    ASSERT_TRUE(Lists(a, b)) << "overlap missed, step " << step;
                }
            }
        }
    }
    EXPECT_GE(levels.size(), 3u);
}

// A move that ends on, just short of or just past a cell border, near the origin and far out, leaves the
// object in exactly the cells its box touches now.
TEST_F(HashSpaceTest, RehashAtCellBordersKeepsTheCellsTheBoxTouches)
{
    const float edge = cHashSpace::kDefaultCellSize;
    const float borders[] = {0.0f, edge, -edge, 3.0f * edge, 1000.0f * edge, -70000.0f * edge};
    const float nudges[] = {0.0f, 1e-3f, -1e-3f, 1e-6f, -1e-6f, 0.5f, -0.5f};
    cBoundedObject* object = Insert({50, 50, 50}, -kUnit, kUnit);
    for (const float border : borders)
    {
        for (const float nudge : nudges)
        {
            const float x = std::nextafter(border + nudge, border);
            for (const float at : {border + nudge, x})
            {
                // The box's low side on the border in x, its high side in y, its middle in z.
                object->SetPosition({at + 1.0f, at - 1.0f, at});
                hash.Rehash(object);
                const HashCellRange& range = object->GetCellRange();
                const HashCellRange expected =
                    hash.ComputeCellRange(range.Level, object->GetWorldBoxMin(), object->GetWorldBoxMax());
                EXPECT_TRUE(range.SameCells(expected)) << "border " << border << " at " << at;
            }
        }
    }
}

// What an object keeps to skip the re-hash holds for the cell size it was hashed with only: after the
// space's cells change size, a small move inside the old cells still lands it in the new ones.
TEST_F(HashSpaceTest, RehashAfterTheCellSizeChangedUsesTheNewCells)
{
    cBoundedObject* object = Insert({50, 50, 50}, -kUnit, kUnit);
    hash.SetCellSize(cHashSpace::kDefaultCellSize / 8.0f);
    object->SetPosition({51, 50, 50});
    hash.Rehash(object);
    const HashCellRange& range = object->GetCellRange();
    EXPECT_EQ(range.MinX, 4);
    EXPECT_TRUE(range.SameCells(
        hash.ComputeCellRange(range.Level, object->GetWorldBoxMin(), object->GetWorldBoxMax())));
}
