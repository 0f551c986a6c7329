// cGLFixedFunctionProgram: the OpenGL device's shaders, reproducing the engine's fixed-function pipeline, one compiled variant per shape of the states.
#include "platform/video/cGLFixedFunctionProgram.h"

#include "platform/PlatformLog.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The constants of the variant (kLighting, kStageCount, kColourOp[8] and the rest) come first.
const char* const kVertexSource = R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColour;
layout(location = 3) in vec2 inTexCoord;
#ifdef VERTEX_BLEND
layout(location = 4) in vec4 inBlendWeights;
layout(location = 5) in vec4 inBlendIndices;
// The first three columns of each row-vector matrix: vec4(p, 1) * m moves a point, vec4(n, 0) * m turns
// a direction.
uniform mat3x4 uBlendMatrices[VERTEX_BLEND];
#endif

uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmissive;
uniform float uMaterialPower;
uniform vec4 uGlobalAmbient;
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightAttenuation[8]; // a0, a1, a2, range
uniform vec3 uLightSpot[8];        // cos(theta / 2), cos(phi / 2), falloff
uniform mat4 uTextureMatrix[8];

out vec4 vDiffuse;
out vec4 vSpecular;
out float vFogDistance;
out vec3 vTexCoord[8];

// Material colour sources: 1 takes the vertex colour while colour vertex is on.
vec4 Source(int source, vec4 material, vec4 vertexColour)
{
    if (kColourVertex && kHasColour && source == 1)
        return vertexColour;
    return material;
}

float Spot(int i, vec3 toLight)
{
    if (kLightType[i] != 2)
        return 1.0;
    float rho = dot(-toLight, uLightDirection[i]);
    if (rho > uLightSpot[i].x)
        return 1.0;
    if (rho <= uLightSpot[i].y)
        return 0.0;
    return pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), uLightSpot[i].z);
}

void Light(vec3 eye, vec3 normal, vec4 vertexColour)
{
    vec4 diffuseMaterial = Source(kDiffuseSource, uMaterialDiffuse, vertexColour);
    vec4 ambientMaterial = Source(kAmbientSource, uMaterialAmbient, vertexColour);
    vec4 specularMaterial = Source(kSpecularSource, uMaterialSpecular, vertexColour);
    vec4 emissiveMaterial = Source(kEmissiveSource, uMaterialEmissive, vertexColour);
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    vec3 toEye = kLocalViewer ? normalize(-eye) : vec3(0.0, 0.0, -1.0);
    for (int i = 0; i < kLightCount; ++i)
    {
        vec3 toLight;
        float attenuation = 1.0;
        if (kLightType[i] == 3)
        {
            toLight = -uLightDirection[i];
        }
        else
        {
            vec3 offset = uLightPosition[i] - eye;
            float distance = length(offset);
            if (distance > uLightAttenuation[i].w)
                continue;
            toLight = distance > 0.0 ? offset / distance : vec3(0.0, 0.0, -1.0);
            float sum = uLightAttenuation[i].x + uLightAttenuation[i].y * distance +
                        uLightAttenuation[i].z * distance * distance;
            attenuation = sum > 0.0 ? 1.0 / sum : 1.0;
            attenuation *= Spot(i, toLight);
        }
        ambient += uLightAmbient[i].rgb * attenuation;
        float lambert = max(dot(normal, toLight), 0.0);
        diffuse += uLightDiffuse[i].rgb * lambert * attenuation;
        if (kSpecularEnable && lambert > 0.0)
        {
            float highlight = max(dot(normal, normalize(toEye + toLight)), 0.0);
            specular += uLightSpecular[i].rgb * pow(highlight, uMaterialPower) * attenuation;
        }
    }
    vec3 lit = emissiveMaterial.rgb + ambientMaterial.rgb * ambient + diffuseMaterial.rgb * diffuse;
    vDiffuse = vec4(clamp(lit, 0.0, 1.0), clamp(diffuseMaterial.a, 0.0, 1.0));
    vSpecular = vec4(clamp(specularMaterial.rgb * specular, 0.0, 1.0), 0.0);
}

vec4 GeneratedCoordinate(int generation, vec3 eye, vec3 normal)
{
    if (generation == 1)
        return vec4(normal, 1.0);
    if (generation == 2)
        return vec4(eye, 1.0);
    vec3 view = length(eye) > 0.0 ? normalize(eye) : vec3(0.0, 0.0, 1.0);
    vec3 reflected = view - 2.0 * dot(normal, view) * normal;
    if (generation == 3)
        return vec4(reflected, 1.0);
    // Sphere map: a surface facing the viewer samples the centre; camera y runs up, texture v down.
    float m = 2.0 * sqrt(reflected.x * reflected.x + reflected.y * reflected.y +
                         (reflected.z - 1.0) * (reflected.z - 1.0));
    if (m <= 0.0)
        return vec4(0.5, 0.5, 1.0, 0.0);
    return vec4(reflected.x / m + 0.5, -reflected.y / m + 0.5, 1.0, 0.0);
}

