// cStateCache: per-value comparison with what the device last received, and the conversions of colours.
#include "graphics/cStateCache.h"

#include "platform/video/cRenderDevice.h"

#include <algorithm>

namespace
{
// The device's render state of each material state; the filters are sampler states instead.
const RenderState kDeviceStates[kMaterialStateCount] = {
    RenderState::Lighting,        RenderState::ZEnable,
    RenderState::ZWriteEnable,    RenderState::AlphaBlendEnable,
    RenderState::SrcBlend,        RenderState::DestBlend,
    RenderState::AlphaFunc,       RenderState::AlphaRef,
    RenderState::AlphaTestEnable, RenderState::Count,
    RenderState::Count,           RenderState::Count,
    RenderState::TextureFactor,
};

// This is reached only for states whose kDeviceStates entry is Count; the mag and min filters map
// to their samplers, and any other state maps to the mip filter.
SamplerState FilterSampler(eMaterialState state)
{
    switch (state)
    {
    case kStateMagFilter:
        return SamplerState::MagFilter;
    case kStateMinFilter:
        return SamplerState::MinFilter;
    default:
        return SamplerState::MipFilter;
    }
}

// A colour as the device's floats: each channel byte times 0.05.
ColourValue DeviceColour(uint32_t argb)
{
    // The device colour takes red, green and blue from bits 16, 8 and 0, and alpha from the top
    // byte.
    constexpr float kScale = 0.05f;
    return ColourValue{float((argb >> 16) & 0xFF) * kScale, float((argb >> 8) & 0xFF) * kScale,
                       float(argb & 0xFF) * kScale, float(argb >> 24) * kScale};
}
} // namespace

void cStateCache::SetDevice(cRenderDevice* newDevice, int newStageLimit)
{
    device = newDevice;
    // SendStage and BindTexture ignore stages at or past stageLimit; a negative limit leaves none.
    stageLimit = std::clamp(newStageLimit, 0, kMaterialStages);
}

void cStateCache::ResetToDefaults()
{
    // Only the record of what the device holds changes: nothing is sent, so later calls compare
    // against defaults the device may not have.
    currentStates = MaterialStates();
    currentColours = DefaultColours();
    for (StageRecord& stage : stages)
        stage = defaultStage;
    std::fill(std::begin(boundTextures), std::end(boundTextures), nullptr);
    // With no state known, the next SetRenderState of each one is sent whatever its value.
    std::fill(std::begin(otherKnown), std::end(otherKnown), false);
    clamping = false;
}

void cStateCache::SendAllDefaults()
{
    // force sends and records every value whatever the record held; only stages below stageLimit
    // are touched.
    SendStates(MaterialStates(), true);
    SendColours(DefaultColours(), true);
    SendAddressing(false, true);
    for (int stage = 0; stage < stageLimit; ++stage)
    {
        SendStage(stage, defaultStage, true);
        BindTexture(stage, nullptr, true);
    }
}

void cStateCache::SendState(eMaterialState state, uint32_t value)
{
    // SendStates has already recorded the value, so without a device it still counts as sent.
    if (!device)
        return;
    const RenderState deviceState = kDeviceStates[state];
    if (deviceState != RenderState::Count)
    {
        device->SetRenderState(deviceState, value);
        return;
    }
    // Filter states go to samplers 0 and 1 alike.
    device->SetSamplerState(0, FilterSampler(state), value);
    device->SetSamplerState(1, FilterSampler(state), value);
}

void cStateCache::SendStates(const MaterialStates& states, bool force)
{
    for (int index = 0; index < kMaterialStateCount; ++index)
    {
        const eMaterialState state = eMaterialState(index);
        // alwaysSend turns off the comparison, as force does.
        if (!force && !alwaysSend && states[state] == currentStates[state])
            continue;
        currentStates[state] = states[state];
        SendState(state, states[state]);
    }
}

void cStateCache::SendAddressing(bool clamp, bool force)
{
    if (!force && !alwaysSend && clamp == clamping)
        return;
    // The value is recorded before the device check, as the other senders do.
    clamping = clamp;
    if (!device)
        return;
    const uint32_t address = clamp ? AddressClamp : AddressWrap;
    for (uint32_t sampler = 0; sampler < 2; ++sampler)
    {
        device->SetSamplerState(sampler, SamplerState::AddressU, address);
        device->SetSamplerState(sampler, SamplerState::AddressV, address);
    }
}

