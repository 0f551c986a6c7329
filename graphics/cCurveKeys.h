// cCurveKeys: the sorted keys of a curve, a value or a colour at each x, with the search both curves share.
#pragma once

#include "base/cArray.h"

// Keys stay sorted by x with no two at the same x. Search is binary, so scripts may fill a curve
// with many keys in any order.
template <typename Value>
class cCurveKeys
{
public:
    struct Key
    {
        float x = 0.0f;
        Value value{};
    };

    // -1 when empty; otherwise the index of the key at exactly x, else of the first key beyond x (the
    // count when x lies past the last key).
    int FindIndex(float x) const
    {
        if (keys.Count() == 0)
            return -1;
        int low = 0;
        int high = keys.Count();
        while (low < high)
        {
            const int middle = (low + high) / 2;
            if (keys[middle].x < x)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // Replaces the value of a key at exactly x, or inserts a new key in order.
    void Set(float x, const Value& value)
    {
        const int index = FindIndex(x);
        if (index >= 0 && index < keys.Count() && keys[index].x == x)
        {
            keys[index].value = value;
            return;
        }
        keys.Insert(index, Key{x, value});
    }

    // The pair of keys around x for evaluation: with the result true, x lies between keys[index - 1]
    // and keys[index] at fraction t; with false, keys[index] is the value (the ends hold beyond them).
    bool Bracket(float x, int& index, float& t) const
    {
        index = FindIndex(x);
        if (index >= keys.Count())
        {
            index = keys.Count() - 1;
            return false;
        }
        if (index <= 0)
        {
            index = 0;
            return false;
        }
        const Key& before = keys[index - 1];
        const Key& after = keys[index];
        t = (x - before.x) / (after.x - before.x);
        return true;
    }

    void Clear() { keys.Clear(); }
    int Count() const { return keys.Count(); }
    const Key& At(int index) const { return keys[index]; }

private:
    cArray<Key> keys{16};
};