#ifdef VERTEX_BLEND
// The vertex moves to the weighted sum of its matrices' movements over the sum of the weights (empty
// slots weigh 0, and a vertex that follows nothing stays); the normal turns likewise and is made unit.
void Blend(inout vec3 position, inout vec3 normal)
{
    vec3 moved = vec3(0.0);
    vec3 turned = vec3(0.0);
    float sum = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        float w = inBlendWeights[k];
        if (w == 0.0)
            continue;
        mat3x4 m = uBlendMatrices[clamp(int(inBlendIndices[k] + 0.5), 0, VERTEX_BLEND - 1)];
        moved += w * (vec4(position, 1.0) * m);
        turned += w * (vec4(normal, 0.0) * m);
        sum += w;
    }
    if (sum != 0.0)
    {
        position = moved / sum;
        normal = turned;
    }
    if (dot(normal, normal) > 0.0)
        normal = normalize(normal);
}
#endif

void main()
{
    vec3 position = inPosition;
    vec3 vertexNormal = inNormal;
#ifdef VERTEX_BLEND
    Blend(position, vertexNormal);
#endif
    vec4 eye = uWorldView * vec4(position, 1.0);
    vec4 clip = uProjection * eye;
    vec3 normal = vec3(0.0);
    if (kNeedsNormals)
    {
        normal = uNormalMatrix * vertexNormal;
        if (kNormalize && dot(normal, normal) > 0.0)
            normal = normalize(normal);
    }
    vec4 colour = kHasColour ? inColour : vec4(1.0);
    if (kLighting)
    {
        Light(eye.xyz, normal, colour);
    }
    else
    {
        vDiffuse = colour;
        vSpecular = vec4(0.0);
    }
    for (int s = 0; s < kStageCount; ++s)
    {
        vec4 source;
        if (kTexCoordGeneration[s] != 0)
            source = GeneratedCoordinate(kTexCoordGeneration[s], eye.xyz, normal);
        else
            source = vec4(kTexCoordIndex[s] == 0 ? inTexCoord : vec2(0.0), 1.0, 0.0);
        vec4 coordinate = kTransformCount[s] > 0 ? uTextureMatrix[s] * source : source;
        float q = 1.0;
        if (kProjected[s] != 0)
            q = kTransformCount[s] == 3 ? coordinate.z : coordinate.w;
        vTexCoord[s] = vec3(coordinate.xy, q);
    }
    for (int s = kStageCount; s < 8; ++s)
        vTexCoord[s] = vec3(0.0, 0.0, 1.0);
    vFogDistance = kFogFromDepth ? clip.z / clip.w : eye.z;
    // Depth runs 0..1 in clip space here and -1..1 in GL; y is flipped so row 0 of every target is
    // its top row, as textures store it.
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
}
)";

// The fragment shader's declarations and helpers stop inside main, so that FragmentBody can append
// one stage per texture unit. Argument picks its source by the low four bits: 0 diffuse, 2 texel,
// 3 texture factor, 4 specular, and any other value keeps the current colour. Bit 16 takes the
// complement and bit 32 spreads alpha to all four channels, so 2|16 gives 1 - texel. Operate
// returns its first argument for numbers it does not know, and clamps every result to 0..1. Passes
// fails always for 1 and passes for unknown functions.
const char* const kFragmentHead = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in float vFogDistance;
in vec3 vTexCoord[8];

uniform sampler2D uTextures[8];
uniform vec4 uTextureFactor;
uniform vec4 uFogColour;
uniform vec3 uFogParameters; // start, end, density
uniform float uAlphaReference;

out vec4 outColour;

vec4 Argument(int argument, vec4 current, vec4 texel)
{
    int which = argument & 15;
    vec4 value = current;
    if (which == 0)
        value = vDiffuse;
    else if (which == 2)
        value = texel;
    else if (which == 3)
        value = uTextureFactor;
    else if (which == 4)
        value = vSpecular;
    if ((argument & 16) != 0)
        value = vec4(1.0) - value;
    if ((argument & 32) != 0)
        value = vec4(value.a);
    return value;
}

vec4 Operate(int operation, vec4 a, vec4 b, vec4 current, vec4 texel)
{
    vec4 result = a;
    if (operation == 3)
        result = b;
    else if (operation == 4)
        result = a * b;
    else if (operation == 5)
        result = a * b * 2.0;
    else if (operation == 6)
        result = a * b * 4.0;
    else if (operation == 7)
        result = a + b;
    else if (operation == 8)
        result = a + b - 0.5;
    else if (operation == 9)
        result = (a + b - 0.5) * 2.0;
    else if (operation == 10)
        result = a - b;
    else if (operation == 11)
        result = a + b - a * b;
    else if (operation == 12)
        result = mix(b, a, vDiffuse.a);
    else if (operation == 13)
        result = mix(b, a, texel.a);
    else if (operation == 14)
        result = mix(b, a, uTextureFactor.a);
    else if (operation == 15)
        result = a + b * (1.0 - texel.a);
    else if (operation == 16)
        result = mix(b, a, current.a);
    else if (operation == 24)
        result = vec4(4.0 * dot(a.rgb - 0.5, b.rgb - 0.5));
    else if (operation == 25) // the third argument is the current colour
        result = current + a * b;
    else if (operation == 26)
        result = mix(b, a, current);
    return clamp(result, 0.0, 1.0);
}

