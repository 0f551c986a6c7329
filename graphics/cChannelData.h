// cChannelData: a texture's pixels as float planes, one per channel, that scripts and effects edit.
#pragma once

#include <cstdint>
#include <vector>

// Planes in the order alpha, red, green, blue (one plane, alpha, for 8-bit alpha textures), each
// width x height values of 0..1, top row first.
class cChannelData
{
public:
    // Channel numbers as scripts name them.
    enum eChannel
    {
        kAlpha = 0,
        kRed = 1,
        kGreen = 2,
        kBlue = 3,
        kColour = 4, // red, green and blue together
        kAll = 5,
    };
    // How a plane is brought to another size.
    enum eFilter
    {
        kNoResample = 0,
        kNearest = 1,
        kBilinear = 2,
    };

    cChannelData(int planeCount, int width, int height);
    ~cChannelData();
    cChannelData(const cChannelData&) = delete;
    cChannelData& operator=(const cChannelData&) = delete;

    int PlaneCount() const { return planeCount; }
    int Width() const { return width; }
    int Height() const { return height; }
    float* Plane(int plane) { return planes[plane]; }
    const float* Plane(int plane) const { return planes[plane]; }
    bool SameSize(const cChannelData& other) const { return width == other.width && height == other.height; }

    void Fill(int plane, float value);
    // Combines channels of source into channels of target (see the table in the source); sizes that
    // differ are resampled with the filter, which must not be kNoResample then.
    static void Copy(const cChannelData& source, int sourceChannel, cChannelData& target, int targetChannel,
                     eFilter filter);
    // A plane of sourceWidth x sourceHeight brought to targetWidth x targetHeight.
    static void Resample(const float* source, int sourceWidth, int sourceHeight, float* target,
                         int targetWidth, int targetHeight, eFilter filter);

    // A plane value as a byte: value x 256 truncated, clamped to 0..255, where everything above 254
    // (254.something) is 255; not-a-number gives 0.
    static uint8_t ToByte(float value);
    static float FromByte(uint8_t byte) { return float(byte) / 256.0f; }

private:
    // What one channel of the source reads as a single plane.
    std::vector<float> SourcePlane(int channel) const;

    int planeCount;
    int width;
    int height;
    float* planes[4] = {};
};
