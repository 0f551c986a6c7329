// Tests of textures: the .qtx file through the data tool's writer, damaged headers, the JPEG import and channel data.
#include "GraphicsFixture.h"
#include "JpegWriter.h"

#include "tools/datagen/cImage.h"
#include "tools/datagen/cTextureWriter.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
// Every test gets a fresh renderer from CreateRenderer, so the manager is ready before the test
// body runs.
class TextureTest : public GraphicsTest
{
protected:
    void SetUp() override { CreateRenderer(); }

    // The ARGB texel at (x, y) of a texture's locked pixels.
    static uint32_t Texel(cTexture& texture, int x, int y)
    {
        // A failed lock is reported as a test failure. Rows are found by the lock pitch, which may
        // be wider than four bytes per texel, and memcpy reads the texel without any alignment
        // requirement.
        EXPECT_TRUE(texture.Lock(true));
        uint32_t value = 0;
        std::memcpy(&value,
                    texture.GetLockBits() + size_t(y) * size_t(texture.GetLockPitch()) + size_t(x) * 4, 4);
        texture.Unlock();
        return value;
    }

    // A square texture with channel data whose every pixel is (alpha, red, green, blue).
    cTexture* Filled(const char* textureName, int size, float alpha, float red, float green, float blue)
    {
        // The last argument true asks for channel data. The "fresh" texture later passes false and
        // is warned that it has none.
        cTexture* texture =
            manager->CreateTexture(textureName, size, cTexture::kFormatArgb32, cTexture::kUsageNormal, true);
        const float values[4] = {alpha, red, green, blue};
        // Plane i is filled with values[i], so the order alpha, red, green, blue assumes the
        // planes are numbered that way.
        for (int plane = 0; plane < 4; ++plane)
            texture->GetChannelData()->Fill(plane, values[plane]);
        return texture;
    }
    static float At(const cTexture& texture, int plane, int x = 0, int y = 0)
    {
        const cChannelData& data = *texture.GetChannelData();
        // Each plane is a row-major float array, Width() values per row.
        return data.Plane(plane)[size_t(y) * size_t(data.Width()) + size_t(x)];
    }
};

// Builds a raw .qtx header of four host-order int32 values: texture width, height, image width and
// image height. It is used to forge damaged files.
std::string Header(int32_t width, int32_t height, int32_t imageWidth, int32_t imageHeight)
{
    std::string bytes(16, '\0');
    const int32_t values[4] = {width, height, imageWidth, imageHeight};
    std::memcpy(bytes.data(), values, 16);
    return bytes;
}

// Each of the four bytes, alpha included, may differ by up to the tolerance. This allows for
// JPEG's lossy colours.
bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}
} // namespace

TEST_F(TextureTest, AQtxFileFromTheDataToolLoadsPixelForPixel)
{
    // A 4×2 texture whose image is only 3×1. Texel (1,0) lies inside the image and (3,1) outside
    // it, so the check below shows that texels outside the image area survive the file as well.
    cImage picture(4, 2, 0x80FF0000);
    picture.imageWidth = 3;
    picture.imageHeight = 1;
    picture.SetPixel(1, 0, 0xFF00FF00);
    picture.SetPixel(3, 1, 0x400000FF);
    // The file is written where cTextureWriter::FileName puts the name. LoadTexture below finds it
    // by that same name.
    WriteFile("Data/" + cTextureWriter::FileName("GUI/probe"), cTextureWriter::Encode(picture));

    cTexture* texture = manager->LoadTexture("GUI/probe", cTexture::kUsageMipmapped, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(manager->GetTexture("GUI/probe", false), texture);
    EXPECT_EQ(texture->GetWidth(), 4);
    EXPECT_EQ(texture->GetHeight(), 2);
    EXPECT_EQ(texture->GetImageWidth(), 3);
    EXPECT_EQ(texture->GetImageHeight(), 1);
    EXPECT_TRUE(texture->IsPrepared());
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Texel(*texture, x, y), picture.GetPixel(x, y)) << x << "," << y;
    }
    // Channel data reads each byte / 256, alpha first.
    EXPECT_FLOAT_EQ(At(*texture, cChannelData::kAlpha, 1, 0), 255.0f / 256.0f);
    // Texel (1,0) is 0xFF00FF00, so its green byte of 255 reads as 255/256 and not 1.0.
    EXPECT_FLOAT_EQ(At(*texture, cChannelData::kGreen, 1, 0), 255.0f / 256.0f);
    EXPECT_FLOAT_EQ(At(*texture, cChannelData::kAlpha, 3, 1), 64.0f / 256.0f);
    EXPECT_FLOAT_EQ(At(*texture, cChannelData::kBlue, 3, 1), 255.0f / 256.0f);

    // A temporary texture is never prepared; its channel data comes from the file all the same.
    cTexture* temporary = manager->LoadTexture("GUI/probe", cTexture::kUsageTemporary, true);
    // Loading the same name with another usage gives back the same object rather than a second
    // texture.
    ASSERT_EQ(temporary, texture) << "loaded again in place";
    EXPECT_FALSE(temporary->IsPrepared());
    EXPECT_FLOAT_EQ(At(*temporary, cChannelData::kRed, 0, 0), 255.0f / 256.0f);
    // The lock fails because a temporary texture has no prepared render texture. Loading it
    // printed exactly one warning.
    EXPECT_FALSE(temporary->Lock(true));
    EXPECT_EQ(TakePrinted(),
              std::vector<std::string>{
                  "Texture GUI/probe: Warning! Temporary textures cannot be prepared for rendering."});
}