uint32_t cStateCache::ScaledAmbient(uint32_t ambient) const
{
    uint32_t scaled = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t channel = (ambient >> shift) & 0xFF;
        const uint32_t scale = (ambientScale >> shift) & 0xFF;
        // The scale byte of each channel works in 64ths: 64 keeps the channel and 128 doubles it,
        // so 200 becomes 400 and is held at 255; all four bytes, alpha included, are scaled.
        scaled |= std::min(255u, channel * scale / 64) << shift;
    }
    return scaled;
}

void cStateCache::SendMaterial(const MaterialColours& colours)
{
    RenderMaterial material;
    material.diffuse = DeviceColour(colours.diffuse);
    material.emissive = DeviceColour(colours.emissive);
    material.specular = DeviceColour(colours.specular);
    material.power = colours.power;
    if (device)
        device->SetMaterial(material);
}

void cStateCache::SendColours(const MaterialColours& colours, bool force)
{
    const bool sendAll = force || alwaysSend;
    const MaterialColours& was = currentColours;
    // The four material values travel as one block: a change in any of them sends them all.
    if (sendAll || colours.diffuse != was.diffuse || colours.emissive != was.emissive ||
        colours.specular != was.specular || colours.power != was.power)
    {
        SendMaterial(colours);
    }
    // These go through SetRenderState, which skips a value it already sent unless forced.
    SetRenderState(RenderState::Ambient, ScaledAmbient(colours.ambient), force);
    SetRenderState(RenderState::AmbientMaterialSource, SourceColour1, force);
    // A white diffuse colour lets the vertex colours through; any other tints the light.
    SetRenderState(RenderState::DiffuseMaterialSource,
                   colours.diffuse == 0xFFFFFFFF ? SourceColour1 : SourceMaterial, force);
    SetRenderState(RenderState::SpecularEnable, colours.specular != 0 ? 1 : 0, force);
    currentColours = colours;
}

void cStateCache::SendTextureMatrix(int stage, const cMatrix& transform)
{
    // The transform slot is Texture0 offset by the stage number.
    if (device)
        device->SetTransform(TransformType(uint32_t(TransformType::Texture0) + uint32_t(stage)), transform);
}

void cStateCache::SendStage(int stage, const StageRecord& record, bool force)
{
    // Out-of-range stages send and record nothing.
    if (stage < 0 || stage >= stageLimit)
        return;
    StageRecord& sent = stages[stage];
    const bool sendAll = force || alwaysSend;
    for (uint32_t index = 0; index < uint32_t(StageState::Count); ++index)
    {
        const StageState state = StageState(index);
        if (!sendAll && record.State(state) == sent.State(state))
            continue;
        if (device)
            device->SetTextureStageState(uint32_t(stage), state, record.State(state));
    }
    bool matrixChanged = sendAll;
    // The 16 matrix elements are compared until the first difference; sendAll starts the answer
    // true.
    for (int element = 0; element < 16 && !matrixChanged; ++element)
        matrixChanged = record.transform.Data()[element] != sent.transform.Data()[element];
    if (matrixChanged)
        SendTextureMatrix(stage, record.transform);
    // The whole record is kept even without a device, so the next call compares against it.
    sent = record;
}

void cStateCache::BindTexture(int stage, cRenderTexture* texture, bool force)
{
    if (stage < 0 || stage >= stageLimit)
        return;
    if (!force && !alwaysSend && boundTextures[stage] == texture)
        return;
    // boundTextures is updated before the device check, so with no device a later bind of the same
    // texture is skipped.
    boundTextures[stage] = texture;
    if (device)
        device->SetTexture(uint32_t(stage), texture);
}

void cStateCache::SetRenderState(RenderState state, uint32_t value, bool force)
{
    const size_t index = size_t(state);
    // Indices at or past Count are dropped, so only those below it reach otherKnown and
    // otherStates.
    if (index >= size_t(RenderState::Count))
        return;
    // A state never sent is always sent the first time, whatever its value.
    if (!force && !alwaysSend && otherKnown[index] && otherStates[index] == value)
        return;
    otherKnown[index] = true;
    otherStates[index] = value;
    if (device)
        device->SetRenderState(state, value);
}
