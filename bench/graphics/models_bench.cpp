// Cost of animated models: one frame of 200 skinned bugs (30 bones, 1,000 vertices each), and loading 100
// binary models against a plain read of their bytes.
//
// Prints the best time of a run of frames and of loads, then the goal lines: the share of a 60 Hz frame
// that animating and skinning the bugs takes on one core (on the null device, which cannot blend, so
// the vertices are moved on the processor), the same share when the OpenGL device (SDL's offscreen
// driver) blends them and the frame only works out the bones' movements and hands them to the device
// (skipped without OpenGL), and the time of loading the models over the time of reading the same files
// through the file system. Times are the thread's processor time, so that other programs sharing the
// machine's cores slow the run down less.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/ModelFileData.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cModelBinaryFormat.h"
#include "graphics/cRenderer.h"
#include "graphics/cSkin.h"
#include "platform/cClock.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "script/cFileSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kBugs = 200;
constexpr int kBones = 30;
// The loaded models are shaped like the game's bugs (the ant: 20 nodes of which 19 carry a mesh, 2,200
// vertices, 107 kB): 20 nodes, each with a mesh of 110 vertices and 216 triangles.
constexpr int kRigidNodes = 20;
constexpr int kRigidVertices = 110;
constexpr int kSkinVertices = 1000;
constexpr int kModels = 100;
constexpr int kRuns = 7;
constexpr int kFramesPerRun = 10;
constexpr float kFrame = 1.0f / 60.0f;

namespace fs = std::filesystem;

// The processor time this thread has used, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void WriteBytes(const fs::path& path, const void* bytes, size_t count)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(count));
}

// A skeleton in a binary tree: with skinned, kBones nodes of which the first carries one mesh whose
// vertices follow two bones each; else kRigidNodes nodes, each carrying a mesh of its own.
ModelFileData BugModel(bool skinned)
{
    ModelFileData model;
    const int nodes = skinned ? kBones : kRigidNodes;
    model.nodes.resize(size_t(nodes));
    for (int i = 0; i < nodes; ++i)
    {
        ModelNode& node = model.nodes[size_t(i)];
        node.name = cString::Format("node%d", i);
        node.parent = i == 0 ? -1 : (i - 1) / 2;
        node.local.SetTranslation({0.1f * float(i % 3), 0.5f, 0.05f * float(i % 5)});
        const int vertices = skinned ? (i == 0 ? kSkinVertices : 0) : kRigidVertices;
        if (vertices == 0)
            continue;
        node.hasMesh = true;
        ModelMesh& mesh = node.mesh;
        mesh.vertices.resize(size_t(vertices));
        for (int v = 0; v < vertices; ++v)
        {
            mesh.vertices[size_t(v)].position = {float(v % 10), float(v / 10 % 10), float(v / 100)};
            mesh.vertices[size_t(v)].normal = {0, 0, -1};
        }
        // A strip of triangles, twice over (both faces).
        ModelPart part;
        for (int t = 0; t + 2 < vertices; ++t)
        {
            part.indices.insert(part.indices.end(), {uint16_t(t), uint16_t(t + 1), uint16_t(t + 2)});
            part.indices.insert(part.indices.end(), {uint16_t(t), uint16_t(t + 2), uint16_t(t + 1)});
        }
        part.texture = "Bench/skin";
        mesh.parts.push_back(part);
        if (!skinned)
            continue;
        mesh.skinned = true;
        mesh.skinVertices.resize(size_t(vertices));
        for (int v = 0; v < vertices; ++v)
        {
            mesh.skinVertices[size_t(v)].position = mesh.vertices[size_t(v)].position;
            mesh.AddInfluence(v, v % kBones, 0.6f);
            mesh.AddInfluence(v, (v + 7) % kBones, 0.4f);
        }
    }
    return model;
}

// Three keys a node over a looping second: a small swing about z at the node's rest place.
std::vector<uint8_t> SwingAnimation(const ModelFileData& model)
{
    std::vector<uint8_t> bytes;
    const auto put = [&](const void* data, size_t count) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data),
                     static_cast<const uint8_t*>(data) + count);
    };
    const int32_t nodes = int32_t(model.nodes.size());
    put(&nodes, 4);
    for (const ModelNode& node : model.nodes)
    {
        const AnimationKey keys[3] = {{0.0f, {0, 0, -0.3f}, node.local.GetTranslation()},
                                      {0.5f, {0, 0, 0.3f}, node.local.GetTranslation()},
                                      {1.0f, {0, 0, -0.3f}, node.local.GetTranslation()}};
        const int32_t count = 3;
        put(&count, 4);
        put(keys, sizeof keys);
    }
    return bytes;
}

