// cNameSet: insertion at the sorted place and look-up by binary search.
#include "game/progress/cNameSet.h"

#include <algorithm>

bool cNameSet::Add(const cString& name)
{
    const auto place = std::lower_bound(names.begin(), names.end(), name);
    if (place != names.end() && *place == name)
        return false;
    names.insert(place, name);
    return true;
}

bool cNameSet::Contains(const cString& name) const
{
    return std::binary_search(names.begin(), names.end(), name);
}
