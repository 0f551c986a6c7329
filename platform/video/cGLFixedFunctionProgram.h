// cGLFixedFunctionProgram: the OpenGL device's shaders, reproducing the engine's fixed-function pipeline, one compiled variant per shape of the states.
#pragma once

#include "platform/video/RenderTypes.h"
#include "platform/video/cRenderStateBlock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Per-vertex lighting with material colour sources, generated and transformed texture coordinates,
// the texture-stage cascade, specular, fog and alpha test. Blending, depth, culling and scissor are
// plain GL state and are set by the device.
//
// What decides the shape of the work (lighting on or off and its colour sources, which lights of which
// kind, how many stages with which operations and arguments, how coordinates are made, the fog mode,
// the alpha test) is compiled into a variant of the shaders as constants, so that a draw runs only
// the code its states ask for; a variant is compiled the first time its shape is drawn and kept. The
// values (matrices, colours, lights, fog and alpha parameters) are uniforms, and each is sent only when
// it differs from what the variant last received.
class cGLFixedFunctionProgram
{
public:
    cGLFixedFunctionProgram();
    ~cGLFixedFunctionProgram();

    // Compiles the variant of the default states; false with the reason in error.
    bool Build(std::string& error);
    // Selects the variant for the states (compiling it when new), makes it GL's current program and sends
    // the uniforms that changed. stageCount is the number of stages the cascade runs (it ends at the
    // first disabled stage or the first stage without a texture). False when the variant does not
    // compile (named once as a warning): nothing can be drawn with these states.
    // inWorldSpace: the vertices are in world space already and the world transform is left out.
    bool Apply(const cRenderStateBlock& states, uint32_t vertexFormat, int stageCount, bool inWorldSpace);
    // After Apply: when the variant blends vertices, sends the blend matrices (rows 0..3 of the first
    // three columns of each, 12 floats a matrix) unless it holds this version of them already.
    void SendBlendMatrices(const float* rows, uint32_t count, uint64_t version);

    // Tests: variants compiled so far, and uniform values sent to GL since creation.
    size_t GetVariantCount() const { return variants.size(); }
    uint64_t GetUniformSendCount() const { return uniformSends; }

private:
    // What is compiled into a variant. Fields that cannot matter (lighting colour sources while lighting
    // is off, stages past the last one) are zero, so equal work makes equal shapes.
    struct Shape
    {
        int hasColour = 0;
        // The vertices are blended by the blend matrices.
        int vertexBlend = 0;
        int lighting = 0, normalize = 0, localViewer = 0, specularEnable = 0, colourVertex = 0;
        int diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
        int lightCount = 0;
        int lightType[kMaxLights] = {};
        int stageCount = 0;
        int texCoordIndex[kMaxTextureStages] = {}, texCoordGeneration[kMaxTextureStages] = {};
        int transformCount[kMaxTextureStages] = {}, projected[kMaxTextureStages] = {};
        int colourOp[kMaxTextureStages] = {}, colourArg1[kMaxTextureStages] = {};
        int colourArg2[kMaxTextureStages] = {}, alphaOp[kMaxTextureStages] = {};
        int alphaArg1[kMaxTextureStages] = {}, alphaArg2[kMaxTextureStages] = {};
        int fogMode = 0, fogFromDepth = 0;
        int alphaTest = 0, alphaFunction = 0;

        // The shape as GLSL constant declarations, which also serve as its key.
        std::string Declarations() const;
        bool NeedsNormals() const;
    };
    struct Locations
    {
        int worldView, projection, normalMatrix;
        int materialDiffuse, materialAmbient, materialSpecular, materialEmissive, materialPower;
        int globalAmbient;
        int lightPosition, lightDirection, lightDiffuse, lightSpecular, lightAmbient;
        int lightAttenuation, lightSpot;
        int textureMatrix, textures, textureFactor, fogColour, fogParameters, alphaReference;
    };
    struct Variant;

    static Shape ShapeOf(const cRenderStateBlock& states, uint32_t vertexFormat, int stageCount);
    Variant* Select(const Shape& shape, std::string* error);
    // Each value is sent only when it differs from what the current variant holds.
    void SendValues(const cRenderStateBlock& states);
    void SendTransforms(const cRenderStateBlock& states, bool inWorldSpace);
    void SendLights(const cRenderStateBlock& states);
    void SendTextureMatrices(const cRenderStateBlock& states);
    void SendUniform(int location, int kind, int count, const void* data, size_t bytes);
    // Names a stage operation the shader cannot do, the first time a draw asks for it.
    void WarnOnce(uint32_t operation);

    std::map<std::string, std::unique_ptr<Variant>> variants;
    Variant* current = nullptr;
    Shape shape;
    // What the variant and its value uniforms were last chosen from.
    bool applied = false;
    uint32_t appliedStates = 0;
    uint32_t appliedTransforms = 0;
    uint32_t appliedFormat = 0;
    int appliedStageCount = 0;
    bool appliedInWorldSpace = false;
    cMatrix lightsView;
    std::set<uint32_t> warnedOperations;
    uint64_t uniformSends = 0;
};