class cModelsBench
{
public:
    // On the given window and graphics systems; without rigid, the models to load are not written.
    cModelsBench(cWindowSystem& windows, cGraphicsSystem& graphics, bool rigidModels)
        : folder(fs::temp_directory_path() / ("qorn-models-bench-" + std::to_string(getpid()))),
          renderer(windows)
    {
        console.Initialise();
        fs::create_directories(folder / "Data/Models");
        fileSystem.SetBaseFolder(folder.string().c_str());
        renderer.SetClock(&clock);
        ready = renderer.Initialise(&graphics) && renderer.CreateDevice("bench", 640, 480, true);
        const int32_t header[4] = {2, 2, 2, 2};
        std::string texture(reinterpret_cast<const char*>(header), sizeof header);
        texture += std::string(16, '\x7f');
        WriteBytes(folder / "Data/Textures/Bench/skin.qtx", texture.data(), texture.size());
        const ModelFileData bug = BugModel(true);
        const std::vector<uint8_t> model = cModelBinaryFormat::Encode(bug);
        const std::vector<uint8_t> animation = SwingAnimation(bug);
        WriteBytes(folder / "Data/Models/Bench/bug.q3d", model.data(), model.size());
        WriteBytes(folder / "Data/Models/Bench/bug_swing.qan", animation.data(), animation.size());
        const std::vector<uint8_t> rigid = cModelBinaryFormat::Encode(BugModel(false));
        for (int i = 0; i < (rigidModels ? kModels : 0); ++i)
            WriteBytes(folder / "Data/Models/Bench" / ("rigid" + std::to_string(i) + ".q3d"), rigid.data(),
                       rigid.size());
        modelBytes = rigid.size();
        // The game's Data folder was written long before it runs: folders changed within the last
        // seconds are listed again at every lookup of a missing file (the text form), which no game sees.
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* changed :
             {"Data/Models/Bench", "Data/Models", "Data/Textures/Bench", "Data/Textures", "Data"})
            fs::last_write_time(folder / changed, past);
    }
    ~cModelsBench()
    {
        for (cAnimatedObject* bug : bugs)
            delete bug;
        renderer.ShutdownDevice();
        console.Shutdown();
        fs::remove_all(folder);
    }

    void MakeBugs()
    {
        for (int i = 0; i < kBugs; ++i)
        {
            cAnimatedObject* bug = QNEW cAnimatedObject;
            bug->LoadModel("Bench/bug", 1.5f, cAnimatedObject::kNoTint);
            bug->LoadAnimation("Bench/bug_swing", 0, true);
            bug->SetAnimation(0);
            bug->SetAnimationSpeed(0, 0.8f + 0.001f * float(i));
            bug->SetLocalMatrix(cMatrix::Translation({float(i % 20) * 10.0f, float(i / 20) * 10.0f, 0.0f}));
            bugs.push_back(bug);
        }
    }

    // One frame of every bug: animation, the pose of its nodes and the skinning of its mesh.
    void Frame()
    {
        for (cAnimatedObject* bug : bugs)
        {
            bug->Update(kFrame, kFrame);
            bug->Render(cMatrix::Identity(), true);
        }
    }

    // One frame of every bug whose skin the device blends: animation, the pose of its nodes, its bones'
    // movements, and handing those to the device as it would be before drawing the bug.
    void DeviceFrame()
    {
        cRenderDevice* device = renderer.GetDevice();
        // The drawing side knows its drawables: finding them is no part of the frame.
        if (bugSkins.size() != bugs.size())
        {
            bugSkins.clear();
            for (const cAnimatedObject* bug : bugs)
                bugSkins.push_back(Skins(*bug));
        }
        for (size_t b = 0; b < bugs.size(); ++b)
        {
            bugs[b]->Update(kFrame, kFrame);
            bugs[b]->Render(cMatrix::Identity(), true);
            for (const cDrawable* skin : bugSkins[b])
            {
                const cDrawable::DeviceBlend* blend = skin->GetDeviceBlend();
                device->SetBlendMatrices(blend->matrices, uint32_t(blend->matrixCount));
            }
        }
    }

    // Whether every bug's skin is blended by the device.
    bool BlendsOnDevice() const
    {
        for (cAnimatedObject* bug : bugs)
        {
            const std::vector<const cDrawable*> skins = Skins(*bug);
            if (skins.empty())
                return false;
            for (const cDrawable* skin : skins)
            {
                if (!skin->GetDeviceBlend())
                    return false;
            }
        }
        return true;
    }

    bool IsReady() const { return ready; }

    void ReadModels()
    {
        for (int i = 0; i < kModels; ++i)
        {
            cFS_File* file = fileSystem.Open("Models/" + ModelName(i) + ".q3d");
            if (!file->loaded || size_t(file->GetSize()) != modelBytes)
            {
                std::fprintf(stderr, "cannot read %s\n", ModelName(i).Text());
                std::exit(1);
            }
            checksum += file->GetData()[file->GetSize() / 2];
            fileSystem.Close(file);
        }
    }

    void LoadModels()
    {
        std::vector<cAnimatedObject*> objects;
        objects.reserve(kModels);
        for (int i = 0; i < kModels; ++i)
            objects.push_back(QNEW cAnimatedObject);
        const double start = ThreadSeconds();
        for (int i = 0; i < kModels; ++i)
            objects[size_t(i)]->LoadModel(ModelName(i), 1.0f, cAnimatedObject::kNoTint);
        loadSeconds = ThreadSeconds() - start;
        for (cAnimatedObject* object : objects)
            delete object;
    }

    template <typename Work>
    static double Best(int repeats, Work work)
    {
        double best = 0.0;
        for (int run = 0; run < kRuns; ++run)
        {
            const double start = ThreadSeconds();
            for (int i = 0; i < repeats; ++i)
                work();
            const double seconds = (ThreadSeconds() - start) / repeats;
            best = run == 0 || seconds < best ? seconds : best;
        }
        return best;
    }

    double loadSeconds = 0.0;
    size_t modelBytes = 0;
    unsigned checksum = 0;

