// Fuzz target for binary animations (.qan): the input is loaded into two slots of the sample model, which plays and blends them.
#include "ModelFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cModelFuzzHarness harness("qan");
    harness.Write("fuzz.qan", data, size);
    cAnimatedObject object;
    object.LoadModel("sample", 1.0f, cAnimatedObject::kNoTint);
    object.LoadAnimation("fuzz", 0, true);
    object.LoadAnimation("fuzz", 1, false);
    harness.Play(object);
    return 0;
}
