// cNameSet: a name-sorted list of distinct names (levels or bug classes a profile keeps).
#pragma once

#include "base/cString.h"

#include <cstddef>
#include <vector>

// Names compare byte by byte, case-sensitive; the list stays in that order, so files written from it
// list their names in the same order every time.
class cNameSet
{
public:
    // False when the name was listed already.
    bool Add(const cString& name);
    bool Contains(const cString& name) const;
    void Clear() { names.clear(); }
    int Count() const { return int(names.size()); }
    const cString& At(int index) const { return names[std::size_t(index)]; }
    std::vector<cString>::const_iterator begin() const { return names.begin(); }
    std::vector<cString>::const_iterator end() const { return names.end(); }

private:
    std::vector<cString> names;
};
