// cRenderer: owns the screen, the device and the resource manager, keeps the layers and draws one frame per
// tick through cached states.
#pragma once

#include "base/cArray.h"
#include "base/cMatrix.h"
#include "graphics/cStateCache.h"
#include "platform/video/RenderTypes.h"
#include "script/cModule.h"

#include <atomic>
#include <cstdint>
#include <vector>

class cBody;
class cClock;
class cDrawable;
class cEditorLink;
class cGraphicsSystem;
class cLayer;
class cMaterial;
class cRenderDevice;
class cRenderSurface;
class cResourceManager;
class cScreen;
class cScreenHost;
class cTexture;
class cWindowSystem;

// A frame: the back buffer is cleared to black; every material prepares itself; then layer after
// layer in ascending sort key: its target is selected (its render-target texture or the back buffer),
// the default states, fog, camera and lights are sent, the layer ticks (updating and queueing its
// bodies), bodies of in-order layers are drawn in tree order, then every material's queued geometry
// in two passes, opaque materials first, blended ones second. A layer with a copy target gets the back
// buffer copied into that texture after its turn, visible or not. Then the frame is presented.
//
// Every state goes through the state cache, so a value the device holds already is not sent again.
//
// A lost device skips frames: the back buffer and the textures that live in video memory only are
// let go, and once the device can be reset it is, those textures are made again, every state is sent
// afresh and one more frame is skipped. The application's update runs only while the back buffer is
// held (IsDeviceUsable).
//
// Main thread only. A world loading on the job thread may add and remove materials and textures: the
// frame holds the resource manager's list lock while it walks them.
class cRenderer : public cModule
{
public:
    explicit cRenderer(cWindowSystem& windowSystem);
    ~cRenderer() override;

    // The one renderer, or null.
    static cRenderer* Get() { return current; }

    // Reads the device's capabilities, once. False after "DirectX 9 cannot be initialized." was shown.
    bool Initialise(cGraphicsSystem* graphicsSystem);
    // The screen (window and device), the initial states and the resource manager. False when no
    // device could be made (the screen has shown why).
    bool CreateDevice(const cString& title, int32_t width, int32_t height, bool windowed);
    void ShutdownDevice();
    void RenderFrame(float elapsed);
    // The next frame drawn is kept as ARGB pixels (rows top first) before it is shown; TakeCapture hands
    // them over once (false while none was kept, or the device could not read its back buffer).
    void RequestCapture() { captureRequested = true; }
    bool TakeCapture(std::vector<uint32_t>& argb, int& width, int& height);
    // A new size for a windowed screen; a full screen keeps its size until the next device.
    void Resize(int32_t width, int32_t height);

    // The layer list, kept sorted by ascending sort key.
    void AddLayer(cLayer* layer);
    void RemoveLayer(cLayer* layer);
    int GetLayerCount() const { return layers.Count(); }
    cLayer* GetLayer(int index) const { return layers[index]; }

    // Draws the queued parts of a drawable (one part, or all for -1) and clears their queue marks.
    void DrawModel(cDrawable& model, int partIndex);
    void SetWireframe(bool on);
    // Whether skinned meshes of count bones have the device blend their vertices: while the device can
    // take count blend matrices and blending on the device is allowed (it is by default).
    bool CanBlendOnDevice(int count) const;
    void AllowBlendingOnDevice(bool allow) { blendOnDevice = allow; }
    // Whether anyone looks at what this renderer draws: a headless run's frames are seen by nobody, so
    // skins leave their vertices where they are (their bones still move).
    bool IsSeen() const { return seen; }
    void SetSeen(bool isSeen) { seen = isSeen; }

    // Screen width x 1200 / screen height: the width of the interface's space (0 without a screen).
    int32_t GetVirtualWidth() const;
    cRenderDevice* GetDevice() const;
    cResourceManager* GetResourceManager() const { return resourceManager; }
    cScreen* GetScreen() const { return screen; }
    cStateCache& GetStateCache() { return states; }
    float GetTotalTime() const { return totalTime; }
    uint32_t GetFrameCount() const { return frameCount; }
    float GetInverseFrameTime() const { return inverseFrameTime; }
    bool IsDeviceUsable() const { return backBuffer != nullptr; }
    // Whether RenderFrame is running; a world load waits until it is not.
    bool IsFrameInProgress() const { return frameInProgress.load(); }

    int GetMaxTextureSize() const { return maxTextureSize; }
    int GetMaxSimultaneousTextures() const { return maxSimultaneousTextures; }
    int GetMaxTextureBlendStages() const { return maxTextureBlendStages; }
    // The device format and bytes per pixel of a texture format (0 none, 1 A8, 2 XRGB32, 3 ARGB32).
    static RenderFormat DeviceFormat(int format);
    static int FormatBytesPerPixel(int format);

    // Set-up before CreateDevice (none owned): the clock the device waits are slept on (the system's by
    // default), who decides whether windows open visible, and where the material list goes.
    void SetClock(cClock* waitClock) { clock = waitClock; }
    void SetScreenHost(cScreenHost* host) { screenHost = host; }
    void SetEditorLink(cEditorLink* link) { editorLink = link; }

private:
    static inline cRenderer* current = nullptr;

    bool CheckDevice();
    bool ResetDevice();
    void LetGoOfVideoMemory();
    void SendCreationStates();
    void Sleep(uint32_t milliseconds);

    void DrawLayer(cLayer& layer, float elapsed);
    void CaptureBackBuffer();
    void SelectTarget(cLayer& layer);
    void SwitchTarget(cRenderSurface* target, uint32_t clearColour);
    void SendFog(const cLayer& layer);
    void SendLights(const cLayer& layer);
    void DrawInOrder(const cLayer& layer);
    void DrawBodyInOrder(cBody& body);
    void DrawMaterialPass(bool blended);
    void DrawAllocations(cMaterial& material, bool queueAgain);
    void ApplyMaterial(cMaterial& material, cTexture* const* partTextures);
    void SetScissor(const cDrawable& model);
    void CopyToTarget(cLayer& layer);

    cWindowSystem& windows;
    cClock* clock = nullptr;
    cScreenHost* screenHost = nullptr;
    cEditorLink* editorLink = nullptr;

    bool initialised = false;
    bool shutDown = false;
    bool deviceReady = false;
    cScreen* screen = nullptr;
    cGraphicsSystem* direct3d = nullptr;
    cStateCache states;
    bool blendOnDevice = true;
    bool seen = true;
    cArray<cLayer*> layers;
    cResourceManager* resourceManager = nullptr;
    cRenderSurface* currentTarget = nullptr;
    cRenderSurface* backBuffer = nullptr;
    float totalTime = 0.0f;
    uint32_t frameCount = 0;
    float inverseFrameTime = 0.0f;
    std::atomic<bool> frameInProgress{false};

    int maxTextureSize = 0;
    int maxSimultaneousTextures = 0;
    int maxTextureBlendStages = 0;

    bool wireframe = false;
    bool captureRequested = false;
    std::vector<uint32_t> captured;
    int capturedWidth = 0;
    int capturedHeight = 0;
    uint32_t vertexFormat = 0;
    // The material and stage textures last applied; null when the states may have changed since.
    const cMaterial* appliedMaterial = nullptr;
    cTexture* appliedTextures[kMaterialStages] = {};
    // The camera's inverse, which billboards face, for the layer being drawn.
    cMatrix inverseView;
};