vec4 Stage(int s, vec4 current, vec4 texel)
{
    vec4 colour = Operate(kColourOp[s], Argument(kColourArg1[s], current, texel),
                          Argument(kColourArg2[s], current, texel), current, texel);
    // A dot product as the colour operation fills the alpha as well.
    if (kColourOp[s] == 24)
        return colour;
    float alpha = current.a;
    if (kAlphaOp[s] != 1)
        alpha = Operate(kAlphaOp[s], Argument(kAlphaArg1[s], current, texel),
                        Argument(kAlphaArg2[s], current, texel), current, texel).a;
    return vec4(colour.rgb, alpha);
}

bool Passes(int function, float value, float reference)
{
    if (function == 1)
        return false;
    if (function == 2)
        return value < reference;
    if (function == 3)
        return value == reference;
    if (function == 4)
        return value <= reference;
    if (function == 5)
        return value > reference;
    if (function == 6)
        return value != reference;
    if (function == 7)
        return value >= reference;
    return true;
}

float FogFactor(float distance)
{
    if (kFogMode == 3)
    {
        float range = uFogParameters.y - uFogParameters.x;
        return range != 0.0 ? (uFogParameters.y - distance) / range : 1.0;
    }
    float scaled = uFogParameters.z * distance;
    if (kFogMode == 2)
        return exp(-scaled * scaled);
    return exp(-scaled);
}

void main()
{
    vec4 current = vDiffuse;
)";

// The specular colour is added after all stages. Fog mixes toward the fog colour by a factor
// clamped to 0..1, where 1 means no fog; linear fog from 10 to 50 at distance 30 gives 0.5. The
// alpha test compares alpha rounded to 0..255, so 0.5 becomes 128, against the reference sent as a
// whole number.
const char* const kFragmentTail = R"(
    if (kSpecularEnable)
        current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));
    if (kFogMode != 0)
        current.rgb = mix(uFogColour.rgb, current.rgb, clamp(FogFactor(vFogDistance), 0.0, 1.0));
    if (kAlphaTest && !Passes(kAlphaFunction, floor(current.a * 255.0 + 0.5), uAlphaReference))
        discard;
    outColour = current;
}
)";

// The shader compares these operations with literal numbers. If the enumeration is renumbered, the
// build stops here rather than the shader quietly choosing the wrong operation.
static_assert(StageBlendCurrentAlpha == 16 && StageDotProduct3 == 24 && StageMultiplyAdd == 25 &&
                  StageLerp == 26,
              "the fragment shader tells the stage operations apart by these numbers");

// How a value uniform is sent.
enum eUniformKind
{
    // SendUniform chooses the glUniform call by these kinds. Only kMatrix3Transposed asks GL to
    // transpose; kMatrix4 is sent as stored.
    kFloat1,
    kVector3,
    kVector4,
    kMatrix3Transposed,
    kMatrix4,
};

// Whether the fragment shader does the stage operation; any other selects its first argument.
bool IsShaderOperation(uint32_t operation)
{
    // Operations between StageBlendCurrentAlpha and StageDotProduct3, or past StageLerp, reach
    // Operate's fallback. That fallback returns the first argument, and WarnOnce reports these
    // operations.
    return (operation >= StageDisable && operation <= StageBlendCurrentAlpha) ||
           (operation >= StageDotProduct3 && operation <= StageLerp);
}

// Names only the operations that IsShaderOperation rejects, for the warning text. Any other number
// reads as "unknown".
const char* OperationName(uint32_t operation)
{
    switch (operation)
    {
    case StagePremodulate:
        return "premodulate";
    case StageModulateAlphaAddColour:
        return "modulate alpha add colour";
    case StageModulateColourAddAlpha:
        return "modulate colour add alpha";
    case StageModulateInverseAlphaAddColour:
        return "modulate inverse alpha add colour";
    case StageModulateInverseColourAddAlpha:
        return "modulate inverse colour add alpha";
    case StageBumpEnvironmentMap:
        return "bump environment map";
    case StageBumpEnvironmentMapLuminance:
        return "bump environment map luminance";
    default:
        return "unknown";
    }
}

// Samplers can only be indexed by constants, so each stage of the cascade is written out.
std::string FragmentBody()
{
    // Stage 2, for example, adds "if (kStageCount > 2) current = Stage(2, current,
    // texture(uTextures[2], vTexCoord[2].xy / vTexCoord[2].z));". Because kStageCount is a
    // constant, the compiler can drop unused stages. Dividing by z applies a projected
    // coordinate's q, which is 1 otherwise.
    std::string source = kFragmentHead;
    for (int stage = 0; stage < kMaxTextureStages; ++stage)
    {
        const std::string s = std::to_string(stage);
        source += "    if (kStageCount > " + s + ")\n        current = Stage(" + s +
                  ", current, texture(uTextures[" + s + "], vTexCoord[" + s + "].xy / vTexCoord[" + s +
                  "].z));\n";
    }
    return source + kFragmentTail;
}

