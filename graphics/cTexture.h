// cTexture: an image as a device texture, a lockable copy of its pixels and optional float channel data, loaded from .qtx or JPEG.
#pragma once

#include "base/cArray.h"
#include "graphics/cChannelData.h"
#include "script/cModule.h"

#include <cstdint>
#include <memory>

class cDrawable;
class cMaterial;
class cRenderTexture;

// Three forms of one picture:
// - the device texture drawn with, made by Prepare for the usage (never for temporary textures);
// - the pixels while locked: rows top first, 32-bit texels as blue, green, red, alpha bytes;
// - channel data, float planes that scripts and effects edit; WriteChannels uploads them.
//
// Textures may be made, loaded and locked on the job thread: the device keeps every texture's pixels
// in memory and uploads them on the main thread when the texture is bound.
class cTexture : public cModule
{
public:
    // Pixel formats; the device's formats and bytes per pixel follow the renderer's table.
    enum eFormat
    {
        kFormatNone = 0,
        kFormatA8 = 1,
        kFormatXrgb32 = 2,
        kFormatArgb32 = 3,
    };
    enum eUsage
    {
        kUsageNormal = 0,
        kUsageMipmapped = 1,
        kUsageDynamic = 2,      // lost with the device and made again after a reset
        kUsageRenderTarget = 3, // lost with the device and made again after a reset
        kUsageSystemMemory = 4, // the target of render-target copies
        kUsageTemporary = 5,    // never prepared for rendering
    };

    // Who holds an allocation on a texture: a drawable with the stage and part that bind it, or another
    // holder (a font, for example) that is not a drawable and keeps its own pointer.
    struct AllocationKey
    {
        const cDrawable* user = nullptr;
        int32_t stage = 0;
        int32_t part = 0;
        const void* holder = nullptr;
        bool operator==(const AllocationKey&) const = default;
    };
    // A material stage that binds the texture.
    struct StageUser
    {
        cMaterial* material = nullptr;
        int32_t stage = 0;
        bool operator==(const StageUser&) const = default;
    };

    cTexture();
    ~cTexture() override;

    // Sets the fields; a device texture made before is released first ("Texture already exists.
    // Overwriting."). A name that is empty keeps the current one.
    void Create(int newFormat, const cString& newName, int newWidth, int newHeight, int newUsage,
                bool withChannels);
    // Makes the device texture for the usage, once. False when it cannot be made.
    bool Prepare();
    // Releases channel data and the device texture.
    void Release();
    // Device loss and reset, for the usages whose textures live in video memory only.
    bool LivesInVideoMemory() const { return usage == kUsageDynamic || usage == kUsageRenderTarget; }
    void ReleaseVideoMemory();
    void Recreate();

    // Locks the top level, preparing first. False for textures that cannot be locked (temporary ones,
    // render targets, those that cannot be prepared).
    bool Lock(bool readOnly);
    void Unlock();
    bool IsLocked() const { return locked; }
    uint8_t* GetLockBits() const { return lockBits; }
    int32_t GetLockPitch() const { return lockPitch; }

    // Channel data.
    void CreateChannelData();
    bool HasChannelData() const { return channels != nullptr; }
    cChannelData* GetChannelData() const { return channels.get(); }
    void ReadChannels();
    void WriteChannels();
    void ClearChannel(int channel, float value);
    void Clear(uint32_t argb);
    // Copies channels of source into channels of target; sizes that differ need filter 1 (nearest) or
    // 2 (bilinear).
    static void CopyChannel(cTexture& source, int sourceChannel, cTexture& target, int targetChannel,
                            int filter);
    bool IsChanged() const { return changed; }

    // "Textures/" + name + ".qtx" through the file system. A missing or damaged file leaves the texture
    // empty (named, no pixels) and gives false; only a damaged one is reported.
    bool LoadFromFile(const cString& fileName, int newUsage, bool withChannels);
    // The .qtx bytes themselves. A header whose sizes the bytes cannot hold is refused.
    bool LoadFromQtx(const uint8_t* bytes, int64_t size, const cString& fileName, int newUsage,
                     bool withChannels);
    // A JPEG file on disk (not through the file system), and the JPEG bytes themselves.
    bool LoadFromJpeg(const cString& path, const cString& newName);
    bool LoadFromJpegData(const uint8_t* bytes, int64_t size, const cString& newName);

    // No pixels: a file that was missing or damaged. Such a texture is drawn untextured and never
    // prepared.
    bool IsEmpty() const { return format == kFormatNone || width <= 0 || height <= 0; }
    int GetFormat() const { return format; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetImageWidth() const { return imageWidth; }
    int GetImageHeight() const { return imageHeight; }
    void SetImageSize(int newWidth, int newHeight);
    int GetUsage() const { return usage; }
    bool IsPrepared() const { return prepared; }
    bool IsRenderTarget() const { return renderTarget; }
    bool IsDynamic() const { return dynamic; }
    // The device texture, or null while not prepared.
    cRenderTexture* GetRenderTexture() const { return renderTexture.get(); }
    // Kept by PurgeUnreferenced however little it is used.
    bool IsPersistent() const { return persistent; }
    void SetPersistent(bool keep) { persistent = keep; }

    // Bookkeeping of the resource manager (allocations, the material stages that bind the texture).
    bool IsManaged() const { return managed; }
    void SetManaged(bool isManaged) { managed = isManaged; }
    cArray<AllocationKey>& Allocations() { return allocations; }
    cArray<StageUser>& StageUsers() { return stageUsers; }

    // The largest width or height a texture may have: the device's limit once a renderer exists.
    static int MaxSide();

private:
    void MakeEmpty(const cString& fileName, int newUsage);
    void ReadChannelsFrom(const uint8_t* bits, int pitch);
    void WritePixels(const uint8_t* source, int sourcePitch);
    bool EnsureChannelsFor(const char* missingMessage);

    std::unique_ptr<cRenderTexture> renderTexture;
    int format = kFormatNone;
    int width = 0;
    int height = 0;
    bool locked = false;
    int bytesPerPixel = 0;
    int32_t lockPitch = 0;
    uint8_t* lockBits = nullptr;
    bool dynamic = false;
    bool renderTarget = false;
    int imageWidth = 0;
    int imageHeight = 0;
    bool prepared = false;
    int usage = kUsageTemporary;
    std::unique_ptr<cChannelData> channels;
    bool changed = false;
    bool persistent = false;
    cArray<AllocationKey> allocations;
    cArray<StageUser> stageUsers;
    bool managed = false;
};
