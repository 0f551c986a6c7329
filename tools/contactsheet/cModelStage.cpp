// cModelStage: the renderer's start, the camera that frames a model, and reading each drawn cell back.
#include "tools/contactsheet/cModelStage.h"

#include "base/TrackedAllocator.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cDrawable.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRectangle.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSceneLayer.h"
#include "graphics/cSprite.h"
#include "graphics/cTexture.h"
#include "scene/cBody.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"
#include "ui/InterfaceModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Turns the camera's degrees into radians in AimCamera.
constexpr float kPi = 3.14159265f;

// An axis-aligned box grown one point at a time; it starts inside out, so the first Add sets both
// corners to that point.
struct Bounds
{
    cVector low{1e30f, 1e30f, 1e30f};
    cVector high{-1e30f, -1e30f, -1e30f};

    void Add(const cVector& p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // True only until the first Add, because low.x starts above high.x; after one point (1, 2, 3),
    // low.x and high.x are both 1 and the box is no longer empty.
    bool IsEmpty() const { return low.x > high.x; }
};

// Every vertex of every mesh where the last render placed it.
Bounds MeshBounds(const cAnimatedObject& object)
{
    Bounds bounds;
    // Each vertex's first 12 bytes are read as its position, three floats, and moved into the
    // world by the mesh's world matrix, so the box follows the pose of the last render.
    for (int n = 0; n < object.GetNodeCount(); ++n)
    {
        const cBone* node = object.GetNode(n);
        for (int m = 0; m < node->GetModelCount(); ++m)
        {
            // Models on a node that are not cDrawable, or that hold no vertex data in memory, add
            // nothing to the box.
            const cDrawable* mesh = dynamic_cast<const cDrawable*>(node->GetModel(m));
            if (!mesh || !mesh->vertexData)
                continue;
            const uint32_t stride = cDrawable::FormatStride(mesh->vertexFormat);
            // A zero stride would never advance, so it ends the loop; at + 12 must fit in
            // vertexBytes so a partial last vertex is not read. With stride 32 and 96 bytes, at
            // takes 0, 32 and 64.
            for (uint32_t at = 0; stride && at + 12 <= uint32_t(mesh->vertexBytes); at += stride)
            {
                float p[3];
                std::memcpy(p, mesh->vertexData + at, sizeof p);
                bounds.Add(mesh->worldMatrix.TransformPoint({p[0], p[1], p[2]}));
            }
        }
    }
    return bounds;
}

// The slot's length: the last key of any node.
float AnimationLength(const cAnimatedObject& object, int slot)
{
    // Stays 0 when no node has keys for the slot, so LoadAnimation reports 0 for an animation with
    // no keys.
    float length = 0.0f;
    for (int n = 0; n < object.GetNodeCount(); ++n)
    {
        const AnimationTrack* track = object.GetNode(n)->FindTrack(slot);
        if (track && track->GetKeyCount() > 0)
            length = std::max(length, track->GetKey(track->GetKeyCount() - 1).Time);
    }
    return length;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // For example, "Props/a_spike" ends with "_spike", and any text ends with an empty end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

cModelStage::cModelStage() = default;

// Model and texture bodies are taken down first, while scene and flat still exist; the renderer
// branch runs only when Open created a device.
cModelStage::~cModelStage()
{
    ClearModel();
    ClearTexture();
    if (renderer)
    {
        delete scene;
        renderer->RemoveLayer(flat);
        delete flat;
        root.RemoveChild(renderer.get());
        renderer.reset();
    }
    // The host is cleared before the console shuts down, so no later line reaches this object.
    if (fileSystem)
    {
        root.RemoveChild(fileSystem);
        root.RemoveChild(interpreter);
        delete fileSystem;
        delete interpreter;
        console.SetHost(nullptr);
        console.Shutdown();
    }
}

// The console gets this object as its host before anything else starts; while opened is false,
// every start-up line is collected in startReport.
bool cModelStage::Open(const std::string& baseFolder, int cellSize, std::string& error)
{
    size = cellSize;
    console.Initialise();
    console.SetHost(this);
    interpreter = QNEW cInterpreter;
    fileSystem = QNEW cFileSystem;
    fileSystem->SetBaseFolder(baseFolder.c_str());
    root.name = "Game";
    root.className = "GAME";
    root.AddChild(interpreter);
    root.AddChild(fileSystem);
    interpreter->SetRoot(&root);
    fileSystem->Initialise();

    renderer = std::make_unique<cRenderer>(windows);
    renderer->SetClock(&clock);
    // On failure, renderer is reset so the destructor skips the renderer branch, and scene and
    // flat are never made.
    if (!renderer->Initialise(&graphics) || !renderer->CreateDevice("contact sheet", size, size, true))
    {
        error = "No OpenGL 3.3 device: " + graphics.GetError() + "\n" + startReport;
        renderer.reset();
        return false;
    }
    root.AddChild(renderer.get());
    // A square render target of the cell size, shared by the scene and flat layers; DrawFrame
    // reads it back after each frame.
    target = renderer->GetResourceManager()->CreateTexture("contactsheet/cell", size, cTexture::kFormatArgb32,
                                                           cTexture::kUsageRenderTarget, false);
    scene = QNEW cSceneLayer;
    scene->SetRenderTarget(target);
    scene->SetProjectionMode(0);
    flat = QNEW cLayer;
    // The flat layer spans size units each way, so one unit is one pixel of the cell and
    // DrawTexture can place its rectangle in pixels.
    flat->SetOrthographic(float(size), float(size), 0.0f, 0.0f);
    flat->SetRenderTarget(target);
    flat->EnableUpdating();
    // Hidden until DrawTexture shows it.
    flat->SetVisible(false);
    renderer->AddLayer(flat);
    messages = 0;
    // From here on, OnLinePrinted counts lines instead of collecting them; Open fails when no
    // target could be made.
    opened = target != nullptr;
    return opened;
}

void cModelStage::OnLinePrinted(const cString& composedLine)
{
    // The device's start-up report is kept for the reason of a failed start; every later line is a
    // fault of what is drawn.
    if (!opened)
    {
        startReport += std::string(composedLine.Text()) + "\n";
        return;
    }
    ++messages;
    std::fprintf(stderr, "%s\n", composedLine.Text());
}

float cModelStage::GameScale(const std::string& name)
{
    // rfind from position 0 tests only for a prefix: "Bugs/ant" gives 1.5 and "Props/a_spike"
    // gives 1.5.
    if (name.rfind("Bugs/", 0) == 0 || EndsWith(name, "_spike"))
        return 1.5f;
    if (name == "Props/flower_a" || name == "Props/flower_b")
        return 2.5f;
    if (name == "Props/flower_a_swap")
        return 4.0f;
    return 1.0f;
}

bool cModelStage::ShowModel(const std::string& name, uint32_t tint)
{
    // Whatever model or texture was shown before is removed, so each call starts from an empty
    // stage.
    ClearModel();
    ClearTexture();
    if (!renderer)
        return false;
    scene->SetVisible(true);
    flat->SetVisible(false);
    model = QNEW cAnimatedObject;
    if (!model->LoadModel(name.c_str(), GameScale(name), tint))
    {
        delete model;
        model = nullptr;
        return false;
    }
    scene->AddBody(model);
    modelName = name;
    const Bounds bounds = MeshBounds(*model);
    // A model with no readable vertices keeps the centre and radius of the previous model, or the
    // defaults.
    if (bounds.IsEmpty())
        return true;
    centre = (bounds.low + bounds.high) * 0.5f;
    // Half the box's diagonal, at least 0.01: for a box from (0, 0, 0) to (2, 2, 1) the diagonal
    // is 3, so the radius is 1.5 and the centre is (1, 1, 0.5).
    radius = std::max((bounds.high - bounds.low).Length() * 0.5f, 0.01f);
    return true;
}

float cModelStage::LoadAnimation(const std::string& name, int slot)
{
    // Gives 0 both when no model is shown and when the animation cannot be loaded.
    if (!model || !model->LoadAnimation(name.c_str(), slot, true))
        return 0.0f;
    return AnimationLength(*model, slot);
}

void cModelStage::AimCamera(float turnDegrees)
{
    // toEye is a unit vector: at turn 0 and elevation 0 it is (0, 1, 0), in front of the model; a
    // positive elevation gives a negative z, which is up.
    const float turn = turnDegrees * kPi / 180.0f;
    const float elevation = elevationDegrees * kPi / 180.0f;
    // A model faces +y in the world; up is -z.
    const cVector toEye(-std::sin(turn) * std::cos(elevation), std::cos(turn) * std::cos(elevation),
                        -std::sin(elevation));
    const float fieldOfView = cLayer::kDefaultFieldOfView * 0.5f;
    // At radius / sin(half the field of view), the bounding sphere just touches the view cone;
    // 1.08 leaves a margin. With a field of 0.5 radians and a radius of 1, the distance is about 1
    // / 0.247 × 1.08 ≈ 4.37.
    const float distance = radius / std::sin(fieldOfView * 0.5f) * 1.08f;
    scene->LookAt(centre + toEye * distance, centre);
    // The near and far planes sit 1.5 radii either side of the centre; the near plane is kept at
    // least 1% of the distance, so it stays positive when 1.5 radii exceed the distance. In the
    // example above, near is about 2.87 and far about 5.87.
    scene->SetPerspective(fieldOfView, 1.0f, std::max(distance - radius * 1.5f, distance * 0.01f),
                          distance + radius * 1.5f);
    // The light comes from above, over the viewer's left shoulder, whichever way the camera turns.
    const cVector right(-std::cos(turn), -std::sin(turn), 0.0f);
    scene->SetLight(toEye * -0.6f + right * 0.45f + cVector(0.0f, 0.0f, 0.9f), 0xFFFFF4E8);
}

cSheetPicture::Cell cModelStage::DrawModel(float turnDegrees, int slot, float time)
{
    if (!model)
        return {};
    AimCamera(turnDegrees);
    // A negative slot draws the rest pose without choosing an animation.
    if (slot < 0)
        return DrawFrame(0.0005f);
    model->SetAnimation(slot);
    // A step of 0 would not pose the model at all.
    return DrawFrame(std::max(time, 0.0005f));
}

cSheetPicture::Cell cModelStage::DrawTexture(const std::string& name)
{
    ClearModel();
    ClearTexture();
    if (!renderer)
        return {};
    cTexture* texture = renderer->GetResourceManager()->GetTexture(name.c_str(), true);
    // A missing file leaves an empty texture: there is no picture to show.
    if (!texture || texture->IsEmpty())
        return {};
    scene->SetVisible(false);
    flat->SetVisible(true);
    // Sides are kept at least 1 so the scale never divides by zero. The longer side fills 94% of
    // the cell: with a cell of 256, a 512 × 256 texture gets scale 0.47, a 240.64 × 120.32
    // rectangle, placed at (7.68, 67.84).
    const float width = float(std::max(texture->GetWidth(), 1));
    const float height = float(std::max(texture->GetHeight(), 1));
    const float scale = float(size) * 0.94f / std::max(width, height);
    cRectangle* rectangle = QNEW cRectangle;
    rectangle->SetSize(width * scale, height * scale);
    rectangle->SetPartMaterialByName(0, "SYSTEM/blended");
    rectangle->SetPartTexture(0, 0, texture);
    // The body is kept so ClearTexture can remove and delete it before the next draw.
    textureBody = flat->AddModel(rectangle);
    textureBody->SetPosition((float(size) - width * scale) * 0.5f, (float(size) - height * scale) * 0.5f,
                             0.0f);
    return DrawFrame(0.01f);
}

cTexture* cModelStage::Target(const std::string& name, int pixels)
{
    ClearModel();
    ClearTexture();
    if (!renderer)
        return nullptr;
    // Both of the stage's own layers are hidden, so only script scenes and sprite layers draw into
    // the picture.
    scene->SetVisible(false);
    flat->SetVisible(false);
    // One render target per name and size, made once and drawn into again.
    const std::string sized = name + std::to_string(pixels);
    cResourceManager* resources = renderer->GetResourceManager();
    // For example, "contactsheet/sprites" at 1024 pixels is looked up as
    // "contactsheet/sprites1024", and an existing texture of that name is reused.
    if (cTexture* made = resources->GetTexture(sized.c_str(), false))
        return made;
    return resources->CreateTexture(sized.c_str(), pixels, cTexture::kFormatArgb32,
                                    cTexture::kUsageRenderTarget, false);
}

std::vector<cLayer*> cModelStage::RunScript(const std::string& scriptName, cTexture* picture)
{
    // A script runs once: its scenes keep their names, so running it again would only address them.
    const auto known = scripts.find(scriptName);
    if (known != scripts.end())
    {
        // Cached scenes are pointed at this call's picture and shown again, because
        // DrawSpritesOverScript hides them after each draw.
        for (cLayer* layer : known->second)
        {
            layer->SetRenderTarget(picture);
            layer->SetVisible(true);
        }
        return known->second;
    }
    cResourceManager* resources = renderer->GetResourceManager();
    // The scene generator is registered before the first script runs, and only once.
    if (!sceneGeneratorRegistered)
    {
        resources->RegisterGenerator(cSceneLayer::CreateGenerator());
        sceneGeneratorRegistered = true;
    }
    // Which layers the script spawned is found by comparing the renderer's layers before and after
    // the run; any layer not in before is counted as the script's.
    std::vector<cLayer*> before;
    for (int i = 0; i < renderer->GetLayerCount(); ++i)
        before.push_back(renderer->GetLayer(i));
    interpreter->RunFile(scriptName.c_str(), &root);
    std::vector<cLayer*> spawned;
    for (int i = 0; i < renderer->GetLayerCount(); ++i)
    {
        cLayer* layer = renderer->GetLayer(i);
        if (std::find(before.begin(), before.end(), layer) == before.end())
            spawned.push_back(layer);
    }
    for (cLayer* layer : spawned)
        layer->SetRenderTarget(picture);
    scripts[scriptName] = spawned;
    return spawned;
}

cSheetPicture::Cell cModelStage::DrawScript(const std::string& scriptName, int pixels, float seconds)
{
    std::vector<std::string> missing;
    // There are no sprites, so no sprite layer is made and the units of 1.0 are not used; missing
    // is thrown away.
    return DrawSpritesOverScript(scriptName, seconds, {}, pixels, 1.0f, missing);
}

cLayer* cModelStage::SpriteLayer(const std::vector<Sprite>& sprites, float units, cTexture* picture,
                                 std::vector<std::string>& missing)
{
    cLayer* layer = QNEW cLayer;
    // Over every scene, as the interface is.
    layer->sortKey = 5000;
    layer->SetOrthographic(units, units, 0.0f, 0.0f);
    // Drawn one after the other, as the interface draws its elements.
    layer->SetDrawInOrder(true);
    layer->SetRenderTarget(picture);
    layer->EnableUpdating();
    for (const Sprite& sprite : sprites)
    {
        cTexture* texture = renderer->GetResourceManager()->GetTexture(sprite.texture.c_str(), true);
        // A missing file leaves an empty texture of that name, which would draw as a blank quad.
        if (!texture || texture->IsEmpty())
        {
            // The missing texture is named once per sprite that uses it, so a name can appear more
            // than once.
            missing.push_back(sprite.texture);
            continue;
        }
        cSprite* quad = NewInterfaceSprite();
        quad->SetAnchored(true);
        quad->SetSize(sprite.width, sprite.height);
        quad->SetColour(sprite.colour);
        quad->SetUVRect(sprite.uv[0], sprite.uv[1], sprite.uv[2], sprite.uv[3]);
        quad->SetPartTexture(0, 0, texture);
        // AddModel's body is placed at the sprite's x and y in the layer's units, y down.
        layer->AddModel(quad)->SetPosition(sprite.x, sprite.y, 0.0f);
    }
    renderer->AddLayer(layer);
    return layer;
}

void cModelStage::RemoveSpriteLayer(cLayer* layer)
{
    renderer->RemoveLayer(layer);
    // Bodies are deleted from the last index down after the layer has left the renderer; the layer
    // itself goes last.
    for (int i = layer->GetBodyCount() - 1; i >= 0; --i)
        delete layer->GetBody(i);
    delete layer;
}

cSheetPicture::Cell cModelStage::DrawSprites(const std::vector<Sprite>& sprites, int pixels, float units,
                                             std::vector<std::string>& missing)
{
    cTexture* picture = Target("contactsheet/sprites", pixels);
    if (!picture)
        return {};
    cLayer* layer = SpriteLayer(sprites, units, picture, missing);
    // One frame draws the sprites; the layer is removed after the read-back, so the next call
    // starts with no sprite layer.
    renderer->RenderFrame(0.0005f);
    cSheetPicture::Cell cell = ReadBack(*picture, pixels);
    RemoveSpriteLayer(layer);
    return cell;
}

cSheetPicture::Cell cModelStage::DrawSpritesOverScript(const std::string& scriptName, float seconds,
                                                       const std::vector<Sprite>& sprites, int pixels,
                                                       float units, std::vector<std::string>& missing)
{
    cTexture* picture = Target("contactsheet/script", pixels);
    if (!picture)
        return {};
    const std::vector<cLayer*> spawned = RunScript(scriptName, picture);
    // A sprite layer is made only when there are sprites to lay over the scene.
    cLayer* layer = sprites.empty() ? nullptr : SpriteLayer(sprites, units, picture, missing);
    // The first frame gives the scenes the screen's aspect; the second plays them on.
    renderer->RenderFrame(0.0005f);
    renderer->RenderFrame(std::max(seconds, 0.0005f));
    cSheetPicture::Cell cell = ReadBack(*picture, pixels);
    // Hidden so these scenes do not draw into later pictures; RunScript shows them again if the
    // script is drawn once more.
    for (cLayer* spawnedLayer : spawned)
        spawnedLayer->SetVisible(false);
    if (layer)
        RemoveSpriteLayer(layer);
    return cell;
}

cSheetPicture::Cell cModelStage::DrawFrame(float elapsed)
{
    // Draws every visible layer into target, at the cell size given to Open.
    renderer->RenderFrame(elapsed);
    return ReadBack(*target, size);
}

cSheetPicture::Cell cModelStage::ReadBack(cTexture& texture, int pixels)
{
    cSheetPicture::Cell cell;
    cRenderDevice& device = *renderer->GetDevice();
    std::unique_ptr<cRenderTexture> copy;
    // The render target is copied into a system-memory texture that can be locked; any failing
    // step returns the empty cell.
    if (device.CreateTexture(pixels, pixels, 1, 0, RenderFormat::A8R8G8B8, MemoryPool::SystemMemory, copy) !=
            RenderResult::Ok ||
        device.GetRenderTargetData(texture.GetRenderTexture()->GetSurfaceLevel(0),
                                   copy->GetSurfaceLevel(0)) != RenderResult::Ok)
        return cell;
    LockedRect locked;
    if (copy->LockRect(0, locked, LockReadOnly) != RenderResult::Ok)
        return cell;
    cell.size = pixels;
    cell.pixels.resize(size_t(pixels) * size_t(pixels));
    // Rows are copied one by one because the locked pitch can be wider than the picture: at 100
    // pixels, 400 bytes are taken from the start of each pitch-spaced row.
    for (int y = 0; y < pixels; ++y)
        std::memcpy(&cell.pixels[size_t(y) * size_t(pixels)],
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                    size_t(pixels) * 4);
    copy->UnlockRect(0);
    return cell;
}

void cModelStage::ClearModel()
{
    // The model leaves the scene before it is deleted; with no model, the delete does nothing and
    // the name is cleared all the same.
    if (scene && model)
        scene->RemoveBody(model);
    delete model;
    model = nullptr;
    modelName.clear();
}

void cModelStage::ClearTexture()
{
    // Does nothing when no texture is shown.
    if (!textureBody)
        return;
    flat->RemoveBody(textureBody);
    delete textureBody;
    textureBody = nullptr;
}
