// cLoadingScreen: makes its layer, shows and hides it.
#include "game/menu/cLoadingScreen.h"

#include "base/TrackedAllocator.h"
#include "graphics/cLayer.h"
#include "graphics/cRenderer.h"

cLoadingScreen::cLoadingScreen(cRenderer* drawing) : renderer(drawing)
{
    layer = QNEW cLayer;
    layer->name = "LoadingScreen";
    layer->sortKey = kSortKey;
    layer->SetVisible(false);
    layer->SetClearColour(kBackground);
    layer->SetLinearFog(100.0f, 400.0f, kBackground);
    layer->EnableUpdating();
    if (renderer)
        renderer->AddLayer(layer);
}

cLoadingScreen::~cLoadingScreen()
{
    if (renderer)
        renderer->RemoveLayer(layer);
    delete layer;
}

void cLoadingScreen::SetVisible(bool show)
{
    visible = show;
    layer->SetVisible(show);
}
