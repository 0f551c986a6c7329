// Frame time of a layer of camera-facing sprites through the renderer: 100, 1,000 and 10,000 of them on the null device, and 10,000 on the OpenGL device against a plain OpenGL loop drawing the same vertices.
//
// The null device measures what the CPU spends per sprite on the frame (updating and queueing the
// bodies, turning the billboards, the material passes and the draw submission); the goal is that this
// stays nearly constant as the count grows. On OpenGL (SDL's offscreen driver, 1024 x 768) the whole
// frame is measured, the device's work included (each frame ends with glFinish), against a loop with
// no device or renderer in between: the sprites' vertices in one buffer, one draw per material.
//
// Prints the per-frame and per-sprite times and the goal lines.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSprite.h"
#include "graphics/cTexture.h"
#include "platform/cClock.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cGLRenderDevice.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "scene/cBody.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMaterials = 4;
constexpr float kSpriteSize = 3.0f;
// Sprites stand this far in front of the camera: at 60 degrees a sprite covers about 10 x 10 pixels.
constexpr float kDepth = 200.0f;

// Where sprite i stands: spread over the view in a fixed pseudo-random pattern.
cVector SpritePosition(int i)
{
    const float x = float((uint32_t(i) * 7919u) % 1000u) / 1000.0f * 260.0f - 130.0f;
    const float y = float((uint32_t(i) * 104729u) % 997u) / 997.0f * 200.0f - 100.0f;
    return {x, y, kDepth};
}

// A small texture of two colours in stripes, different per material.
void Paint(cTexture& texture, int index)
{
    if (!texture.Lock(false))
        return;
    for (int y = 0; y < texture.GetHeight(); ++y)
    {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(texture.GetLockBits() + size_t(y) * size_t(texture.GetLockPitch()));
        for (int x = 0; x < texture.GetWidth(); ++x)
            row[x] = ((x / 4 + y / 4 + index) % 2) ? 0xFFFFFFFFu : 0xC0402010u + 0x1000u * uint32_t(index);
    }
    texture.Unlock();
}

// A renderer with one layer of count sprites over kMaterials blended, textured materials.
class cSpriteScene
{
public:
    // A window would be shrunk to fit the desktop; full screen the back buffer has the size asked for.
    cSpriteScene(cWindowSystem& windows, cGraphicsSystem& graphics, int count, bool fullScreen)
        : renderer(windows)
    {
        renderer.SetClock(&clock);
        ready =
            renderer.Initialise(&graphics) && renderer.CreateDevice("bench", kWidth, kHeight, !fullScreen);
        if (!ready)
            return;
        cResourceManager& resources = *renderer.GetResourceManager();
        for (int index = 0; index < kMaterials; ++index)
        {
            const std::string name = "bench/sprite" + std::to_string(index);
            cMaterial* material = resources.CreateMaterial(name.c_str());
            material->renderStates[kStateAlphaBlend] = 1;
            material->renderStates[kStateZWrite] = 0;
            cTexture* texture = resources.CreateTexture(name.c_str(), 32, cTexture::kFormatArgb32,
                                                        cTexture::kUsageNormal, false);
            Paint(*texture, index);
            material->SetStageTexture(0, texture);
            materials.push_back(material);
        }
        layer.EnableUpdating();
        renderer.AddLayer(&layer);
        for (int i = 0; i < count; ++i)
        {
            cSprite* sprite = QNEW cSprite;
            sprite->SetSize(kSpriteSize, kSpriteSize);
            sprite->SetColour(0xFFFFFFFF - 0x00010101u * uint32_t(i % 64));
            sprite->SetPartMaterial(0, materials[size_t(i % kMaterials)]);
            cBody* body = layer.AddModel(sprite);
            body->SetPosition(SpritePosition(i));
            bodies.push_back(body);
        }
    }
    ~cSpriteScene()
    {
        renderer.RemoveLayer(&layer);
        for (cBody* body : bodies)
            delete body;
        renderer.ShutdownDevice();
    }

    bool IsReady() const { return ready; }
    void Frame() { renderer.RenderFrame(0.01f); }
    cRenderer& Renderer() { return renderer; }
    const std::vector<cBody*>& Bodies() const { return bodies; }

private:
    cManualClock clock;
    cRenderer renderer;
    bool ready = false;
    cLayer layer;
    std::vector<cMaterial*> materials;
    std::vector<cBody*> bodies;
};

// The best time of a few runs of frames, per frame, in seconds.
double BestFrameTime(const std::function<void()>& frame, int framesPerRun, int runs)
{
    double best = 0.0;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < framesPerRun; ++index)
            frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / framesPerRun;
        if (run == 0 || seconds < best)
            best = seconds;
    }
    return best;
}

