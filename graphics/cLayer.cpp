// cLayer: the camera's projection, the render and copy targets, fog and the per-frame tick of the bodies.
#include "graphics/cLayer.h"

#include "base/TrackedAllocator.h"
#include "base/cSearchableList.h"
#include "graphics/cRenderer.h"
#include "graphics/cScreen.h"
#include "scene/cBody.h"

#include <cmath>

cLayer::cLayer()
{
    name = "Layer";
    className = "LAYER";
    sortKey = kDefaultSortKey;
    // Tick replaces this aspect of 1.6 with the screen's while projectionMode is
    // kScreenPerspective.
    SetPerspective(kDefaultFieldOfView, 1.6f, 1.0f, 1000.0f);
}

void cLayer::SetPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float halfSine = std::sin(fieldOfView / 2.0f);
    // Degenerate input leaves the projection as it was: near and far planes within 0.01 of each
    // other, a half-angle sine near 0, or an aspect of 0.
    if (std::fabs(farPlane - nearPlane) < 0.01f || std::fabs(halfSine) < 0.01f || aspect == 0.0f)
        return;
    // c is the cotangent of half the field of view: 1 for a quarter turn.
    const float c = std::cos(fieldOfView / 2.0f) / halfSine;
    projection = cMatrix::Zero();
    projection.m[0][0] = c / aspect;
    projection.m[1][1] = c;
    // Together with w taken from z, this maps depth nearPlane to 0 and farPlane to 1; with 1 and
    // 1000, z 1000 gives 1000 x 1000 / 999 - 1000 / 999 = 1000, which divided by w is 1.
    projection.m[2][2] = farPlane / (farPlane - nearPlane);
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
}

void cLayer::LookAt(const cVector& eye, const cVector& target)
{
    cVector forward = target - eye;
    // When eye and target coincide, the camera looks along +y.
    if (forward.LengthSquared() == 0.0f)
        forward = cVector(0, 1, 0);
    forward = forward.Normalised();
    cVector right = cVector(0, 0, -1).Cross(forward);
    // A forward direction along the z axis makes the cross product vanish, so +y serves as the
    // reference instead.
    if (right.LengthSquared() < 1e-12f)
        right = cVector(0, 1, 0).Cross(forward);
    right = right.Normalised();
    // The rows right, up, forward and position place the camera in the world; their inverse is the
    // view.
    cMatrix camera;
    camera.SetRow(0, right);
    camera.SetRow(1, forward.Cross(right));
    camera.SetRow(2, forward);
    camera.SetRow(3, eye);
    view = camera.Inverse();
}

void cLayer::SetOrthographic(float width, float height, float originX, float originY)
{
    if (width == 0.0f || height == 0.0f)
        return;
    // Example: width 800, height 600 and origin 0, 0 send x 0 to -1 and x 800 to 1, and y 0 to 1
    // and y 600 to -1, so y runs down the screen.
    const float left = -originX;
    const float right = width - originX;
    const float top = -originY;
    const float bottom = height - originY;
    projection = cMatrix::Zero();
    projection.m[0][0] = 2.0f / (right - left);
    projection.m[1][1] = 2.0f / (top - bottom);
    // Depth z / 2000 + 0.5 maps z from -1000 to 1000 onto 0 to 1.
    projection.m[2][2] = 1.0f / 2000.0f;
    projection.m[3][0] = (left + right) / (left - right);
    projection.m[3][1] = (top + bottom) / (bottom - top);
    projection.m[3][2] = 0.5f;
    projection.m[3][3] = 1.0f;
    view = cMatrix();
    // Only this method sets the mode; SetPerspective leaves it unchanged.
    projectionMode = kOrthographic;
}

void cLayer::SetCopyTarget(cTexture* texture)
{
    targetTexture = texture;
    // A null texture also turns copying off.
    copyToTarget = texture != nullptr;
}

void cLayer::SetRenderTarget(cTexture* texture)
{
    targetTexture = texture;
    copyToTarget = false;
}

void cLayer::RemoveBody(cBody* body)
{
    // Walking backwards keeps Remove from skipping an entry, so every occurrence of the body is
    // removed.
    for (int index = bodies.Count() - 1; index >= 0; --index)
    {
        if (bodies[index] == body)
            bodies.Remove(index);
    }
}

cBody* cLayer::AddModel(cBodyModel* model)
{
    cBody* body = QNEW cBody;
    body->saveEnabled = true;
    body->AddModel(model);
    bodies.Add(body);
    return body;
}

void cLayer::SortBodies()
{
    SortByKey(bodies);
}

void cLayer::SetLinearFog(float start, float end, uint32_t colour)
{
    fogMode = kFogLinear;
    fogStart = start;
    fogEnd = end;
    fogColour = colour;
}

void cLayer::SetExponentialFog(float density, uint32_t colour)
{
    fogMode = kFogExponential;
    fogDensity = density;
    fogColour = colour;
}

void cLayer::Tick(float elapsed)
{
    const cRenderer* renderer = cRenderer::Get();
    const cScreen* screen = renderer ? renderer->GetScreen() : nullptr;
    // Runs before the bodies render, so a resized screen is used in the same frame; a height of 0
    // is skipped to avoid dividing by zero.
    if (projectionMode == kScreenPerspective && screen && screen->GetHeight() != 0)
        SetPerspective(kDefaultFieldOfView, float(screen->GetWidth()) / float(screen->GetHeight()), 1.0f,
                       1000.0f);
    // While paused, bodies still update and render, but with a step of 0.
    const float step = paused ? 0.0f : elapsed;
    // A hidden or non-updating layer skips both updating and rendering, though its projection is
    // still refreshed above.
    if (!updating || !visible)
        return;
    for (int index = 0; index < bodies.Count(); ++index)
        bodies[index]->Update(step, step);
    const cMatrix identity;
    // Each body renders with the identity as its parent transform.
    for (int index = 0; index < bodies.Count(); ++index)
        bodies[index]->Render(identity, true);
}
