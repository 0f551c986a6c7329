// cLoadingScreen: makes its layer, the blur material and its rectangle, and the walking ant; shows and hides.
#include "game/menu/cLoadingScreen.h"

#include "base/TrackedAllocator.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cLayer.h"
#include "graphics/cRectangle.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cmatBlur.h"
#include "script/cFileSystem.h"
#include "ui/cInterface.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

bool ModelExists(const char* modelName)
{
    cFileSystem* files = cFileSystem::Get();
    if (!files)
        return false;
    for (const char* extension : {".q3dt", ".q3d"})
    {
        cFS_File* file = files->Open(cString("Models/") + modelName + extension);
        const bool exists = files->Exists(file);
        files->Close(file);
        if (exists)
            return true;
    }
    return false;
}
} // namespace

cLoadingScreen::cLoadingScreen(cRenderer* drawing, cInterface* interface) : renderer(drawing)
{
    layer = QNEW cLayer;
    layer->name = "LoadingScreen";
    layer->sortKey = kSortKey;
    layer->SetVisible(false);
    layer->SetClearColour(kBackground);
    layer->SetLinearFog(100.0f, 400.0f, kBackground);
    layer->EnableUpdating();
    if (!renderer)
        return;
    renderer->AddLayer(layer);
    CreateBlur(interface);
    CreateWalker();
}

cLoadingScreen::~cLoadingScreen()
{
    if (renderer)
        renderer->RemoveLayer(layer);
    if (walker)
        layer->RemoveBody(walker);
    delete walker;
    delete layer;
}

// The material registered as "GAME/Blur" (the manager owns it), its render target the layer's copy
// target, and a full-screen rectangle with it among the interface's bodies (the interface owns it).
void cLoadingScreen::CreateBlur(cInterface* interface)
{
    cResourceManager* resources = renderer->GetResourceManager();
    if (!resources)
        return;
    blur = QNEW cmatBlur;
    resources->AddMaterial(blur, kBlurMaterial);
    if (!blur->IsManaged())
    {
        resources->RemoveChild(blur);
        delete blur;
        blur = nullptr;
        return;
    }
    blur->Setup();
    layer->SetCopyTarget(blur->GetRenderTarget());
    if (!interface)
        return;
    cRectangle* rectangle = QNEW cRectangle;
    rectangle->SetSize(float(interface->GetWidth()), cInterface::kHeight);
    rectangle->SetColour(kGlowColour);
    rectangle->SetPartMaterialByName(0, kBlurMaterial);
    blurBody = interface->AddModel(rectangle);
    blurBody->SetName("Blur");
    blurBody->saveEnabled = false;
    // Under every element: it glows over the world, the elements lie on it.
    blurBody->sortKey = cInterface::kBottomFaderKey;
    interface->SortElements();
}

// A black ant walking on the spot in the middle of the layer's view, turned to walk across it; none when
// the data holds no ant.
void cLoadingScreen::CreateWalker()
{
    if (!ModelExists(kWalkerModel))
        return;
    walker = QNEW cAnimatedObject;
    if (!walker->LoadModel(kWalkerModel, 1.5f, 0xFF000000))
    {
        delete walker;
        walker = nullptr;
        return;
    }
    walker->LoadAnimation(kWalkerAnimation, 0, true);
    walker->SetAnimationSpeed(0, 1.5f);
    walker->SetAnimation(0);
    walker->SetMeshMaterial("SYSTEM/blended");
    cMatrix placed = walker->GetLocalMatrix() * cMatrix::RotationY(kPi / 2.0f);
    placed.SetTranslation(cVector(0.0f, -4.0f, 50.0f));
    walker->SetLocalMatrix(placed);
    layer->AddBody(walker);
}

void cLoadingScreen::SetVisible(bool show)
{
    visible = show;
    layer->SetVisible(show);
}
