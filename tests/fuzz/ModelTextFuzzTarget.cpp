// Fuzz target for text models (.q3dt): the input is read, must keep its shape through the binary form, and is loaded and animated as a model.
#include "ModelFuzzHarness.h"

#include "graphics/cModelTextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cModelFuzzHarness harness("q3dt");
    ModelFileData text;
    cModelTextReader::Read(data, int(size), "Models/fuzz.q3dt", harness.log, text);
    // What the text form reads to, the binary form holds unchanged.
    const std::vector<uint8_t> bytes = cModelBinaryFormat::Encode(text);
    ModelFileData binary;
    if (!cModelBinaryFormat::Decode(bytes.data(), int64_t(bytes.size()), "Models/fuzz.q3d", harness.log,
                                    binary) ||
        cModelBinaryFormat::Encode(binary) != bytes)
        std::abort();
    harness.Write("fuzz.q3d", bytes.data(), bytes.size());
    cAnimatedObject object;
    object.LoadModel("fuzz", 1.5f, 0xffff7060);
    harness.Play(object);
    return 0;
}
