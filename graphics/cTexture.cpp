// cTexture: creation, preparation for the device, locking, channel data and the .qtx and JPEG loaders.
#include "graphics/cTexture.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "base/cFile.h"
#include "graphics/cJpegDecoder.h"
#include "graphics/cRenderer.h"
#include "platform/MessageBox.h"
#include "platform/video/cRenderDevice.h"
#include "script/cFileSystem.h"

#include <cstring>
#include <vector>

namespace
{
// How the device makes a texture of each usage.
struct UsageCreation
{
    uint32_t usageFlags;
    MemoryPool pool;
};

// Indexed by the usage value, so the entries follow eUsage from normal (0) to system memory (4);
// temporary (5) has no entry, and Prepare turns it away before indexing.
const UsageCreation kUsageCreation[] = {
    {0, MemoryPool::Managed},                  // normal
    {UsageAutoGenMipmap, MemoryPool::Managed}, // mipmapped
    {UsageDynamic, MemoryPool::Default},       // dynamic
    {UsageRenderTarget, MemoryPool::Default},  // render target
    {0, MemoryPool::SystemMemory},             // system memory
};

// The header holds four little-endian 32-bit values: texture width, texture height, image width
// and image height, in that order.
constexpr int kQtxHeaderBytes = 16;
// Pictures no larger than this on both sides are placed in a texture of exactly this size on each
// side.
constexpr int kJpegSquare = 1024;
// Used before any renderer knows the device's limit.
constexpr int kFallbackMaxSide = 4096;

// Assembles the value from the bytes themselves, so the result does not depend on the host's byte
// order; the bytes 00 01 00 00 give 256.
int32_t ReadInt32(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}
} // namespace

cTexture::cTexture()
{
    name = "!NULL";
    className = "TEXTURE";
}

cTexture::~cTexture()
{
    Release();
}

// Any renderer that is missing or reports a limit of zero or less gives the fallback of 4096.
int cTexture::MaxSide()
{
    const cRenderer* renderer = cRenderer::Get();
    return renderer && renderer->GetMaxTextureSize() > 0 ? renderer->GetMaxTextureSize() : kFallbackMaxSide;
}

// Only sets the fields; the device texture is made later by Prepare. The image size starts equal
// to the texture size until SetImageSize narrows it.
void cTexture::Create(int newFormat, const cString& newName, int newWidth, int newHeight, int newUsage,
                      bool withChannels)
{
    if (renderTexture)
        Log("Texture already exists. Overwriting.", kLogWarning);
    // Release unlocks and drops both the channel data and the device texture, so nothing from the
    // previous contents survives.
    Release();
    if (!newName.IsEmpty() && newName != name)
        SetName(newName);
    format = newFormat;
    width = newWidth;
    height = newHeight;
    bytesPerPixel = cRenderer::FormatBytesPerPixel(format);
    usage = newUsage;
    dynamic = usage == kUsageDynamic;
    renderTarget = usage == kUsageRenderTarget;
    imageWidth = width;
    imageHeight = height;
    changed = false;
    if (withChannels)
        CreateChannelData();
}

void cTexture::SetImageSize(int newWidth, int newHeight)
{
    imageWidth = newWidth;
    imageHeight = newHeight;
}

// Returns true at once when already prepared. Otherwise it fails for temporary or empty textures,
// or when there is no device, the usage has no table entry, a side is zero or the format has no
// device equivalent.
bool cTexture::Prepare()
{
    if (prepared)
        return true;
    if (usage == kUsageTemporary)
    {
        ConsolePrint("Texture " + name + ": Warning! Temporary textures cannot be prepared for rendering.");
        return false;
    }
    // The entry of a missing file: there is nothing to prepare, and it was no fault to ask.
    if (IsEmpty())
        return false;
    const cRenderer* renderer = cRenderer::Get();
    cRenderDevice* device = renderer ? renderer->GetDevice() : nullptr;
    const RenderFormat deviceFormat = cRenderer::DeviceFormat(format);
    if (device && usage >= 0 && usage < int(std::size(kUsageCreation)) && width > 0 && height > 0 &&
        deviceFormat != RenderFormat::Unknown)
    {
        const UsageCreation& creation = kUsageCreation[usage];
        // Creates one level only; the mipmapped usage relies on the auto-generation flag from the
        // table rather than on a level count.
        device->CreateTexture(uint32_t(width), uint32_t(height), 1, creation.usageFlags, deviceFormat,
                              creation.pool, renderTexture);
    }
    // Success is judged by whether the device filled renderTexture, which covers both a skipped
    // call and a failed one.
    if (!renderTexture)
    {
        Log("Texture cannot be prepared for rendering.");
        return false;
    }
    prepared = true;
    return true;
}

void cTexture::Release()
{
    // Unlock comes first because it needs the device texture that the following reset destroys.
    Unlock();
    channels.reset();
    renderTexture.reset();
    prepared = false;
}