private:
    static cString ModelName(int index) { return cString::Format("Bench/rigid%d", index); }
    static std::vector<const cDrawable*> Skins(const cAnimatedObject& bug)
    {
        std::vector<const cDrawable*> skins;
        for (int n = 0; n < bug.GetNodeCount(); ++n)
        {
            const cBone* node = bug.GetNode(n);
            for (int m = 0; m < node->GetModelCount(); ++m)
            {
                if (const cSkin* skin = dynamic_cast<const cSkin*>(node->GetModel(m)))
                    skins.push_back(skin);
            }
        }
        return skins;
    }

    fs::path folder;
    cConsole console;
    cFileSystem fileSystem;
    cManualClock clock;
    cRenderer renderer;
    bool ready = false;
    std::vector<cAnimatedObject*> bugs;
    std::vector<std::vector<const cDrawable*>> bugSkins;
};
// The best time of a frame of the bugs whose skins the OpenGL device blends (of repeats frames a run);
// false without OpenGL.
bool MeasureDeviceBlending(double& seconds, int repeats)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cSdlWindowSystem windows;
    cGLGraphicsSystem graphics;
    cModelsBench bench(windows, graphics, false);
    if (!bench.IsReady())
    {
        std::printf("no OpenGL 3.3 device: %s\n", graphics.GetError().c_str());
        return false;
    }
    bench.MakeBugs();
    bench.DeviceFrame();
    if (!bench.BlendsOnDevice())
    {
        std::printf("the OpenGL device does not blend the bugs' skins\n");
        return false;
    }
    seconds = cModelsBench::Best(repeats, [&] { bench.DeviceFrame(); });
    return true;
}
} // namespace

// With "frames", "device-frames" or "loads" as its argument the program repeats only that part, for a
// profiler.
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "device-frames")
    {
        double seconds = 0.0;
        return MeasureDeviceBlending(seconds, 30) ? 0 : 1;
    }
    cNullWindowSystem nullWindows;
    cNullGraphicsSystem nullGraphics;
    auto made = std::make_unique<cModelsBench>(nullWindows, nullGraphics, true);
    cModelsBench& bench = *made;
    if (only != "loads")
    {
        bench.MakeBugs();
        bench.Frame();
    }
    if (only == "frames")
    {
        cModelsBench::Best(200, [&] { bench.Frame(); });
        return 0;
    }
    if (only == "loads")
    {
        for (int run = 0; run < 20; ++run)
            bench.LoadModels();
        return 0;
    }
    const double frame = cModelsBench::Best(kFramesPerRun, [&] { bench.Frame(); });
    std::printf("animating and skinning %d bugs (%d bones, %d skinned vertices each): %.3f ms a frame\n",
                kBugs, kBones, kSkinVertices, frame * 1000.0);

    bench.ReadModels();
    const double read = cModelsBench::Best(1, [&] { bench.ReadModels(); });
    double load = 0.0;
    for (int run = 0; run < kRuns; ++run)
    {
        bench.LoadModels();
        load = run == 0 || bench.loadSeconds < load ? bench.loadSeconds : load;
    }
    std::printf(
        "reading %d model files of %zu bytes: %.3f ms; loading them as models: %.3f ms (checksum %u)\n",
        kModels, bench.modelBytes, read * 1000.0, load * 1000.0, bench.checksum);

    // One renderer at a time: the OpenGL one comes after the null one is gone.
    made.reset();
    double deviceFrame = 0.0;
    const bool onDevice = MeasureDeviceBlending(deviceFrame, kFramesPerRun);
    if (onDevice)
        std::printf("animating %d bugs whose skins the OpenGL device blends: %.3f ms a frame\n", kBugs,
                    deviceFrame * 1000.0);

    std::printf("goal anim-skin-frame-fraction-200: %.3f (want < 0.25)\n", frame / double(kFrame));
    if (onDevice)
        std::printf("goal anim-skin-frame-fraction-200-gpu: %.3f (want < 0.1)\n",
                    deviceFrame / double(kFrame));
    std::printf("goal model-load-vs-read: %.2f (want < 4)\n", load / read);
    return 0;
}
