// ceParticleHolder: an entity that carries one of the world's particle systems so it can be found by name.
#pragma once

#include "scene/cBody.h"

class cParticleSystem;

// The system is a model of the holder (stepped with the holder and drawn with it); one of the world's
// particle fields pushes it. Holders are made by the world at every load and never saved.
class ceParticleHolder : public cBody
{
public:
    ceParticleHolder();

    // Joins "ParticleHolders".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;

    // Takes the system as its model; the field index says which of the world's fields pushes it.
    void Hold(cParticleSystem* system, int fieldIndex);
    cParticleSystem* GetSystem() const { return System; }
    int GetFieldIndex() const { return FieldIndex; }
    // Turns the system's quads to the camera (view: the layer's view matrix).
    void FaceCamera(const cMatrix& view);

private:
    cParticleSystem* System = nullptr;
    int FieldIndex = 0;
};