TEST_F(TextureTest, ATruncatedOrLyingHeaderLoadsNothing)
{
    const std::string fourPixels(16, '\x7F');
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shorter than a header", Header(2, 2, 2, 2).substr(0, 12)},
        {"pixels beyond the end", Header(2, 3, 2, 3) + fourPixels},
        {"negative width", Header(-2, 2, 2, 2) + fourPixels},
        {"zero height", Header(2, 0, 2, 0) + fourPixels},
        {"enormous sizes whose product wraps", Header(0x40000000, 4, 1, 1) + fourPixels},
        {"wider than the device allows", Header(8192, 1, 8192, 1) + std::string(8192 * 4, '\0')},
        {"an image larger than the texture", Header(2, 2, 3, 2) + fourPixels},
        {"a negative image size", Header(2, 2, 2, -1) + fourPixels},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        WriteFile("Data/Textures/bad.qtx", entry.bytes);
        TakePrinted();
        cTexture* bad = manager->LoadTexture("bad", cTexture::kUsageMipmapped, false);
        // Only a name-only lookup is allowed afterwards. Reading the file again is what the empty
        // entry prevents.
        ASSERT_NE(bad, nullptr) << "an empty entry, so that the file is not read again and again";
        EXPECT_TRUE(bad->IsEmpty());
        EXPECT_FALSE(bad->IsPrepared());
        EXPECT_EQ(manager->GetTexture("bad", true), bad);
        const std::vector<std::string> lines = TakePrinted();
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 tests whether the line starts with this text. Anything after it is
        // free.
        EXPECT_EQ(lines[0].rfind("bad[TEXTURE]: Warning: Cannot load texture 'bad'.", 0), 0u) << lines[0];
    }
    // A missing file loads nothing and says nothing: the lookup gives an empty texture of that name.
    cTexture* missing = manager->GetTexture("missing", true);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, "missing");
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_TRUE(missing->IsManaged());
    EXPECT_FALSE(missing->Prepare());
    EXPECT_FALSE(missing->Lock(true));
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(TextureTest, AJpegPictureFillsTheTopLeftOfASquareTextureAndLargerOnesTheirOwnSize)
{
    // Four blocks: red, green / blue, white.
    const std::string bytes = EncodeJpeg(64, 32,
                                         [](int x, int y)
                                         {
                                             // Each quarter of the picture is one flat colour, so
                                             // the probes at the quarter centres sit away from the
                                             // edges where JPEG blurs.
                                             if (y < 16)
                                                 return x < 32 ? 0xFF0000u : 0x00FF00u;
                                             return x < 32 ? 0x0000FFu : 0xFFFFFFu;
                                         });
    cTexture logo;
    ASSERT_TRUE(
        logo.LoadFromJpegData(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), "logo"));
    EXPECT_EQ(logo.name, "logo");
    // A 64×32 picture goes into a 1024×1024 texture while keeping its own image size.
    EXPECT_EQ(logo.GetWidth(), 1024);
    EXPECT_EQ(logo.GetHeight(), 1024);
    EXPECT_EQ(logo.GetImageWidth(), 64);
    EXPECT_EQ(logo.GetImageHeight(), 32);
    EXPECT_EQ(logo.GetUsage(), cTexture::kUsageMipmapped);
    const struct
    {
        int x, y;
        uint32_t argb;
    } probes[] = {{8, 4, 0xFFFF0000},  {56, 4, 0xFF00FF00}, {8, 28, 0xFF0000FF},     {56, 28, 0xFFFFFFFF},
                  {64, 0, 0x00FFFFFF}, {0, 32, 0x00FFFFFF}, {1023, 1023, 0x00FFFFFF}};
    for (const auto& probe : probes)
        EXPECT_TRUE(Near(Texel(logo, probe.x, probe.y), probe.argb, 6)) << probe.x << "," << probe.y;

    const std::string grey = EncodeJpeg(
        1100, 8, [](int, int) { return 0x808080u; }, true);
    cTexture wide;
    ASSERT_TRUE(
        wide.LoadFromJpegData(reinterpret_cast<const uint8_t*>(grey.data()), int64_t(grey.size()), "wide"));
    // A picture 1100 wide does not fit in 1024, so the texture takes the picture's own size,
    // 1100×8.
    EXPECT_EQ(wide.GetWidth(), 1100);
    EXPECT_EQ(wide.GetHeight(), 8);
    EXPECT_TRUE(Near(Texel(wide, 1099, 7), 0xFF808080, 2)) << "grey comes out as grey RGB";
    // No box text is collected for these loads, unlike the file that cannot be opened at the end
    // of the next test.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TextureTest, AJpegDecodedWithWarningsGivesItsPictureAndACorruptOneNothing)
{
    // A red band on top of noise, so that the scan, not the tables, makes up most of the file.
    const std::string good = EncodeJpeg(64, 64,
                                        [](int x, int y)
                                        {
                                            if (y < 8)
                                                return 0xFF0000u;
                                            return (uint32_t(x * 7919 + y * 104729) * 2654435761u) >> 8;
                                        });
    const std::string endMarker = "\xFF\xD9";
    // The end marker must be the last two bytes so that the second damaged case can put junk just
    // before it.
    ASSERT_EQ(good.substr(good.size() - 2), endMarker);
    const struct
    {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"stray bytes before the end marker", good.substr(0, good.size() - 2) + "junk" + endMarker},
    };
    for (const auto& entry : damaged)
    {
        SCOPED_TRACE(entry.name);
        cTexture picture;
        TakePrinted();
        ASSERT_TRUE(picture.LoadFromJpegData(reinterpret_cast<const uint8_t*>(entry.bytes.data()),
                                             int64_t(entry.bytes.size()), "picture"));
        EXPECT_EQ(picture.GetImageWidth(), 64);
        EXPECT_EQ(picture.GetImageHeight(), 64);
        // Texel (10,3) lies inside the red band. The damaged file must still give red there,
        // within 6 per channel.
        EXPECT_TRUE(Near(Texel(picture, 10, 3), 0xFFFF0000, 6)) << std::hex << Texel(picture, 10, 3);
        const std::vector<std::string> lines = TakePrinted();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("!NULL[TEXTURE]: Warning: Picture 'picture' is damaged; what could be read "
                                 "is shown. ",
                                 0),
                  0u)
            << lines[0];
    }

    const struct
    {
        const char* name;
        std::string bytes;
    } corrupt[] = {
        {"cut inside its tables", good.substr(0, 40)},
        {"not a JPEG at all", std::string("GIF89a and then some")},
        {"empty", std::string()},
        {"larger than the device allows", EncodeJpeg(4100, 1, [](int, int) { return 0u; })},
    };
    for (const auto& entry : corrupt)
    {
        SCOPED_TRACE(entry.name);
        cTexture picture;
        TakePrinted();
        EXPECT_FALSE(picture.LoadFromJpegData(reinterpret_cast<const uint8_t*>(entry.bytes.data()),
                                              int64_t(entry.bytes.size()), "picture"));
        // A failed load leaves the texture as it was: no render texture and width 0.
        EXPECT_EQ(picture.GetRenderTexture(), nullptr);
        EXPECT_EQ(picture.GetWidth(), 0);
        const std::vector<std::string> lines = TakePrinted();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("!NULL[TEXTURE]: Warning: Cannot load picture 'picture'. ", 0), 0u)
            << lines[0];
    }
    EXPECT_TRUE(Boxes().empty());

    cTexture missing;
    // A file that cannot be opened is reported through the box text, not through the printed
    // warning that the data loads use.
    EXPECT_FALSE(missing.LoadFromJpeg("nowhere/loading.jpg", "brandlogo"));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"JPEG Fatal Error JPEG :\nCan't open nowhere/loading.jpg\n"});
}

