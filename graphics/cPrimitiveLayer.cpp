// cPrimitiveLayer: the script commands that set up the camera, fog and lights and make the bodies of a scene, and the lit box.
#include "graphics/cPrimitiveLayer.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cGenerator.h"
#include "graphics/cGrid.h"
#include "graphics/cLightSource.h"
#include "graphics/cLine.h"
#include "graphics/cModel.h"
#include "graphics/cRadialPoly.h"
#include "graphics/cRectangle.h"
#include "graphics/cRenderer.h"
#include "graphics/cScreen.h"
#include "graphics/cShape.h"
#include "graphics/cSprite.h"
#include "platform/video/RenderTypes.h"
#include "scene/cBody.h"

#include <cmath>

namespace
{
// Pairs a command id with its script text; the constructor registers each pair, and the words
// after the command name in the text are the default arguments.
struct LayerCommandTemplate
{
    cPrimitiveLayer::eLayerCommand id;
    const char* text;
};

// Each template's word is the script command, the rest its default arguments.
constexpr LayerCommandTemplate kLayerCommands[] = {
    {cPrimitiveLayer::kOrder, "Order 128"},
    {cPrimitiveLayer::kPerspective, "Perspective"},
    {cPrimitiveLayer::kOrthographic, "Orthographic 0 0 0 0"},
    {cPrimitiveLayer::kLookAt, "LookAt 0 0 0 0 0 1"},
    {cPrimitiveLayer::kLinearFog, "LinearFog 0 1000 FFFFFFFF"},
    {cPrimitiveLayer::kExponentialFog, "ExponentialFog 0.01 FFFFFFFF"},
    {cPrimitiveLayer::kNoFog, "NoFog"},
    {cPrimitiveLayer::kClearColour, "ClearColour 0"},
    {cPrimitiveLayer::kDirectionalLight, "DirectionalLight 0 0 1 FFFFFFFF"},
    {cPrimitiveLayer::kClearLights, "ClearLights"},
    {cPrimitiveLayer::kAddRectangle, "AddRectangle null SYSTEM/default null 0 0 0 1 1 FFFFFFFF"},
    {cPrimitiveLayer::kAddSprite, "AddSprite null SYSTEM/blended null 0 0 0 1 1 FFFFFFFF"},
    {cPrimitiveLayer::kAddRadialPoly, "AddRadialPoly null SYSTEM/default 0 0 0 8 1 FFFFFFFF 80000000"},
    {cPrimitiveLayer::kAddShape, "AddShape null SYSTEM/default 0 0 0 FFFFFFFF"},
    {cPrimitiveLayer::kAddLine, "AddLine null SYSTEM/default 0 0 0 1 FFFFFFFF"},
    {cPrimitiveLayer::kAddGrid, "AddGrid null SYSTEM/default 0 0 0 10 25"},
    {cPrimitiveLayer::kAddBox, "AddBox null SYSTEM/lighted null 0 0 0 1"},
    {cPrimitiveLayer::kRemove, "Remove null"},
};
// One template per command id: adding an id to the enum without adding it to the table stops the
// build.
static_assert(sizeof kLayerCommands / sizeof kLayerCommands[0] == cPrimitiveLayer::kLayerCommandCount);

// Makes layers of the class "PRIMITIVES"; each spawned layer takes the instance name and registers
// itself with the renderer in its constructor.
class cPrimitiveLayerGenerator : public cGenerator
{
public:
    cPrimitiveLayerGenerator() : cGenerator("PRIMITIVES") {}
    cModule* Spawn(const cString& instanceName) override
    {
        cPrimitiveLayer* layer = QNEW cPrimitiveLayer;
        layer->SetName(instanceName);
        return layer;
    }
};

// A light of the layer's own.
class cDirectionalLight : public cLightSource
{
public:
    // The colour's three low bytes, from high to low, become the first three diffuse components
    // over 255, and its top byte is ignored. For example, 0xFF800000 gives (128/255, 0, 0, 1). A
    // zero direction falls back to (0, 0, 1), the same as the command's default.
    cDirectionalLight(const cVector& direction, uint32_t colour)
    {
        light.type = LightType::Directional;
        light.diffuse = {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                         float(colour & 0xFF) / 255.0f, 1.0f};
        light.direction = direction.LengthSquared() > 0.0f ? direction.Normalised() : cVector(0, 0, 1);
    }
    void GetLight(RenderLight& out) const override { out = light; }

private:
    RenderLight light;
};

// Reads three consecutive argument values from first on; LookAt reads its eye from 0 and its
// target from 3.
cVector VectorAt(const cCommand& call, int first)
{
    return {call.Argument(first).value, call.Argument(first + 1).value, call.Argument(first + 2).value};
}

// An argument counts as given only when it is neither empty nor the word "null", which the
// templates use for an omitted name or texture.
bool Given(const CommandArgument& argument)
{
    return argument.text.Length() > 0 && argument.text != "null";
}

// A cube of edge size around the origin: per face four vertices with the face's normal and the whole
// texture, wound clockwise as seen from outside.
cModel* MakeBox(float size)
{
    // The box is not a body yet; AddOwnBody wraps it. Its vertex and index buffers are written
    // directly below, so GeometryChanged must follow.
    cModel* box = QNEW cModel;
    box->SetVertexFormat(cDrawable::kPositionNormalColourTexture);
    box->SetVertexCount(24);
    box->vertexBytes = 24 * int32_t(sizeof(cDrawable::LitVertex));
    box->SetIndexCount(0, 36, true);
    const cVector normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    cDrawable::LitVertex* vertices = reinterpret_cast<cDrawable::LitVertex*>(box->vertexData);
    uint16_t* indices = box->Indices16(0);
    const float half = size / 2.0f;
    for (int face = 0; face < 6; ++face)
    {
        const cVector& n = normals[face];
        // Seen from outside the camera looks along -n; its right is up x forward.
        const cVector up = n.y != 0.0f ? cVector(0, 0, 1) : cVector(0, 1, 0);
        const cVector right = up.Cross(n * -1.0f);
        const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        for (int k = 0; k < 4; ++k)
        {
            // Corner x of -1 or +1 maps to u of 0 or 1. Corner y of +1 maps to v 0, so the
            // texture's first row sits at the face's top edge.
            const cVector p = (n + right * corners[k][0] + up * corners[k][1]) * half;
            vertices[face * 4 + k] = {p.x,
                                      p.y,
                                      p.z,
                                      n.x,
                                      n.y,
                                      n.z,
                                      0xFFFFFFFF,
                                      (corners[k][0] + 1.0f) / 2.0f,
                                      (1.0f - corners[k][1]) / 2.0f};
        }
        // Same corner order and triangles (0,1,2), (3,2,1) as the particle quads, offset by four
        // vertices per face.
        const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
        for (int i = 0; i < 6; ++i)
            indices[face * 6 + i] = uint16_t(face * 4 + quad[i]);
    }
    box->GeometryChanged();
    return box;
}
} // namespace

