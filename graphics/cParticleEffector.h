// cParticleEffector: something that acts on a list of particle systems each step: an emitter that makes particles or a field that pushes them.
#pragma once

#include "base/cArray.h"

class cParticleSystem;

// The systems are not owned: the world owns them and its entities own their effectors, which must not
// outlive the systems they feed.
class cParticleEffector
{
public:
    cParticleEffector() = default;
    cParticleEffector(const cParticleEffector&) = delete;
    cParticleEffector& operator=(const cParticleEffector&) = delete;
    virtual ~cParticleEffector() = default;

    virtual void Update(float step) {}

    void AddSystem(cParticleSystem* system)
    {
        if (system)
            Systems.Add(system);
    }
    void ClearSystems() { Systems.Clear(); }
    int GetSystemCount() const { return Systems.Count(); }
    cParticleSystem* GetSystem(int index) const { return Systems[index]; }

protected:
    cArray<cParticleSystem*> Systems{16};
};
