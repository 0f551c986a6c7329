// ceParticleHolder: holding a particle system and turning it to the camera.
#include "game/entities/ceParticleHolder.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "graphics/cParticleSystem.h"

ceParticleHolder::ceParticleHolder()
{
    className = "PARTICLEHOLDER";
    if (!HasClassCommands())
        AddBodyCommands();
}

void ceParticleHolder::Init()
{
    JoinGroup("ParticleHolders");
}

cBody* ceParticleHolder::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceParticleHolder>(bodyName);
}

void ceParticleHolder::Hold(cParticleSystem* system, int fieldIndex)
{
    // The holder owns its system: the old one stops being a model and is deleted before it is
    // replaced.
    if (System)
    {
        RemoveModel(System);
        delete System;
    }
    System = system;
    FieldIndex = fieldIndex;
    // Holding null is allowed and leaves the holder without a model. FaceCamera then does nothing.
    if (System)
        AddModel(System);
}

void ceParticleHolder::FaceCamera(const cMatrix& view)
{
    if (System)
        System->SetCameraAxes(view);
}
