// cmatBlur: the set-up of its three textures and the per-frame feedback and smoothing on the CPU.
#include "graphics/cmatBlur.h"

#include "base/TrackedAllocator.h"
#include "graphics/cRenderer.h"
#include "graphics/cTexture.h"
#include "platform/video/cRenderDevice.h"

#include <cmath>
#include <cstring>

namespace
{
// The blur never advances by more than this in one frame.
constexpr float kLongestStep = 0.02f;
// Only the first three bytes of each texel, the colour bytes, are blended and smoothed; the
// fourth, alpha, is handled separately.
constexpr int kColourBytes = 3;
} // namespace

// Width and height already hold their member defaults here. Scratch is not cleared because each
// smoothing pass overwrites it in full before reading it.
cmatBlur::cmatBlur()
{
    const size_t bytes = size_t(width) * size_t(height) * 4;
    history = static_cast<uint8_t*>(TrackedAlloc(bytes, ".\\cmatBlur", __LINE__));
    scratch = static_cast<uint8_t*>(TrackedAlloc(bytes, ".\\cmatBlur", __LINE__));
    std::memset(history, 0, bytes);
}

cmatBlur::~cmatBlur()
{
    TrackedFree(history);
    TrackedFree(scratch);
}

void cmatBlur::Setup()
{
    cTexture* target =
        CreateLocalTexture("rt", cTexture::kFormatArgb32, width, height, cTexture::kUsageRenderTarget);
    target->Prepare();
    CreateLocalTexture("input", cTexture::kFormatArgb32, width, height, cTexture::kUsageSystemMemory)
        ->Prepare();
    cTexture* output =
        CreateLocalTexture("output", cTexture::kFormatArgb32, width, height, cTexture::kUsageNormal);
    SetStageTexture(0, output);
    std::memset(history, 0, size_t(width) * size_t(height) * 4);
    // Alpha blending with source alpha and a destination factor of one adds the output onto the
    // frame; the history's alpha of 255 adds the colour at full strength.
    renderStates[kStateZEnable] = 0;
    renderStates[kStateAlphaBlend] = 1;
    renderStates[kStateSrcBlend] = BlendSrcAlpha;
    renderStates[kStateDestBlend] = BlendOne;
    renderStates[kStateZWrite] = 0;
    backFacesFirst = false;
}

void cmatBlur::Feedback(const uint8_t* input, int inputPitch)
{
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* source = input + size_t(y) * size_t(inputPitch);
        uint8_t* kept = history + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < kColourBytes; ++c)
                kept[4 * x + c] = uint8_t((source[4 * x + c] + kept[4 * x + c] * 31) >> 5);
            kept[4 * x + 3] = 255;
        }
    }
}

// A 1-2-1 average along each row, read from a copy so that each texel uses unsmoothed neighbours;
// the first and last column are left as they were.
void cmatBlur::SmoothRows()
{
    const size_t rowBytes = size_t(width) * 4;
    std::memcpy(scratch, history, rowBytes * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* from = scratch + size_t(y) * rowBytes;
        uint8_t* to = history + size_t(y) * rowBytes;
        for (int x = 1; x + 1 < width; ++x)
        {
            for (int c = 0; c < kColourBytes; ++c)
                to[4 * x + c] =
                    uint8_t((from[4 * (x - 1) + c] + 2 * from[4 * x + c] + from[4 * (x + 1) + c]) >> 2);
        }
    }
}

void cmatBlur::SmoothColumns()
{
    const size_t rowBytes = size_t(width) * 4;
    std::memcpy(scratch, history, rowBytes * size_t(height));
    for (int y = 1; y + 1 < height; ++y)
    {
        const uint8_t* above = scratch + size_t(y - 1) * rowBytes;
        const uint8_t* centre = scratch + size_t(y) * rowBytes;
        const uint8_t* below = scratch + size_t(y + 1) * rowBytes;
        uint8_t* to = history + size_t(y) * rowBytes;
        for (size_t at = 0; at < rowBytes; ++at)
        {
            // The alpha byte, at index 3 of each texel, is skipped; the first and last row are not
            // smoothed.
            if (at % 4 != 3)
                to[at] = uint8_t((above[at] + 2 * centre[at] + below[at]) >> 2);
        }
    }
}

void cmatBlur::Prepare(float elapsed)
{
    if (elapsed > kLongestStep)
        elapsed = kLongestStep;
    // The clamp above limits the advance to 6 per frame; subtracting the floor keeps the phase in
    // [0, 1).
    phase += elapsed * 300.0f;
    if (phase >= 1.0f)
        phase -= std::floor(phase);

    cTexture* target = FindLocalTexture("rt");
    cTexture* input = FindLocalTexture("input");
    cTexture* output = FindLocalTexture("output");
    const cRenderer* renderer = cRenderer::Get();
    cRenderDevice* device = renderer ? renderer->GetDevice() : nullptr;
    if (device && target && input && output && target->GetRenderTexture() && input->Prepare())
    {
        // Copies the render target into the system-memory texture, so the CPU can lock and read
        // it.
        device->GetRenderTargetData(target->GetRenderTexture()->GetSurfaceLevel(0),
                                    input->GetRenderTexture()->GetSurfaceLevel(0));
        if (input->Lock(true))
        {
            Feedback(input->GetLockBits(), input->GetLockPitch());
            input->Unlock();
            SmoothRows();
            SmoothColumns();
        }
        // The output is rewritten from the history even when the input could not be locked, and
        // then it holds the previous frame's blur.
        if (output->Lock(false))
        {
            const size_t rowBytes = size_t(width) * 4;
            for (int y = 0; y < height; ++y)
                std::memcpy(output->GetLockBits() + size_t(y) * size_t(output->GetLockPitch()),
                            history + size_t(y) * rowBytes, rowBytes);
            output->Unlock();
        }
    }
    // The base class receives the clamped elapsed time, not the time passed in.
    cMaterial::Prepare(elapsed);
}
