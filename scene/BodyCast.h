// BodyCast: a module's part of a given class (its body part, most often), as dynamic_cast finds it,
// remembered per class for the frame walks.
#pragma once

#include "scene/cBody.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// The frame walks ask of every child, every step, whether it is a body (and the bugs whether a lane
// point is a waypoint, and so on). dynamic_cast answers by walking the class tree and comparing type
// names each time; the answer depends only on the object's class and on where the part cast from lies
// in the whole object, so a few answers are remembered per thread and per class asked for.
template <typename Wanted, typename From>
Wanted* CachedCast(From* from)
{
    if (!from)
        return nullptr;
    struct Answer
    {
        const std::type_info* type = nullptr;
        std::ptrdiff_t fromOffset = 0;   // of the part cast from in the whole object
        std::ptrdiff_t wantedOffset = 0; // of the wanted part from the part cast from
        bool found = false;
    };
    thread_local Answer answers[8];
    const std::type_info& type = typeid(*from);
    char* const at = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(from));
    const std::ptrdiff_t fromOffset = at - static_cast<const char*>(dynamic_cast<const void*>(from));
    Answer& answer = answers[(reinterpret_cast<std::uintptr_t>(&type) >> 4) & 7];
    if (answer.type == &type && answer.fromOffset == fromOffset)
        return answer.found ? reinterpret_cast<Wanted*>(at + answer.wantedOffset) : nullptr;
    Wanted* wanted = dynamic_cast<Wanted*>(from);
    answer.type = &type;
    answer.fromOffset = fromOffset;
    answer.found = wanted != nullptr;
    answer.wantedOffset = wanted ? reinterpret_cast<const char*>(wanted) - static_cast<const char*>(at) : 0;
    return wanted;
}

inline cBody* AsBody(cModule* module)
{
    return CachedCast<cBody>(module);
}
