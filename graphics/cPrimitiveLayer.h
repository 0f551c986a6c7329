// cPrimitiveLayer: a layer that scripts build: camera, fog, lights and bodies holding primitives and lit boxes, made and owned by its commands.
#pragma once

#include "base/cArray.h"
#include "graphics/cLayer.h"

#include <cstdint>

class cBody;
class cGenerator;
class cModel;

// Spawned through the resource manager's generators ("Spawn <name> PRIMITIVES"), it joins the renderer's
// layers at once (sort key 128, as the game world's) and leaves them when despawned. A script enters it
// and builds a scene:
//
//     > Renderer
//     > ResourceManager
//     Spawn Demo PRIMITIVES
//     > Demo
//     LookAt 0 -120 -60 0 0 0
//     DirectionalLight 0.3 1 1 FFFFFFFF
//     AddBox crate SYSTEM/lighted Nature/bark 0 0 -10 20
//     AddSprite puff SYSTEM/blended particles/blob_01 30 0 -30 16 16 FFFFFFFF
//
// "Order key" moves the layer among the others. Every "Add..." command makes a body, a child of the layer
// named by its first argument (the class of model when that is "null"), at the position x y z that follows
// the material and, for some, the texture ("null" for none); the body's "Position" and "Direction" properties
// move it afterwards. The layer owns these bodies and deletes them with itself; bodies added from code are
// not its own.
//
// Arguments in order: name, material, [texture,] x, y, z, then
//   AddRectangle: width height colour (a y-down quad; a negative height turns it to face a y-up camera)
//   AddSprite: width height colour (facing the camera)
//   AddRadialPoly: segments radius ringColour centreColour
//   AddShape: colour, then x y of each corner
//   AddLine: width colour, then x y of each point
//   AddGrid: spacing size
//   AddBox: size (a cube of that edge with normals and texture coordinates, for lit materials)
// Colours are ARGB in hexadecimal.
class cPrimitiveLayer : public cLayer
{
public:
    // Command ids of the class word "PRIMITIVES", in template order.
    enum eLayerCommand
    {
        kOrder,
        kPerspective,
        kOrthographic,
        kLookAt,
        kLinearFog,
        kExponentialFog,
        kNoFog,
        kClearColour,
        kDirectionalLight,
        kClearLights,
        kAddRectangle,
        kAddSprite,
        kAddRadialPoly,
        kAddShape,
        kAddLine,
        kAddGrid,
        kAddBox,
        kRemove,
        kLayerCommandCount
    };
    static constexpr int kDefaultSortKey = 128;

    cPrimitiveLayer();
    ~cPrimitiveLayer() override;

    // The prototype the resource manager spawns these layers from; the caller registers it there.
    static cGenerator* CreateGenerator();

    void OnCommand(cCommand& call) override;

    // Deletes the bodies and lights the commands made, and forgets the fog; the camera stays.
    void Empty();
    // A new sort key; the renderer's layers are sorted again.
    void SetOrder(int key);
    // A directional light shining along direction; false when the layer already has eight.
    bool AddDirectionalLight(const cVector& direction, uint32_t colour);
    // A body of the layer's own holding the model, named bodyName (fallbackName when that is "null").
    cBody* AddOwnBody(cModel* model, const cString& bodyName, const char* fallbackName,
                      const cVector& position);

private:
    void OnCameraCommand(cCommand& call);
    void OnModelCommand(cCommand& call);
    cModel* MakeModel(cCommand& call, int& firstShapeArgument);

    cArray<cLightSource*> sceneLights;
};
