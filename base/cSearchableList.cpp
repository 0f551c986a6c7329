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
    int hi = Count() - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const int slot = Slot(mid);
        const NameKey& at = slots[slot].key;
        int order = 0;
        if (wanted.prefix != at.prefix)
            order = wanted.prefix < at.prefix ? -1 : 1;
        else if (wanted.length <= 8 || at.length <= 8)
            order = wanted.length - at.length; // the shorter one is a prefix of the other
        else
        {
            const cString& other = slots[slot].item->name;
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
    return found ? At(index) : nullptr;
}

cSearchable* cSearchableList::Find(const char* name) const
{
    bool found = false;
    const int index = Search(name ? name : "", name ? int(std::strlen(name)) : 0, found);
    return found ? At(index) : nullptr;
}

cSearchable* cSearchableList::Find(const char* name, int length) const
{
    bool found = false;
    const int index = Search(name, length, found);
    return found ? At(index) : nullptr;
}

int cSearchableList::IndexOf(const cString& name) const
{
    if (Count() == 0)
        return -1;
    bool found = false;
    return Search(name.Text(), name.Length(), found);
}

int cSearchableList::IndexOf(const char* name) const
{
    if (Count() == 0)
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

void cSearchableList::MoveGap(int index)
{
    if (gapLength > 0 && index < gapStart)
    {
        const size_t moving = size_t(gapStart - index);
        std::memmove(slots.Data() + index + gapLength, slots.Data() + index, moving * sizeof(Entry));
    }
    else if (gapLength > 0 && index > gapStart)
    {
        const size_t moving = size_t(index - gapStart);
        std::memmove(slots.Data() + gapStart, slots.Data() + gapStart + gapLength, moving * sizeof(Entry));
    }
    gapStart = index;
}

void cSearchableList::OpenGap(int index)
{
    // The slots fill the array's growth step; a long list also keeps a sixteenth of its length
    // free, so a run of insertions opens a gap only now and then.
    const int count = Count();
    const int wanted = count + 1 + (count >= kLongList ? count / 16 : 0);
    int total = (wanted + kSlotStep - 1) / kSlotStep * kSlotStep;
    // Most lists of a module stay short (a few properties, one or two groups): they start with
    // four slots, then eight, and only then take the step.
    for (int first = kFirstSlots; first < kSlotStep; first *= 2)
    {
        if (wanted <= first)
        {
            total = first;
            slots.ReserveExactly(total);
            break;
        }
    }
    const int added = total - count;
    slots.SetCount(total);
    const size_t tail = size_t(count - index);
    std::memmove(slots.Data() + index + added, slots.Data() + index, tail * sizeof(Entry));
    gapStart = index;
    gapLength = added;
}

int cSearchableList::InsertAt(int index, cSearchable* object)
{
    if (gapLength == 0)
        OpenGap(index);
    else
        MoveGap(index);
    slots[gapStart] = {KeyOf(object->name.Text(), object->name.Length()), object};
    ++gapStart;
    --gapLength;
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
    if (found && At(index) == object)
    {
        MoveGap(index);
        ++gapLength;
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
    slots.Clear();
    gapStart = 0;
    gapLength = 0;
    view.Clear();
    viewSorted = false;
}

void cSearchableList::ClearAndDelete()
{
    // Deleting an object may remove it from this very list (modules leave their groups), so
    // work on a copy.
    const cArray<cSearchable*> doomed = InOrder();
    Clear();
    for (cSearchable* object : doomed)
        delete object;
}

cArray<cSearchable*> cSearchableList::InOrder() const
{
    cArray<cSearchable*> ordered;
    ordered.SetCount(Count());
    for (int i = 0; i < ordered.Count(); ++i)
        ordered[i] = At(i);
    return ordered;
}

void cSearchableList::EnableView()
{
    if (viewEnabled)
        return;
    viewEnabled = true;
    view = InOrder();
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
