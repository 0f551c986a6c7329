// BodyCast: the body part of a module, as dynamic_cast finds it, remembered per class for the frame walks.
#pragma once

#include "scene/cBody.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

// The frame walks ask of every child, every step, whether it is a body. dynamic_cast answers by walking
// the class tree and comparing type names each time; the answer depends only on the module's class and
// on where the module part lies in the whole object, so a few answers are remembered per thread.
inline cBody* AsBody(cModule* module)
{
    if (!module)
        return nullptr;
    struct Answer
    {
        const std::type_info* type = nullptr;
        std::ptrdiff_t moduleOffset = 0; // of the module part in the whole object
        std::ptrdiff_t bodyOffset = 0;   // of the body part from the module part
        bool isBody = false;
    };
    thread_local Answer answers[8];
    const std::type_info& type = typeid(*module);
    char* const at = reinterpret_cast<char*>(module);
    const std::ptrdiff_t moduleOffset = at - static_cast<char*>(dynamic_cast<void*>(module));
    Answer& answer = answers[(reinterpret_cast<std::uintptr_t>(&type) >> 4) & 7];
    if (answer.type == &type && answer.moduleOffset == moduleOffset)
        return answer.isBody ? reinterpret_cast<cBody*>(at + answer.bodyOffset) : nullptr;
    cBody* body = dynamic_cast<cBody*>(module);
    answer.type = &type;
    answer.moduleOffset = moduleOffset;
    answer.isBody = body != nullptr;
    answer.bodyOffset = body ? reinterpret_cast<char*>(body) - at : 0;
    return body;
}
