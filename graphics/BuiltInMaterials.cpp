// BuiltInMaterials: the table of built-in materials; every setting a row leaves out keeps the material's default.
#include "graphics/BuiltInMaterials.h"

#include "base/TrackedAllocator.h"
#include "graphics/cMaterial.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"

#include <initializer_list>

namespace
{
// What a row of the table can set besides the 13 render states (eMaterialState numbers come first).
enum eSetting
{
    // Numbered after the render states so Apply tells the two kinds apart by comparing with
    // kMaterialStateCount.
    kDiffuse = kMaterialStateCount,
    kAmbient,
    kEmissive,
    kSpecular,
    kPower,
    kBackFacesFirst,
    kDrawnSeparately,
    kClampsTextures,
    kStage0ColorOp,
    kStage1ColorOp,
    kStage1ColorArg1,
    kStage1AlphaOp,
    kStage1AlphaArg1,
    kStage1TexCoordIndex,
};

struct Setting
{
    int what;
    // One number for every kind of setting; Apply converts it to uint32_t, or to float for the
    // power.
    double value;
};

struct BuiltIn
{
    const char* name;
    // An earlier row whose settings apply first, or null.
    const char* basedOn;
    std::initializer_list<Setting> settings;
    // Stage 1's texture, fetched (loaded when missing) and prepared, or null.
    const char* stage1Texture;
};

// Rows are made in order; a row with a base starts from the base's settings, so
// SYSTEM/lightedbright_red is SYSTEM/lightedbright plus an emissive colour, and
// SYSTEM/blendedlightedbright_red chains through SYSTEM/blendedlightedbright to
// SYSTEM/blendedlighted.
const BuiltIn kBuiltIns[] = {
    {"SYSTEM/default", nullptr, {}, nullptr},
    {"SYSTEM/blended", nullptr, {{kStateAlphaBlend, 1}, {kStateZWrite, 0}}, nullptr},
    {"SYSTEM/blendedgui",
     nullptr,
     {{kStateAlphaBlend, 1}, {kStateZWrite, 0}, {kDrawnSeparately, 1}, {kClampsTextures, 1}},
     nullptr},
    {"SYSTEM/xblended", nullptr, {{kStateAlphaBlend, 1}, {kStateZWrite, 0}}, nullptr},
    {"SYSTEM/zblended", nullptr, {{kStateAlphaBlend, 1}, {kStateZWrite, 0}, {kStateZEnable, 0}}, nullptr},
    {"SYSTEM/zadditive",
     nullptr,
     {{kStateAlphaBlend, 1},
      {kStateZWrite, 0},
      {kBackFacesFirst, 1},
      {kStateSrcBlend, BlendSrcAlpha},
      {kStateDestBlend, BlendOne}},
     nullptr},
    {"SYSTEM/lighted",
     nullptr,
     {{kStateLighting, 1}, {kDiffuse, 0xFF121212}, {kAmbient, 0xFF303030}, {kStage0ColorOp, StageModulate2x}},
     nullptr},
    {"SYSTEM/lightedbright",
     nullptr,
     {{kStateLighting, 1}, {kDiffuse, 0xFFFFFFFF}, {kPower, 50}, {kStage0ColorOp, StageModulate2x}},
     nullptr},
    {"SYSTEM/lightedbright_red", "SYSTEM/lightedbright", {{kEmissive, 0xFF040100}}, nullptr},
    {"SYSTEM/blendedlighted",
     nullptr,
     {{kStateLighting, 1},
      {kStateAlphaBlend, 1},
      {kStateZWrite, 1},
      {kBackFacesFirst, 1},
      {kStateAlphaRef, 64},
      {kDiffuse, 0xFFFFFFFF},
      {kStage0ColorOp, StageModulate2x}},
     nullptr},
    {"SYSTEM/blendedlightedbright", "SYSTEM/blendedlighted", {{kPower, 50}}, nullptr},
    {"SYSTEM/blendedlightedbrightwater",
     nullptr,
     {{kStateLighting, 1},
      {kStateAlphaBlend, 1},
      {kStateZWrite, 0},
      {kBackFacesFirst, 1},
      {kStateTextureFactor, 0xC0FFFFFF},
      {kPower, 50},
      {kDiffuse, 0xFFFFFFFF},
      {kStage0ColorOp, StageModulate2x},
      {kStage1ColorOp, StageBlendFactorAlpha},
      {kStage1ColorArg1, ArgCurrent},
      {kStage1AlphaOp, StageSelectArg1},
      {kStage1AlphaArg1, ArgCurrent},
      {kStage1TexCoordIndex, TexCoordSphereMap}},
     "water_reflection_01"},
    {"SYSTEM/blendedlightedbright_red", "SYSTEM/blendedlightedbright", {{kEmissive, 0xFF040100}}, nullptr},
    {"SYSTEM/blendedlightedambient",
     nullptr,
     {{kStateLighting, 1},
      {kStateAlphaBlend, 1},
      {kStateZWrite, 1},
      {kBackFacesFirst, 1},
      {kStateAlphaRef, 64},
      {kDiffuse, 0xFF020202},
      {kAmbient, 0xFF909090},
      {kSpecular, 0},
      {kStage0ColorOp, StageModulate2x}},
     nullptr},
};

void Apply(cMaterial& material, const Setting& setting)
{
    // Colours, states and flags use this whole number; the power below is read from the double
    // instead, so a fraction would survive.
    const uint32_t value = uint32_t(setting.value);
    if (setting.what < kMaterialStateCount)
    {
        // The first 13 numbers address render states directly.
        material.renderStates[eMaterialState(setting.what)] = value;
        return;
    }
    switch (setting.what)
    {
    case kDiffuse:
        material.colours.diffuse = value;
        return;
    case kAmbient:
        material.colours.ambient = value;
        return;
    case kEmissive:
        material.colours.emissive = value;
        return;
    case kSpecular:
        material.colours.specular = value;
        return;
    case kPower:
        material.colours.power = float(setting.value);
        return;
    case kBackFacesFirst:
        // Flags are true for any nonzero value.
        material.backFacesFirst = value != 0;
        return;
    case kDrawnSeparately:
        material.drawnSeparately = value != 0;
        return;
    case kClampsTextures:
        material.clampsTextures = value != 0;
        return;
    case kStage0ColorOp:
        material.stages[0].colorOp = value;
        return;
    case kStage1ColorOp:
        material.stages[1].colorOp = value;
        return;
    case kStage1ColorArg1:
        material.stages[1].colorArg1 = value;
        return;
    case kStage1AlphaOp:
        material.stages[1].alphaOp = value;
        return;
    case kStage1AlphaArg1:
        material.stages[1].alphaArg1 = value;
        return;
    case kStage1TexCoordIndex:
        material.stages[1].texCoordIndex = value;
        return;
    // Unknown numbers change nothing.
    default:
        return;
    }
}

void ApplyRow(cMaterial& material, const BuiltIn& row)
{
    // The base is applied first, recursively through its own base, so this row's settings win
    // where both set the same thing; a base name not in the table adds nothing.
    if (row.basedOn)
    {
        for (const BuiltIn& base : kBuiltIns)
        {
            // Names are compared as strings, not pointers, so any row of that name matches.
            if (cString(base.name) == row.basedOn)
                ApplyRow(material, base);
        }
    }
    for (const Setting& setting : row.settings)
        Apply(material, setting);
}
} // namespace

void CreateBuiltInMaterials(cResourceManager& manager)
{
    for (const BuiltIn& row : kBuiltIns)
    {
        // Each row starts from a fresh material holding the defaults before its settings are
        // applied.
        cMaterial* material = QNEW cMaterial;
        ApplyRow(*material, row);
        manager.AddMaterial(material, row.name);
        // The stage texture is set after the material is registered; only the water row names one.
        if (row.stage1Texture)
            material->SetStageTexture(1, manager.GetTexture(row.stage1Texture, true));
    }
}
