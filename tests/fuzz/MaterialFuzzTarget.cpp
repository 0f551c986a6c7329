// Fuzz target for material files: the input runs as a material's script, then a frame is drawn and the resources are purged.
//
// A material file may reach the resource manager ("../CreateTexture ...") and its textures, so the
// commands of both are fuzzed too. Every input starts from a fresh device and resource manager.
#include "GraphicsFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cGraphicsFuzzHarness harness;
    harness.renderer.CreateDevice("fuzz", 64, 64, true);
    cResourceManager& resources = harness.Resources();
    cMaterial* material = resources.CreateMaterial("fuzz");
    cModule* previous = harness.interpreter->GetCurrent();
    harness.interpreter->SetCurrent(material);
    harness.interpreter->RunText(reinterpret_cast<const char*>(data), int(size));
    harness.interpreter->SetCurrent(previous);

    harness.renderer.RenderFrame(0.01f);
    resources.PurgeUnreferenced();
    harness.renderer.RenderFrame(0.01f);
    harness.ForgetCalls();
    return 0;
}