TEST_F(TextureTest, ChannelValuesBecomeBytesTruncatedAndClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float value;
        uint8_t byte;
    } cases[] = {{1.0f, 255},
                 {0.999f, 255},
                 {254.5f / 256.0f, 255},
                 {254.01f / 256.0f, 255},
                 {254.0f / 256.0f, 254},
                 {0.5f, 128},
                 {0.25f, 64},
                 {-0.1f, 0},
                 {7.0f, 255},
                 {nan, 0}};
    cTexture* texture =
        manager->CreateTexture("bytes", 1, cTexture::kFormatArgb32, cTexture::kUsageNormal, true);
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.value);
        texture->ClearChannel(cChannelData::kRed, entry.value);
        // WriteChannels turns the red plane into the texel bytes and clears the changed flag.
        // Because of that, each row starts unchanged.
        texture->WriteChannels();
        EXPECT_EQ((Texel(*texture, 0, 0) >> 16) & 0xFF, entry.byte);
        EXPECT_FALSE(texture->IsChanged());
    }

    // Clearing the colour of all channels leaves alpha alone; a texture without channel data gets it.
    cTexture* fresh =
        manager->CreateTexture("fresh", 2, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
    TakePrinted();
    fresh->ClearChannel(cChannelData::kAll, 0.5f);
    EXPECT_EQ(TakePrinted(),
              std::vector<std::string>{"fresh[TEXTURE]: Warning: No Channel Data. Channel data created. "});
    // Alpha stays at 0 after clearing kAll to 0.5, so new channel data must start with alpha 0.
    EXPECT_FLOAT_EQ(At(*fresh, cChannelData::kAlpha), 0.0f);
    EXPECT_FLOAT_EQ(At(*fresh, cChannelData::kBlue), 0.5f);
    EXPECT_TRUE(fresh->IsChanged());
}

