// cLoadingScreen: the layer the frames show while a world loads on the job thread, and the blur over the
// screen.
#pragma once

class cAnimatedObject;
class cBody;
class cInterface;
class cLayer;
class cRenderer;
class cmatBlur;

// A plain object owned by the game: a dark brown layer drawn after the world (128) and before the
// interface (5000), visible only in the game's loading state, with a black ant walking on the spot in
// the middle. It also runs the always-on glow "GAME/Blur": after this layer's turn in every frame,
// visible or not, the picture drawn so far is copied into the blur material's render target, and a
// full-screen rectangle of the interface draws the blurred picture additively over the screen.
//
// The material belongs to the renderer's resource manager and the rectangle to the interface layer,
// which a reset makes again along with this screen.
class cLoadingScreen
{
public:
    static constexpr int kSortKey = 192;
    static constexpr unsigned kBackground = 0xFF302000u;
    // The blurred picture is laid over the screen at a quarter of its strength (the rectangle's alpha):
    // added at full strength it doubles every pixel and washes the world out to white.
    static constexpr unsigned kGlowColour = 0x40FFFFFFu;
    static constexpr const char* kBlurMaterial = "GAME/Blur";
    static constexpr const char* kWalkerModel = "Bugs/ant";
    static constexpr const char* kWalkerAnimation = "Bugs/ant_walk";

    // Joins the renderer's layers and gives the interface its blur rectangle (none of either: the screen
    // exists but draws nowhere).
    cLoadingScreen(cRenderer* renderer, cInterface* interface);
    // Leaves the renderer's layers and deletes the layer and the walker.
    ~cLoadingScreen();
    cLoadingScreen(const cLoadingScreen&) = delete;
    cLoadingScreen& operator=(const cLoadingScreen&) = delete;

    void SetVisible(bool show);
    bool IsVisible() const { return visible; }
    cLayer* GetLayer() const { return layer; }
    cmatBlur* GetBlur() const { return blur; }
    cBody* GetBlurBody() const { return blurBody; }
    // The walking ant; none when the data holds no ant.
    cAnimatedObject* GetWalker() const { return walker; }

private:
    void CreateBlur(cInterface* interface);
    void CreateWalker();

    cRenderer* renderer = nullptr;
    cLayer* layer = nullptr;
    bool visible = false;
    cAnimatedObject* walker = nullptr;
    cmatBlur* blur = nullptr;
    cBody* blurBody = nullptr;
};