// On failure the driver's log, cut to 2048 bytes, becomes the error. The shader object is left for
// the caller to delete.
bool Compile(GLuint shader, const std::string& source, std::string& error)
{
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status)
        return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    return false;
}

// Both shaders begin with the same version line and declarations, so they read the same constants
// of the shape. The fragment shader is compiled only if the vertex shader compiled, so error holds
// the first failure's log. Any failure returns 0.
GLuint Link(const std::string& declarations, std::string& error)
{
    const std::string head = "#version 330 core\n" + declarations;
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = 0;
    if (Compile(vertex, head + kVertexSource, error) && Compile(fragment, head + FragmentBody(), error))
    {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (!status)
        {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The shader objects are deleted whether or not linking worked; a linked program keeps its
    // attached shaders until it is deleted itself.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// A type whose name starts with 'b' prints its value as true or false. Constant("int",
// "kLightCount", 3) gives "const int kLightCount = 3;\n".
std::string Constant(const char* type, const char* name, int value)
{
    return std::string("const ") + type + " " + name + " = " +
           (type[0] == 'b' ? (value ? "true" : "false") : std::to_string(value)) + ";\n";
}

// The array length comes from the C++ array. Three values {1, 0, 2} under the name kX give "const
// int kX[3] = int[3](1,0,2);\n".
template <size_t N>
std::string Constants(const char* name, const int (&values)[N])
{
    std::string text =
        std::string("const int ") + name + "[" + std::to_string(N) + "] = int[" + std::to_string(N) + "](";
    for (size_t i = 0; i < N; ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text + ");\n";
}

// ARGB to the four floats of a colour.
void Unpack(uint32_t argb, float colour[4])
{
    // The alpha byte, stored in the top bits, goes last. 0x80FF0000 gives red 1, green 0, blue 0
    // and alpha 128/255.
    colour[0] = float((argb >> 16) & 0xFF) / 255.0f;
    colour[1] = float((argb >> 8) & 0xFF) / 255.0f;
    colour[2] = float(argb & 0xFF) / 255.0f;
    colour[3] = float(argb >> 24) / 255.0f;
}
} // namespace

// One compiled shape: its program, where its value uniforms are, and what it last received.
struct cGLFixedFunctionProgram::Variant
{
    // program is 0 when linking failed. Such a variant is kept anyway, so Select returns nullptr
    // for that shape without compiling it again.
    GLuint program = 0;
    Locations at{};
    // Bytes last sent, by location.
    std::vector<std::vector<uint8_t>> sent;
    // blendMatrices is -1 when the program has no blend matrices, and blendVersion is the last
    // version SendBlendMatrices sent to this program.
    int blendMatrices = -1;
    uint64_t blendVersion = 0;
};

cGLFixedFunctionProgram::cGLFixedFunctionProgram() = default;

cGLFixedFunctionProgram::~cGLFixedFunctionProgram()
{
    for (auto& [declarations, variant] : variants)
    {
        // A variant whose link failed holds 0 and has nothing to delete.
        if (variant->program)
            glDeleteProgram(variant->program);
    }
}

// ---- Shapes ----

bool cGLFixedFunctionProgram::Shape::NeedsNormals() const
{
    // Lighting always needs normals. Otherwise a used stage needs them when its generation is not
    // 0 (the given coordinates) or 2 (eye positions).
    if (lighting)
        return true;
    for (int stage = 0; stage < stageCount; ++stage)
    {
        // Normals, reflections and sphere maps are made from the normal; positions are not.
        if (texCoordGeneration[stage] != 0 && texCoordGeneration[stage] != 2)
            return true;
    }
    return false;
}

// Select uses this text as its cache key, so two shapes that write the same text share one
// program. A Shape field that is left out here cannot change the compiled code.
std::string cGLFixedFunctionProgram::Shape::Declarations() const
{
    std::string text;
    // Only blending variants hold the blend matrices, which take much of the uniform space.
    if (vertexBlend)
        text += "#define VERTEX_BLEND " + std::to_string(kMaxBlendMatrices) + "\n";
    text += Constant("bool", "kHasColour", hasColour);
    text += Constant("bool", "kLighting", lighting);
    text += Constant("bool", "kNormalize", normalize);
    text += Constant("bool", "kLocalViewer", localViewer);
    text += Constant("bool", "kSpecularEnable", specularEnable);
    text += Constant("bool", "kColourVertex", colourVertex);
    text += Constant("int", "kDiffuseSource", diffuseSource);
    text += Constant("int", "kAmbientSource", ambientSource);
    text += Constant("int", "kSpecularSource", specularSource);
    text += Constant("int", "kEmissiveSource", emissiveSource);
    text += Constant("int", "kLightCount", lightCount);
    text += Constants("kLightType", lightType);
    text += Constant("bool", "kNeedsNormals", NeedsNormals());
    text += Constant("int", "kStageCount", stageCount);
    text += Constants("kTexCoordIndex", texCoordIndex);
    text += Constants("kTexCoordGeneration", texCoordGeneration);
    text += Constants("kTransformCount", transformCount);
    text += Constants("kProjected", projected);
    text += Constants("kColourOp", colourOp);
    text += Constants("kColourArg1", colourArg1);
    text += Constants("kColourArg2", colourArg2);
    text += Constants("kAlphaOp", alphaOp);
    text += Constants("kAlphaArg1", alphaArg1);
    text += Constants("kAlphaArg2", alphaArg2);
    text += Constant("int", "kFogMode", fogMode);
    text += Constant("bool", "kFogFromDepth", fogFromDepth);
    text += Constant("bool", "kAlphaTest", alphaTest);
    text += Constant("int", "kAlphaFunction", alphaFunction);
    // GLSL has no boolean arrays here: kProjected holds 0 or 1.
    return text;
}

// Reduces the states to the things that change shader code. Lighting fields keep their defaults
// when lighting is off, so unlit draws that differ only in those states share one variant.
cGLFixedFunctionProgram::Shape cGLFixedFunctionProgram::ShapeOf(const cRenderStateBlock& states,
                                                                uint32_t vertexFormat, int stageCount)
{
    auto state = [&](RenderState which) { return int(states.GetRenderState(which)); };
    Shape shape;
    shape.hasColour = (vertexFormat & VertexDiffuse) != 0;
    shape.vertexBlend = (vertexFormat & VertexBlendIndexed4) && state(RenderState::IndexedVertexBlendEnable);
    shape.lighting = state(RenderState::Lighting) != 0;
    if (shape.lighting)
    {
        shape.normalize = state(RenderState::NormalizeNormals) != 0;
        shape.localViewer = state(RenderState::LocalViewer) != 0;
        shape.specularEnable = state(RenderState::SpecularEnable) != 0;
        shape.colourVertex = state(RenderState::ColorVertex) != 0;
        shape.diffuseSource = state(RenderState::DiffuseMaterialSource);
        shape.ambientSource = state(RenderState::AmbientMaterialSource);
        shape.specularSource = state(RenderState::SpecularMaterialSource);
        shape.emissiveSource = state(RenderState::EmissiveMaterialSource);
        // Enabled lights are packed into the first slots in index order. With lights 1 and 4
        // enabled, lightCount is 2, slot 0 takes light 1's type and slot 1 takes light 4's.
        // SendLights fills its arrays in the same order.
        for (uint32_t index = 0; index < kMaxLights; ++index)
        {
            if (states.IsLightEnabled(index))
                shape.lightType[shape.lightCount++] = int(states.GetLight(index).type);
        }
    }
    shape.stageCount = stageCount;
    for (int stage = 0; stage < stageCount; ++stage)
    {
        auto stageState = [&](StageState which) { return int(states.GetStageState(uint32_t(stage), which)); };
        const int index = stageState(StageState::TexCoordIndex);
        // The state holds the coordinate index in its low 16 bits and the generation mode above
        // them. 0x30001 gives index 1 and generation 3.
        shape.texCoordIndex[stage] = index & 0xFFFF;
        shape.texCoordGeneration[stage] = index >> 16;
        const int flags = stageState(StageState::TextureTransformFlags);
        // The low byte is the number of coordinates the texture matrix produces; the projected
        // flag is read apart from it.
        shape.transformCount[stage] = flags & 0xFF;
        shape.projected[stage] = (flags & TextureTransformProjected) != 0;
        shape.colourOp[stage] = stageState(StageState::ColorOp);
        shape.colourArg1[stage] = stageState(StageState::ColorArg1);
        shape.colourArg2[stage] = stageState(StageState::ColorArg2);
        shape.alphaOp[stage] = stageState(StageState::AlphaOp);
        shape.alphaArg1[stage] = stageState(StageState::AlphaArg1);
        shape.alphaArg2[stage] = stageState(StageState::AlphaArg2);
    }
    if (state(RenderState::FogEnable))
    {
        // Table fog is used when it is set, and the vertex fog mode only when it is not. With fog
        // off, fogMode keeps Shape's default.
        shape.fogMode = state(RenderState::FogTableMode);
        if (shape.fogMode == FogNone)
            shape.fogMode = state(RenderState::FogVertexMode);
    }
    if (shape.fogMode != FogNone)
    {
        // Pixel fog of a perspective projection uses eye depth; of an orthographic one the depth value.
        const cMatrix& projection = states.GetTransform(TransformType::Projection);
        // The projection is affine when its last column is (0, 0, 0, 1). Only table fog then
        // measures clip depth z/w; otherwise the vertex shader uses eye z.
        const bool affine = projection.m[0][3] == 0.0f && projection.m[1][3] == 0.0f &&
                            projection.m[2][3] == 0.0f && projection.m[3][3] == 1.0f;
        shape.fogFromDepth = state(RenderState::FogTableMode) != FogNone && affine;
    }
    shape.alphaTest = state(RenderState::AlphaTestEnable) != 0;
    // The function is recorded only when the test is on, so draws with the test off share a
    // variant whatever their function.
    if (shape.alphaTest)
        shape.alphaFunction = state(RenderState::AlphaFunc);
    return shape;
}

// ---- Variants ----

bool cGLFixedFunctionProgram::Build(std::string& error)
{
    // Compiles the variant for default states, a position, diffuse and texture vertex, and one
    // stage. Shaders that cannot compile on this driver therefore fail here, and their log goes
    // into error.
    cRenderStateBlock defaults;
    return Select(ShapeOf(defaults, kVertexPositionDiffuseTex, 1), &error) != nullptr;
}

// The first request for a shape links its program, finds its uniforms and caches it. Later
// requests reuse the cached entry, including a failed one, which then returns nullptr with no new
// compile and no new warning. With an error pointer the link log goes there; without one it is
// logged as a warning.
cGLFixedFunctionProgram::Variant* cGLFixedFunctionProgram::Select(const Shape& wanted, std::string* error)
{
    const std::string declarations = wanted.Declarations();
    auto found = variants.find(declarations);
    if (found == variants.end())
    {
        auto variant = std::make_unique<Variant>();
        std::string reason;
        variant->program = Link(declarations, reason);
        if (!variant->program)
        {
            if (error)
                *error = reason;
            else
                PlatformWarning("RenderDevice",
                                ("Cannot compile the shaders for these states: " + reason).c_str());
        }
        else
        {
            auto find = [&](const char* name) { return glGetUniformLocation(variant->program, name); };
            Locations& at = variant->at;
            at = {find("uWorldView"),        find("uProjection"),      find("uNormalMatrix"),
                  find("uMaterialDiffuse"),  find("uMaterialAmbient"), find("uMaterialSpecular"),
                  find("uMaterialEmissive"), find("uMaterialPower"),   find("uGlobalAmbient"),
                  find("uLightPosition"),    find("uLightDirection"),  find("uLightDiffuse"),
                  find("uLightSpecular"),    find("uLightAmbient"),    find("uLightAttenuation"),
                  find("uLightSpot"),        find("uTextureMatrix"),   find("uTextures"),
                  find("uTextureFactor"),    find("uFogColour"),       find("uFogParameters"),
                  find("uAlphaReference")};
            variant->blendMatrices = find("uBlendMatrices");
            // glUniform1iv acts on the program in use. Sampler i is tied to unit i once here,
            // because those bindings never change.
            glUseProgram(variant->program);
            const GLint units[kMaxTextureStages] = {0, 1, 2, 3, 4, 5, 6, 7};
            glUniform1iv(at.textures, kMaxTextureStages, units);
        }
        found = variants.emplace(declarations, std::move(variant)).first;
    }
    return found->second->program ? found->second.get() : nullptr;
}

// Returns at once when the state and transform versions, vertex format, stage count and
// world-space flag all match the last successful apply. Changed states rebuild the whole shape.
// Changed transforms alone can change only fogFromDepth, because it depends on the projection.
bool cGLFixedFunctionProgram::Apply(const cRenderStateBlock& states, uint32_t vertexFormat, int stageCount,
                                    bool inWorldSpace)
{
    const bool statesChanged = !applied || states.StateVersion() != appliedStates ||
                               vertexFormat != appliedFormat || stageCount != appliedStageCount;
    const bool transformsChanged =
        !applied || states.TransformVersion() != appliedTransforms || inWorldSpace != appliedInWorldSpace;
    if (!statesChanged && !transformsChanged)
        return true;
    // Most draws only move the world: the shape stays, unless fog measures depth by the projection.
    Shape wanted = shape;
    if (statesChanged)
    {
        wanted = ShapeOf(states, vertexFormat, stageCount);
        for (int stage = 0; stage < stageCount; ++stage)
        {
            WarnOnce(uint32_t(wanted.colourOp[stage]));
            WarnOnce(uint32_t(wanted.alphaOp[stage]));
        }
    }
    else if (shape.fogMode != FogNone)
    {
        wanted.fogFromDepth = ShapeOf(states, vertexFormat, stageCount).fogFromDepth;
    }
    Variant* chosen = current;
    // The shape is compared byte for byte with the current one, and the cache is searched only
    // when they differ or no variant is current.
    if (!current || std::memcmp(&wanted, &shape, sizeof(Shape)) != 0)
        chosen = Select(wanted, nullptr);
    // Clearing applied makes the next call compare nothing and rebuild from scratch.
    if (!chosen)
    {
        applied = false;
        current = nullptr;
        return false;
    }
    const bool switched = chosen != current;
    if (switched)
        glUseProgram(chosen->program);
    current = chosen;
    shape = wanted;
    // Each program keeps its own uniforms, so a switch needs the values sent again; the
    // per-variant cache skips those already there. Transforms are sent on every pass that gets
    // here, and unchanged ones cost only a comparison.
    if (statesChanged || switched)
        SendValues(states);
    SendTransforms(states, inWorldSpace);
    applied = true;
    appliedInWorldSpace = inWorldSpace;
    // The versions are recorded only after a program is in use and its values have been sent, so a
    // failed apply is not mistaken for a current one.
    appliedStates = states.StateVersion();
    appliedTransforms = states.TransformVersion();
    appliedFormat = vertexFormat;
    appliedStageCount = stageCount;
    return true;
}

// ---- Values ----

void cGLFixedFunctionProgram::SendBlendMatrices(const float* rows, uint32_t count, uint64_t version)
{
    // Nothing is sent without a current blending variant, its uniform, and at least one matrix. A
    // version this variant has already received is skipped too. Since the version is kept per
    // variant, a switch to another variant sends the matrices again.
    if (!current || !shape.vertexBlend || current->blendMatrices < 0 || count == 0 ||
        current->blendVersion == version)
        return;
    // Rows of three: read transposed, they are the columns GLSL keeps.
    glUniformMatrix3x4fv(current->blendMatrices, GLsizei(count), GL_TRUE, rows);
    current->blendVersion = version;
    ++uniformSends;
}

// A location below 0 means the program has no such uniform, and the value is dropped. The byte
// cache grows to reach the location. A value equal to the last one sent there is skipped, so
// sending the same fog colour twice reaches GL once. Callers must have a current variant.
void cGLFixedFunctionProgram::SendUniform(int location, int kind, int count, const void* data, size_t bytes)
{
    if (location < 0)
        return;
    std::vector<std::vector<uint8_t>>& sent = current->sent;
    if (size_t(location) >= sent.size())
        sent.resize(size_t(location) + 1);
    std::vector<uint8_t>& last = sent[size_t(location)];
    if (last.size() == bytes && std::memcmp(last.data(), data, bytes) == 0)
        return;
    last.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    ++uniformSends;
    const float* values = static_cast<const float*>(data);
    switch (kind)
    {
    case kFloat1:
        glUniform1fv(location, count, values);
        return;
    case kVector3:
        glUniform3fv(location, count, values);
        return;
    case kVector4:
        glUniform4fv(location, count, values);
        return;
    case kMatrix3Transposed:
        glUniformMatrix3fv(location, count, GL_TRUE, values);
        return;
    default:
        glUniformMatrix4fv(location, count, GL_FALSE, values);
        return;
    }
}

// The material, ambient, texture factor, fog and alpha reference go to the current variant. Light
// arrays follow only when the shape is lit.
void cGLFixedFunctionProgram::SendValues(const cRenderStateBlock& states)
{
    const Locations& at = current->at;
    const ColourValue* colours[4] = {&states.material.diffuse, &states.material.ambient,
                                     &states.material.specular, &states.material.emissive};
    const int colourLocations[4] = {at.materialDiffuse, at.materialAmbient, at.materialSpecular,
                                    at.materialEmissive};
    for (int k = 0; k < 4; ++k)
    {
        const float colour[4] = {colours[k]->r, colours[k]->g, colours[k]->b, colours[k]->a};
        SendUniform(colourLocations[k], kVector4, 1, colour, sizeof colour);
    }
    SendUniform(at.materialPower, kFloat1, 1, &states.material.power, sizeof(float));
    float colour[4];
    Unpack(states.GetRenderState(RenderState::Ambient), colour);
    SendUniform(at.globalAmbient, kVector4, 1, colour, sizeof colour);
    Unpack(states.GetRenderState(RenderState::TextureFactor), colour);
    SendUniform(at.textureFactor, kVector4, 1, colour, sizeof colour);
    Unpack(states.GetRenderState(RenderState::FogColor), colour);
    SendUniform(at.fogColour, kVector4, 1, colour, sizeof colour);
    const float fog[3] = {states.GetRenderStateFloat(RenderState::FogStart),
                          states.GetRenderStateFloat(RenderState::FogEnd),
                          states.GetRenderStateFloat(RenderState::FogDensity)};
    SendUniform(at.fogParameters, kVector3, 1, fog, sizeof fog);
    // Only the low byte of the reference counts: 0x180 is sent as 128, the same scale as the
    // shader's rounded alpha.
    const float reference = float(states.GetRenderState(RenderState::AlphaRef) & 0xFF);
    SendUniform(at.alphaReference, kFloat1, 1, &reference, sizeof reference);
    if (shape.lighting)
        SendLights(states);
}

void cGLFixedFunctionProgram::SendTransforms(const cRenderStateBlock& states, bool inWorldSpace)
{
    const Locations& at = current->at;
    // Row-major memory read as column-major gives the transpose, so M * v in the shader is the
    // row-vector product v * M.
    const cMatrix& view = states.GetTransform(TransformType::View);
    // Batched vertices are already in world space, so they use the view alone. Otherwise world is
    // applied before view, the row-vector order.
    const cMatrix worldView = inWorldSpace ? view : states.GetTransform(TransformType::World) * view;
    SendUniform(at.worldView, kMatrix4, 1, worldView.Data(), 64);
    SendUniform(at.projection, kMatrix4, 1, states.GetTransform(TransformType::Projection).Data(), 64);
    // The normal matrix is sent only when this shape's shader reads normals.
    if (shape.NeedsNormals())
    {
        // Normals go through the inverse transpose of world-view; for row vectors that is the inverse
        // read transposed.
        const cMatrix inverse = worldView.Inverse3x3();
        const float rows[9] = {inverse.m[0][0], inverse.m[0][1], inverse.m[0][2],
                               inverse.m[1][0], inverse.m[1][1], inverse.m[1][2],
                               inverse.m[2][0], inverse.m[2][1], inverse.m[2][2]};
        SendUniform(at.normalMatrix, kMatrix3Transposed, 1, rows, sizeof rows);
    }
    // Lights are given in world space and lit in eye space, with the view of the draw.
    if (shape.lighting && !(view == lightsView))
        SendLights(states);
    SendTextureMatrices(states);
}

// Enabled lights fill slots in index order, as in ShapeOf, and unused slots stay zero. All
// kMaxLights slots are always sent, so a light turned off leaves no old values behind.
void cGLFixedFunctionProgram::SendLights(const cRenderStateBlock& states)
{
    const Locations& at = current->at;
    const cMatrix& view = states.GetTransform(TransformType::View);
    lightsView = view;
    float positions[kMaxLights][3] = {};
    float directions[kMaxLights][3] = {};
    float diffuse[kMaxLights][4] = {};
    float specular[kMaxLights][4] = {};
    float ambient[kMaxLights][4] = {};
    float attenuation[kMaxLights][4] = {};
    float spot[kMaxLights][3] = {};
    int count = 0;
    for (uint32_t index = 0; index < kMaxLights; ++index)
    {
        if (!states.IsLightEnabled(index))
            continue;
        const RenderLight& light = states.GetLight(index);
        // The position moves with the view's translation, while the direction only turns and is
        // made unit length.
        const cVector position = view.TransformPoint(light.position);
        const cVector direction = view.TransformDirection(light.direction).Normalised();
        positions[count][0] = position.x;
        positions[count][1] = position.y;
        positions[count][2] = position.z;
        directions[count][0] = direction.x;
        directions[count][1] = direction.y;
        directions[count][2] = direction.z;
        const ColourValue* colours[3] = {&light.diffuse, &light.specular, &light.ambient};
        // Each target points at one of the colour arrays, so one loop fills the diffuse, specular
        // and ambient colours of this slot.
        float(*targets[3])[4] = {diffuse, specular, ambient};
        for (int k = 0; k < 3; ++k)
        {
            targets[k][count][0] = colours[k]->r;
            targets[k][count][1] = colours[k]->g;
            targets[k][count][2] = colours[k]->b;
            targets[k][count][3] = colours[k]->a;
        }
        attenuation[count][0] = light.attenuation0;
        attenuation[count][1] = light.attenuation1;
        attenuation[count][2] = light.attenuation2;
        attenuation[count][3] = light.range;
        // The spot stores cosines of half angles, as the shader's Spot compares them. A theta of
        // 60 degrees in radians gives cos 30°, about 0.866.
        spot[count][0] = std::cos(light.theta / 2.0f);
        spot[count][1] = std::cos(light.phi / 2.0f);
        spot[count][2] = light.falloff;
        ++count;
    }
    SendUniform(at.lightPosition, kVector3, kMaxLights, positions, sizeof positions);
    SendUniform(at.lightDirection, kVector3, kMaxLights, directions, sizeof directions);
    SendUniform(at.lightDiffuse, kVector4, kMaxLights, diffuse, sizeof diffuse);
    SendUniform(at.lightSpecular, kVector4, kMaxLights, specular, sizeof specular);
    SendUniform(at.lightAmbient, kVector4, kMaxLights, ambient, sizeof ambient);
    SendUniform(at.lightAttenuation, kVector4, kMaxLights, attenuation, sizeof attenuation);
    SendUniform(at.lightSpot, kVector3, kMaxLights, spot, sizeof spot);
}

// Nothing is sent unless a used stage transforms its coordinates. Then all eight matrices go as
// one array, on the assumption that the texture transforms follow Texture0 in order, and the cache
// skips them when none changed.
void cGLFixedFunctionProgram::SendTextureMatrices(const cRenderStateBlock& states)
{
    bool any = false;
    for (int stage = 0; stage < shape.stageCount; ++stage)
        any = any || shape.transformCount[stage] > 0;
    if (!any)
        return;
    float matrices[kMaxTextureStages][16];
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        const cMatrix& matrix = states.GetTransform(TransformType(uint32_t(TransformType::Texture0) + stage));
        std::memcpy(matrices[stage], matrix.Data(), sizeof matrices[stage]);
    }
    SendUniform(current->at.textureMatrix, kMatrix4, kMaxTextureStages, matrices, sizeof matrices);
}

// Reports each operation the shaders cannot do, once per value for the object's life. Apply checks
// both the colour and alpha operation of every used stage whenever the states change.
void cGLFixedFunctionProgram::WarnOnce(uint32_t operation)
{
    if (IsShaderOperation(operation) || warnedOperations.count(operation))
        return;
    warnedOperations.insert(operation);
    const std::string text = std::string("Cannot do the texture-stage operation '") +
                             OperationName(operation) + "' (" + std::to_string(operation) +
                             "). The stage selects its first argument instead.";
    PlatformWarning("RenderDevice", text.c_str());
}
