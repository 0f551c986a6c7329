// cLayer: a render layer: camera, fog, lights, an optional render target and the bodies the renderer draws in
// it, in the order of its sort key.
#pragma once

#include "base/cArray.h"
#include "base/cMatrix.h"
#include "script/cModule.h"

#include <cstdint>

class cBody;
class cBodyModel;
class cLightSource;
class cTexture;

// The renderer draws its layers by ascending sort key (the game world 128, the loading screen 192,
// the default 1000, the interface 5000). A layer does not own its bodies.
class cLayer : public cModule
{
public:
    enum eProjectionMode
    {
        kOrthographic = 1,
        // Perspective, recomputed from the screen's aspect at every Tick.
        kScreenPerspective = 3,
    };
    enum eFogMode
    {
        kFogNone = 0,
        kFogLinear = 1,
        kFogExponential = 2,
    };

    static constexpr int kDefaultSortKey = 1000;
    static constexpr float kDefaultFieldOfView = 1.0471976f;
    static constexpr uint32_t kDefaultAmbientScale = 0x20202020u;

    cLayer();

    // Once per frame while visible, after the renderer sent the projection and view: recomputes the
    // projection for the next frame and, while updating, updates and queues the bodies.
    virtual void Tick(float elapsed);

    // Left-handed perspective; a degenerate depth range or field of view keeps the matrix.
    void SetPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    // A flat layer width x height units with y growing downward, (originX, originY) at the top left of
    // the screen, depth 0 at z = -1000 and 1 at z = +1000; the view becomes the identity and the
    // projection stays until changed (projection mode 1). A zero width or height keeps the matrices.
    void SetOrthographic(float width, float height, float originX, float originY);
    // The view from eye towards target with world up -z (a camera looking straight up or down takes
    // +y; one whose target is its eye looks along +y).
    void LookAt(const cVector& eye, const cVector& target);
    // The renderer copies the back buffer into texture after the layer (null: no copy).
    void SetCopyTarget(cTexture* texture);
    // The renderer draws the layer into texture, a render target (null: the back buffer).
    void SetRenderTarget(cTexture* texture);

    void AddBody(cBody* body) { bodies.Add(body); }
    // Every occurrence, from the end.
    void RemoveBody(cBody* body);
    int GetBodyCount() const { return bodies.Count(); }
    cBody* GetBody(int index) const { return bodies[index]; }
    // A new plain body holding the model, appended to the bodies. The caller owns the body.
    cBody* AddModel(cBodyModel* model);
    // The bodies in the order they are ticked and drawn, for owners that keep them sorted.
    cArray<cBody*>& Bodies() { return bodies; }
    // Ascending sort key of the bodies; equal keys may change places.
    void SortBodies();

    cTexture* GetTargetTexture() const { return targetTexture; }
    bool CopiesToTarget() const { return copyToTarget; }
    cMatrix& Projection() { return projection; }
    cMatrix& View() { return view; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool show) { visible = show; }
    bool IsPaused() const { return paused; }
    void SetPaused(bool pause) { paused = pause; }
    bool IsUpdating() const { return updating; }
    void EnableUpdating() { updating = true; }
    uint32_t GetClearColour() const { return clearColour; }
    void SetClearColour(uint32_t colour) { clearColour = colour; }
    // In order: the bodies in list order, each before its children, the children by sort key (equal keys
    // in the children's order); otherwise by material.
    bool DrawsInOrder() const { return drawInOrder; }
    void SetDrawInOrder(bool inOrder) { drawInOrder = inOrder; }
    const cArray<cLightSource*>* GetLights() const { return lights; }
    void SetLights(const cArray<cLightSource*>* lightList) { lights = lightList; }
    int GetProjectionMode() const { return projectionMode; }
    void SetProjectionMode(int mode) { projectionMode = mode; }

    // The ambient light of the layer's lit materials: the renderer's ambient scale while it draws the
    // layer (four bytes, 64 is 1.0; the renderer's own default halves the ambient).
    uint32_t GetAmbientScale() const { return ambientScale; }
    void SetAmbientScale(uint32_t scale) { ambientScale = scale; }

    void SetLinearFog(float start, float end, uint32_t colour);
    void SetExponentialFog(float density, uint32_t colour);
    void DisableFog() { fogMode = kFogNone; }
    int GetFogMode() const { return fogMode; }
    float GetFogStart() const { return fogStart; }
    float GetFogEnd() const { return fogEnd; }
    float GetFogDensity() const { return fogDensity; }
    uint32_t GetFogColour() const { return fogColour; }

private:
    cTexture* targetTexture = nullptr;
    bool copyToTarget = false;
    cMatrix projection;
    cMatrix view;
    cArray<cBody*> bodies;
    bool drawInOrder = false;
    const cArray<cLightSource*>* lights = nullptr;
    float fogDensity = 0.0f;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    uint32_t fogColour = 0xFFFFFFFF;
    uint32_t clearColour = 0;
    uint32_t ambientScale = kDefaultAmbientScale;
    int fogMode = kFogNone;
    bool visible = true;
    bool paused = false;
    int projectionMode = kScreenPerspective;
    bool updating = false;
};