// The commands are registered only while the class has none, so later layers reuse the first
// layer's set. Lights come from the layer's own list. Without a renderer the layer is simply not
// listed.
cPrimitiveLayer::cPrimitiveLayer()
{
    name = "Primitives";
    className = "PRIMITIVES";
    sortKey = kDefaultSortKey;
    if (!HasClassCommands())
    {
        for (const LayerCommandTemplate& command : kLayerCommands)
            AddCommand(command.id, command.text);
    }
    SetLights(&sceneLights);
    EnableUpdating();
    if (cRenderer* renderer = cRenderer::Get())
        renderer->AddLayer(this);
}

// Leaves the renderer before its bodies and lights are deleted.
cPrimitiveLayer::~cPrimitiveLayer()
{
    if (cRenderer* renderer = cRenderer::Get())
        renderer->RemoveLayer(this);
    Empty();
}

cGenerator* cPrimitiveLayer::CreateGenerator()
{
    return QNEW cPrimitiveLayerGenerator;
}

// Removing and re-adding makes the renderer place the layer by its new key. Without a renderer
// only the key changes.
void cPrimitiveLayer::SetOrder(int key)
{
    sortKey = key;
    cRenderer* renderer = cRenderer::Get();
    if (!renderer)
        return;
    renderer->RemoveLayer(this);
    renderer->AddLayer(this);
}

