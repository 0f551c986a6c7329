// ceMouseRayCast: the ray from the camera through the mouse that picks the bug or start arrow under it.
#pragma once

#include "scene/cpLine.h"

class cLayer;

// A sensor: the physics step records what the ray meets (limited by its collision groups); each update
// picks the contact nearest to the camera among the bodies of its pick groups (any body when it has
// none), then moves the ray to the mouse as seen through its layer's camera (60 degrees vertically,
// from depth 10 to 1000).
class ceMouseRayCast : public cpLine
{
public:
    ceMouseRayCast();

    // Joins "Helpers".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    void SetLayer(cLayer* layer) { Layer = layer; }
    // The mouse in interface units (x in 0..virtualWidth, y in 0..1200).
    void SetMouse(float x, float y, float virtualWidth);
    void AddPickGroup(const cString& groupName);
    cBody* GetPicked() const { return Picked; }
    void ForgetPicked() { Picked = nullptr; }
    // Places the ray for a camera matrix (the inverse of the layer's view).
    void AimThrough(const cMatrix& camera);
    // The mouse position (interface units on a screen virtualWidth wide) whose ray passes through the
    // point, for a view matrix; false when the point lies behind the near depth.
    static bool ProjectToScreen(const cMatrix& view, const cVector& point, float virtualWidth, float& x,
                                float& y);

private:
    void Pick();
    bool IsPickable(const cModule* body) const;

    cLayer* Layer = nullptr;
    float MouseX = 0.0f;
    float MouseY = 600.0f;
    float Width = 1600.0f;
    cArray<cGroup*> PickGroups; // the interpreter's groups, not owned
    cBody* Picked = nullptr;
};
