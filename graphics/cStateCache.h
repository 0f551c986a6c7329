// cStateCache: the render states, colours, texture stages and textures last sent to the device, so that unchanged values are not sent again.
#pragma once

#include "graphics/MaterialStates.h"
#include "platform/video/RenderTypes.h"

#include <cstdint>

class cRenderDevice;
class cRenderTexture;

// Every value is compared on its own with what was last sent: each of the 13 material states, each
// stage state, each texture-matrix element, each colour. A forced send goes to the device whatever
// the cache holds; the renderer forces everything after the device was created or reset, when the
// device's own states are back at their defaults.
//
// The filters of a material go to samplers 0 and 1, and so does its texture addressing (both axes).
// Colours go as a device material whose channels are the colour bytes times 0.05 (a byte of 20 is 1.0,
// larger bytes over-drive the light); the ambient colour goes as the ambient light level instead, each
// channel times the matching byte of the ambient scale / 64, at most 255.
class cStateCache
{
public:
    // The renderer's defaults: the material states' defaults, white diffuse, dark grey ambient, power 1.
    static MaterialColours DefaultColours() { return MaterialColours{0xFFFFFFFF, 0xFF202020, 0, 0, 1.0f}; }

    // The device the values go to; stages at or above stageLimit (at most 8) are never sent.
    void SetDevice(cRenderDevice* newDevice, int stageLimit);
    int GetStageLimit() const { return stageLimit; }
    // Forgets what was sent: the cache holds the defaults, as a device does after creation and reset.
    void ResetToDefaults();
    // Sends the default states, colours, stage records and no textures, all forced.
    void SendAllDefaults();

    void SendStates(const MaterialStates& states, bool force = false);
    void SendColours(const MaterialColours& colours, bool force = false);
    void SendStage(int stage, const StageRecord& record, bool force = false);
    void SendDefaultStage(int stage) { SendStage(stage, defaultStage); }
    void BindTexture(int stage, cRenderTexture* texture, bool force = false);
    // Clamped texture coordinates stop at the picture's edges; otherwise they wrap (the device's default).
    void SendAddressing(bool clamp, bool force = false);
    bool IsClampingTextures() const { return clamping; }
    // Any other render state (culling, fog, fill mode, material sources...), cached the same way.
    void SetRenderState(RenderState state, uint32_t value, bool force = false);

    // Per-channel scale of the ambient colour, as an ARGB value of four bytes (32 each by default).
    void SetAmbientScale(uint32_t scale) { ambientScale = scale; }
    uint32_t GetAmbientScale() const { return ambientScale; }
    // The ambient light level a material's ambient colour gives.
    uint32_t ScaledAmbient(uint32_t ambient) const;

    const MaterialStates& GetStates() const { return currentStates; }
    const MaterialColours& GetColours() const { return currentColours; }
    const StageRecord& GetStage(int stage) const { return stages[stage]; }
    cRenderTexture* GetBoundTexture(int stage) const { return boundTextures[stage]; }

    // Sends every value as if forced: the measure against which the cache is judged.
    void SetAlwaysSend(bool always) { alwaysSend = always; }
    bool IsAlwaysSend() const { return alwaysSend; }

private:
    void SendState(eMaterialState state, uint32_t value);
    void SendMaterial(const MaterialColours& colours);
    void SendTextureMatrix(int stage, const cMatrix& transform);

    cRenderDevice* device = nullptr;
    int stageLimit = 0;
    bool alwaysSend = false;
    uint32_t ambientScale = 0x20202020;
    bool clamping = false;

    MaterialStates currentStates;
    MaterialColours currentColours = DefaultColours();
    StageRecord stages[kCachedStages];
    StageRecord defaultStage;
    cRenderTexture* boundTextures[kCachedStages] = {};
    uint32_t otherStates[size_t(RenderState::Count)] = {};
    bool otherKnown[size_t(RenderState::Count)] = {};
};
