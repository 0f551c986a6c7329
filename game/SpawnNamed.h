// SpawnNamed: the factory step every entity class shares: a new, unattached instance of a class with a name.
#pragma once

#include "base/TrackedAllocator.h"
#include "base/cString.h"

template <typename T>
T* SpawnNamed(const cString& bodyName)
{
    T* entity = QNEW T;
    entity->name = bodyName;
    return entity;
}