// Keeps the channel data, so Recreate can upload it again; clearing prepared lets the next Prepare
// make a new device texture.
void cTexture::ReleaseVideoMemory()
{
    if (!LivesInVideoMemory() || !renderTexture)
        return;
    Unlock();
    renderTexture.reset();
    prepared = false;
}

void cTexture::Recreate()
{
    // Only video-memory textures that are not yet prepared and have a format are remade.
    if (!LivesInVideoMemory() || prepared || format == kFormatNone)
        return;
    // What the channel data holds is the texture's contents; a render target is drawn afresh.
    if (Prepare() && channels && !renderTarget)
        WriteChannels();
}

bool cTexture::Lock(bool readOnly)
{
    // A second Lock while locked returns true and keeps the first lock's mode; there is no count,
    // so one Unlock ends it.
    if (locked)
        return true;
    // Locking prepares, so locking a texture that has no device texture yet creates it.
    if (!Prepare())
        return false;
    LockedRect rect;
    if (Failed(renderTexture->LockRect(0, rect, readOnly ? uint32_t(LockReadOnly) : 0u)))
        return false;
    locked = true;
    lockPitch = rect.pitch;
    lockBits = static_cast<uint8_t*>(rect.bits);
    return true;
}

// Does nothing when not locked; clearing the pointer and pitch keeps callers from writing through
// a stale lock.
void cTexture::Unlock()
{
    if (!locked)
        return;
    if (renderTexture)
        renderTexture->UnlockRect(0);
    locked = false;
    lockBits = nullptr;
    lockPitch = 0;
}

// ---- Channel data ----

void cTexture::CreateChannelData()
{
    if (channels)
    {
        Log("ChannelData already exists.", kLogWarning);
        return;
    }
    // One plane for A8 and four for every other format; the planes take the texture's current
    // width and height, so Create must run first.
    channels.reset(QNEW cChannelData(format == kFormatA8 ? 1 : 4, width, height));
}

// The caller guarantees that channels exist and that bits covers height rows of pitch bytes. With
// four planes, texel bytes 10, 20, 30, 40 give plane 0 the value 40 and plane 3 the value 10.
void cTexture::ReadChannelsFrom(const uint8_t* bits, int pitch)
{
    const int planes = channels->PlaneCount();
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = bits + size_t(y) * size_t(pitch);
        const size_t rowStart = size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            if (planes == 1)
            {
                channels->Plane(0)[rowStart + size_t(x)] = cChannelData::FromByte(row[x]);
                continue;
            }
            // Plane k takes byte 3 - k of the texel: alpha, red, green, blue.
            for (int plane = 0; plane < 4; ++plane)
                channels->Plane(plane)[rowStart + size_t(x)] = cChannelData::FromByte(row[4 * x + 3 - plane]);
        }
    }
}

void cTexture::ReadChannels()
{
    // A read-only lock is enough; without channel data, or when the lock fails, nothing is read
    // and changed is left as it was.
    if (!channels || !Lock(true))
        return;
    ReadChannelsFrom(lockBits, lockPitch);
    Unlock();
    // The planes now match the device copy, so nothing is pending.
    changed = false;
}

// Reverses the byte mapping of ReadChannelsFrom and overwrites the whole top level from the
// planes.
void cTexture::WriteChannels()
{
    if (!channels || !Lock(false))
        return;
    const int planes = channels->PlaneCount();
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = lockBits + size_t(y) * size_t(lockPitch);
        const size_t rowStart = size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            if (planes == 1)
            {
                row[x] = cChannelData::ToByte(channels->Plane(0)[rowStart + size_t(x)]);
                continue;
            }
            for (int plane = 0; plane < 4; ++plane)
                row[4 * x + 3 - plane] = cChannelData::ToByte(channels->Plane(plane)[rowStart + size_t(x)]);
        }
    }
    Unlock();
    changed = false;
}

// Creates missing channel data and fills it from the device pixels before warning. It returns
// false only for a texture with no size, and then the caller does nothing.
bool cTexture::EnsureChannelsFor(const char* missingMessage)
{
    if (channels)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    CreateChannelData();
    ReadChannels();
    Log(missingMessage, kLogWarning);
    return true;
}

void cTexture::ClearChannel(int channel, float value)
{
    if (!EnsureChannelsFor("No Channel Data. Channel data created. "))
        return;
    // A one-plane texture fills its only plane, whatever channel is asked for.
    if (channels->PlaneCount() == 1)
    {
        channels->Fill(0, value);
    }
    else if (channel >= cChannelData::kAlpha && channel <= cChannelData::kBlue)
    {
        channels->Fill(channel, value);
    }
    else if (channel == cChannelData::kColour || channel == cChannelData::kAll)
    {
        // Relies on the red, green and blue plane indices being consecutive.
        for (int plane = cChannelData::kRed; plane <= cChannelData::kBlue; ++plane)
            channels->Fill(plane, value);
    }
    changed = true;
}