// Children are taken from the end. Each body is removed as a body and as a child before it is
// deleted. Lights are deleted and fog is turned off, but camera and projection settings stay.
void cPrimitiveLayer::Empty()
{
    // Only the bodies the commands made are the layer's children.
    while (children.Count() > 0)
    {
        cModule* child = children.At(children.Count() - 1);
        if (cBody* body = dynamic_cast<cBody*>(child))
            RemoveBody(body);
        RemoveChild(child);
        delete child;
    }
    for (cLightSource* light : sceneLights)
        delete light;
    sceneLights.Clear();
    DisableFog();
}

// Returns false without adding once kMaxLights are held; the caller logs the refusal.
bool cPrimitiveLayer::AddDirectionalLight(const cVector& direction, uint32_t colour)
{
    if (sceneLights.Count() >= kMaxLights)
        return false;
    sceneLights.Add(QNEW cDirectionalLight(direction, colour));
    return true;
}

// The fallback name is used on the same test as Given, so several unnamed primitives of one kind
// share a name such as "Box".
cBody* cPrimitiveLayer::AddOwnBody(cModel* model, const cString& bodyName, const char* fallbackName,
                                   const cVector& position)
{
    cBody* body = AddModel(model);
    body->SetName(bodyName.Length() > 0 && bodyName != "null" ? bodyName : cString(fallbackName));
    AddChild(body);
    body->SetPosition(position);
    return body;
}

// The add commands are recognised as the id range from kAddRectangle to kAddBox, so those ids must
// stay contiguous and in the order of kNames. Remove deletes the named child only if it is a body;
// any other name only logs a warning.
void cPrimitiveLayer::OnCommand(cCommand& call)
{
    if (call.id >= kAddRectangle && call.id <= kAddBox)
    {
        OnModelCommand(call);
        return;
    }
    if (call.id == kRemove)
    {
        cBody* body = dynamic_cast<cBody*>(FindChild(call.Argument(0).text));
        if (!body)
        {
            Log("Cannot remove '" + call.Argument(0).text + "'. Body not found.", kLogWarning);
            return;
        }
        RemoveBody(body);
        RemoveChild(body);
        delete body;
        return;
    }
    OnCameraCommand(call);
}

void cPrimitiveLayer::OnCameraCommand(cCommand& call)
{
    // Null when there is no renderer; the perspective and orthographic cases then keep their given
    // values.
    const cScreen* screen = cRenderer::Get() ? cRenderer::Get()->GetScreen() : nullptr;
    switch (call.id)
    {
    case kOrder:
        SetOrder(call.Argument(0).IntegerValue());
        return;
    case kPerspective:
        SetProjectionMode(kScreenPerspective);
        // The projection mode changes even when the screen is missing or its height is 0; only the
        // aspect-based perspective is skipped, avoiding a division by zero.
        if (screen && screen->GetHeight() != 0)
            SetPerspective(kDefaultFieldOfView, float(screen->GetWidth()) / float(screen->GetHeight()), 1.0f,
                           1000.0f);
        return;
    case kOrthographic:
    {
        float width = call.Argument(0).value;
        float height = call.Argument(1).value;
        // No size given: the screen's, in pixels.
        if ((width == 0.0f || height == 0.0f) && screen)
        {
            width = float(screen->GetWidth());
            height = float(screen->GetHeight());
        }
        SetOrthographic(width, height, call.Argument(2).value, call.Argument(3).value);
        return;
    }
    case kLookAt:
        LookAt(VectorAt(call, 0), VectorAt(call, 3));
        return;
    case kLinearFog:
        SetLinearFog(call.Argument(0).value, call.Argument(1).value, call.Argument(2).bits);
        return;
    case kExponentialFog:
        SetExponentialFog(call.Argument(0).value, call.Argument(1).bits);
        return;
    case kNoFog:
        DisableFog();
        return;
    case kClearColour:
        SetClearColour(call.Argument(0).bits);
        return;
    case kDirectionalLight:
        if (!AddDirectionalLight(VectorAt(call, 0), call.Argument(3).bits))
            Log("Cannot add light. A layer shines at most eight.", kLogWarning);
        return;
    // Unlike Empty, this leaves fog alone.
    case kClearLights:
        for (cLightSource* light : sceneLights)
            delete light;
        sceneLights.Clear();
        return;
    default:
        cLayer::OnCommand(call);
        return;
    }
}

