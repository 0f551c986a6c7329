// Fuzz target for text animations (.qant): the input is read into the sample model, must give the same keys
// through the binary form, and is played.
#include "ModelFuzzHarness.h"

#include "graphics/cAnimationFile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cModelFuzzHarness harness("qant");
    cAnimatedObject text;
    cAnimatedObject binary;
    text.LoadModel("sample", 1.0f, cAnimatedObject::kNoTint);
    binary.LoadModel("sample", 1.0f, cAnimatedObject::kNoTint);
    const cArray<cBone*> nodes = cModelFuzzHarness::NodesOf(text);
    // Reads the input as text into slot 1 of the text object's nodes, so that its keys can be
    // compared node by node.
    cAnimationFile::ReadText(data, int(size), nodes, 1);
    const std::vector<uint8_t> bytes = cAnimationFile::Encode(nodes, 1);
    const cArray<cBone*> others = cModelFuzzHarness::NodesOf(binary);
    // Slot 1 goes through the binary form into the second object's nodes; a failed decode of bytes
    // that were just encoded aborts.
    if (!cAnimationFile::Decode(bytes.data(), int64_t(bytes.size()), "Models/fuzz.qan", harness.log, others,
                                1))
        std::abort();
    for (int i = 0; i < nodes.Count(); ++i)
    {
        const AnimationTrack* a = nodes[i]->FindTrack(1);
        const AnimationTrack* b = others[i]->FindTrack(1);
        // The counts are compared first, so equal counts give both tracks this many bytes; memcmp
        // only runs when there are keys.
        const size_t keyBytes = sizeof(AnimationKey) * size_t(a->GetKeyCount());
        if (a->GetKeyCount() != b->GetKeyCount() ||
            (keyBytes && std::memcmp(a->GetKeys().Data(), b->GetKeys().Data(), keyBytes)))
            std::abort();
    }
    // The same input fills slot 0 too, so Play has both of the slots it plays and blends.
    cAnimationFile::ReadText(data, int(size), nodes, 0);
    harness.Play(text);
    return 0;
}
