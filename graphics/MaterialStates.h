// MaterialStates: the render-state block, the colours and the texture-stage record a material sets and the renderer caches.
#pragma once

#include "base/cMatrix.h"
#include "platform/video/RenderTypes.h"

#include <cstdint>

// The 13 render states of a material, in the order the renderer caches and sends them.
enum eMaterialState
{
    kStateLighting,
    kStateZEnable,
    kStateZWrite,
    kStateAlphaBlend,
    kStateSrcBlend,
    kStateDestBlend,
    kStateAlphaFunc,
    kStateAlphaRef,
    kStateAlphaTest,
    kStateMagFilter,
    kStateMinFilter,
    kStateMipFilter,
    kStateTextureFactor,
    kMaterialStateCount
};

// The texture stages a material sets; the renderer keeps records of twice as many.
constexpr int kMaterialStages = 8;
constexpr int kCachedStages = 16;

struct MaterialStates
{
    // Lighting off, depth test and write on, blending off (source alpha, inverse source alpha),
    // alpha test on at greater-or-equal 1, linear filters, white texture factor.
    uint32_t values[kMaterialStateCount] = {0,
                                            1,
                                            1,
                                            0,
                                            BlendSrcAlpha,
                                            BlendInvSrcAlpha,
                                            CompareGreaterEqual,
                                            1,
                                            1,
                                            FilterLinear,
                                            FilterLinear,
                                            FilterLinear,
                                            0xFFFFFFFF};

    uint32_t& operator[](eMaterialState state) { return values[state]; }
    uint32_t operator[](eMaterialState state) const { return values[state]; }
};

// Colours as ARGB. A channel byte of 20 is full intensity when sent to the device.
struct MaterialColours
{
    uint32_t diffuse = 0xFF808080;
    uint32_t ambient = 0;
    uint32_t emissive = 0;
    uint32_t specular = 0;
    float power = 100.0f;

    bool operator==(const MaterialColours&) const = default;
};

// One texture stage: the eight stage states and the texture matrix.
struct StageRecord
{
    uint32_t colorOp = StageModulate;
    uint32_t colorArg1 = ArgDiffuse;
    uint32_t colorArg2 = ArgTexture;
    uint32_t alphaOp = StageModulate;
    uint32_t alphaArg1 = ArgDiffuse;
    uint32_t alphaArg2 = ArgTexture;
    uint32_t texCoordIndex = 0;
    uint32_t transformFlags = 0;
    cMatrix transform;

    // The stage states in the device's order (StageState).
    uint32_t State(StageState state) const
    {
        const uint32_t values[] = {colorOp,   colorArg1, colorArg2,     alphaOp,
                                   alphaArg1, alphaArg2, texCoordIndex, transformFlags};
        return values[uint32_t(state)];
    }
};
