// InterfaceModels: making the models of interface elements and finding their pictures.
#pragma once

#include "base/TrackedAllocator.h"
#include "base/cString.h"
#include "ui/cInterfaceObject.h"

class cSprite;
class cTexture;

// A new model in the interface's y-down space, drawn with the interface's blended material.
template <typename Model>
Model* NewInterfaceModel()
{
    Model* model = QNEW Model;
    model->SetYDown(true);
    model->SetPartMaterialByName(0, cInterfaceObject::kInterfaceMaterial);
    return model;
}

// A new sprite of a picture: centred, facing the screen as it is (no billboard).
cSprite* NewInterfaceSprite();

// The texture of that name through the resource manager, loaded when missing; none when it cannot be.
cTexture* FindInterfaceTexture(const cString& textureName);