// ---- The null device ----

double NullFrameTime(int count)
{
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    cSpriteScene scene(windows, graphics, count, false);
    // The device still formats every call; only the log's keeping of a line per call, which is no part
    // of drawing, stays out of the measurement.
    graphics.GetLog()->SetKeepingLines(false);
    scene.Frame();
    const int framesPerRun = std::max(3, 20000 / count);
    return BestFrameTime([&] { scene.Frame(); }, framesPerRun, 7);
}

// ---- The plain OpenGL loop ----

const char* const kRawVertexShader = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec4 inColour;
layout(location = 3) in vec2 inTexCoord;
uniform mat4 uViewProjection;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    vColour = inColour;
    vTexCoord = inTexCoord;
    vec4 clip = uViewProjection * vec4(inPosition, 1.0);
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
}
)";

const char* const kRawFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 outColour;
void main()
{
    outColour = vColour * texture(uTexture, vTexCoord);
}
)";

// The same sprites in one vertex buffer, grouped by material, drawn with one call per material into a
// window of its own, with no device or renderer in between.
class cRawLoop
{
public:
    explicit cRawLoop(const std::vector<cBody*>& bodies, const cMatrix& viewProjection)
    {
        window = SDL_CreateWindow("raw", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            return;
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(0);
        BuildProgram();
        BuildGeometry(bodies);
        BuildTextures();
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                           viewProjection.Data());
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        glViewport(0, 0, kWidth, kHeight);
    }
    ~cRawLoop()
    {
        if (!context)
            return;
        SDL_GL_MakeCurrent(window, context);
        glDeleteTextures(GLsizei(textures.size()), textures.data());
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }

    bool IsReady() const { return context != nullptr; }

    // The picture of the last frame, ARGB, top row first (the shader drew it upside down for GL).
    std::vector<uint32_t> ReadPicture()
    {
        SDL_GL_MakeCurrent(window, context);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void Frame()
    {
        SDL_GL_MakeCurrent(window, context);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        for (int material = 0; material < kMaterials; ++material)
        {
            glBindTexture(GL_TEXTURE_2D, textures[size_t(material)]);
            glDrawElements(GL_TRIANGLES, GLsizei(indexCounts[size_t(material)]), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(indexOffsets[size_t(material)] * sizeof(uint32_t)));
        }
        SDL_GL_SwapWindow(window);
        glFinish();
    }

private:
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };

    static GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    void BuildProgram()
    {
        program = glCreateProgram();
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kRawVertexShader);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kRawFragmentShader);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
    }

    // The vertices the renderer draws: each sprite's quad at its body, facing the camera.
    void BuildGeometry(const std::vector<cBody*>& bodies)
    {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        for (int material = 0; material < kMaterials; ++material)
        {
            indexOffsets.push_back(indices.size());
            for (size_t i = size_t(material); i < bodies.size(); i += kMaterials)
            {
                const cSprite& sprite = *static_cast<const cSprite*>(bodies[i]->GetModel(0));
                const uint32_t first = uint32_t(vertices.size());
                const cVector at = bodies[i]->GetPosition();
                const Vertex* own = reinterpret_cast<const Vertex*>(sprite.vertexData);
                for (int k = 0; k < 4; ++k)
                    vertices.push_back({own[k].x + at.x, own[k].y + at.y, own[k].z + at.z, own[k].colour,
                                        own[k].u, own[k].v});
                for (uint32_t k : {0u, 1u, 2u, 3u, 2u, 1u})
                    indices.push_back(first + k);
            }
            indexCounts.push_back(indices.size() - indexOffsets.back());
        }
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    }

    void BuildTextures()
    {
        for (int material = 0; material < kMaterials; ++material)
        {
            std::vector<uint32_t> texels(32 * 32);
            for (int y = 0; y < 32; ++y)
            {
                for (int x = 0; x < 32; ++x)
                    texels[size_t(y * 32 + x)] = ((x / 4 + y / 4 + material) % 2)
                                                     ? 0xFFFFFFFFu
                                                     : 0xC0402010u + 0x1000u * uint32_t(material);
            }
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            textures.push_back(texture);
        }
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::vector<GLuint> textures;
    std::vector<size_t> indexOffsets;
    std::vector<size_t> indexCounts;
};

// The back buffer's picture, ARGB, top row first.
std::vector<uint32_t> ReadBackBuffer(cRenderDevice& device)
{
    std::vector<uint32_t> pixels;
    std::unique_ptr<cRenderTexture> copy;
    if (Failed(device.CreateTexture(kWidth, kHeight, 1, 0, RenderFormat::A8R8G8B8, MemoryPool::SystemMemory,
                                    copy)) ||
        Failed(device.GetRenderTargetData(device.GetBackBuffer(), copy->GetSurfaceLevel(0))))
        return pixels;
    LockedRect locked;
    if (Failed(copy->LockRect(0, locked, LockReadOnly)))
        return pixels;
    pixels.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&pixels[size_t(y) * kWidth],
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                    size_t(kWidth) * 4);
    copy->UnlockRect(0);
    return pixels;
}