// The alpha byte is the top one: 0x80FF0000 gives alpha 0x80, red 0xFF and green and blue 0. A
// one-plane texture takes only the alpha byte.
void cTexture::Clear(uint32_t argb)
{
    if (!EnsureChannelsFor("No Channel Data. Channel data created. "))
        return;
    channels->Fill(cChannelData::kAlpha, cChannelData::FromByte(uint8_t(argb >> 24)));
    if (channels->PlaneCount() == 4)
    {
        channels->Fill(cChannelData::kRed, cChannelData::FromByte(uint8_t(argb >> 16)));
        channels->Fill(cChannelData::kGreen, cChannelData::FromByte(uint8_t(argb >> 8)));
        channels->Fill(cChannelData::kBlue, cChannelData::FromByte(uint8_t(argb)));
    }
    changed = true;
}

void cTexture::CopyChannel(cTexture& source, int sourceChannel, cTexture& target, int targetChannel,
                           int filter)
{
    // The source gets its own message naming the texture, so the log shows which texture lacked
    // data.
    if (!source.channels)
    {
        const cString message = "Texture '" + source.name + "' has no Channel Data! Channel data created.";
        if (!source.EnsureChannelsFor(message.Text()))
            return;
    }
    if (!target.EnsureChannelsFor("No Channel Data. Channel data created. "))
        return;
    // Textures of the same size copy with any filter value; only a size difference needs nearest
    // or bilinear resampling.
    if (!source.channels->SameSize(*target.channels) && filter != cChannelData::kNearest &&
        filter != cChannelData::kBilinear)
    {
        source.Log("Copy from '" + source.name + "' failed! Resampling needed.", kLogProblem);
        return;
    }
    // Filters other than nearest and bilinear copy without resampling, as filter 0 does.
    const bool resamples = filter == cChannelData::kNearest || filter == cChannelData::kBilinear;
    cChannelData::Copy(*source.channels, sourceChannel, *target.channels, targetChannel,
                       resamples ? cChannelData::eFilter(filter) : cChannelData::kNoResample);
    target.changed = true;
}

// ---- Loading ----

bool cTexture::LoadFromFile(const cString& fileName, int newUsage, bool withChannels)
{
    // Without a file system the texture is left untouched, rather than being made empty.
    cFileSystem* fileSystem = cFileSystem::Get();
    if (!fileSystem)
        return false;
    cFS_File* file = fileSystem->Open("Textures/" + fileName + ".qtx");
    // Exists is checked before the data is read, and Close runs in every case, including for a
    // file that was not found.
    const bool loaded = fileSystem->Exists(file) &&
                        LoadFromQtx(file->GetData(), file->GetSize(), fileName, newUsage, withChannels);
    fileSystem->Close(file);
    // A missing file is not logged, because only LoadFromQtx reports; the empty texture keeps the
    // name so it can still be found.
    if (!loaded)
        MakeEmpty(fileName, newUsage);
    return loaded;
}

// Afterwards IsEmpty is true, so Prepare returns false without logging a fault.
void cTexture::MakeEmpty(const cString& fileName, int newUsage)
{
    Release();
    if (!fileName.IsEmpty() && fileName != name)
        SetName(fileName);
    format = kFormatNone;
    width = height = imageWidth = imageHeight = 0;
    bytesPerPixel = 0;
    usage = newUsage;
    dynamic = renderTarget = false;
    changed = false;
}

// Copies only width times bytes-per-pixel bytes per row, because the device pitch may be larger
// than a row; a lock must be held.
void cTexture::WritePixels(const uint8_t* source, int sourcePitch)
{
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    for (int y = 0; y < height; ++y)
        std::memcpy(lockBits + size_t(y) * size_t(lockPitch), source + size_t(y) * size_t(sourcePitch),
                    rowBytes);
}