TEST_F(TextureTest, CopyingChannelsCombinesThemAsNamed)
{
    const struct
    {
        int from, to;
        // Same-kind copies (kAll to kAll, kColour to kColour) go channel by channel. Colour to one
        // channel takes the mean of the three colours: (0.4+0.6+0.8)/3 = 0.6. All to one channel
        // multiplies that mean by alpha: 0.6 × 0.2. Copying colour onto kAll leaves the target's
        // alpha at 0.1.
        float alpha, red, green, blue; // the target afterwards; it starts at 0.1 everywhere
    } cases[] = {
        {cChannelData::kRed, cChannelData::kAlpha, 0.4f, 0.1f, 0.1f, 0.1f},
        {cChannelData::kRed, cChannelData::kColour, 0.1f, 0.4f, 0.4f, 0.4f},
        {cChannelData::kRed, cChannelData::kAll, 0.4f, 0.4f, 0.4f, 0.4f},
        {cChannelData::kColour, cChannelData::kAlpha, 0.6f, 0.1f, 0.1f, 0.1f},
        {cChannelData::kAll, cChannelData::kGreen, 0.1f, 0.1f, 0.6f * 0.2f, 0.1f},
        {cChannelData::kAll, cChannelData::kAll, 0.2f, 0.4f, 0.6f, 0.8f},
        {cChannelData::kColour, cChannelData::kColour, 0.1f, 0.4f, 0.6f, 0.8f},
        {cChannelData::kColour, cChannelData::kAll, 0.1f, 0.4f, 0.6f, 0.8f},
    };
    cTexture* source = Filled("source", 1, 0.2f, 0.4f, 0.6f, 0.8f);
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(std::to_string(entry.from) + " to " + std::to_string(entry.to));
        // Every row starts from a target filled with 0.1, so the previous row's result cannot leak
        // into the next.
        cTexture* target = Filled("target", 1, 0.1f, 0.1f, 0.1f, 0.1f);
        cTexture::CopyChannel(*source, entry.from, *target, entry.to, cChannelData::kNoResample);
        EXPECT_NEAR(At(*target, cChannelData::kAlpha), entry.alpha, 1e-6);
        EXPECT_NEAR(At(*target, cChannelData::kRed), entry.red, 1e-6);
        EXPECT_NEAR(At(*target, cChannelData::kGreen), entry.green, 1e-6);
        EXPECT_NEAR(At(*target, cChannelData::kBlue), entry.blue, 1e-6);
        EXPECT_TRUE(target->IsChanged());
    }
}

