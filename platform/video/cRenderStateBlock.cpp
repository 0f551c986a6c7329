// cRenderStateBlock: every setting a device holds between draws, and the defaults it starts from.
#include "platform/video/cRenderStateBlock.h"

void cRenderStateBlock::SetDefaults(uint32_t width, uint32_t height)
{
    // Writes the array directly, so the many defaults raise no version one by one; both versions
    // are raised once at the end. Float states such as FogEnd are stored as their bit pattern and
    // read back through GetRenderStateFloat.
    auto set = [this](RenderState state, uint32_t value) { renderStates[size_t(state)] = value; };
    set(RenderState::ZEnable, 1);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::ZFunc, CompareLessEqual);
    set(RenderState::AlphaBlendEnable, 0);
    set(RenderState::SrcBlend, BlendOne);
    set(RenderState::DestBlend, BlendZero);
    set(RenderState::BlendOp, BlendOpAdd);
    set(RenderState::AlphaTestEnable, 0);
    set(RenderState::AlphaRef, 0);
    set(RenderState::AlphaFunc, CompareAlways);
    set(RenderState::CullMode, CullCounterClockwise);
    set(RenderState::FillMode, FillSolid);
    set(RenderState::Lighting, 1);
    set(RenderState::Ambient, 0);
    set(RenderState::FogEnable, 0);
    set(RenderState::FogColor, 0);
    set(RenderState::FogTableMode, FogNone);
    set(RenderState::FogVertexMode, FogNone);
    set(RenderState::FogStart, FloatBits(0.0f));
    set(RenderState::FogEnd, FloatBits(1.0f));
    set(RenderState::FogDensity, FloatBits(1.0f));
    set(RenderState::ColorVertex, 1);
    set(RenderState::DiffuseMaterialSource, SourceColour1);
    set(RenderState::AmbientMaterialSource, SourceMaterial);
    set(RenderState::SpecularMaterialSource, SourceColour2);
    set(RenderState::EmissiveMaterialSource, SourceMaterial);
    set(RenderState::SpecularEnable, 0);
    set(RenderState::TextureFactor, 0xFFFFFFFFu);
    set(RenderState::ScissorTestEnable, 0);
    set(RenderState::NormalizeNormals, 0);
    set(RenderState::MultisampleAntialias, 1);
    set(RenderState::LocalViewer, 1);
    set(RenderState::ShadeMode, 2);
    set(RenderState::DitherEnable, 0);
    set(RenderState::IndexedVertexBlendEnable, 0);

    // Every stage and its sampler get the same defaults except the ops: only stage 0 is enabled,
    // so the texture cascade ends after it.
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        uint32_t* states = stageStates[stage];
        // Stage 0 modulates its texture with the current colour, while its alpha takes the texture
        // alone.
        states[size_t(StageState::ColorOp)] = stage == 0 ? StageModulate : StageDisable;
        states[size_t(StageState::ColorArg1)] = ArgTexture;
        states[size_t(StageState::ColorArg2)] = ArgCurrent;
        states[size_t(StageState::AlphaOp)] = stage == 0 ? StageSelectArg1 : StageDisable;
        states[size_t(StageState::AlphaArg1)] = ArgTexture;
        states[size_t(StageState::AlphaArg2)] = ArgCurrent;
        // Each stage reads the coordinate set of its own number, e.g. stage 3 uses set 3.
        states[size_t(StageState::TexCoordIndex)] = stage;
        states[size_t(StageState::TextureTransformFlags)] = TextureTransformDisable;
        uint32_t* samplers = samplerStates[stage];
        samplers[size_t(SamplerState::AddressU)] = AddressWrap;
        samplers[size_t(SamplerState::AddressV)] = AddressWrap;
        samplers[size_t(SamplerState::MagFilter)] = FilterPoint;
        samplers[size_t(SamplerState::MinFilter)] = FilterPoint;
        samplers[size_t(SamplerState::MipFilter)] = FilterNone;
        textureMatrices[stage] = cMatrix();
        // The pointers are only dropped; the block never deletes a texture.
        textures[stage] = nullptr;
    }
    // The world, view and projection matrices are set back to a default-constructed cMatrix, the
    // same as the texture matrices.
    world = view = projection = cMatrix();
    for (uint32_t index = 0; index < kMaxLights; ++index)
    {
        lights[index] = RenderLight();
        // Lights start with a white diffuse colour pointing along +z, and all are disabled.
        lights[index].diffuse = {1, 1, 1, 0};
        lights[index].direction = {0, 0, 1};
        lightEnabled[index] = false;
    }
    material = RenderMaterial();
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    // The constructor passes 0 x 0, so a fresh block has an empty viewport and scissor until a
    // device calls SetDefaults with its real size.
    viewport = RenderViewport{0, 0, width, height, 0.0f, 1.0f};
    scissor = RenderRect{0, 0, int32_t(width), int32_t(height)};
    vertexFormat = 0;
    // The versions are raised rather than zeroed, so anything that remembered an earlier value
    // still sees a change after a reset.
    ++transformVersion;
    ++stateVersion;
}

