// cSearchableList: binary search by byte-wise name order, unique names on insertion, the ordered view.
#include "base/cSearchableList.h"

#include <bit>
#include <cstring>
#include <string>

cSearchableList::NameKey cSearchableList::KeyOf(const char* name, int length)
{
    // The first eight bytes (zeros past a shorter name) read as one big-endian number.
    unsigned char bytes[8] = {};
    std::memcpy(bytes, name, size_t(length < 8 ? length : 8));
    uint64_t prefix = 0;
    std::memcpy(&prefix, bytes, sizeof prefix);
    if constexpr (std::endian::native == std::endian::little)
        prefix = __builtin_bswap64(prefix);
    return {prefix, length};
}

int cSearchableList::Search(const char* name, int length, bool& found) const
{
    found = false;
    const NameKey wanted = KeyOf(name, length);
    int lo = 0;
    int hi = items.Count() - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const NameKey& at = keys[mid];
        int order = 0;
        if (wanted.prefix != at.prefix)
            order = wanted.prefix < at.prefix ? -1 : 1;
        else if (wanted.length <= 8 || at.length <= 8)
            order = wanted.length - at.length; // the shorter one is a prefix of the other
        else
        {
            const cString& other = items[mid]->name;
            order = cString::CompareBytes(name + 8, length - 8, other.Text() + 8, other.Length() - 8);
        }
        if (order == 0)
        {
            found = true;
            return mid;
        }
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo;
}

cSearchable* cSearchableList::Find(const cString& name) const
{
    bool found = false;
    const int index = Search(name.Text(), name.Length(), found);
    return found ? items[index] : nullptr;
}

cSearchable* cSearchableList::Find(const char* name) const
{
    bool found = false;
    const int index = Search(name ? name : "", name ? int(std::strlen(name)) : 0, found);
    return found ? items[index] : nullptr;
}

int cSearchableList::IndexOf(const cString& name) const
{
    if (items.Count() == 0)
        return -1;
    bool found = false;
    return Search(name.Text(), name.Length(), found);
}

int cSearchableList::IndexOf(const char* name) const
{
    if (items.Count() == 0)
        return -1;
    bool found = false;
    return Search(name ? name : "", name ? int(std::strlen(name)) : 0, found);
}

bool cSearchableList::Contains(const cSearchable* object) const
{
    if (!object)
        return false;
    return Find(object->name) == object;
}

void cSearchableList::MakeUniqueName(const cSearchableList& list, cSearchable* object)
{
    bool found = false;
    list.Search(object->name.Text(), object->name.Length(), found);
    if (!found)
        return;
    // The name is raised in a buffer of its own, which only the last free one leaves: a crowded
    // list tries many names before one is free.
    std::string text(object->name.Text(), size_t(object->name.Length()));
    size_t runStart = text.size();
    while (runStart > 0 && text[runStart - 1] >= '0' && text[runStart - 1] <= '9')
        --runStart;
    while (found)
    {
        // The run, read as a number, goes up by one and keeps its width (leading zeros stay);
        // a carry out of the first digit makes it wider. Counting on the digits themselves
        // lets a run of any length go up without overflowing.
        size_t at = text.size();
        while (at > runStart && text[at - 1] == '9')
            text[--at] = '0';
        if (at > runStart)
            ++text[at - 1];
        else
            text.insert(runStart, 1, '1');
        list.Search(text.data(), int(text.size()), found);
    }
    object->name.Assign(text.data(), int(text.size()));
}

int cSearchableList::InsertAt(int index, cSearchable* object)
{
    items.Insert(index, object);
    keys.Insert(index, KeyOf(object->name.Text(), object->name.Length()));
    if (viewEnabled)
    {
        view.Add(object);
        viewSorted = false;
    }
    return index;
}

int cSearchableList::Insert(cSearchable* object)
{
    if (!object)
        return -1;
    // Usually the name is free and the one search gives the place; a taken name is raised first.
    bool found = false;
    int index = Search(object->name.Text(), object->name.Length(), found);
    if (found)
    {
        MakeUniqueName(*this, object);
        index = Search(object->name.Text(), object->name.Length(), found);
    }
    return InsertAt(index, object);
}

int cSearchableList::InsertIfFree(cSearchable* object)
{
    if (!object)
        return -1;
    bool found = false;
    const int index = Search(object->name.Text(), object->name.Length(), found);
    if (found)
        return -1;
    return InsertAt(index, object);
}

void cSearchableList::Remove(cSearchable* object)
{
    if (!object)
        return;
    bool found = false;
    const int index = Search(object->name.Text(), object->name.Length(), found);
    if (found && items[index] == object)
    {
        items.Remove(index);
        keys.Remove(index);
    }
    for (int i = view.Count() - 1; i >= 0; --i)
    {
        if (view[i] == object)
            view.Remove(i);
    }
}

void cSearchableList::RemoveByName(const cString& name)
{
    Remove(Find(name));
}

void cSearchableList::Clear()
{
    items.Clear();
    keys.Clear();
    view.Clear();
    viewSorted = false;
}

void cSearchableList::ClearAndDelete()
{
    // Deleting an object may remove it from this very list (modules leave their groups), so
    // work on a copy.
    cArray<cSearchable*> doomed(items);
    Clear();
    for (cSearchable* object : doomed)
        delete object;
}

void cSearchableList::EnableView()
{
    if (viewEnabled)
        return;
    viewEnabled = true;
    view = items;
    viewSorted = false;
}

void cSearchableList::SortView()
{
    const int count = view.Count();
    if (count > 0)
    {
        const bool byValue = view[0]->sortByValue;
        for (int j = 0; j < count - 1; ++j)
        {
            for (int k = j + 1; k < count; ++k)
            {
                const bool greater =
                    byValue ? view[k]->sortValue > view[j]->sortValue : view[k]->sortKey > view[j]->sortKey;
                if (greater)
                {
                    cSearchable* held = view[j];
                    view[j] = view[k];
                    view[k] = held;
                }
            }
        }
    }
    viewSorted = true;
}

cSearchable* cSearchableList::OrderedAt(int index)
{
    EnableView();
    if (!viewSorted)
        SortView();
    return view[index];
}