TEST_F(TextureTest, TexturesOfOtherSizesNeedAFilterAndTheLinearOneInterpolates)
{
    cTexture* narrow = Filled("narrow", 2, 1.0f, 0.0f, 0.0f, 0.0f);
    narrow->GetChannelData()->Plane(cChannelData::kRed)[1] = 1.0f; // top row: 0, 1
    narrow->GetChannelData()->Plane(cChannelData::kRed)[3] = 1.0f; // bottom row: 0, 1
    cTexture* wide = Filled("wide", 4, 0.5f, 0.5f, 0.5f, 0.5f);
    TakePrinted();
    // The 2×2 source does not match the 4×4 target. Filter "off" refuses to resample, prints a
    // warning and leaves the target unchanged.
    Run("Renderer/ResourceManager/CopyTexture narrow wide off");
    EXPECT_EQ(TakePrinted(), std::vector<std::string>{
                                 "narrow[TEXTURE]: Warning: Copy from 'narrow' failed! Resampling needed."});
    EXPECT_FLOAT_EQ(At(*wide, cChannelData::kRed, 3, 0), 0.5f) << "left as it was";

    Run("Renderer/ResourceManager/CopyChannel narrow r wide r point");
    EXPECT_FLOAT_EQ(At(*wide, cChannelData::kRed, 1, 0), 0.0f);
    // The point filter repeats each source texel twice across: 0, 0, 1, 1.
    EXPECT_FLOAT_EQ(At(*wide, cChannelData::kRed, 2, 0), 1.0f);

    Run("Renderer/ResourceManager/CopyTexture narrow wide linear");
    // These values fit centre-aligned sampling with clamped edges. Target x=1 has its centre at
    // 1.5/4 × 2 − 0.5 = 0.25 in source texels, between 0 and 1. x=0 maps to −0.25 and clamps to 0,
    // and x=3 maps to 1.25 and clamps to 1.
    const float expected[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int x = 0; x < 4; ++x)
    {
        EXPECT_FLOAT_EQ(At(*wide, cChannelData::kRed, x, 0), expected[x]) << x;
        EXPECT_FLOAT_EQ(At(*wide, cChannelData::kRed, x, 3), expected[x]) << x;
    }
    // CopyTexture carries alpha as well: the source alpha of 1 replaces the target's 0.5.
    EXPECT_FLOAT_EQ(At(*wide, cChannelData::kAlpha, 2, 2), 1.0f);
    EXPECT_TRUE(TakePrinted().empty());
}

// A script may name any number as the filter: one the engine does not know copies as filter 0 does.
TEST_F(TextureTest, AnUnknownFilterCopiesWithoutResampling)
{
    Filled("narrow", 2, 1.0f, 0.0f, 0.0f, 0.0f);
    cTexture* same = Filled("same", 2, 0.5f, 0.5f, 0.5f, 0.5f);
    cTexture* wide = Filled("wide", 4, 0.5f, 0.5f, 0.5f, 0.5f);
    TakePrinted();
    // Filter 8 behaves like no resampling. The size mismatch is therefore refused, just as with
    // "off".
    Run("Renderer/ResourceManager/CopyChannel narrow a wide r 8");
    EXPECT_EQ(TakePrinted(), std::vector<std::string>{
                                 "narrow[TEXTURE]: Warning: Copy from 'narrow' failed! Resampling needed."});
    EXPECT_FLOAT_EQ(At(*wide, cChannelData::kRed, 1, 1), 0.5f) << "left as it was";
    // With equal sizes no resampling is needed, so even filter −3 copies the source alpha of 1
    // into red.
    Run("Renderer/ResourceManager/CopyChannel narrow a same r -3");
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_FLOAT_EQ(At(*same, cChannelData::kRed, 1, 1), 1.0f);
}

TEST_F(TextureTest, TheBrandLogoBesideTheDataFolderIsLoadedWithTheResourceManager)
{
    // The logo is only looked for while the renderer is created, so the file must exist before
    // CreateRenderer.
    DestroyRenderer();
    WriteFile("screenbranding/loading.jpg", EncodeJpeg(40, 30, [](int, int) { return 0x2080C0u; }));
    CreateRenderer();
    const cTexture* logo = manager->GetTexture("brandlogo", false);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetImageWidth(), 40);
    EXPECT_EQ(logo->GetWidth(), 1024);
    // creationLines holds what was printed while the renderer was created, so the loading line is
    // searched for there.
    const std::vector<std::string> created = creationLines;
    EXPECT_NE(
        std::find(created.begin(), created.end(), "ResourceManager[RESOURCEMANAGER]: Loading brand logo."),
        created.end());
}
