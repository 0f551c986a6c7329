// cSearchableList: named records kept sorted by name for binary search, with a lazily sorted ordered view.
#pragma once

#include "base/cArray.h"
#include "base/cSearchable.h"

#include <cstdint>

class cSearchableList
{
public:
    cSearchableList() = default;
    cSearchableList(const cSearchableList&) = delete;
    cSearchableList& operator=(const cSearchableList&) = delete;
    virtual ~cSearchableList() = default;

    cSearchable* Find(const cString& name) const;
    cSearchable* Find(const char* name) const;
    // The name as length bytes, which may include zero bytes.
    cSearchable* Find(const char* name, int length) const;
    // Index of the equal name, otherwise the insertion point; -1 for an empty list.
    int IndexOf(const cString& name) const;
    int IndexOf(const char* name) const;

    // Renames the object until its name is free, inserts it in name order and, when the
    // view is on, appends it to the view. Returns its index.
    int Insert(cSearchable* object);
    // Inserts the object only when no member carries its name yet (the object keeps its name);
    // returns its index, or -1 when the name is taken.
    int InsertIfFree(cSearchable* object);
    // Removes the object from the items when its name's slot holds exactly it, and every
    // occurrence of it from the view.
    void Remove(cSearchable* object);
    void RemoveByName(const cString& name);
    void Clear();
    // Deletes every object, then clears.
    void ClearAndDelete();

    int Count() const { return slots.Count() - gapLength; }
    cSearchable* At(int index) const { return slots[Slot(index)].item; }
    // The ordered view: turned on and sorted by descending key (or value) when needed.
    cSearchable* OrderedAt(int index);
    bool Contains(const cSearchable* object) const;

    // Gives object a name that no member of the list carries yet by raising its trailing number.
    static void MakeUniqueName(const cSearchableList& list, cSearchable* object);

private:
    // The slot of the item at index: items after the gap sit gapLength slots further on.
    int Slot(int index) const { return index < gapStart ? index : index + gapLength; }
    // Moves the gap so that it starts at index, shifting only the items between its old and new place.
    void MoveGap(int index);
    // Grows the slots when the gap is used up and puts the new gap at index.
    void OpenGap(int index);
    // The items without the gap.
    cArray<cSearchable*> InOrder() const;
    int Search(const char* name, int length, bool& found) const;
    // Puts the object at its found place in the slots and the view; returns the index.
    int InsertAt(int index, cSearchable* object);
    void EnableView();
    void SortView();

    // The first eight bytes of a name, big-endian and padded with zeros, and its length: where they
    // differ they order two names as their bytes do, so a search reads no member until it meets a
    // long name sharing its first eight bytes.
    struct NameKey
    {
        uint64_t prefix;
        int32_t length;
    };
    static NameKey KeyOf(const char* name, int length);
    // An item beside its key: a search reads the item it finds from the line it compared.
    struct Entry
    {
        NameKey key;
        cSearchable* item;
    };

    // The items in name order, with a gap of free slots where the last insertion or removal took
    // place: names loaded near one another shift only the items between them, not the whole tail.
    static constexpr int kSlotStep = 16;  // the growth step of the array
    static constexpr int kFirstSlots = 4; // the slots of a new list
    static constexpr int kLongList = 256; // from here on a list keeps spare slots in proportion
    cArray<Entry> slots;
    int32_t gapStart = 0;
    int32_t gapLength = 0;
    cArray<cSearchable*> view;
    bool viewEnabled = false;
    bool viewSorted = false;
};

// A cSearchableList whose members are all of type T.
template <typename T>
class cSearchableListOf : public cSearchableList
{
public:
    T* Find(const cString& name) const { return static_cast<T*>(cSearchableList::Find(name)); }
    T* Find(const char* name) const { return static_cast<T*>(cSearchableList::Find(name)); }
    T* Find(const char* name, int length) const
    {
        return static_cast<T*>(cSearchableList::Find(name, length));
    }
    T* At(int index) const { return static_cast<T*>(cSearchableList::At(index)); }
    T* OrderedAt(int index) { return static_cast<T*>(cSearchableList::OrderedAt(index)); }
    int Insert(T* object) { return cSearchableList::Insert(object); }
    int InsertIfFree(T* object) { return cSearchableList::InsertIfFree(object); }
};

// Sorts pointers to named records by ascending key, or by value when the first one sorts by value.
// Equal keys are swapped too, so equal elements change places on every sort.
template <typename T>
void SortByKey(cArray<T*>& array)
{
    static_assert(std::is_base_of_v<cSortable, T>, "SortByKey sorts named records");
    const int count = array.Count();
    if (count == 0)
        return;
    const bool byValue = static_cast<const cSortable*>(array[0])->sortByValue;
    for (int i = 0; i < count - 1; ++i)
    {
        for (int j = i + 1; j < count; ++j)
        {
            const cSortable* at = array[i];
            const cSortable* later = array[j];
            const bool swap = byValue ? !(at->sortValue < later->sortValue) : later->sortKey <= at->sortKey;
            if (swap)
            {
                T* held = array[i];
                array[i] = array[j];
                array[j] = held;
            }
        }
    }
}