bool cTexture::LoadFromQtx(const uint8_t* bytes, int64_t size, const cString& fileName, int newUsage,
                           bool withChannels)
{
    // A buffer shorter than the header gives width 0 and image sizes of -1, and both fail the
    // check below, so one message covers it.
    const int32_t fileWidth = size >= kQtxHeaderBytes ? ReadInt32(bytes) : 0;
    const int32_t fileHeight = size >= kQtxHeaderBytes ? ReadInt32(bytes + 4) : 0;
    const int32_t fileImageWidth = size >= kQtxHeaderBytes ? ReadInt32(bytes + 8) : -1;
    const int32_t fileImageHeight = size >= kQtxHeaderBytes ? ReadInt32(bytes + 12) : -1;
    const int maxSide = MaxSide();
    // A header must describe what the file holds: sizes the pixels fill, an image inside the texture.
    const bool sizesFit = fileWidth > 0 && fileHeight > 0 && fileWidth <= maxSide && fileHeight <= maxSide &&
                          kQtxHeaderBytes + int64_t(fileWidth) * fileHeight * 4 <= size;
    if (!sizesFit || fileImageWidth < 0 || fileImageHeight < 0 || fileImageWidth > fileWidth ||
        fileImageHeight > fileHeight)
    {
        Log(cString::Format("Cannot load texture '%s'. The file is damaged or larger than %dX%d.",
                            fileName.Text(), maxSide, maxSide),
            kLogProblem);
        return false;
    }
    Create(kFormatArgb32, fileName, fileWidth, fileHeight, newUsage, withChannels);
    SetImageSize(fileImageWidth, fileImageHeight);
    // File pixels are packed four bytes per texel with no padding, hence a source pitch of width *
    // 4.
    const uint8_t* pixels = bytes + kQtxHeaderBytes;
    // A temporary texture never gets a device texture, so its channels are read straight from the
    // file bytes.
    if (usage == kUsageTemporary)
    {
        if (channels)
            ReadChannelsFrom(pixels, width * 4);
        return true;
    }
    if (Lock(false))
    {
        WritePixels(pixels, width * 4);
        Unlock();
    }
    // Reading back from the device copy after the upload keeps the planes equal to what the device
    // holds.
    if (channels)
        ReadChannels();
    return true;
}

bool cTexture::LoadFromJpeg(const cString& path, const cString& newName)
{
    cFile file;
    std::vector<uint8_t> bytes;
    // A size of -1 marks a failed open; the upper bound keeps the size within the int that Read
    // takes.
    const int64_t size = file.Open(path) ? file.GetSize() : -1;
    if (size > 0 && size < 0x7FFFFFFF)
    {
        bytes.resize(size_t(size));
        if (!file.Read(bytes.data(), int(size)))
            bytes.clear();
    }
    // An empty buffer covers an open failure, an empty file, a file that is too large and a failed
    // read.
    if (bytes.empty())
    {
        ShowMessageBox("JPEG Fatal Error", ("JPEG :\nCan't open " + path + "\n").Text());
        return false;
    }
    return LoadFromJpegData(bytes.data(), int64_t(bytes.size()), newName);
}

bool cTexture::LoadFromJpegData(const uint8_t* bytes, int64_t size, const cString& newName)
{
    cJpegDecoder::Picture picture;
    std::string reason;
    const cJpegDecoder::eResult result =
        cJpegDecoder::Decode(bytes, size > 0 ? size_t(size) : 0, MaxSide(), picture, reason);
    if (result == cJpegDecoder::eResult::OutOfMemory)
    {
        ShowMessageBox("JPEG Fatal Error", "JpegFile :\nOut of memory");
        return false;
    }
    if (result != cJpegDecoder::eResult::Ok)
    {
        Log("Cannot load picture '" + newName + "'. " + reason.c_str(), kLogProblem);
        return false;
    }
    if (!reason.empty())
        Log("Picture '" + newName + "' is damaged; what could be read is shown. " + reason.c_str(),
            kLogWarning);
    // Small pictures sit in the top-left corner of a square texture; the rest is transparent white.
    const bool square = picture.width <= kJpegSquare && picture.height <= kJpegSquare;
    Create(kFormatArgb32, newName, square ? kJpegSquare : picture.width,
           square ? kJpegSquare : picture.height, kUsageMipmapped, false);
    SetImageSize(picture.width, picture.height);
    if (!Lock(false))
        return false;
    if (square)
    {
        // The 32-bit value is copied in host order; on a little-endian host this gives blue, green
        // and red bytes of 255 and an alpha of 0.
        const uint32_t transparentWhite = 0x00FFFFFF;
        for (int y = 0; y < height; ++y)
        {
            uint8_t* row = lockBits + size_t(y) * size_t(lockPitch);
            for (int x = 0; x < width; ++x)
                std::memcpy(row + 4 * x, &transparentWhite, 4);
        }
    }
    // The decoder's rows are packed red, green, blue; source bytes 10, 20, 30 become the texel
    // bytes 30, 20, 10, 255.
    for (int y = 0; y < picture.height; ++y)
    {
        const uint8_t* source = picture.rgb.data() + size_t(y) * size_t(picture.width) * 3;
        uint8_t* row = lockBits + size_t(y) * size_t(lockPitch);
        for (int x = 0; x < picture.width; ++x)
        {
            row[4 * x] = source[3 * x + 2];
            row[4 * x + 1] = source[3 * x + 1];
            row[4 * x + 2] = source[3 * x];
            row[4 * x + 3] = 0xFF;
        }
    }
    Unlock();
    if (channels)
        ReadChannels();
    return true;
}
