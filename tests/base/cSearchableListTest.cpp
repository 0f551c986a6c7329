// Tests of cSearchableList: binary search, unique names, the ordered view and the key sort.
#include "base/cSearchableList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Owns the records a test inserts into lists.
struct Records
{
    cSearchable* Make(const char* name, int key = 0)
    {
        owned.push_back(std::make_unique<cSearchable>(cString(name)));
        owned.back()->sortKey = key;
        return owned.back().get();
    }
    std::vector<std::unique_ptr<cSearchable>> owned;
};

std::vector<std::string> Names(const cSearchableList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.At(i)->name.Text());
    return names;
}
} // namespace

TEST(cSearchableList, IndexOfAnEmptyListIsMinusOneAndInsertAppends)
{
    cSearchableList list;
    Records records;
    EXPECT_EQ(list.IndexOf("x"), -1);
    EXPECT_EQ(list.Insert(records.Make("x")), 0);
    EXPECT_EQ(list.IndexOf("x"), 0);
    EXPECT_EQ(list.IndexOf("a"), 0);
    EXPECT_EQ(list.IndexOf("z"), 1);
    EXPECT_EQ(list.Find("y"), nullptr);
}

TEST(cSearchableList, TakenNamesRaiseTheirTrailingNumber)
{
    struct Case
    {
        std::vector<const char*> existing;
        const char* inserted;
        const char* expected;
    };
    const Case cases[] = {
        {{"Item"}, "Item", "Item1"},
        {{"Item", "Item1"}, "Item", "Item2"},
        {{"Item1", "Item2"}, "Item1", "Item3"},
        {{"Item09"}, "Item09", "Item10"},
        {{"Item99"}, "Item99", "Item100"},
        {{"Item8", "Item9", "Item10", "Item11"}, "Item8", "Item12"},
        {{"0020"}, "0020", "0021"},
        {{"12"}, "12", "13"},
        {{"A1"}, "A1", "A2"},
        {{"GUI_OK1"}, "GUI_OK1", "GUI_OK2"},
        {{""}, "", "1"},
        {{"item"}, "Item", "Item"},
        {{"Wave99999999999999999999"}, "Wave99999999999999999999", "Wave100000000000000000000"},
        {{"Wave18446744073709551615"}, "Wave18446744073709551615", "Wave18446744073709551616"},
    };
    for (const Case& c : cases)
    {
        cSearchableList list;
        Records records;
        for (const char* name : c.existing)
            list.Insert(records.Make(name));
        cSearchable* added = records.Make(c.inserted);
        list.Insert(added);
        EXPECT_STREQ(added->name.Text(), c.expected) << "inserting " << c.inserted;
        EXPECT_EQ(list.Find(c.expected), added);
    }
}

TEST(cSearchableList, ItemsStayInByteOrder)
{
    cSearchableList list;
    Records records;
    for (const char* name : {"item", "Item", "b", "Ab", "a", "B"})
        list.Insert(records.Make(name));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Ab", "B", "Item", "a", "b", "item"}));

    // Bytes above 127 sort after every letter, and names of seven, eight and nine bytes sharing
    // their start sort by length, each found by its whole name.
    cSearchableList mixed;
    for (const char* name :
         {"\xc3\xa9t\xc3\xa9", "zebra", "Waypoint", "Waypoin", "Waypoint1", "Waypoinu", "~"})
        mixed.Insert(records.Make(name));
    EXPECT_EQ(Names(mixed), (std::vector<std::string>{"Waypoin", "Waypoint", "Waypoint1", "Waypoinu", "zebra",
                                                      "~", "\xc3\xa9t\xc3\xa9"}));
    for (int i = 0; i < mixed.Count(); ++i)
        EXPECT_EQ(mixed.Find(mixed.At(i)->name), mixed.At(i)) << mixed.At(i)->name.Text();
}

