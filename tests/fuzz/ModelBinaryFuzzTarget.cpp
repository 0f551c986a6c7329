// Fuzz target for binary models (.q3d): the input is loaded as a model, animated and drawn.
#include "ModelFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cModelFuzzHarness harness("q3d");
    harness.Write("fuzz.q3d", data, size);
    cAnimatedObject object;
    object.LoadModel("fuzz", 2.0f, cAnimatedObject::kNoTint);
    object.SetSkinUpdateInterval(2);
    object.SetMeshMaterial("SYSTEM/lighted");
    harness.Play(object);
    return 0;
}
