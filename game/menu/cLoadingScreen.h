// cLoadingScreen: the layer the frames show while a world loads on the job thread.
#pragma once

class cLayer;
class cRenderer;

// A plain object owned by the game: a dark brown layer drawn after the world (128) and before the
// interface (5000), visible only in the game's loading state. The walking ant and the blur over the
// screen come with the loading screen's own work.
class cLoadingScreen
{
public:
    static constexpr int kSortKey = 192;
    static constexpr unsigned kBackground = 0xFF302000u;

    // Joins the renderer's layers (none: the screen exists but draws nowhere).
    explicit cLoadingScreen(cRenderer* renderer);
    // Leaves the renderer's layers and deletes the layer.
    ~cLoadingScreen();
    cLoadingScreen(const cLoadingScreen&) = delete;
    cLoadingScreen& operator=(const cLoadingScreen&) = delete;

    void SetVisible(bool show);
    bool IsVisible() const { return visible; }
    cLayer* GetLayer() const { return layer; }

private:
    cRenderer* renderer = nullptr;
    cLayer* layer = nullptr;
    bool visible = false;
};