TEST(cSearchableList, InsertIfFreeRefusesATakenNameAndKeepsTheList)
{
    cSearchableList list;
    Records records;
    cSearchable* first = records.Make("Speed");
    EXPECT_EQ(list.InsertIfFree(first), 0);
    cSearchable* twin = records.Make("Speed");
    EXPECT_EQ(list.InsertIfFree(twin), -1);
    EXPECT_EQ(twin->name, cString("Speed")) << "a refused object keeps its name";
    EXPECT_EQ(list.Find("Speed"), first);
    EXPECT_EQ(list.InsertIfFree(records.Make("Armour")), 0);
    EXPECT_EQ(list.InsertIfFree(records.Make("Wings")), 2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Armour", "Speed", "Wings"}));
    EXPECT_EQ(list.InsertIfFree(nullptr), -1);
}

TEST(cSearchableList, EveryByteOfANameCountsEvenAZero)
{
    // A name read from binary data may hold a zero byte; it is not the name before that byte.
    cSearchableList list;
    Records records;
    const cString withZero("Interpreter\0x", 13);
    cSearchable* plain = records.Make("Interpreter");
    cSearchable* zeroed = records.Make("");
    zeroed->name = withZero;
    list.Insert(plain);
    list.Insert(zeroed);
    EXPECT_EQ(zeroed->name, withZero) << "no rename: the names differ";
    EXPECT_EQ(list.Find("Interpreter"), plain);
    EXPECT_EQ(list.Find(withZero), zeroed);
    cSearchable* twin = records.Make("");
    twin->name = withZero;
    list.Insert(twin);
    EXPECT_EQ(twin->name, cString("Interpreter\0x1", 14));
    EXPECT_EQ(list.Count(), 3);
}

// Insertions and removals scattered over a long list and clustered in runs, as a load places names,
// keep the list equal to a sorted reference after every step: every name is found at its index.
TEST(cSearchableList, ScatteredAndClusteredChangesKeepTheOrder)
{
    cSearchableList list;
    Records records;
    std::set<std::string> reference;
    std::vector<cSearchable*> inserted;
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    auto check = [&] {
        ASSERT_EQ(list.Count(), int(reference.size()));
        ASSERT_EQ(Names(list), std::vector<std::string>(reference.begin(), reference.end()));
        for (int i = 0; i < list.Count(); ++i)
            ASSERT_EQ(list.IndexOf(list.At(i)->name), i);
    };
    for (int step = 0; step < 1200; ++step)
    {
        const uint32_t roll = next();
        if (roll % 5 == 0 && !inserted.empty())
        {
            const size_t pick = next() % inserted.size();
            cSearchable* gone = inserted[pick];
            list.Remove(gone);
            reference.erase(gone->name.Text());
            inserted.erase(inserted.begin() + long(pick));
        }
        else
        {
            // Half the names come in runs of one prefix, the rest anywhere.
            const std::string name = (roll % 2 ? "Lane" + std::to_string(step / 40) + "_" : "Prop") +
                                     std::to_string(next() % 100000);
            if (reference.count(name))
                continue;
            inserted.push_back(records.Make(name.c_str()));
            list.Insert(inserted.back());
            reference.insert(name);
        }
        if (step % 97 == 0)
            check();
    }
    check();
    // The ordered view and deleting everything see each item once, without the free slots.
    EXPECT_EQ(list.OrderedAt(list.Count() - 1) != nullptr, true);
    while (!inserted.empty())
    {
        list.Remove(inserted.back());
        reference.erase(inserted.back()->name.Text());
        inserted.pop_back();
    }
    check();
    EXPECT_EQ(list.Insert(records.Make("again")), 0);
    EXPECT_EQ(Names(list), std::vector<std::string>{"again"});
}

// A new list starts with a few slots and grows through them into the usual steps; every insertion
// order must come out sorted and findable at each size on the way.
TEST(cSearchableList, ShortListsGrowingThroughTheirFirstSlotsKeepTheOrder)
{
    const char* orders[] = {"ascending", "descending", "inward", "remove-and-refill"};
    for (const std::string order : orders)
    {
        SCOPED_TRACE(order);
        cSearchableList list;
        Records records;
        std::set<std::string> reference;
        for (int i = 0; i < 40; ++i)
        {
            const int number = order == "descending" ? 99 - i : order == "inward" ? (i % 2 ? 99 - i : i) : i;
            const std::string name = "N" + std::to_string(10 + number);
            list.Insert(records.Make(name.c_str()));
            reference.insert(name);
            if (order == "remove-and-refill" && i % 3 == 2)
            {
                const std::string gone = *std::next(reference.begin(), long(reference.size() / 2));
                list.Remove(list.Find(gone.c_str()));
                reference.erase(gone);
            }
            ASSERT_EQ(Names(list), std::vector<std::string>(reference.begin(), reference.end())) << i;
            for (const std::string& known : reference)
                ASSERT_TRUE(list.Find(known.c_str())->name == known.c_str()) << known;
        }
    }
}

namespace
{
// Counts its deletions, so that deleting a list's members shows each one goes exactly once.
struct Counted : cSearchable
{
    explicit Counted(const std::string& text, int& deletions) : cSearchable(cString(text.c_str())), deleted(deletions) {}
    ~Counted() override { ++deleted; }
    int& deleted;
};
} // namespace

TEST(cSearchableList, ClearAndDeleteDeletesEachMemberOnceAfterRemovals)
{
    int deletions = 0;
    cSearchableList list;
    std::vector<cSearchable*> members;
    for (int i = 0; i < 300; ++i)
    {
        members.push_back(new Counted("N" + std::to_string((i * 37) % 300), deletions));
        list.Insert(members.back());
    }
    for (int i = 0; i < 300; i += 3)
    {
        list.Remove(members[size_t(i)]);
        delete members[size_t(i)];
    }
    EXPECT_EQ(deletions, 100);
    list.ClearAndDelete();
    EXPECT_EQ(deletions, 300);
    EXPECT_EQ(list.Count(), 0);
}

TEST(cSearchableList, RemoveTakesOnlyThatObject)
{
    cSearchableList list;
    Records records;
    cSearchable* a = records.Make("a");
    list.Insert(a);
    list.OrderedAt(0);
    cSearchable impostor(cString("a"));
    list.Remove(&impostor);
    EXPECT_EQ(list.Count(), 1);
    list.Remove(a);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find("a"), nullptr);
}