// first is the index of the first argument after the position. Each model reads its own arguments
// from there on.
cModel* cPrimitiveLayer::MakeModel(cCommand& call, int& first)
{
    switch (call.id)
    {
    case kAddRectangle:
    {
        cRectangle* rectangle = QNEW cRectangle;
        rectangle->SetSize(call.Argument(first).value, call.Argument(first + 1).value);
        rectangle->SetColour(call.Argument(first + 2).bits);
        return rectangle;
    }
    case kAddSprite:
    {
        cSprite* sprite = QNEW cSprite;
        sprite->SetSize(call.Argument(first).value, call.Argument(first + 1).value);
        sprite->SetColour(call.Argument(first + 2).bits);
        return sprite;
    }
    case kAddRadialPoly:
    {
        cRadialPoly* poly = QNEW cRadialPoly;
        poly->SetSegments(call.Argument(first).IntegerValue());
        poly->SetRing(0, call.Argument(first + 1).value, 0.0f, call.Argument(first + 2).bits);
        poly->SetCentreColour(call.Argument(first + 3).bits);
        return poly;
    }
    case kAddShape:
    {
        cShape* shape = QNEW cShape;
        shape->SetColour(call.Argument(first).bits);
        // After the colour come x y pairs; an odd argument left at the end is dropped. For
        // example, "AddShape s m 0 0 0 FF 1 2 3 4" has first 5, so point 0 is (1,2) and point 1 is
        // (3,4).
        for (int at = first + 1, point = 0; at + 1 < call.ArgumentCount(); at += 2, ++point)
            shape->SetPoint(point, call.Argument(at).value, call.Argument(at + 1).value, 0.0f);
        return shape;
    }
    case kAddLine:
    {
        // The argument after the width serves both as the line's colour and as its band colour;
        // points start two arguments later.
        cLine* line = QNEW cLine;
        line->SetColour(call.Argument(first + 1).bits);
        line->SetBand(call.Argument(first).value, call.Argument(first + 1).bits);
        for (int at = first + 2, point = 0; at + 1 < call.ArgumentCount(); at += 2, ++point)
            line->SetPoint(point, call.Argument(at).value, call.Argument(at + 1).value, 0.0f);
        return line;
    }
    case kAddGrid:
    {
        cGrid* grid = QNEW cGrid;
        grid->SetSpacing(call.Argument(first).value);
        grid->SetSize(call.Argument(first + 1).IntegerValue());
        // Built at once from spacing and size, since neither changes afterwards here.
        grid->Build();
        return grid;
    }
    default:
        // Reached only for AddBox, because OnCommand sends nothing else in this range here.
        return MakeBox(call.Argument(first).value);
    }
}

void cPrimitiveLayer::OnModelCommand(cCommand& call)
{
    // Indexed by id minus kAddRectangle, so the order must follow the add commands' ids.
    static const char* const kNames[] = {"Rectangle", "Sprite", "RadialPoly", "Shape", "Line", "Grid", "Box"};
    // Rectangles, sprites and boxes take a texture after the material.
    const bool textured = call.id == kAddRectangle || call.id == kAddSprite || call.id == kAddBox;
    // A texture argument at 2 pushes the position to 3. For example, "AddBox b SYSTEM/lighted null
    // 0 0 0 1" reads its position from 3 to 5 and its size from 6, and the texture "null" is not
    // applied.
    const int positionAt = textured ? 3 : 2;
    int shapeAt = positionAt + 3;
    cModel* model = MakeModel(call, shapeAt);
    // A flat layer's y runs down the screen; the primitives lay themselves out for it.
    model->SetYDown(GetProjectionMode() == kOrthographic);
    model->SetPartMaterialByName(0, call.Argument(1).text);
    if (textured && Given(call.Argument(2)))
        model->SetPartTextureByName(0, 0, call.Argument(2).text);
    AddOwnBody(model, call.Argument(0).text, kNames[call.id - kAddRectangle], VectorAt(call, positionAt));
}
