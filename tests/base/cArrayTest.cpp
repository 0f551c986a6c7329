// Tests of cArray: the growth rule, insertion and removal at -1, search from the back.
#include "base/cArray.h"

#include <gtest/gtest.h>

TEST(cArray, CapacityIsSixteenElementsOrTheGrowthStepAndNeverShrinks)
{
    cArray<int> numbers;
    // An empty array holds no buffer.
    EXPECT_EQ(numbers.CapacityBytes(), 0);
    numbers.Add(1);
    // The first Add reserves 16 ints.
    EXPECT_EQ(numbers.CapacityBytes(), 16 * 4);
    for (int i = 0; i < 16; ++i)
        numbers.Add(i);
    // The 17th element grows the capacity to the next multiple of 16, which is 32.
    EXPECT_EQ(numbers.CapacityBytes(), 32 * 4);
    while (numbers.Count())
        numbers.Remove(-1);
    // Neither Remove nor Clear gives memory back.
    EXPECT_EQ(numbers.CapacityBytes(), 32 * 4);
    numbers.Clear();
    EXPECT_EQ(numbers.CapacityBytes(), 32 * 4);

    cArray<int> stepped(40);
    stepped.Add(1);
    EXPECT_EQ(stepped.CapacityBytes(), 40 * 4);
    stepped.SetCount(41);
    // With a step of 40, 41 elements round up to the next multiple, 80.
    EXPECT_EQ(stepped.CapacityBytes(), 80 * 4);
    cArray<int> fine(4);
    fine.SetCount(17);
    // With a step of 4, 17 elements round up to 20.
    EXPECT_EQ(fine.CapacityBytes(), 20 * 4);
}

TEST(cArray, ExactReservationHoldsItsElementsAndGrowsInStepsAfterwards)
{
    cArray<int> parts;
    // ReserveExactly takes the count as given, with no rounding to a step.
    parts.ReserveExactly(2);
    EXPECT_EQ(parts.CapacityBytes(), 2 * 4);
    parts.SetCount(2);
    parts[1] = 7;
    EXPECT_EQ(parts.CapacityBytes(), 2 * 4);
    // Less than there is room for keeps the buffer.
    parts.ReserveExactly(1);
    EXPECT_EQ(parts.CapacityBytes(), 2 * 4);
    // A third element exceeds the exact room, so growth falls back to the default 16.
    parts.Add(8);
    EXPECT_EQ(parts.CapacityBytes(), 16 * 4);
    ASSERT_EQ(parts.Count(), 3);
    EXPECT_EQ(parts[1], 7);
    EXPECT_EQ(parts[2], 8);
    const cArray<int> copy = parts;
    // A copy keeps the capacity of its source.
    EXPECT_EQ(copy.CapacityBytes(), 16 * 4);
    EXPECT_EQ(copy[2], 8);
}

TEST(cArray, InsertRemoveAndFind)
{
    cArray<int> numbers;
    // Insert at -1 appends; the later inserts at 0 and 1 go before the existing elements.
    numbers.Insert(-1, 3);
    numbers.Insert(0, 1);
    numbers.Insert(1, 2);
    numbers.Add(2);
    ASSERT_EQ(numbers.Count(), 4);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[2], 3);
    EXPECT_EQ(numbers.Find(2), 3) << "Find scans from the back";
    EXPECT_EQ(numbers.Find(9), -1);
    // Remove(-1) drops the last element, the appended 2.
    numbers.Remove(-1);
    EXPECT_EQ(numbers.Count(), 3);
    EXPECT_EQ(numbers[2], 3);
    numbers.Remove(0);
    EXPECT_EQ(numbers[0], 2);
    // An index past the end is ignored.
    numbers.Remove(7);
    EXPECT_EQ(numbers.Count(), 2);
}

TEST(cArray, AddingAnElementOfTheArrayItselfSurvivesTheMove)
{
    cArray<double> values;
    for (int i = 0; i < 16; ++i)
        values.Add(i + 0.5);
    // The array is full, so this Add reallocates; the value of values[3] must be taken before the
    // old buffer goes.
    values.Add(values[3]);
    EXPECT_EQ(values[16], 3.5);
}