TEST(cSearchableList, OrderedViewSortsByDescendingKeyWithTheExchangeSort)
{
    cSearchableList list;
    Records records;
    list.Insert(records.Make("a", 0));
    list.Insert(records.Make("b", 100));
    list.Insert(records.Make("c", 0));
    list.Insert(records.Make("d", 120));
    list.Insert(records.Make("e", 110));
    std::vector<std::string> order;
    for (int i = 0; i < list.Count(); ++i)
        order.push_back(list.OrderedAt(i)->name.Text());
    // Each swap puts the object that stood at the position into the place of the greater one.
    EXPECT_EQ(order, (std::vector<std::string>{"d", "e", "b", "a", "c"}));

    // Objects inserted after the view is on are appended and the view sorts again.
    list.Insert(records.Make("f", 115));
    EXPECT_STREQ(list.OrderedAt(1)->name.Text(), "f");
}

TEST(cSearchableList, OrderedViewSortsByValueWhenTheFirstSortsByValue)
{
    cSearchableList list;
    Records records;
    for (auto [name, value] : {std::pair{"a", 0.5f}, {"b", 2.0f}, {"c", 1.0f}})
    {
        cSearchable* record = records.Make(name);
        record->sortByValue = true;
        record->sortValue = value;
        list.Insert(record);
    }
    EXPECT_STREQ(list.OrderedAt(0)->name.Text(), "b");
    EXPECT_STREQ(list.OrderedAt(1)->name.Text(), "c");
    EXPECT_STREQ(list.OrderedAt(2)->name.Text(), "a");
}

TEST(SortByKey, AscendingAndEqualKeysTradePlacesOnEverySort)
{
    Records records;
    cArray<cSearchable*> array;
    array.Add(records.Make("x", 5000));
    array.Add(records.Make("p", 128));
    array.Add(records.Make("q", 128));
    array.Add(records.Make("l", 192));
    SortByKey(array);
    EXPECT_EQ(array[0]->sortKey, 128);
    EXPECT_EQ(array[1]->sortKey, 128);
    EXPECT_EQ(array[2]->sortKey, 192);
    EXPECT_EQ(array[3]->sortKey, 5000);
    const cSearchable* firstEqual = array[0];
    SortByKey(array);
    EXPECT_NE(array[0], firstEqual);
    cArray<cSearchable*> empty;
    SortByKey(empty);
    EXPECT_EQ(empty.Count(), 0);
}