// Pixels whose channels differ by more than 8 of 255, and pixels that are not black.
void ComparePictures(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& plain, int& differing,
                     int& lit)
{
    differing = 0;
    lit = 0;
    for (size_t i = 0; i < ours.size() && i < plain.size(); ++i)
    {
        lit += (ours[i] & 0xFFFFFF) != 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            if (std::abs(int((ours[i] >> shift) & 0xFF) - int((plain[i] >> shift) & 0xFF)) > 8)
            {
                ++differing;
                break;
            }
        }
    }
}

// The renderer's frame and the plain loop on OpenGL, alternating rounds; false without OpenGL.
bool CompareWithRawLoop(int count, double& rendererSeconds, double& rawSeconds)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cSdlWindowSystem windows;
    cGLGraphicsSystem graphics;
    cSpriteScene scene(windows, graphics, count, true);
    if (!scene.IsReady())
    {
        std::printf("no OpenGL 3.3 device: %s\n", graphics.GetError().c_str());
        return false;
    }
    // Two frames settle the layer's projection (it follows the screen from its first tick on).
    scene.Frame();
    scene.Frame();
    cLayer& layer = *scene.Renderer().GetLayer(0);
    cRawLoop raw(scene.Bodies(), layer.View() * layer.Projection());
    if (!raw.IsReady())
    {
        std::printf("no OpenGL 3.3 context for the plain loop: %s\n", SDL_GetError());
        return false;
    }
    // Both draw the same picture, and the device gathers the sprites into a few GL draws.
    cGLRenderDevice& device = *static_cast<cGLRenderDevice*>(scene.Renderer().GetDevice());
    const uint64_t draws = device.GetGLDrawCount();
    const uint64_t gathered = device.GetGatheredDrawCount();
    scene.Frame();
    std::printf("OpenGL, one frame of the renderer: %llu GL draws holding %llu draws of the renderer\n",
                static_cast<unsigned long long>(device.GetGLDrawCount() - draws),
                static_cast<unsigned long long>(device.GetGatheredDrawCount() - gathered));
    const std::vector<uint32_t> ours = ReadBackBuffer(device);
    raw.Frame();
    int differing = 0;
    int lit = 0;
    ComparePictures(ours, raw.ReadPicture(), differing, lit);
    std::printf("OpenGL, the pictures: %d pixels lit by the renderer, %d differ from the plain loop's\n", lit,
                differing);

    auto rendererFrame = [&]
    {
        scene.Frame();
        glFinish();
    };
    for (int round = 0; round < 3; ++round)
    {
        const double renderer = BestFrameTime(rendererFrame, 10, 3);
        const double plain = BestFrameTime([&] { raw.Frame(); }, 10, 3);
        rendererSeconds = round == 0 ? renderer : std::min(rendererSeconds, renderer);
        rawSeconds = round == 0 ? plain : std::min(rawSeconds, plain);
    }
    return true;
}
} // namespace

int main()
{
    cConsole console;
    console.Initialise();

    const int counts[] = {100, 1000, 10000};
    double perSprite[3] = {};
    for (int index = 0; index < 3; ++index)
    {
        const double seconds = NullFrameTime(counts[index]);
        perSprite[index] = seconds / counts[index];
        std::printf("null device, %5d sprites: %9.1f us per frame, %6.3f us per sprite\n", counts[index],
                    seconds * 1e6, perSprite[index] * 1e6);
    }

    double rendererSeconds = 0.0;
    double rawSeconds = 0.0;
    const bool gl = CompareWithRawLoop(10000, rendererSeconds, rawSeconds);
    if (gl)
    {
        std::printf(
            "OpenGL, 10000 sprites at %d x %d: renderer %.2f ms per frame (%.3f us per sprite), plain "
            "loop %.2f ms\n",
            kWidth, kHeight, rendererSeconds * 1e3, rendererSeconds / 10000 * 1e6, rawSeconds * 1e3);
    }

    std::printf("goal sprite-cost-growth-100-to-10000: %.2f (want < 1.5)\n", perSprite[2] / perSprite[0]);
    if (gl)
        std::printf("goal gl-vs-raw-10000: %.2f (want < 2)\n", rendererSeconds / rawSeconds);
    else
        std::printf("goal gl-vs-raw-10000: not measured, no OpenGL (want < 2)\n");
    console.Shutdown();
    return 0;
}