bool cRenderStateBlock::SetRenderState(RenderState state, uint32_t value)
{
    // An out-of-range state is rejected without writing, and the version is left unchanged.
    if (uint32_t(state) >= uint32_t(RenderState::Count))
    {
        return false;
    }
    renderStates[size_t(state)] = value;
    // Raised on every accepted write, even one that stores the value already held.
    ++stateVersion;
    return true;
}

uint32_t cRenderStateBlock::GetRenderState(RenderState state) const
{
    // Out-of-range states read as 0.
    return uint32_t(state) < uint32_t(RenderState::Count) ? renderStates[size_t(state)] : 0;
}

bool cRenderStateBlock::SetStageState(uint32_t stage, StageState state, uint32_t value)
{
    // Both indices are checked; stage == kMaxTextureStages is already out of range.
    if (stage >= kMaxTextureStages || uint32_t(state) >= uint32_t(StageState::Count))
    {
        return false;
    }
    stageStates[stage][size_t(state)] = value;
    ++stateVersion;
    return true;
}

uint32_t cRenderStateBlock::GetStageState(uint32_t stage, StageState state) const
{
    if (stage >= kMaxTextureStages || uint32_t(state) >= uint32_t(StageState::Count))
    {
        return 0;
    }
    return stageStates[stage][size_t(state)];
}

// Samplers share the stage limit, one per texture stage.
bool cRenderStateBlock::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    if (sampler >= kMaxTextureStages || uint32_t(state) >= uint32_t(SamplerState::Count))
    {
        return false;
    }
    samplerStates[sampler][size_t(state)] = value;
    ++stateVersion;
    return true;
}

uint32_t cRenderStateBlock::GetSamplerState(uint32_t sampler, SamplerState state) const
{
    if (sampler >= kMaxTextureStages || uint32_t(state) >= uint32_t(SamplerState::Count))
    {
        return 0;
    }
    return samplerStates[sampler][size_t(state)];
}

bool cRenderStateBlock::SetTransform(TransformType type, const cMatrix& matrix)
{
    // The raw value is needed for the range test of the texture matrices below.
    const uint32_t value = uint32_t(type);
    if (type == TransformType::World)
    {
        world = matrix;
    }
    else if (type == TransformType::View)
    {
        view = matrix;
    }
    else if (type == TransformType::Projection)
    {
        projection = matrix;
    }
    else if (value >= uint32_t(TransformType::Texture0) &&
             value < uint32_t(TransformType::Texture0) + kMaxTextureStages)
    {
        // Texture0 + n goes to textureMatrices[n], e.g. Texture0 + 1 to slot 1.
        textureMatrices[value - uint32_t(TransformType::Texture0)] = matrix;
    }
    else
    {
        return false;
    }
    // Only transformVersion moves here; stateVersion stays, so transform changes are seen apart
    // from other state changes.
    ++transformVersion;
    return true;
}

const cMatrix& cRenderStateBlock::GetTransform(TransformType type) const
{
    const uint32_t value = uint32_t(type);
    if (type == TransformType::View)
    {
        return view;
    }
    if (type == TransformType::Projection)
    {
        return projection;
    }
    if (value >= uint32_t(TransformType::Texture0) &&
        value < uint32_t(TransformType::Texture0) + kMaxTextureStages)
    {
        return textureMatrices[value - uint32_t(TransformType::Texture0)];
    }
    // Any type that is not View, Projection or an in-range texture matrix reads the world matrix,
    // so this getter never fails.
    return world;
}

bool cRenderStateBlock::SetLight(uint32_t index, const RenderLight& light)
{
    if (index >= kMaxLights)
    {
        return false;
    }
    // Storing a light does not enable it; EnableLight does that separately.
    lights[index] = light;
    ++stateVersion;
    return true;
}

bool cRenderStateBlock::EnableLight(uint32_t index, bool enable)
{
    if (index >= kMaxLights)
    {
        return false;
    }
    // Enabling a light that was never set uses the defaults from SetDefaults.
    lightEnabled[index] = enable;
    ++stateVersion;
    return true;
}

bool cRenderStateBlock::SetTexture(uint32_t stage, cRenderTexture* texture)
{
    if (stage >= kMaxTextureStages)
    {
        return false;
    }
    // Only the pointer is stored, and SetDefaults later clears it; the block never deletes the
    // texture.
    textures[stage] = texture;
    ++stateVersion;
    return true;
}
