// cSceneLayer: a layer that scripts fill with a camera, a light and animated models: a stage to look at models and their animations.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "graphics/cLayer.h"
#include "graphics/cLightSource.h"

#include <cstdint>

class cAnimatedObject;
class cGenerator;

// Scripts make one through the resource manager's generators ("Spawn <name> SCENE"); it joins the
// renderer's layers at once and leaves them when despawned. World up is -z, so a camera above the ground
// has a negative z. Models are named by their file name below "Models/" in the commands:
//
//   Camera eyeX eyeY eyeZ targetX targetY targetZ   looks from the eye at the target
//   Light dirX dirY dirZ colour                     one directional light (colour in hexadecimal)
//   Model name scale x y z                          loads a model and places it
//   Animation model animation slot loop             loads an animation of a model into a slot
//   Play model slot blend                           plays a slot, blending over blend seconds
//   Report                                          prints each model's animation, time and loops done
//   Clear                                           removes every model
class cSceneLayer : public cLayer, public cLightSource
{
public:
    // Command ids of the class word "SCENE", in template order.
    enum eCommand
    {
        kCommandCamera = 0,
        kCommandLight = 1,
        kCommandModel = 2,
        kCommandAnimation = 3,
        kCommandPlay = 4,
        kCommandReport = 5,
        kCommandClear = 6,
        kCommandClearColour = 7,
        kCommandLinearFog = 8,
    };
    static constexpr int kSortKey = 128;

    cSceneLayer();
    ~cSceneLayer() override;

    // The prototype the resource manager spawns scenes from; the caller registers it there.
    static cGenerator* CreateGenerator();

    void OnCommand(cCommand& call) override;
    // cLightSource
    void GetLight(RenderLight& light) const override;

    void SetLight(const cVector& direction, uint32_t colour);
    // The loaded model, placed; null (after the loader's message) when it could not be loaded.
    cAnimatedObject* AddModel(const cString& modelName, float scale, const cVector& position);
    // The model loaded under that file name, or null.
    cAnimatedObject* FindModel(const cString& modelName) const;
    void Clear();
    int GetModelCount() const { return models.Count(); }

private:
    void Report() const;

    cArray<cAnimatedObject*> models;
    cArray<cLightSource*> lightList;
    cVector lightDirection{0.5f, 0.5f, 1.0f};
    uint32_t lightColour = 0xFFFFFFFF;
};
