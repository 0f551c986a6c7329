// cGenerator: a registered prototype of which the resource manager spawns named instances ("Spawn", "Despawn").
#pragma once

#include "base/cSearchable.h"

class cModule;

// Registered under its class name; the resource manager owns the prototypes and the instances.
class cGenerator : public cSearchable
{
public:
    explicit cGenerator(const cString& className) : cSearchable(className) {}

    // A new instance named instanceName, or null when none can be made.
    virtual cModule* Spawn(const cString& instanceName) = 0;
};
