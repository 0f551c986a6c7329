// cChannelData: the planes, the ways channels combine when copied, and nearest and bilinear resampling.
#include "graphics/cChannelData.h"

#include "base/TrackedAllocator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
bool IsSingle(int channel)
{
    return channel >= cChannelData::kAlpha && channel <= cChannelData::kBlue;
}

// One plane of the source read as a single value per pixel, written to these target planes.
struct PlaneRoute
{
    std::vector<float> values;
    std::vector<int> targets;
};

float Sample(const float* plane, int width, int height, int x, int y)
{
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return plane[size_t(y) * size_t(width) + size_t(x)];
}
} // namespace

cChannelData::cChannelData(int count, int planeWidth, int planeHeight)
    : planeCount(std::clamp(count, 1, 4)), width(std::max(planeWidth, 0)), height(std::max(planeHeight, 0))
{
    const size_t bytes = size_t(width) * size_t(height) * sizeof(float);
    for (int plane = 0; plane < planeCount; ++plane)
    {
        planes[plane] =
            static_cast<float*>(TrackedAlloc(bytes ? bytes : sizeof(float), ".\\cTexture", __LINE__));
        std::memset(planes[plane], 0, bytes);
    }
}

cChannelData::~cChannelData()
{
    for (float* plane : planes)
        TrackedFree(plane);
}

void cChannelData::Fill(int plane, float value)
{
    if (plane < 0 || plane >= planeCount)
        return;
    std::fill(planes[plane], planes[plane] + size_t(width) * size_t(height), value);
}

uint8_t cChannelData::ToByte(float value)
{
    const float scaled = value * 256.0f;
    if (!(scaled > 0.0f))
        return 0;
    // Anything past 254 is full: 254.5 is nearer 255 than 254, and a byte of 254 read back as
    // 254 / 256 still writes 254.
    return scaled > 254.0f ? 255 : uint8_t(scaled);
}

std::vector<float> cChannelData::SourcePlane(int channel) const
{
    const size_t count = size_t(width) * size_t(height);
    std::vector<float> values(count);
    if (IsSingle(channel))
    {
        std::memcpy(values.data(), planes[channel], count * sizeof(float));
        return values;
    }
    // The colour channels averaged; all channels also weighted by alpha.
    for (size_t at = 0; at < count; ++at)
    {
        const float average = (planes[kRed][at] + planes[kGreen][at] + planes[kBlue][at]) / 3.0f;
        values[at] = channel == kAll ? average * planes[kAlpha][at] : average;
    }
    return values;
}

// Single to single, to the colour planes or to all four; colour or all into one channel as the
// average (times alpha for all); all to all plane by plane; any other pairing with colour copies the
// three colour planes.
void cChannelData::Copy(const cChannelData& source, int sourceChannel, cChannelData& target,
                        int targetChannel, eFilter filter)
{
    // An 8-bit alpha texture has one plane, whatever channel is named.
    if (source.planeCount == 1)
        sourceChannel = kAlpha;
    if (target.planeCount == 1)
        targetChannel = kAlpha;
    if (sourceChannel < kAlpha || sourceChannel > kAll || targetChannel < kAlpha || targetChannel > kAll)
        return;

    std::vector<PlaneRoute> routes;
    if (IsSingle(sourceChannel))
    {
        std::vector<int> targets = {targetChannel};
        if (targetChannel == kColour)
            targets = {kRed, kGreen, kBlue};
        else if (targetChannel == kAll)
            targets = {kAlpha, kRed, kGreen, kBlue};
        routes.push_back({source.SourcePlane(sourceChannel), targets});
    }
    else if (IsSingle(targetChannel))
    {
        routes.push_back({source.SourcePlane(sourceChannel), {targetChannel}});
    }
    else
    {
        const int first = sourceChannel == kAll && targetChannel == kAll ? kAlpha : kRed;
        for (int plane = first; plane <= kBlue; ++plane)
            routes.push_back({source.SourcePlane(plane), {plane}});
    }

    for (const PlaneRoute& route : routes)
    {
        for (int plane : route.targets)
            Resample(route.values.data(), source.width, source.height, target.planes[plane], target.width,
                     target.height, filter);
    }
}

void cChannelData::Resample(const float* source, int sourceWidth, int sourceHeight, float* target,
                            int targetWidth, int targetHeight, eFilter filter)
{
    if (sourceWidth == targetWidth && sourceHeight == targetHeight)
    {
        std::memmove(target, source, size_t(targetWidth) * size_t(targetHeight) * sizeof(float));
        return;
    }
    if (filter == kNoResample || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const float stepX = float(sourceWidth) / float(targetWidth);
    const float stepY = float(sourceHeight) / float(targetHeight);
    for (int y = 0; y < targetHeight; ++y)
    {
        for (int x = 0; x < targetWidth; ++x)
        {
            float& out = target[size_t(y) * size_t(targetWidth) + size_t(x)];
            if (filter == kNearest)
            {
                out = Sample(source, sourceWidth, sourceHeight, int(float(x) * stepX), int(float(y) * stepY));
                continue;
            }
            // Pixel centres mapped onto the source; the edges repeat outward.
            const float sx = (float(x) + 0.5f) * stepX - 0.5f;
            const float sy = (float(y) + 0.5f) * stepY - 0.5f;
            const int x0 = int(std::floor(sx));
            const int y0 = int(std::floor(sy));
            const float fx = sx - float(x0);
            const float fy = sy - float(y0);
            const float top = Sample(source, sourceWidth, sourceHeight, x0, y0) * (1.0f - fx) +
                              Sample(source, sourceWidth, sourceHeight, x0 + 1, y0) * fx;
            const float bottom = Sample(source, sourceWidth, sourceHeight, x0, y0 + 1) * (1.0f - fx) +
                                 Sample(source, sourceWidth, sourceHeight, x0 + 1, y0 + 1) * fx;
            out = top * (1.0f - fy) + bottom * fy;
        }
    }
}
