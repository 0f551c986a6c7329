// The harness of the model and animation fuzz targets: the graphics harness with a scratch Data folder, a
// layer to draw in and a skinned sample model.
//
// Inputs that are files go below the scratch folder, which the file system takes as its base; the working
// directory is never changed. The sample model has a skinned mesh, a rigid mesh and bones, so that
// animation inputs reach skinning and drawing.
#pragma once

#include "FuzzScratchFolder.h"
#include "GraphicsFuzzHarness.h"

#include "graphics/ModelFileData.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cLayer.h"
#include "graphics/cModelBinaryFormat.h"

#include <cstdlib>
#include <fstream>

class cModelFuzzHarness
{
public:
    explicit cModelFuzzHarness(const char* target) : scratch(target)
    {
        std::filesystem::create_directories(scratch.Data("Models"));
        graphics.fileSystem->SetBaseFolder(scratch.Path().c_str());
        layer.EnableUpdating();
        graphics.renderer.AddLayer(&layer);
        const std::vector<uint8_t> sample = cModelBinaryFormat::Encode(SampleModel());
        Write("sample.q3d", sample.data(), sample.size());
        log.name = "Fuzz";
        log.className = "FUZZ";
    }
    ~cModelFuzzHarness() { graphics.renderer.RemoveLayer(&layer); }
    cModelFuzzHarness(const cModelFuzzHarness&) = delete;
    cModelFuzzHarness& operator=(const cModelFuzzHarness&) = delete;

    // Writes a file below Data/Models.
    void Write(const char* name, const void* data, size_t size)
    {
        std::ofstream(scratch.Data("Models") / name, std::ios::binary)
            .write(static_cast<const char*>(data), std::streamsize(size));
    }
    // The object's nodes in file order, as the animation readers take them.
    static cArray<cBone*> NodesOf(const cAnimatedObject& object)
    {
        cArray<cBone*> nodes;
        for (int i = 0; i < object.GetNodeCount(); ++i)
            nodes.Add(object.GetNode(i));
        return nodes;
    }
    // Plays slot 0 and blends to slot 1 over a few frames drawn by the renderer, then stops.
    void Play(cAnimatedObject& object)
    {
        layer.AddBody(&object);
        object.SetAnimation(0);
        graphics.renderer.RenderFrame(0.1f);
        object.PlayAnimation(1, 0.15f);
        object.SetAnimationSpeed(1, -2.0f);
        for (int frame = 0; frame < 3; ++frame)
            graphics.renderer.RenderFrame(0.1f);
        object.GetAnimationTime();
        object.GetLoopsDone();
        object.StopAnimation();
        graphics.renderer.RenderFrame(0.1f);
        layer.RemoveBody(&object);
        graphics.ForgetCalls();
    }

    FuzzScratchFolder scratch;
    cGraphicsFuzzHarness graphics;
    cLayer layer;
    // Messages go through it.
    cModule log;

private:
    // Nodes "root", "arm" below it and "skin" with a mesh following both.
    static ModelFileData SampleModel()
    {
        ModelFileData model;
        model.nodes.resize(3);
        model.nodes[0].name = "root";
        model.nodes[0].hasMesh = true;
        model.nodes[0].mesh.vertices.resize(3);
        model.nodes[0].mesh.parts.push_back({{0, 1, 2}, cString()});
        model.nodes[1].name = "arm";
        model.nodes[1].parent = 0;
        model.nodes[1].local.SetTranslation({0, 2, 0});
        ModelNode& skin = model.nodes[2];
        skin.name = "skin";
        skin.hasMesh = true;
        skin.mesh.vertices.resize(3);
        skin.mesh.parts.push_back({{0, 2, 1}, cString()});
        skin.mesh.skinned = true;
        skin.mesh.skinVertices.resize(3);
        for (int v = 0; v < 3; ++v)
        {
            skin.mesh.AddInfluence(v, 0, 0.5f);
            skin.mesh.AddInfluence(v, 1, 0.5f);
        }
        return model;
    }
};
